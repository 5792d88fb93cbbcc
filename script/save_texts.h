// The texts of save points, save slots and the save and load commands, Shift-JIS; each comment
// shows the text.
#pragma once

#include "core/services/phrases.h"

// ｾｰﾌﾞﾎﾟｲﾝﾄ
inline constexpr char kTxtSavePoint[] = "\xbe\xb0\xcc\xde\xce\xdf\xb2\xdd\xc4";
// SAVEPOINT 命令
inline constexpr char kTxtPointCommand[] = "SAVEPOINT \x96\xbd\x97\xdf";
// DATASAVE 命令
inline constexpr char kTxtPointDataSave[] = "DATASAVE \x96\xbd\x97\xdf";
// 選択肢
inline constexpr char kTxtPointChoice[] = "\x91I\x91\xf0\x8e\x88";
// PRINT 命令
inline constexpr char kTxtPointPrint[] = "PRINT \x96\xbd\x97\xdf";
// R / P 命令
inline constexpr char kTxtPointWait[] = "R / P \x96\xbd\x97\xdf";
// シーン変更
inline constexpr char kTxtPointScene[] = "\x83V\x81[\x83\x93\x95\xcf\x8dX";
// 未定義
inline constexpr char kTxtPointUnknown[] = "\x96\xa2\x92\xe8\x8b`";
// ■ＥＲＲ：SAVEPOINT
inline constexpr char kTxtErrSavePoint[] = TXT_ERR "SAVEPOINT";
// ■ＥＲＲ：DATASAVE_SAVEPOINT
inline constexpr char kTxtErrDataSavePoint[] = TXT_ERR "DATASAVE_SAVEPOINT";
// ■ＥＲＲ：SAVEPOINT(JUMP/CALL) シーン変更時のセーブポイント設定
inline constexpr char kTxtErrScenePoint[] = TXT_ERR
    "SAVEPOINT(JUMP/CALL) \x83V\x81[\x83\x93\x95\xcf\x8dX\x8e\x9e\x82\xcc\x83Z\x81[\x83u\x83|\x83"
    "C\x83\x93\x83g\x90\xdd\x92\xe8";
// グラフィックスタックオーバーです。セーブポイントの設定に失敗しました。
inline constexpr char kTxtGrpStackFull[] =
    "\x83O\x83\x89\x83t\x83"
    "B\x83"
    "b\x83N\x83X\x83^\x83"
    "b\x83N\x83I\x81[\x83o\x81[\x82\xc5\x82\xb7\x81"
    "B\x83Z\x81[\x83u\x83|\x83"
    "C\x83\x93\x83g\x82\xcc\x90\xdd\x92\xe8\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
    "\x81"
    "B";
// ◆警告：バンク退避中なので、セーブポイントの設定に失敗しました。
inline constexpr char kTxtBankPushed[] =
    "\x81\x9f\x8cx\x8d\x90\x81"
    "F\x83o\x83\x93\x83N\x91\xde\x94\xf0\x92\x86\x82\xc8\x82\xcc\x82\xc5\x81"
    "A\x83Z\x81[\x83u\x83|\x83"
    "C\x83\x93\x83g\x82\xcc\x90\xdd\x92\xe8\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
    "\x81"
    "B";
// メッセージウィンドウが表示されています。先に CLOSEALL命令 でウィンドウを閉じて下さい。
inline constexpr char kTxtWindowShown[] =
    "\x83\x81\x83"
    "b\x83Z\x81[\x83W\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x82\xaa\x95\\\x8e\xa6\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\x90\xe6\x82\xc9 CLOSEALL\x96\xbd\x97\xdf \x82\xc5\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x82\xf0\x95\xc2\x82\xb6\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81"
    "B";
// %s\n\n（※システム設定で、確認の有無を変更できます。）
inline constexpr char kTxtConfirm[] =
    "%s\n\n\x81i\x81\xa6\x83V\x83X\x83"
    "e\x83\x80\x90\xdd\x92\xe8\x82\xc5\x81"
    "A\x8am\x94"
    "F\x82\xcc\x97L\x96\xb3\x82\xf0\x95\xcf\x8dX\x82\xc5\x82\xab\x82\xdc\x82\xb7\x81"
    "B\x81j";
// セーブ
inline constexpr char kTxtSaved[] = "\x83Z\x81[\x83u";
// ロード
inline constexpr char kTxtLoaded[] = "\x83\x8d\x81[\x83h";
// セーブ位置のアドレスが見つかりませんでした。
inline constexpr char kTxtResumeLost[] =
    "\x83Z\x81[\x83u\x88\xca\x92u\x82\xcc\x83"
    "A\x83h\x83\x8c\x83X\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5"
    "\x82\xb5\x82\xbd\x81"
    "B";
// ■ＥＲＲ：SELLOADNOW
inline constexpr char kTxtErrSelLoad[] = TXT_ERR "SELLOADNOW";
// ■ＥＲＲ：DATALOAD_SEPLAY
inline constexpr char kTxtErrDataLoadSe[] = TXT_ERR "DATALOAD_SEPLAY";
// ■ＥＲＲ：DATALOAD
inline constexpr char kTxtErrDataLoad[] = TXT_ERR "DATALOAD";

/*
 * Shows live game state in debug list windows: system info, execution position, game info, sound,
 * serial PDT players, the system-command menu and the mouse. For each window an Init function
 * builds the columns and rows and restores the stored layout, and a Refresh function reads the
 * game's globals and rewrites cells that changed. Most windows keep what they last showed in a
 * DbgRefreshCache, while the serial PDT window compares change counters raised by
 * DbgSerialPdtTouch. Init must come first, since Refresh writes to existing rows by number, and
 * Refresh does nothing while its window is closed.
 */
#include "debug/statuswin.h"

#include "core/config/frame.h"
#include "core/config/setupinfo.h"
#include "core/config/sound.h"
#include "core/config/system.h"
#include "core/services/fmt.h"
#include "core/services/mem.h"
#include "core/window/env.h"
#include "core/window/keys.h"
#include "core/window/window.h"
#include "debug/menu.h"
#include "debug/window.h"
#include "graphics/area.h"
#include "graphics/frame.h"
#include "graphics/grpstack.h"
#include "graphics/object/spdt.h"
#include "message/syscom.h"
#include "script/save_texts.h"
#include "script/seen.h"
#include "sound/bgm.h"
#include "sound/koe.h"
#include "sound/movie.h"
#include "sound/pcm.h"
#include "sound/se.h"
#include "state/runstate.h"
#include "state/saveblock.h"
#include "state/snapshot.h"

namespace {

// Labels and texts in Shift-JIS; the comment beside each gives it in UTF-8.
const char* const kSysInfoRows[] = {
    "\x83t\x83\x8c\x81[\x83\x80",                // フレーム
    "\x8d\xc5\x91\xe5\x83\x81\x83\x82\x83\x8a",  // 最大メモリ
    "\x8c\xbb\x8d\xdd\x83\x81\x83\x82\x83\x8a",  // 現在メモリ
    "\x95`\x89\xe6\x83\x82\x81[\x83h",           // 描画モード
};
// A label's position is its row number, and DbgExecPosRefresh writes to rows 0 and 1 by number.
// The same holds for the other label tables, whose lengths are also passed by hand to
// InitStatusRows.
const char* const kExecRows[] = {
    "\x8e\xc0\x8ds\x88\xca\x92u",            // 実行位置
    "\xbe\xb0\xcc\xde\xce\xdf\xb2\xdd\xc4",  // ｾｰﾌﾞﾎﾟｲﾝﾄ
};
// DbgGameInfoRefresh fills these 24 rows as put(0) to put(23). Inserting a label in the middle
// shifts those after it, so the put calls and the count in DbgGameInfoInit must change with it.
const char* const kGameRows[] = {
    "\xb9\xde\xb0\xd1\xc0\xb2\xc4\xd9",                      // ｹﾞｰﾑﾀｲﾄﾙ
    "\xbb\xcc\xde\xc0\xb2\xc4\xd9",                          // ｻﾌﾞﾀｲﾄﾙ
    "\x8e\xc0\x8ds\x88\xca\x92u",                            // 実行位置
    "\xbe\xb0\xcc\xde\xce\xdf\xb2\xdd\xc4",                  // ｾｰﾌﾞﾎﾟｲﾝﾄ
    "\xbe\xb0\xcc\xde\xce\xdf\xb2\xdd\xc4\xd3\xb0\xc4\xde",  // ｾｰﾌﾞﾎﾟｲﾝﾄﾓｰﾄﾞ
    "\x91I\x91\xf0\x8e\x88\xce\xdf\xb2\xdd\xc4\xd3\xb0\xc4\xde",  // 選択肢ﾎﾟｲﾝﾄﾓｰﾄﾞ
    "\x8a\xf9\x93\xc7\x8f\xf3\x91\xd4",                           // 既読状態
    "CALL\xbd\xc0\xaf\xb8",                                       // CALLｽﾀｯｸ
    "GRP\xbd\xc0\xaf\xb8",                                        // GRPｽﾀｯｸ
    "\x95`\x89\xe6\x83\x82\x81[\x83h",                            // 描画モード
    "\xd2\xaf\xbe\xb0\xbc\xde\xb3\xa8\xdd\xc4\xde\xb3",      // ﾒｯｾｰｼﾞｳｨﾝﾄﾞｳ
    "\xbc\xbd\xc3\xd1\xba\xcf\xdd\xc4\xde\xd2\xc6\xad\xb0",  // ｼｽﾃﾑｺﾏﾝﾄﾞﾒﾆｭｰ
    "\xba\xdd\xc4\xdb\xb0\xd9\xb7\xb0",                      // ｺﾝﾄﾛｰﾙｷｰ
    "CG\xc3\xb0\xcc\xde\xd9\xd3\xb0\xc4\xde",                // CGﾃｰﾌﾞﾙﾓｰﾄﾞ
    "\xcf\xb3\xbd\xb6\xb0\xbf\xd9\x8f\xf3\x91\xd4",          // ﾏｳｽｶｰｿﾙ状態
    "\xcf\xb3\xbd\xb6\xb0\xbf\xd9\x94\xd4\x8d\x86",          // ﾏｳｽｶｰｿﾙ番号
    "\xcf\xb3\xbd\xb6\xb0\xbf\xd9\x88\xda\x93\xae",          // ﾏｳｽｶｰｿﾙ移動
    "\xb6\xb0\xbf\xd9\xb4\xd8\xb1",                          // ｶｰｿﾙｴﾘｱ
    "\x94w\x8ci",                                            // 背景
    "MPLAY\x96\xbd\x97\xdf",                                 // MPLAY命令
    "BG\x96\xbd\x97\xdf",                                    // BG命令
    "\xb8\xde\xd7\xcc\xa8\xaf\xb8\x96\xbd\x97\xdf",          // ｸﾞﾗﾌｨｯｸ命令
    "\xdc\xb2\xcc\xdf\x96\xbd\x97\xdf",                      // ﾜｲﾌﾟ命令
    "\x83\x80\x81[\x83r\x81[",                               // ムービー
};
// The order matches the points array in DbgMouseRefresh: the pointer, then press, release and
// distance for the left button, then the same three for the right.
const char* const kMouseRows[] = {
    "\x83}\x83\x45\x83X\x8d\xc0\x95W",                          // マウス座標
    "\x89\x9f\x82\xb5\x82\xbd\x8d\xc0\x95W\x81i\x8d\xb6\x81j",  // 押した座標（左）
    "\x95\xfa\x82\xb5\x82\xbd\x8d\xc0\x95W\x81i\x8d\xb6\x81j",  // 放した座標（左）
    "\x8b\x97\x97\xa3\x81i\x8d\xb6\x81j",                       // 距離（左）
    "\x89\x9f\x82\xb5\x82\xbd\x8d\xc0\x95W\x81i\x89\x45\x81j",  // 押した座標（右）
    "\x95\xfa\x82\xb5\x82\xbd\x8d\xc0\x95W\x81i\x89\x45\x81j",  // 放した座標（右）
    "\x8b\x97\x97\xa3\x81i\x89\x45\x81j",                       // 距離（右）
};
// Second bytes of Shift-JIS characters that are printable ASCII stand as plain characters. Those
// that are hex digits must stay escaped, because a hex escape takes in every hex digit after it:
// "\x83\x45" is two bytes, while "\x83E" would be one oversized escape.
constexpr char kTxtNormal[] = "\x92\xca\x8f\xed";         // 通常
constexpr char kTxtFast[] = "\x8d\x82\x91\xac";           // 高速
constexpr char kTxtWipe[] = "\x83\x8f\x83\x43\x83v";      // ワイプ
constexpr char kTxtMemory[] = "%dMB (%dKB)";              // %dMB (%dKB)
constexpr char kTxtPosition[] = "Seen%04d (%05d)";        // Seen%04d (%05d)
constexpr char kTxtPointSample[] = "Seen%04d (%05d) %s";  // Seen%04d (%05d) %s
// Takes four strings in this order: automatic setting, then the marks for messages, choices and
// JUMP/CALL.
constexpr char kTxtPointMode[] =
    "%s\x81@\x81i\xd2\xaf\xbe\xb0\xbc\xde %s\x81j\x81@\x81i\x91I\x91\xf0\x8e\x88 "
    "%s\x81j\x81@\x81iJUMP/CALL %s\x81j";  // %s　（ﾒｯｾｰｼﾞ %s）　（選択肢 %s）　（JUMP/CALL %s）
constexpr char kTxtNotSet[] = "\x90\xdd\x92\xe8\x82\xb5\x82\xc8\x82\xa2";  // 設定しない
constexpr char kTxtAutoSet[] = "\x8e\xa9\x93\xae\x90\xdd\x92\xe8\x82\xb7\x82\xe9";  // 自動設定する
constexpr char kTxtOn[] = "\x81Z";                                                  // 〇
constexpr char kTxtOff[] = "\x81~";                                                 // ×
constexpr char kTxtRead[] =
    "\x82\xb7\x82\xc5\x82\xc9\x93\xc7\x82\xf1\x82\xc5\x82\xa2\x82\xdc\x82\xb7";  // すでに読んでいます
constexpr char kTxtUnread[] =
    "\x82\xdc\x82\xbe\x93\xc7\x82\xf1\x82\xc5\x82\xc8\x82\xa2";         // まだ読んでない
constexpr char kTxtRefreshAuto[] = "\x8e\xa9\x93\xae\x8a\xc7\x97\x9d";  // 自動管理
constexpr char kTxtRefreshSemi[] = "\x83Z\x83~\x83I\x81[\x83g";         // セミオート
constexpr char kTxtRefreshOwner[] = "\x83I\x81[\x83i\x81[\x8a\xc7\x97\x9d";  // オーナー管理
constexpr char kTxtUndefined[] = "\x96\xa2\x92\xe8\x8b`";                    // 未定義
constexpr char kTxtUsable[] = "\x8eg\x97p\x89\xc2\x94\x5c";                  // 使用可能
constexpr char kTxtForbidden[] = "\x8b\xd6\x8e~";                            // 禁止
constexpr char kTxtCgMark[] =
    "\x82\x62\x82\x66\x8c\xa9\x82\xbd\x83t\x83\x89\x83O\x82\xf0\x83Z\x83\x62\x83g\x82\xb5\x82\xdc"
    "\x82\xb7";  // ＣＧ見たフラグをセットします
constexpr char kTxtCgNoCheck[] =
    "\x83`\x83\x46\x83\x62\x83N\x82\xb5\x82\xc8\x82\xa2";  // チェックしない
constexpr char kTxtCursorShown[] = "\x95\x5c\x8e\xa6";     // 表示
constexpr char kTxtCursorHidden[] =
    "\x94\xf1\x95\x5c\x8e\xa6\x81i\x81\xa6\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x8e\x9e\x82\xcd\x8f"
    "\xc1\x82\xa6\x82\xdc\x82\xb9\x82\xf1\x81j";  // 非表示（※ウィンドウ時は消えません）
// The second byte of one character here is 0x5c, the ASCII backslash. It has to be written as an
// escape, or it would start an escape sequence of its own.
constexpr char kTxtCursorKeys[] =
    "\x83J\x81[\x83\x5c\x83\x8b\x83L\x81[\x82\xc5\x88\xda\x93\xae\x89\xc2\x94\x5c";  // カーソルキーで移動可能
constexpr char kTxtAreaNoData[] =
    "-3 \x81\x46 "
    "\x83\x66\x81[\x83^"
    "\x82\xcd\x93\xc7\x82\xdd\x8d\x9e\x82\xdc\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82"
    "\xf1";  // -3 ： データは読み込まれていません
constexpr char kTxtAreaOff[] =
    "-2 \x81\x46 \x82n\x82\x65\x82\x65\x8f\xf3\x91\xd4\x82\xc5\x82\xb7\x81\x42";  // -2 ：
                                                                                  // ＯＦＦ状態です。
constexpr char kTxtAreaOut[] =
    "-1 \x81\x46 \x94\xcd\x88\xcd\x8aO\x82\xc5\x82\xb7";  // -1 ： 範囲外です
// "\x22" is a double quote and "\?" is a plain question mark, so the text shows three question
// marks in quotes. Writing \? is the usual guard against trigraphs.
constexpr char kTxtLastBg[] =
    "%s\x81@\x81i\x81\xa6\x42G / GRP / BGCHR "
    "\x96\xbd\x97\xdf\x82\xcc\x83t\x83@\x83\x43\x83\x8b\x96\xbc \x22 ?\?? \x22 "
    "\x82\xcc\x8f\xea\x8d\x87\x81j";  // %s　（※BG / GRP / BGCHR 命令のファイル名 " ??? " の場合）
constexpr char kTxtMplayStopped[] =
    "\x92\xe2\x8e~\x81^\x83t\x83\x46\x81[\x83h\x83\x41\x83\x45\x83g\x92\x86";  // 停止／フェードアウト中
constexpr char kTxtMplayLoop[] =
    "%s\x81@"
    "\x81i\x81\xa6\x93\xaf\x82\xb6\x8b\xc8\x96\xbc\x82\xc5\x82\xccMPLAY\x96\xbd\x97\xdf\x82\xcd\x96"
    "\xb3\x8e\x8b\x82\xb5\x82\xdc\x82\xb7\x81j";  // %s　（※同じ曲名でのMPLAY命令は無視します）
constexpr char kTxtMplayOnce[] =
    "%s\x81@\x81i\x81\xa6\x83\x8f\x83\x93\x83V\x83\x87\x83\x62\x83g\x8d\xc4\x90\xb6\x81j";  // %s　（※ワンショット再生）
constexpr char kTxtBgName[] =
    "%s\x81@"
    "\x81i\x81\xa6\x93\xaf\x82\xb6\xcc\xa7\xb2\xd9\x96\xbc\x82\xc5\x82\xcc\x42G\x96\xbd\x97\xdf\x82"
    "\xcd\x96\xb3\x8e\x8b\x82\xb5\x82\xdc\x82\xb7\x81j";  // %s　（※同じﾌｧｲﾙ名でのBG命令は無視します）
constexpr char kTxtBgUnknown[] =
    "\x81H\x81@"
    "\x81i\x81\xa6\x42G\x96\xbd\x97\xdf\x8c\xe3\x81\x41\xb8\xde\xd7\xcc\xa8\xaf\xb8\xbd\xc0\xaf\xb8"
    " \x82\xc9\x89\x65\x8b\xbf\x82\xcc\x82\xa0\x82\xe9\x96\xbd\x97\xdf\x82\xf0\x8f\x88\x97\x9d\x82"
    "\xb5\x82\xbd\x81j";  // ？　（※BG命令後、ｸﾞﾗﾌｨｯｸｽﾀｯｸ に影響のある命令を処理した）
// This text and the next serve two rows of the game info window, the graphic commands and the wipe
// commands.
constexpr char kTxtCloseFirst[] =
    "\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x82\xf0\x95\xc2\x82\xb6\x82\xc4\x82\xa9\x82\xe7\x8f\x88"
    "\x97\x9d\x82\xb7\x82\xe9";  // ウィンドウを閉じてから処理する
constexpr char kTxtKeepWindow[] =
    "\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x82\xf0\x82\xbb\x82\xcc\x82\xdc\x82\xdc\x82\xc5\x8f\x88"
    "\x97\x9d\x82\xb7\x82\xe9";  // ウィンドウをそのままで処理する
constexpr char kTxtMovieLoop[] =
    "%s\x81@\x81i\x83\x8b\x81[\x83v\x8d\xc4\x90\xb6\x81j";  // %s　（ループ再生）
constexpr char kTxtMovieOnce[] =
    "%s\x81@\x81i\xdc\xdd\xbc\xae\xaf\xc4\x8d\xc4\x90\xb6\x81j";  // %s　（ﾜﾝｼｮｯﾄ再生）
constexpr char kTxtStopped[] = "\x92\xe2\x8e~";                   // 停止
// The six BGM formats combine loop or one-shot with CD-DA, MP3 or DirectSound. DbgSoundRefresh
// picks one at run time and passes only the name, so each must keep exactly one %s.
constexpr char kTxtBgmLoopCd[] =
    "\x83\x8b\x81[\x83v \x81\x46 %s ( CD-DA )";  // ループ ： %s ( CD-DA )
constexpr char kTxtBgmOnceCd[] =
    "\xdc\xdd\xbc\xae\xaf\xc4 \x81\x46 %s ( CD-DA )";  // ﾜﾝｼｮｯﾄ ： %s ( CD-DA )
constexpr char kTxtBgmLoopMp3[] = "\x83\x8b\x81[\x83v \x81\x46 %s ( MP3 )";  // ループ ： %s ( MP3 )
constexpr char kTxtBgmOnceMp3[] =
    "\xdc\xdd\xbc\xae\xaf\xc4 \x81\x46 %s ( MP3 )";  // ﾜﾝｼｮｯﾄ ： %s ( MP3 )
constexpr char kTxtBgmLoopDs[] =
    "\x83\x8b\x81[\x83v \x81\x46 %s ( DirectSound )";  // ループ ： %s ( DirectSound )
constexpr char kTxtBgmOnceDs[] =
    "\xdc\xdd\xbc\xae\xaf\xc4 \x81\x46 %s ( DirectSound )";  // ﾜﾝｼｮｯﾄ ： %s ( DirectSound )
constexpr char kTxtPcmLoop[] = "\x83\x8b\x81[\x83v \x81\x46 %s";        // ループ ： %s
constexpr char kTxtPcmOnce[] = "\xdc\xdd\xbc\xae\xaf\xc4 \x81\x46 %s";  // ﾜﾝｼｮｯﾄ ： %s
constexpr char kTxtSpdtUnused[] = "\x96\xa2\x8eg\x97p";                 // 未使用
constexpr char kTxtSpdtAnmOnce[] =
    "\x83\x41\x83j\x83\x81(\xdc\xdd\xbc\xae\xaf\xc4)";  // アニメ(ﾜﾝｼｮｯﾄ)
constexpr char kTxtSpdtAnmLoop[] = "\x83\x41\x83j\x83\x81(\xd9\xb0\xcc\xdf)";  // アニメ(ﾙｰﾌﾟ)
constexpr char kTxtSpdtStretchOnce[] =
    "\x95\xcf\x8c`\xb1\xc6\xd2(\xdc\xdd\xbc\xae\xaf\xc4)";  // 変形ｱﾆﾒ(ﾜﾝｼｮｯﾄ)
constexpr char kTxtSpdtStretchLoop[] =
    "\x95\xcf\x8c`\xb1\xc6\xd2(\xd9\xb0\xcc\xdf)";  // 変形ｱﾆﾒ(ﾙｰﾌﾟ)
constexpr char kTxtSpdtScrollOnce[] =
    "\xbd\xb8\xdb\xb0\xd9(\xdc\xdd\xbc\xae\xaf\xc4)";  // ｽｸﾛｰﾙ(ﾜﾝｼｮｯﾄ)
constexpr char kTxtSpdtScrollLoop[] = "\xbd\xb8\xdb\xb0\xd9(\xd9\xb0\xcc\xdf)";  // ｽｸﾛｰﾙ(ﾙｰﾌﾟ)
constexpr char kTxtPreparing[] = "\x8f\x80\x94\xf5\x92\x86";                     // 準備中
constexpr char kTxtPaused[] = "\x83|\x81[\x83Y";                                 // ポーズ
constexpr char kTxtPlaying[] = "\x8d\xc4\x90\xb6\x92\x86";                       // 再生中
constexpr char kTxtSysComMenu[] =
    "\x83V\x83X\x83\x65\x83\x80\x83R\x83}"
    "\x83\x93\x83h\x83\x81\x83j\x83\x85\x81[";  // システムコマンドメニュー
constexpr char kTxtHeavyRule[] =
    "\x84\xaa\x84\xaa\x84\xaa\x84\xaa\x84\xaa\x84\xaa\x84\xaa\x84\xaa\x84\xaa\x84\xaa\x84\xaa\x84"
    "\xaa";  // ━━━━━━━━━━━━
constexpr char kTxtLightRule[] =
    "\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84"
    "\x9f";                                                // ────────────
constexpr char kTxtHidden[] = "\x94\xf1\x95\x5c\x8e\xa6";  // 非表示
constexpr char kTxtSelectable[] = "\x91I\x91\xf0\x89\xc2\x94\x5c";  // 選択可能
constexpr char kTxtGrey[] = "\x83O\x83\x8c\x81[\x95\x5c\x8e\xa6";   // グレー表示
constexpr char kTxtBgmRow[] = "\x82\x61\x82\x66\x82l";              // ＢＧＭ
constexpr char kTxtKoeRow[] = "\x82j\x82n\x82\x64";                 // ＫＯＥ
constexpr char kTxtGeneralPcm[] = "\x94\xc4\x97pPCM %03d";          // 汎用PCM %03d

constexpr int32_t kTextSize = 256;

struct WindowState {
  DbgRefreshCache cache;
};
// Each window has its own cache, because the cell numbers start from 0 in each of them. The serial
// PDT window has none; it works with the counters below.
WindowState gSysInfo, gExecPos, gGameInfo, gSound, gSysCom, gMouse;

// The system info window's frame counter, kept apart from its cache.
int32_t gFrameCount;
// Tick count at the first refresh of the current measuring period, the one that finds gFrameCount
// at 0.
uint32_t gFrameStart;
// The last finished measurement. It is kept between periods so that a forced refresh has a number
// to show.
int32_t gFrameRate;

// The serial-PDT players' change counters and the copies the window keeps.
int32_t gSpdtChanges[kDbgSpdtPlayers];
int32_t gSpdtShown[kDbgSpdtPlayers];

PlatDialog Window(int32_t slot) { return gDbgWindows[slot]; }

// Writes a cell whose text changed since it was last written.
void PutText(PlatDialog w, DbgRefreshCache* cache, int32_t row, int32_t column, int32_t columns,
             const char* text) {
  // The cell's cache number is row * columns + column: in the sound window with 4 columns, row 2,
  // column 3 is 11. A window must pass the same column count on each call, or two cells could
  // share a number and hide each other's changes.
  if (DbgCacheTextChanged(cache, row * columns + column, text))
    DbgWindowSetText(w, row, column, text);
}

// The refresh's start: the window, or 0 when closed; a forced refresh forgets the cache.
PlatDialog Begin(int32_t slot, WindowState* s, int32_t force) {
  const PlatDialog w = Window(slot);
  // Forgetting the cache makes the cells count as changed, so a forced refresh writes them again
  // even when the values are the same.
  if (w && force) DbgCacheForce(&s->cache);
  return w;
}

const char* OnOff(int32_t on, const char* yes, const char* no) { return on ? yes : no; }

// A fixed field of the saved game that may lack its NUL.
void Field(const char* field, int32_t size, char* out) {
  // The scan stops at the first NUL or at size, whichever comes first. An 8-byte field without a
  // NUL copies 8 bytes and puts the NUL at out[8], so out needs room for size + 1 bytes.
  int32_t n = 0;
  while (n < size && field[n]) ++n;
  MemCopy(out, field, n);
  out[n] = '\0';
}

bool SavePointsOn(int32_t kind, int32_t configured) {
  // The scene header can overrule the configured setting: mode 1 turns the kind on, mode 2 turns
  // it off, and other modes follow the configuration. With configured set, mode 0 gives true and
  // mode 2 gives false. Without a loaded header the answer is false whatever the configuration
  // says.
  const SeenHeader* h = gScriptState.header;
  if (!h) return false;
  const int32_t mode = h->savePointModes[kind];
  return mode == 1 || (configured && mode != 2);
}

// One entry per row of the system-command window. Numbers from 0 up index gSysComConfigs and
// play.syscomModes; -1 is the menu itself, -98 a heavy rule and -99 a light rule. Init and Refresh
// both walk this table, which keeps labels and states on the same rows, and both use the literal
// length 28.
const int32_t kSysComOrder[28] = {-1, -98, 25, 31, -99, 0, 1, -99, 5,   -99, 4,   11, 8,  10,
                                  7,  -99, 3,  12, -99, 9, 2, 13,  -99, 6,   -99, 28, 29, 30};

// A window of labelled status rows: the label and status columns, the labels, every cell written
// again at the next refresh, and the stored layout's rows.
void InitStatusRows(int32_t slot, PlatDialog window, int32_t labelWidth, int32_t statusWidth,
                    const char* const* labels, int32_t count, DbgRefreshCache* cache) {
  const DbgColumn columns[] = {{"Column", labelWidth}, {"Status", statusWidth}};
  DbgWindowInit(slot, window, columns, 2);
  DbgWindowFitColumns(slot);
  DbgWindowAddRows(window, labels, count);
  // A newly built window has empty status cells, while the cache may still hold values from an
  // earlier opening. Without this, unchanged values would be skipped and their cells would stay
  // blank.
  DbgCacheForce(cache);
  // This comes last because the stored layout concerns rows, which must exist by then.
  DbgWindowRestoreRows(slot, window);
}

}  // namespace

void DbgFormatExecPosition(char* out, int32_t size) {
  FmtString(out, size, kTxtPosition, gScriptContext.scene, gScriptContext.line);
}

// Describes the save point held in gSnapshot as scene, line and a third part: a piece of the
// script for a text save point, or a label for the other kinds.
void DbgFormatSavePoint(char* out, int32_t size) {
  const ScriptContext& c = gSnapshot.context;
  const char* kinds[] = {kTxtPointCommand, kTxtPointDataSave, kTxtPointChoice, nullptr,
                         kTxtPointPrint,   kTxtPointWait,     kTxtPointScene};
  const int32_t t = gSnapshot.pointType;
  // Text save points return before the label table is read. Their sample may fill its field
  // without a NUL, hence the extra byte in the buffer and the copy through Field.
  if (t == kSavePointText) {
    char sample[kCodeSampleSize + 1];
    Field(reinterpret_cast<const char*>(c.sample), kCodeSampleSize, sample);
    FmtString(out, size, kTxtPointSample, c.scene, c.line, sample);
    return;
  }
  // The range test guards the table of seven entries; a type below 0 or above 6 gets the unknown
  // label.
  const char* kind = t >= 0 && t <= 6 ? kinds[t] : kTxtPointUnknown;
  FmtString(out, size, kTxtPointSample, c.scene, c.line, kind);
}

// Splits a voice number into a file part and a part within it. In mode 0 the last four digits are
// split off, so 120034 gives "012 0034"; in mode 1 the last five, so 1200034 gives "012 00034".
// Other modes also split off five but pad the first part to four digits, "0012 00034". The number
// -1 means no voice and gives an empty text.
void DbgFormatVoiceNumber(int32_t n, int32_t fileMode, char* out, int32_t size) {
  if (n == -1) {
    out[0] = '\0';
  } else if (fileMode == 0) {
    FmtString(out, size, "%03d %04d", n / 10000, n % 10000);
  } else if (fileMode == 1) {
    FmtString(out, size, "%03d %05d", n / 100000, n % 100000);
  } else {
    FmtString(out, size, "%04d %05d", n / 100000, n % 100000);
  }
}

// ---- System info.

void DbgSysInfoInit(int32_t slot, PlatDialog window) {
  InitStatusRows(slot, window, 80, 300, kSysInfoRows, 4, &gSysInfo.cache);
}

void DbgSysInfoRefresh(int32_t force) {
  const PlatDialog w = Begin(kDbgSlotSysInfo, &gSysInfo, force);
  if (!w) return;
  DbgRefreshCache* cache = &gSysInfo.cache;
  const uint32_t now = SysGetTickCount(nullptr);
  // A count of 0 marks the start of a new period, so the start time is taken before this refresh
  // is counted.
  if (gFrameCount == 0) gFrameStart = now;
  ++gFrameCount;
  // Refreshes are counted over half a second and doubled to a rate per second: 30 refreshes give
  // 60. The unsigned subtraction still gives the elapsed time when the tick counter wraps round to
  // 0.
  if (now - gFrameStart >= 500) {
    gFrameRate = 2 * gFrameCount;
    gFrameCount = 0;
  }
  char text[kTextSize];
  // gFrameCount is 0 here only when a period has just ended, so the rate is written about twice a
  // second at most, apart from forced refreshes.
  if (gFrameCount == 0 || force) {
    if (DbgCacheChanged(cache, 0, gFrameRate)) {
      FmtString(text, sizeof text, "%d", gFrameRate);
      DbgWindowSetText(w, 0, 1, text);
    }
  }
  uint32_t current = 0, peak = 0;
  MemGetUsage(&current, &peak);
  // Peak comes first because row 1 is the maximum and row 2 the current memory, the reverse of the
  // order in which MemGetUsage takes its pointers.
  const uint32_t values[2] = {peak, current};
  for (int32_t i = 0; i < 2; ++i) {
    // The comparison is made in kilobytes, the finest unit shown, so a change too small to alter
    // that figure doesn't rewrite the cell.
    if (!DbgCacheChanged(cache, 1 + i, DbgKilobytes(values[i]))) continue;
    FmtString(text, sizeof text, kTxtMemory, DbgMegabytes(values[i]), DbgKilobytes(values[i]));
    DbgWindowSetText(w, 1 + i, 1, text);
  }
  if (DbgCacheChanged(cache, 3, gDrawMode))
    DbgWindowSetText(w, 3, 1, gDrawMode == 0 ? kTxtNormal : gDrawMode == 1 ? kTxtFast : kTxtWipe);
}

// ---- Execution position.

void DbgExecPosInit(int32_t slot, PlatDialog window) {
  InitStatusRows(slot, window, 80, 300, kExecRows, 2, &gExecPos.cache);
}

void DbgExecPosRefresh(int32_t force) {
  const PlatDialog w = Begin(kDbgSlotExecPos, &gExecPos, force);
  if (!w) return;
  DbgRefreshCache* cache = &gExecPos.cache;
  char text[kTextSize];
  // Scene and line have a cache number each, and both must be checked on each refresh. The result
  // for the scene is stored first because || would skip a second call after a true one, leaving
  // the line's entry outdated and causing a needless rewrite next time.
  const bool moved = DbgCacheChanged(cache, 0, gScriptContext.scene);
  if (DbgCacheChanged(cache, 1, gScriptContext.line) || moved) {
    DbgFormatExecPosition(text, sizeof text);
    DbgWindowSetText(w, 0, 1, text);
  }
  // The save point is tracked by scene and script offset, again with both checks made before the
  // results are combined.
  const bool other = DbgCacheChanged(cache, 2, gSnapshot.context.scene);
  if (DbgCacheChanged(cache, 3, gSnapshot.context.offset) || other) {
    DbgFormatSavePoint(text, sizeof text);
    DbgWindowSetText(w, 1, 1, text);
  }
}

// ---- Game info.

void DbgGameInfoInit(int32_t slot, PlatDialog window) {
  InitStatusRows(slot, window, 100, 300, kGameRows, 24, &gGameInfo.cache);
}

// Builds the text of each row on every refresh and leaves it to PutText to drop those that haven't
// changed. The shared buffers text and field are reused from row to row, so each value has to be
// put before the next one is formatted.
void DbgGameInfoRefresh(int32_t force) {
  const PlatDialog w = Begin(kDbgSlotGameInfo, &gGameInfo, force);
  if (!w) return;
  const PlaySettings& play = gSaveBlock.play;
  char text[kTextSize];
  // Shared by the title, background, music and movie names. Field adds a NUL, so a field read
  // through it must be shorter than this buffer.
  char field[kSndFileNameSize + 1];
  auto put = [&](int32_t row, const char* value) {
    PutText(w, &gGameInfo.cache, row, 1, 2, value);
  };
  put(0, gCaption);
  Field(gSaveBlock.title, sizeof gSaveBlock.title, field);
  put(1, field);
  DbgFormatExecPosition(text, sizeof text);
  put(2, text);
  DbgFormatSavePoint(text, sizeof text);
  put(3, text);
  // The kinds 0, 1 and 2 index savePointModes in the scene header and must stay paired with the
  // message, choice and JUMP/CALL settings.
  FmtString(text, sizeof text, kTxtPointMode, OnOff(gAutoSavePoints, kTxtAutoSet, kTxtNotSet),
            OnOff(SavePointsOn(0, gIniSavePointMessage), kTxtOn, kTxtOff),
            OnOff(SavePointsOn(1, gIniSavePointSelCom), kTxtOn, kTxtOff),
            OnOff(SavePointsOn(2, gIniSavePointSeenTop), kTxtOn, kTxtOff));
  put(4, text);
  put(5, OnOff(gSaveBlock.choiceSnapshotUse, kTxtAutoSet, kTxtNotSet));
  put(6, OnOff(gMsgTextRead, kTxtRead, kTxtUnread));
  FmtString(text, sizeof text, "%d", gScriptContext.calls.count);
  put(7, text);
  FmtString(text, sizeof text, "%d", gGrpStackCount);
  put(8, text);
  const char* refresh[] = {kTxtRefreshAuto, kTxtRefreshSemi, kTxtRefreshOwner};
  // The mode is tested against the table's range first; a value outside 0 to 2 shows as undefined.
  put(9, gGrpRefreshMode >= 0 && gGrpRefreshMode <= 2 ? refresh[gGrpRefreshMode] : kTxtUndefined);
  FmtString(text, sizeof text, "%03d", gScriptContext.window);
  put(10, text);
  put(11, OnOff(play.syscomUse, kTxtUsable, kTxtForbidden));
  put(12, OnOff(play.ctrlUse, kTxtUsable, kTxtForbidden));
  put(13, OnOff(gCgAutoMark, kTxtCgMark, kTxtCgNoCheck));
  put(14, OnOff(play.mouseDisp, kTxtCursorShown, kTxtCursorHidden));
  FmtString(text, sizeof text, "%03d", play.mouseCursor);
  put(15, text);
  put(16, OnOff(play.mouseMove, kTxtCursorKeys, kTxtForbidden));
  // The codes -3, -2 and -1 are states and have texts of their own. Other values are area numbers,
  // so 5 shows as "005".
  if (gAreaCode == -3)
    put(17, kTxtAreaNoData);
  else if (gAreaCode == -2)
    put(17, kTxtAreaOff);
  else if (gAreaCode == -1)
    put(17, kTxtAreaOut);
  else {
    FmtString(text, sizeof text, "%03d", gAreaCode);
    put(17, text);
  }
  Field(gLastBgName, sizeof gSaveBlock.lastBgName, field);
  // Clearing the text first matters: without a background name the row must become empty, and not
  // keep the text of the row before.
  text[0] = '\0';
  if (field[0]) FmtString(text, sizeof text, kTxtLastBg, field);
  put(18, text);
  const SndRequest& bgm = gSaveBlock.bgmRequests.current;
  Field(bgm.name, kSndNameSize, field);
  if (!field[0])
    put(19, kTxtMplayStopped);
  else {
    // Only a play count of exactly 1 is a one-shot; other counts show as a loop. The sound window
    // uses the same rule for BGM and PCM.
    FmtString(text, sizeof text, bgm.playCount == 1 ? kTxtMplayOnce : kTxtMplayLoop, field);
    put(19, text);
  }
  Field(gBgName, kCacheNameSize, field);
  // An empty name isn't shown as blank here: it means that the picture can no longer be named
  // after a BG command, and the row says so.
  if (field[0])
    FmtString(text, sizeof text, kTxtBgName, field);
  else
    FmtString(text, sizeof text, "%s", kTxtBgUnknown);
  put(20, text);
  put(21, OnOff(play.grpcomWindowClose, kTxtCloseFirst, kTxtKeepWindow));
  put(22, OnOff(play.wipeWindowClose, kTxtCloseFirst, kTxtKeepWindow));
  const MovResume& movie = gSaveBlock.movResume;
  Field(movie.name, kSndNameSize, field);
  // A name in the resume record is not enough, since the row must also show a stop; the movie has
  // to be playing as well.
  if (gMovPlaying && field[0]) {
    FmtString(text, sizeof text, movie.loop ? kTxtMovieLoop : kTxtMovieOnce, field);
    put(23, text);
  } else {
    put(23, kTxtStopped);
  }
}

// ---- Sound.

void DbgSoundInit(int32_t slot, PlatDialog window) {
  static const DbgColumn kColumns[] = {
      {"Column", 80}, {"NowPlay", 100}, {"LastPlay", 80}, {"Volume", 40}};
  DbgWindowInit(slot, window, kColumns, 4);
  DbgWindowFitColumns(slot);
  // Rows are inserted in a fixed order: BGM, voice, PCM lines, general PCM, sound effects.
  // DbgSoundRefresh works out its row numbers from the same order, so a row added here must be
  // allowed for there.
  int32_t row = 0;
  char label[32];
  DbgWindowInsertRow(window, row++, kTxtBgmRow);
  DbgWindowInsertRow(window, row++, kTxtKoeRow);
  for (int32_t i = 0; i < kPcmLineCount; ++i) {
    FmtString(label, sizeof label, "PCM %03d", i);
    DbgWindowInsertRow(window, row++, label);
  }
  for (int32_t i = 0; i < kSndGeneralCount; ++i) {
    FmtString(label, sizeof label, kTxtGeneralPcm, i);
    DbgWindowInsertRow(window, row++, label);
  }
  for (int32_t i = 0; i < kSndSeChannelCount; ++i) {
    FmtString(label, sizeof label, "SE %03d", i);
    DbgWindowInsertRow(window, row++, label);
  }
  DbgCacheForce(&gSound.cache);
  DbgWindowRestoreRows(slot, window);
}

namespace {

// The two ends of the range show as words and the rest as three digits: 0 gives "min", 7 gives
// "007" and 255 gives "MAX".
void FormatVolume(int32_t v, char* out, int32_t size) {
  if (v == 0)
    FmtString(out, size, "min");
  else if (v == 255)
    FmtString(out, size, "MAX");
  else
    FmtString(out, size, "%03d", v);
}

// Numbers outside the table, such as a negative one, give an empty name, which clears the cell.
const char* SeName(int32_t n) { return n >= 0 && n < kSeCount ? gSeNames[n] : ""; }

}  // namespace

void DbgSoundRefresh(int32_t force) {
  const PlatDialog w = Begin(kDbgSlotSound, &gSound, force);
  if (!w) return;
  char text[kTextSize];
  // Holds BGM names as well as PCM names, so it must have room for the longer of the two and a
  // NUL.
  char name[kPcmNameSize + 1];
  auto put = [&](int32_t row, int32_t column, const char* value) {
    PutText(w, &gSound.cache, row, column, 4, value);
  };
  // BGM.
  text[0] = '\0';
  Field(gBgmNowName, kBgmNameSize, name);
  if (name[0]) {
    const bool once = gBgmNowCount == 1;
    // Playing from CD is tested first and wins over the kind of the request. Otherwise an MP3
    // request gives the MP3 text, and anything else counts as DirectSound.
    const char* format = gSaveBlock.bgmOnCd ? (once ? kTxtBgmOnceCd : kTxtBgmLoopCd)
                         : gSaveBlock.bgmRequests.current.requestKind == kSndKindMp3
                             ? (once ? kTxtBgmOnceMp3 : kTxtBgmLoopMp3)
                             : (once ? kTxtBgmOnceDs : kTxtBgmLoopDs);
    FmtString(text, sizeof text, format, name);
  }
  put(0, 1, text);
  Field(gBgmLastName, kBgmNameSize, name);
  put(0, 2, name);
  // The volume comes from the saved request and not from what is playing, so it is shown during
  // silence too.
  FormatVolume(gSaveBlock.bgmRequests.volume, text, sizeof text);
  put(0, 3, text);
  // Voice.
  DbgFormatVoiceNumber(gKoeNowNumber, gIniKoeFileMod, text, sizeof text);
  put(1, 1, text);
  DbgFormatVoiceNumber(gKoeLastNumber, gIniKoeFileMod, text, sizeof text);
  put(1, 2, text);
  FormatVolume(gSaveBlock.koeRequests.volume, text, sizeof text);
  put(1, 3, text);
  // PCM lines and the general PCM.
  for (int32_t i = 0; i < kPcmNowCount; ++i) {
    // Rows 0 and 1 belong to BGM and voice. This one loop covers both the PCM lines and the
    // general PCM, so kPcmNowCount must equal kPcmLineCount + kSndGeneralCount for names and
    // labels to line up.
    const int32_t row = 2 + i;
    Field(gPcmNowNames[i], kPcmNameSize, name);
    text[0] = '\0';
    if (name[0])
      FmtString(text, sizeof text, gPcmNowCounts[i] == 1 ? kTxtPcmOnce : kTxtPcmLoop, name);
    put(row, 1, text);
    Field(gPcmLastNames[i], kPcmNameSize, name);
    put(row, 2, name);
    // Volumes are read per PCM line; the general PCM rows that follow get no volume, and their
    // cell is never written.
    if (i < kPcmLineCount) {
      FormatVolume(gSaveBlock.pcmRequests[i].volume, text, sizeof text);
      put(row, 3, text);
    }
  }
  // Sound effects.
  for (int32_t c = 0; c < kSndSeChannelCount; ++c) {
    // Sound effects start after the two single rows and the PCM rows. Channel 0 is row 2 +
    // kPcmNowCount.
    const int32_t row = 2 + kPcmNowCount + c;
    put(row, 1, SeName(gSeNowNumbers[c]));
    put(row, 2, SeName(gSeLastNumbers[c]));
    // The volume is shared by the sound-effect channels, so it is shown once, on the first
    // channel's row.
    if (c == 0) {
      FormatVolume(gSaveBlock.seRequests.volume, text, sizeof text);
      put(row, 3, text);
    }
  }
}

// ---- Serial PDT.

void DbgSerialPdtTouch(int32_t player) {
  // Marks a player as changed; the window reads it at its next refresh. A change that isn't
  // reported here stays unseen until a forced refresh. Player numbers outside the range are
  // ignored.
  if (player >= 0 && player < kDbgSpdtPlayers) ++gSpdtChanges[player];
}

void DbgSerialPdtWinInit(int32_t slot, PlatDialog window) {
  static const DbgColumn kColumns[] = {
      {"Buf", 30}, {"Mod", 120}, {"F/B", 40}, {"Status", 50}, {"Cnt", 30}};
  DbgWindowInit(slot, window, kColumns, 5);
  DbgWindowFitColumns(slot);
  DbgWindowAddNumberedRows(window, kDbgSpdtPlayers);
  // The forced refresh fills the rows just added, whatever the counters say. It finds the window
  // through gDbgWindows, so the slot must already hold it at this point.
  DbgSerialPdtWinRefresh(1);
  DbgWindowRestoreRows(slot, window);
}

void DbgSerialPdtWinRefresh(int32_t force) {
  const PlatDialog w = Window(kDbgSlotSerialPdt);
  if (!w) return;
  static const char* const kModes[] = {kTxtSpdtUnused,      kTxtSpdtAnmOnce,     kTxtSpdtAnmLoop,
                                       kTxtSpdtStretchOnce, kTxtSpdtStretchLoop, kTxtSpdtScrollOnce,
                                       kTxtSpdtScrollLoop};
  for (int32_t p = 0; p < kDbgSpdtPlayers; ++p) {
    // Testing for a difference and not for a larger number means only that a counter has moved. A
    // player touched three times since the last refresh is read once, and the copy then catches up
    // in one step.
    if (!force && gSpdtShown[p] == gSpdtChanges[p]) continue;
    gSpdtShown[p] = gSpdtChanges[p];
    // The record starts zeroed, so a field that SpdtReadPlayer leaves alone reads as 0, and mode 0
    // is "unused".
    SpdtPlayer v{};
    SpdtReadPlayer(p, &v);
    DbgWindowSetText(w, p, 1, v.mode >= 0 && v.mode <= 6 ? kModes[v.mode] : "");
    // An unused player has no bank, status or count. The cells are blanked because they may still
    // show the player's earlier animation.
    if (v.mode == 0) {
      for (int32_t c = 2; c <= 4; ++c) DbgWindowSetText(w, p, c, "");
      continue;
    }
    char count[16];
    // The count is held between 0 and kSpdtFrameMax for display: -5 shows as 0, and a number above
    // the limit shows as the limit.
    FmtString(count, sizeof count, "%d",
              v.count < 0               ? 0
              : v.count > kSpdtFrameMax ? kSpdtFrameMax
                                        : v.count);
    DbgWindowSetText(w, p, 2, v.bank == 0 ? "Front" : "Back");
    // Hidden is tested before paused, so a player that is both shows as preparing.
    DbgWindowSetText(w, p, 3, v.hidden ? kTxtPreparing : v.paused ? kTxtPaused : kTxtPlaying);
    DbgWindowSetText(w, p, 4, count);
  }
}

// ---- System-command menu.

void DbgSysComWinInit(int32_t slot, PlatDialog window) {
  static const DbgColumn kColumns[] = {{"Column", 180}, {"Status", 80}, {"Flag", 50}};
  DbgWindowInit(slot, window, kColumns, 3);
  DbgWindowFitColumns(slot);
  for (int32_t r = 0; r < 28; ++r) {
    const int32_t k = kSysComOrder[r];
    // The 16 extra bytes leave room for the number, the separator and the NUL in front of the
    // item's text. The labels are made once here; a text that changes later shows after the window
    // is built again.
    char label[kSysComTextSize + 16];
    if (k == -1)
      FmtString(label, sizeof label, "%s", kTxtSysComMenu);
    else if (k == -98)
      FmtString(label, sizeof label, "%s", kTxtHeavyRule);
    else if (k == -99)
      FmtString(label, sizeof label, "%s", kTxtLightRule);
    else
      FmtString(label, sizeof label, "%03d : %s", k, gSysComConfigs[k].text);
    DbgWindowInsertRow(window, r, label);
  }
  DbgCacheForce(&gSysCom.cache);
  DbgWindowRestoreRows(slot, window);
}

void DbgSysComWinRefresh(int32_t force) {
  const PlatDialog w = Begin(kDbgSlotSysCom, &gSysCom, force);
  if (!w) return;
  const PlaySettings& play = gSaveBlock.play;
  static const char* const kFlags[] = {"0: OFF", "1: ON", "2: GRAY"};
  static const char* const kStates[] = {kTxtHidden, kTxtSelectable, kTxtGrey};
  for (int32_t r = 0; r < 28; ++r) {
    const int32_t k = kSysComOrder[r];
    // Rules have no state, so -98 and -99 are skipped. This also keeps negative numbers away from
    // the arrays below, once the menu's own -1 has been dealt with.
    if (k < -1) continue;
    if (k == -1) {
      PutText(w, &gSysCom.cache, r, 1, 3, OnOff(play.syscomUse, kTxtUsable, kTxtForbidden));
      PutText(w, &gSysCom.cache, r, 2, 3, play.syscomUse ? "1: ON" : "0: OFF");
      continue;
    }
    const int32_t mode = play.syscomModes[k];
    // Status and flag can differ on purpose: the flag column shows the stored mode, while the
    // status column shows what becomes of the item after the two tests below.
    int32_t state = mode;
    // Item 11 counts as hidden unless gBgmChoiceLevel is 3. The grey test comes afterwards and
    // wins: with mode 1 and level 2 the item shows as grey if SysComItemGreyed says so, and as
    // hidden if not.
    if (k == 11 && gBgmChoiceLevel != 3) state = 0;
    if (mode == 1 && SysComItemGreyed(k)) state = 2;
    // States and modes outside 0 to 2 give an empty cell, as the text tables have three entries
    // each.
    PutText(w, &gSysCom.cache, r, 1, 3, state >= 0 && state <= 2 ? kStates[state] : "");
    PutText(w, &gSysCom.cache, r, 2, 3, mode >= 0 && mode <= 2 ? kFlags[mode] : "");
  }
}

// ---- Mouse.

void DbgMouseInit(int32_t slot, PlatDialog window) {
  InitStatusRows(slot, window, 100, 80, kMouseRows, 7, &gMouse.cache);
}

void DbgMouseRefresh(int32_t force) {
  const PlatDialog w = Begin(kDbgSlotMouse, &gMouse, force);
  if (!w) return;
  const WinMouseView& m = gMouseView;
  // A distance runs from the press to the pointer while the button is held, and to the release
  // point afterwards. A press at 100, 50 with the pointer at 130, 40 gives 30, -10, so the sign
  // tells the direction.
  const int32_t points[7][2] = {
      {gMouseX, gMouseY},
      {m.leftPressX, m.leftPressY},
      {m.leftClickX, m.leftClickY},
      {(m.leftHeld ? gMouseX : m.leftClickX) - m.leftPressX,
       (m.leftHeld ? gMouseY : m.leftClickY) - m.leftPressY},
      {m.rightPressX, m.rightPressY},
      {m.rightClickX, m.rightClickY},
      {(m.rightHeld ? gMouseX : m.rightClickX) - m.rightPressX,
       (m.rightHeld ? gMouseY : m.rightClickY) - m.rightPressY},
  };
  for (int32_t r = 0; r < 7; ++r) {
    char text[32];
    // "%$d" belongs to FmtString's own formats and is not a complete standard printf conversion,
    // so it can't be passed to snprintf as it is.
    FmtString(text, sizeof text, "%$d, %$d", points[r][0], points[r][1]);
    PutText(w, &gMouse.cache, r, 1, 2, text);
  }
}

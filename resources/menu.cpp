/*
 * Keeps the program's menu as one flat list of entries and hands it out with its length. Nesting
 * is expressed by order alone: a Popup entry opens a level, the entries after it belong to that
 * level, and an End entry closes the innermost open one. Ten Popup entries are matched by ten End
 * entries; losing one End would pull everything after it into the wrong submenu. Four of the
 * pop-ups are at the top level, and the other six sit one level inside them. Items carry the
 * command id and the flag for a check box, while Popup, Separator and End entries have id 0.
 */
#include "resources/menu.h"

namespace {

using E = PlatMenuEntry;
// The items the program checks and clears as its state changes (a size, a priority, a load, a
// sound format, the debug switches, a tool window open): only they show a check box.
constexpr uint32_t kCheckable = PlatMenuCheckable;

// Texts in Shift-JIS; the comment beside each gives it in UTF-8.
constexpr PlatMenuTemplate kMenu105[] = {
    {E::Popup, 0, "\x8a\xc2\x8b\xab\x90\xdd\x92\xe8(&E)", 0},  // 環境設定(&E)
    {E::Popup, 0, "\x83\x45\x83\x43\x83\x93\x83\x68\x83\x45\x83\x54\x83\x43\x83\x59",
     0},  // ウインドウサイズ
    {E::Item, 40023, "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93",
     kCheckable},  // フルスクリーン
    {E::Item, 40024, "640 x 480", kCheckable},
    {E::Item, 40148, "480 x 360", kCheckable},
    {E::Item, 40025, "320 x 240", kCheckable},
    {E::Item, 40026, "\x83\x63\x81\x5b\x83\x8b\x83\x54\x83\x43\x83\x59",
     kCheckable},  // ツールサイズ
    {E::End, 0, nullptr, 0},
    {E::Item, 40008, "\x83\x74\x83\x48\x83\x93\x83\x67\x95\xcf\x8d\x58", 0},  // フォント変更
    {E::Popup, 0, "\x83\x76\x83\x8d\x83\x5a\x83\x58\x97\x44\x90\xe6\x93\x78", 0},  // プロセス優先度
    {E::Item, 40164, "\x8d\xc5\x97\x44\x90\xe6", kCheckable},                      // 最優先
    {E::Item, 40163, "\x8b\xa4\x91\xb6", kCheckable},                              // 共存
    {E::End, 0, nullptr, 0},
    {E::Popup, 0, "CPU\x95\x89\x89\xd7", 0},           // CPU負荷
    {E::Item, 40168, "\x82\xc8\x82\xb5", kCheckable},  // なし
    {E::Item, 40169, "7/8", kCheckable},
    {E::Item, 40170, "3/4", kCheckable},
    {E::Item, 40171, "5/8", kCheckable},
    {E::Item, 40172, "1/2", kCheckable},
    {E::Item, 40173, "1/3", kCheckable},
    {E::Item, 40174, "1/4", kCheckable},
    {E::Item, 40175, "1/5", kCheckable},
    {E::Item, 40176, "1/6", kCheckable},
    {E::Item, 40177, "1/7", kCheckable},
    {E::Item, 40179, "1/8", kCheckable},
    {E::Item, 40180, "1/9", kCheckable},
    {E::Item, 40181, "1/10", kCheckable},
    {E::End, 0, nullptr, 0},
    {E::Popup, 0, "DirectSound", 0},
    {E::Item, 40114, "11025 Hz mono 8 bit", kCheckable},
    {E::Item, 40115, "11025 Hz stereo 8 bit", kCheckable},
    {E::Item, 40116, "11025 Hz mono 16 bit", kCheckable},
    {E::Item, 40117, "11025 Hz stereo 16 bit", kCheckable},
    {E::Separator, 0, nullptr, 0},
    {E::Item, 40118, "22050 Hz mono 8 bit", kCheckable},
    {E::Item, 40119, "22050 Hz stereo 8 bit", kCheckable},
    {E::Item, 40120, "22050 Hz mono 16 bit", kCheckable},
    {E::Item, 40121, "22050 Hz stereo 16 bit", kCheckable},
    {E::Separator, 0, nullptr, 0},
    {E::Item, 40122, "44100 Hz mono 8 bit", kCheckable},
    {E::Item, 40123, "44100 Hz stereo 8 bit", kCheckable},
    {E::Item, 40124, "44100 Hz mono 16 bit", kCheckable},
    {E::Item, 40125, "44100 Hz stereo 16 bit", kCheckable},
    {E::Separator, 0, nullptr, 0},
    {E::Item, 40126, "48000 Hz mono 8 bit", kCheckable},
    {E::Item, 40127, "48000 Hz stereo 8 bit", kCheckable},
    {E::Item, 40128, "48000 Hz mono 16 bit", kCheckable},
    {E::Item, 40129, "48000 Hz stereo 16 bit", kCheckable},
    {E::End, 0, nullptr, 0},
    {E::End, 0, nullptr, 0},
    // The debug pop-ups.
    {E::Popup, 0, "\x83\x66\x83o\x83\x62\x83O(&D)", 0},              // デバッグ(&D)
    {E::Item, 40098, "\x8d\xc5\x8f\x89\x82\xa9\x82\xe7 ( F1 )", 0},  // 最初から ( F1 )
    {E::Separator, 0, nullptr, 0},
    {E::Item, 40166, "\x83V\x81[\x83\x93\x91I\x91\xf0", 0},             // シーン選択
    {E::Item, 40165, "\x91I\x91\xf0\x82\xa9\x82\xe7\x8d\xc4\x8aJ", 0},  // 選択から再開
    {E::Separator, 0, nullptr, 0},
    {E::Item, 40097, "\x83\x66\x83o\x83\x62\x83O ( F2 )", kCheckable},  // デバッグ ( F2 )
    {E::Item, 40182, "\x83\x8f\x83\x93\x83X\x83\x65\x83\x62\x83v ( F3 )",
     kCheckable},  // ワンステップ ( F3 )
    {E::Item, 40160, "\x8d\xc4\x95`\x89\xe6\x83}\x83X\x83N ( F4 )",
     kCheckable},                                           // 再描画マスク ( F4 )
    {E::Popup, 0, "\x83I\x83u\x83W\x83\x46\x83N\x83g", 0},  // オブジェクト
    {E::Item, 40105, "\x82\xb7\x82\xd7\x82\xc4\x95\x5c\x8e\xa6", kCheckable},    // すべて表示
    {E::Item, 40107, "\x83\x8c\x83x\x83\x8b\x82O\x82\xcc\x82\xdd", kCheckable},  // レベル０のみ
    {E::Item, 40106, "\x83\x8c\x83x\x83\x8b\x82P\x81`\x82T", kCheckable},      // レベル１～５
    {E::Item, 40108, "\x95\x5c\x8e\xa6\x82\xb5\x82\xc8\x82\xa2", kCheckable},  // 表示しない
    {E::End, 0, nullptr, 0},
    {E::Separator, 0, nullptr, 0},
    {E::Item, 40167, "\x83\x66\x83o\x83\x62\x83O\x90\xdd\x92\xe8", 0},  // デバッグ設定
    {E::End, 0, nullptr, 0},
    {E::Popup, 0, "\x83\x45\x83\x42\x83\x93\x83h\x83\x45(&W)", 0},  // ウィンドウ(&W)
    {E::Item, 40145, "\x83\x66\x83o\x83\x62\x83O\x83\x81\x83\x62\x83Z\x81[\x83W",
     kCheckable},                                             // デバッグメッセージ
    {E::Popup, 0, "\x83t\x83\x89\x83O\x8f\xee\x95\xf1", 0},   // フラグ情報
    {E::Item, 40133, "\x83t\x83\x89\x83O\x82O", kCheckable},  // フラグ０
    {E::Item, 40134, "\x83t\x83\x89\x83O\x82P", kCheckable},  // フラグ１
    {E::Item, 40135, "\x83t\x83\x89\x83O\x82Q", kCheckable},  // フラグ２
    {E::Item, 40136, "\x83t\x83\x89\x83O\x82R", kCheckable},  // フラグ３
    {E::Item, 40137, "\x83t\x83\x89\x83O\x82S", kCheckable},  // フラグ４
    {E::Item, 40138, "\x83t\x83\x89\x83O\x82T", kCheckable},  // フラグ５
    {E::Item, 40139, "\x83t\x83\x89\x83O\x82U", kCheckable},  // フラグ６
    {E::Item, 40140, "\x83t\x83\x89\x83O\x82V", kCheckable},  // フラグ７
    {E::Item, 40141, "\x83t\x83\x89\x83O\x82W", kCheckable},  // フラグ８
    {E::Item, 40142, "\x83t\x83\x89\x83O\x82X", kCheckable},  // フラグ９
    {E::End, 0, nullptr, 0},
    {E::Separator, 0, nullptr, 0},
    {E::Item, 40147, "\x83Q\x81[\x83\x80\x8f\xee\x95\xf1", kCheckable},          // ゲーム情報
    {E::Item, 40131, "\x83V\x83X\x83\x65\x83\x80\x8f\xee\x95\xf1", kCheckable},  // システム情報
    {E::Item, 40146, "\x8e\xc0\x8ds\x88\xca\x92u", kCheckable},                  // 実行位置
    {E::Item, 40183, "\x83}\x83\x45\x83X\x8f\xee\x95\xf1", kCheckable},          // マウス情報
    {E::Item, 40153, "\x83T\x83\x45\x83\x93\x83h\x8f\xee\x95\xf1", kCheckable},  // サウンド情報
    {E::Item, 40157, "\x83V\x83\x8a\x83\x41\x83\x8b\x82o\x82\x63\x82s\x8f\xee\x95\xf1",
     kCheckable},  // シリアルＰＤＴ情報
    {E::Item, 40150, "\x83O\x83\x89\x83t\x83\x42\x83\x62\x83N\x83X\x83^\x83\x62\x83N",
     kCheckable},  // グラフィックスタック
    {E::Item, 40152, "\x83R\x81[\x83\x8b\x83X\x83^\x83\x62\x83N", kCheckable},  // コールスタック
    {E::Item, 40161, "\x83V\x83X\x83\x65\x83\x80\x83R\x83}\x83\x93\x83h\x83\x81\x83j\x83\x85\x81[",
     kCheckable},  // システムコマンドメニュー
    {E::Separator, 0, nullptr, 0},
    {E::Item, 40155, "\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x82\xf0\x95\xc2\x82\xb6\x82\xe9 ( F9 )",
     0},  // ウィンドウを閉じる ( F9 )
    {E::Item, 40154,
     "\x82\xb7\x82\xd7\x82\xc4\x82\xcc\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x82\xf0\x95\x5c\x8e"
     "\xa6",
     0},  // すべてのウィンドウを表示
    {E::Item, 40156,
     "\x83\x66\x83o\x83\x62\x83O\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x82\xcc\x8f\x89\x8a\xfa\x89"
     "\xbb",
     0},  // デバッグウィンドウの初期化
    {E::End, 0, nullptr, 0},
    {E::Popup, 0, "\x83X\x83\x65\x81[\x83^\x83X(&S)", 0},              // ステータス(&S)
    {E::Item, 40132, "\x83t\x83\x89\x83O ( F5 )", 0},                  // フラグ ( F5 )
    {E::Item, 40101, "\x8a\xf9\x93\xc7\x83t\x83\x89\x83O ( F6 )", 0},  // 既読フラグ ( F6 )
    {E::Item, 40103, "\x83O\x83\x89\x83t\x83\x42\x83\x62\x83N\x83o\x83\x93\x83N ( F7 )",
     0},  // グラフィックバンク ( F7 )
    {E::Item, 40158, "\x83\x81\x83\x62\x83Z\x81[\x83W\x83\x45\x83\x42\x83\x93\x83h\x83\x45",
     0},  // メッセージウィンドウ
    {E::Item, 40130, "\x83V\x83\x8a\x83\x41\x83\x8b\x82o\x82\x63\x82s", 0},  // シリアルＰＤＴ
    {E::Item, 40162, "\x83\x8c\x83W\x83X\x83g\x83\x8a", 0},                  // レジストリ
    {E::Separator, 0, nullptr, 0},
    {E::Item, 40149, "\x82\x61\x82\x66\x82l\x81i\x96\xa2\x8a\xae\x90\xac\x81j",
     0},  // ＢＧＭ（未完成）
    {E::End, 0, nullptr, 0},
};

}  // namespace

// Command ids follow the order of the entries only in places, so check before computing one. The
// sound formats run without a gap: 40114 + 4 * rate + 2 for 16 bit + 1 for stereo, with rate
// counted from 0, so 44100 Hz stereo 16 bit is 40114 + 8 + 2 + 1 = 40125. The ten flag windows are
// 40133 + n. The CPU load items skip 40178: 1/7 is 40177 but 1/8 is 40179, so subtracting 40170
// gives the divisor only from 1/3 to 1/7. The object items are listed as 40105, 40107, 40106,
// 40108.
const PlatMenuTemplate* ResMenuTemplate(int32_t id, int32_t* count) {
  // 105 is the only id with a menu, so one comparison replaces a search; a second menu would need
  // its own table and a branch here. Both paths write through count without testing it, so the
  // caller must always pass a valid pointer, even when it only wants to know whether the menu
  // exists.
  if (id != 105) {
    *count = 0;
    // Null goes together with the zero count stored just before, so a caller that loops over the
    // count does nothing, and one that tests the pointer sees the failure as well. Leaving count
    // unset here would hand the caller whatever value its variable held before the call.
    return nullptr;
  }
  *count = static_cast<int32_t>(sizeof kMenu105 / sizeof kMenu105[0]);
  // The length has to travel with the pointer, because the table has no closing mark: the last
  // entry is the End of the status pop-up, which looks like any other End. The division is done
  // while kMenu105 is still known as an array, total bytes over bytes per entry, which gives 107;
  // on the returned pointer the same expression would measure the pointer instead. New entries are
  // counted without further edits. The table is static and constant, so the caller neither frees
  // it nor changes it, and check marks have to be kept elsewhere.
  return kMenu105;
}

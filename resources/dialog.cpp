/*
 * Holds the layouts of nine dialogs as constant data and hands one out by its number. Each dialog
 * has a control list whose rows give kind, id, text, place, size and style; a summary row in
 * kTemplates joins that list to a title, a size and the shared font. ResDialogTemplate searches
 * the summary rows, then passes an id it does not find to the tool dialogs' lookup. Nothing here
 * is written at run time, so there is no set-up call. The header must come before kResDialogFace
 * is defined: its extern declaration gives that const array external linkage, which other files
 * need to link to it.
 */
#include "resources/dialog.h"

#include <cstddef>

#include "resources/tool_dialog.h"

// Texts in Shift-JIS; the comment beside each gives it in UTF-8.
const char kResDialogFace[] = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

namespace {

using K = PlatCtl;

// Caption shared by the font and screen-saver dialogs, where the button that carries it has id 1
// and the one beside it, with kCancel, has id 2. The seven settings dialogs spell out their own
// "OK" instead and give that button id 1252, with no cancel button next to it, so code that waits
// for id 1 would not hear from them. The control rows store only a pointer to the text. That works
// in a constexpr table because a namespace-scope array has static storage, which makes its address
// a constant and keeps it valid for the whole run.
constexpr char kOk[] = "OK";
// Ten bytes for five characters, then the closing zero. In Shift-JIS the second byte of a
// character can equal an ASCII code: here \x4c is also L and \x5a is also Z, so code that searches
// these texts must step by whole characters, not by bytes. Escapes keep the bytes the same
// whatever encoding the source is read in. A hex escape takes in every hex digit that follows it,
// so plain text may come straight after one only if it does not start with 0 to 9 or A to F: the
// font dialog's sample line can go on with W after \xa0, but not with A.
constexpr char kCancel[] = "\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b";  // キャンセル

// The font dialog: the faces, the smoothing, shadow and bold, a sample line and how to judge it.
constexpr PlatCtlTemplate kFont[] = {
    {K::ListBox, 1002, nullptr, 6, 6, 100, 110, 0},
    {K::Group, -1, "\x95\x69\x8e\xbf", 112, 4, 102, 52, 0},  // 品質
    {K::Radio, 1020, "\x82\xc8\x82\xdf\x82\xe7\x82\xa9\x82\xc9\x82\xb5\x82\xc8\x82\xa2", 120, 16,
     90, 10, PlatCsGroup},  // なめらかにしない
    {K::Radio, 1021,
     "\x92\xe1\x95\x69\x8e\xbf\x82\xc8\x82\xdf\x82\xe7\x82\xa9\x81\x69\x92\x78\x82\xa2\x81\x6a",
     120, 28, 90, 10, 0},  // 低品質なめらか（遅い）
    {K::Radio, 1022,
     "\x8d\x82\x95\x69\x8e\xbf\x82\xc8\x82\xdf\x82\xe7\x82\xa9\x81\x69\x92\x78\x82\xa2\x81\x6a",
     120, 40, 90, 10, 0},  // 高品質なめらか（遅い）
    {K::Check, 1025, "\x89\x65\x82\xf0\x82\xc2\x82\xaf\x82\xe9", 114, 64, 100, 10,
     0},  // 影をつける
    {K::Check, 1253,
     "\x91\xbe\x8e\x9a\x81\x69\x8d\xd7\x82\xa2\x83\x74\x83\x48\x83\x93\x83\x67\x97\x70\x81\x6a",
     114, 78, 100, 10, 0},  // 太字（細いフォント用）
    {K::Static, 1015, "\x82\xa0WWWWWWWWWWWWW\x82\xa0\x81\x42", 6, 122, 208, 22,
     PlatCsSunken},  // あWWWWWWWWWWWWWあ。
    // サンプルの文字がすべて枠内に表示されるフォントを選んでください。
    // 最後の「。」が枠内に入らない場合、半角文字が正しく表示されないことがあります。
    {K::Static, 1300,
     "\x83\x54\x83\x93\x83\x76\x83\x8b\x82\xcc\x95\xb6\x8e\x9a\x82\xaa\x82\xb7\x82\xd7\x82\xc4\x98"
     "\x67\x93\xe0\x82\xc9\x95\x5c\x8e\xa6\x82\xb3\x82\xea\x82\xe9\x83\x74\x83\x48\x83\x93\x83\x67"
     "\x82\xf0\x91\x49\x82\xf1\x82\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42\n"
     "\x8d\xc5\x8c\xe3\x82\xcc\x81\x75\x81\x42\x81\x76\x82\xaa\x98\x67\x93\xe0\x82\xc9\x93\xfc\x82"
     "\xe7\x82\xc8\x82\xa2\x8f\xea\x8d\x87\x81\x41\x94\xbc\x8a\x70\x95\xb6\x8e\x9a\x82\xaa\x90\xb3"
     "\x82\xb5\x82\xad\x95\x5c\x8e\xa6\x82\xb3\x82\xea\x82\xc8\x82\xa2\x82\xb1\x82\xc6\x82\xaa\x82"
     "\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42",
     6, 148, 208, 26, 0},
    {K::Button, 1, kOk, 110, 178, 50, 14, PlatCsDefault},
    {K::Button, 2, kCancel, 164, 178, 50, 14, 0},
};

// The screen-saver settings: how the picture is laid out and how fast the machine is.
constexpr PlatCtlTemplate kScrSaver[] = {
    {K::Group, -1, "\x95\x5c\x8e\xa6\x95\xfb\x96\x40", 6, 4, 158, 40, 0},  // 表示方法
    {K::Radio, 1003, "\x89\xe6\x96\xca\x82\xcc\x92\x86\x89\x9b\x82\xc9\x95\x5c\x8e\xa6", 14, 16,
     140, 10, PlatCsGroup},  // 画面の中央に表示
    {K::Radio, 1004, "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93", 14, 28, 140, 10,
     0},  // フルスクリーン
    {K::Group, -1, "\x83\x7d\x83\x56\x83\x93\x82\xcc\x91\xac\x93\x78", 6, 48, 158, 76,
     0},  // マシンの速度
    {K::Radio, 1005, "\x82\xc6\x82\xc4\x82\xe0\x8a\x8a\x82\xe7\x82\xa9", 14, 60, 140, 10,
     PlatCsGroup},                                                             // とても滑らか
    {K::Radio, 1006, "\x8a\x8a\x82\xe7\x82\xa9", 14, 72, 140, 10, 0},          // 滑らか
    {K::Radio, 1007, "\x95\x81\x92\xca", 14, 84, 140, 10, 0},                  // 普通
    {K::Radio, 1008, "\x82\xe2\x82\xe2\x8f\x64\x82\xa2", 14, 96, 140, 10, 0},  // やや重い
    {K::Radio, 1009, "\x82\xc6\x82\xc4\x82\xe0\x8f\x64\x82\xa2", 14, 108, 140, 10,
     0},  // とても重い
    {K::Button, 1, kOk, 60, 130, 50, 14, PlatCsDefault},
    {K::Button, 2, kCancel, 114, 130, 50, 14, 0},
};

// The volume dialog: four lines (BGM, voice, effect sound, system sound), each a frame, a slider
// and a switch.
constexpr PlatCtlTemplate kVolume[] = {
    {K::Group, 1264, "BGM", 6, 3, 35, 112, PlatCsCenter},
    {K::Group, 1265, "\x89\xb9\x90\xba", 47, 3, 35, 112, PlatCsCenter},          // 音声
    {K::Group, 1266, "\x8c\xf8\x89\xca\x89\xb9", 88, 3, 35, 112, PlatCsCenter},  // 効果音
    {K::Group, 1267, "\x83\x56\x83\x58\x83\x65\x83\x80\x89\xb9", 129, 3, 35, 112,
     PlatCsCenter},  // システム音
    {K::Trackbar, 1107, nullptr, 12, 11, 23, 87, PlatCsVertical | PlatCsTicksBoth},
    {K::Trackbar, 1108, nullptr, 52, 11, 23, 87, PlatCsVertical | PlatCsTicksBoth},
    {K::Trackbar, 1109, nullptr, 93, 11, 23, 87, PlatCsVertical | PlatCsTicksBoth},
    {K::Trackbar, 1110, nullptr, 134, 11, 23, 87, PlatCsVertical | PlatCsTicksBoth},
    {K::Check, 1400, "\x8d\xc4\x90\xb6", 11, 100, 27, 10, 0},   // 再生
    {K::Check, 1401, "\x8d\xc4\x90\xb6", 52, 100, 27, 10, 0},   // 再生
    {K::Check, 1402, "\x8d\xc4\x90\xb6", 93, 100, 27, 10, 0},   // 再生
    {K::Check, 1403, "\x8d\xc4\x90\xb6", 134, 100, 27, 10, 0},  // 再生
    {K::Button, 1252, "OK", 127, 119, 37, 14, 0},
};

// The BGM-fade dialog: whether the BGM is lowered while a voice plays, and how far.
constexpr PlatCtlTemplate kBgmFade[] = {
    {K::Static, -1,
     "\x89\xb9\x90\xba\x82\xcc\x8d\xc4\x90\xb6\x92\x86\x82\xcd\x82\x61\x82\x66\x82\x6c\x82\xcc\x89"
     "\xb9\x97\xca\x82\xf0\x8e\xa9\x93\xae\x93\x49\x82\xc9\x89\xba\x82\xb0\x82\xdc\x82\xb7\x81\x42",
     5, 3, 117, 17, 0},  // 音声の再生中はＢＧＭの音量を自動的に下げます。
    {K::Radio, 1258, "\x8e\x67\x82\xa4", 13, 34, 38, 10, PlatCsGroup},        // 使う
    {K::Radio, 1259, "\x8e\x67\x82\xed\x82\xc8\x82\xa2", 13, 72, 47, 10, 0},  // 使わない
    {K::Static, -1, nullptr, 56, 38, 25, 1, PlatCsEtchedHorz},
    {K::Group, -1, "\x89\xba\x82\xb0\x82\xe9\x97\xa6", 80, 24, 37, 91, PlatCsCenter},  // 下げる率
    {K::Trackbar, 1107, nullptr, 87, 33, 25, 79, PlatCsVertical | PlatCsTicksBoth},
    {K::Button, 1301, "\x8f\x89\x8a\xfa\x92\x6c\x82\xc9\x96\xdf\x82\xb7", 5, 121, 62, 14,
     0},  // 初期値に戻す
    {K::Button, 1252, "OK", 74, 121, 48, 14, 0},
};

// The voices dialog: a switch for each character's voice (names set at run time).
constexpr PlatCtlTemplate kVoices[] = {
    {K::Static, -1,
     "\x8d\xc4\x90\xb6\x82\xb7\x82\xe9\x89\xb9\x90\xba\x82\xc9\x83\x60\x83\x46\x83\x62\x83\x4e\x82"
     "\xf0\x93\xfc\x82\xea\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42",
     6, 6, 141, 8, 0},  // 再生する音声にチェックを入れてください。
    {K::Check, 1400, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 21, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1401, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 21, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1402, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 34, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1403, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 34, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1404, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 47, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1405, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 47, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1406, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 60, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1407, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 60, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1408, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 73, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1409, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 73, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1410, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 86, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1411, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 86, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1412, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 99, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1413, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 99, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1414, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 112, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1415, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 112,
     67, 10, 0},  // ○○○○○○○○
    {K::Check, 1416, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 125, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1417, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 125,
     67, 10, 0},  // ○○○○○○○○
    {K::Check, 1418, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 138, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1419, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 138,
     67, 10, 0},  // ○○○○○○○○
    {K::Check, 1420, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 151, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1421, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 151,
     67, 10, 0},  // ○○○○○○○○
    {K::Check, 1422, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 164, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1423, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 164,
     67, 10, 0},  // ○○○○○○○○
    {K::Check, 1424, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 177, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1425, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 177,
     67, 10, 0},  // ○○○○○○○○
    {K::Check, 1426, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 190, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1427, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 190,
     67, 10, 0},  // ○○○○○○○○
    {K::Check, 1428, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 203, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1429, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 203,
     67, 10, 0},  // ○○○○○○○○
    {K::Check, 1430, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 216, 67,
     10, 0},  // ○○○○○○○○
    {K::Check, 1431, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 80, 216,
     67, 10, 0},  // ○○○○○○○○
    {K::Button, 1253, "\x91\x53\x82\xc4\x83\x49\x83\x93", 6, 233, 36, 14, 0},   // 全てオン
    {K::Button, 1254, "\x91\x53\x82\xc4\x83\x49\x83\x74", 46, 233, 36, 14, 0},  // 全てオフ
    {K::Button, 1252, "OK", 97, 233, 50, 14, 0},
};

// The system dialog: four switches.
constexpr PlatCtlTemplate kSystem[] = {
    {K::Check, 1400,
     "\x83\x7d\x83\x45\x83\x58\x83\x4a\x81\x5b\x83\x5c\x83\x8b\x82\xf0\x83\x82\x83\x6d\x83\x4e\x83"
     "\x8d\x82\xc9\x82\xb7\x82\xe9\x81\x69\x8d\x82\x91\xac\x89\xbb\x81\x6a",
     3, 6, 248, 10, 0},  // マウスカーソルをモノクロにする（高速化）
    {K::Check, 1401,
     "\x89\xe6\x96\xca\x82\xaa\x88\xc3\x82\xad\x82\xc8\x82\xe9\x82\xc6\x82\xab\x82\xcc\x83\x41\x83"
     "\x6a\x83\x81\x81\x5b\x83\x56\x83\x87\x83\x93\x82\xf0\x82\xb5\x82\xc8\x82\xa2",
     3, 25, 248, 10, 0},  // 画面が暗くなるときのアニメーションをしない
    {K::Check, 1402,
     "\x82\xb1\x82\xcc\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xcc\x97\x44\x90\xe6\x93\x78\x82"
     "\xf0\x89\xba\x82\xb0\x82\xc4\x91\xbc\x82\xcc\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xf0"
     "\x8a\x8a\x82\xe7\x82\xa9\x82\xc9\x93\xae\x82\xa9\x82\xb7",
     3, 44, 248, 10, 0},  // このプログラムの優先度を下げて他のプログラムを滑らかに動かす
    {K::Check, 1403,
     "\x83\x5a\x81\x5b\x83\x75\x81\x5e\x83\x8d\x81\x5b\x83\x68\x82\xcc\x8d\xdb\x81\x41\x8a\x6d\x94"
     "\x46\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x82\xf0\x95\x5c\x8e\xa6\x82\xb7\x82\xe9\x81\x42",
     3, 63, 248, 10, 0},  // セーブ／ロードの際、確認メッセージを表示する。
    {K::Button, 1252, "OK", 201, 80, 50, 14, 0},
};

// The message dialog: auto-advance on or off, the time per character and the least time.
constexpr PlatCtlTemplate kMessage[] = {
    {K::Static, -1,
     "\x92\xca\x8f\xed\x81\x41\x83\x65\x83\x4c\x83\x58\x83\x67\x82\xcd\x83\x7d\x83\x45\x83\x58\x82"
     "\xcc\x83\x4e\x83\x8a\x83\x62\x83\x4e\x82\xc5\x90\x69\x82\xdd\x82\xdc\x82\xb7\x81\x42\x0a\x82"
     "\xb1\x82\xcc\x8b\x40\x94\x5c\x82\xf0\x8e\x67\x82\xa4\x82\xc6\x81\x41\x90\xdd\x92\xe8\x82\xb5"
     "\x82\xbd\x8e\x9e\x8a\xd4\x82\xaa\x8c\x6f\x82\xc2\x82\xc6\x8e\xa9\x93\xae\x93\x49\x82\xc9\x90"
     "\x69\x82\xdd\x82\xdc\x82\xb7\x81\x42",
     3, 3, 182, 28, 0},  // 通常、テキストはマウスのクリックで進みます。 /
                         // この機能を使うと、設定した時間が経つと自動的に進みます。
    {K::Static, -1,
     "\x91\xd2\x82\xbf\x8e\x9e\x8a\xd4\x82\xcd\x8e\x9f\x82\xcc\x8e\xae\x82\xc5\x8c\x76\x8e\x5a\x82"
     "\xb3\x82\xea\x82\xdc\x82\xb7\x81\x42",
     3, 32, 141, 8, 0},  // 待ち時間は次の式で計算されます。
    {K::Static, -1, nullptr, 6, 42, 178, 15, PlatCsBlackFrame},
    {K::Static, -1,
     "\x91\xd2\x82\xbf\x8e\x9e\x8a\xd4\x81\x81\x81\x69\x95\x5c\x8e\xa6\x95\xb6\x8e\x9a\x90\x94\x81"
     "\x7e\x95\xb6\x8e\x9a\x8e\x9e\x8a\xd4\x81\x6a\x81\x7b\x8d\xc5\x92\xe1\x8e\x9e\x8a\xd4",
     9, 45, 172, 9, PlatCsCenter},  // 待ち時間＝（表示文字数×文字時間）＋最低時間
    {K::Radio, 1258, "\x8e\x67\x82\xa4", 3, 73, 38, 10, PlatCsGroup},         // 使う
    {K::Radio, 1259, "\x8e\x67\x82\xed\x82\xc8\x82\xa2", 3, 103, 47, 10, 0},  // 使わない
    {K::Static, -1, nullptr, 46, 77, 18, 1, PlatCsEtchedHorz},
    {K::Static, -1, nullptr, 56, 77, 1, 47, PlatCsEtchedVert},
    {K::Static, -1, nullptr, 56, 121, 8, 1, PlatCsEtchedHorz},
    {K::Group, -1, "\x95\xb6\x8e\x9a\x8e\x9e\x8a\xd4", 64, 61, 124, 43, 0},  // 文字時間
    {K::Static, 1501, nullptr, 67, 79, 39, 15, PlatCsSunken | PlatCsCenter},
    {K::Trackbar, 1107, nullptr, 108, 73, 76, 26, PlatCsTicksBoth},
    {K::Group, -1, "\x8d\xc5\x92\xe1\x8e\x9e\x8a\xd4", 64, 109, 124, 43, 0},  // 最低時間
    {K::Static, 1502, nullptr, 67, 125, 39, 15, PlatCsSunken | PlatCsCenter},
    {K::Trackbar, 1108, nullptr, 108, 119, 76, 26, PlatCsTicksBoth},
    {K::Static, -1,
     "\x82\x50\x82\x4f\x95\xb6\x8e\x9a\x82\xcc\x91\xd2\x82\xbf\x8e\x9e\x8a\xd4\x82\xcd", 45, 160,
     96, 10, 0},  // １０文字の待ち時間は
    {K::Static, 1503, nullptr, 142, 157, 40, 15, PlatCsSunken | PlatCsCenter},
    {K::Button, 1301, "\x8f\x89\x8a\xfa\x8f\xf3\x91\xd4\x82\xc9\x96\xdf\x82\xb7", 69, 178, 62, 14,
     0},  // 初期状態に戻す
    {K::Button, 1252, "OK", 140, 178, 48, 14, 0},
};

// The window-background dialog: colour, transparency and filter mode with a preview.
constexpr PlatCtlTemplate kWindowBack[] = {
    {K::Static, -1, "0%", 26, 5, 30, 8, PlatCsCenter},
    {K::Static, -1, "100%", 166, 5, 30, 8, PlatCsCenter},
    {K::Static, -1, "R", 3, 25, 27, 8, PlatCsCenter},
    {K::Static, -1, "G", 3, 52, 27, 8, PlatCsCenter},
    {K::Static, -1, "B", 3, 79, 27, 8, PlatCsCenter},
    {K::Static, -1, "\x93\xa7\x96\xbe\x93\x78", 3, 106, 27, 8, PlatCsCenter},  // 透明度
    {K::Trackbar, 1107, nullptr, 30, 15, 159, 24, PlatCsTicksTop},
    {K::Trackbar, 1108, nullptr, 30, 41, 159, 24, PlatCsTicksTop},
    {K::Trackbar, 1109, nullptr, 30, 68, 159, 24, PlatCsTicksTop},
    {K::Trackbar, 1110, nullptr, 30, 95, 159, 24, PlatCsTicksTop},
    {K::Picture, 1182, nullptr, 11, 124, 176, 66, PlatCsWhiteFrame},
    // Wide enough for its text beside the mark, up to the button on its right.
    {K::Check, 1400, "\x83\x74\x83\x42\x83\x8b\x83\x5e\x81\x5b\x83\x82\x81\x5b\x83\x68", 11, 201,
     74, 10, 0},  // フィルターモード
    {K::Button, 1301, "\x8f\x89\x8a\xfa\x92\x6c\x82\xc9\x96\xdf\x82\xb7", 89, 197, 62, 14,
     0},  // 初期値に戻す
    {K::Button, 1252, "OK", 159, 197, 37, 14, 0},
};

// The name dialog: sixteen rows of label, name before and the edit for the name after.
constexpr PlatCtlTemplate kNames[] = {
    {K::Static, -1, "\x95\xcf\x8d\x58\x91\x4f", 56, 6, 53, 8, PlatCsCenter},   // 変更前
    {K::Static, -1, "\x95\xcf\x8d\x58\x8c\xe3", 127, 6, 53, 8, PlatCsCenter},  // 変更後
    {K::Static, 1270, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 20, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1268, nullptr, 56, 20, 53, 14, PlatCsSunken},
    {K::Static, 1292, "\x81\xa8", 112, 20, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1269, nullptr, 127, 20, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1273, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 38, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1272, nullptr, 56, 38, 53, 14, PlatCsSunken},
    {K::Static, 1293, "\x81\xa8", 112, 38, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1271, nullptr, 127, 38, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1276, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 56, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1275, nullptr, 56, 56, 53, 14, PlatCsSunken},
    {K::Static, 1294, "\x81\xa8", 112, 56, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1274, nullptr, 127, 56, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1279, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 74, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1278, nullptr, 56, 74, 53, 14, PlatCsSunken},
    {K::Static, 1295, "\x81\xa8", 112, 74, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1277, nullptr, 127, 74, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1282, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 92, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1281, nullptr, 56, 92, 53, 14, PlatCsSunken},
    {K::Static, 1296, "\x81\xa8", 112, 92, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1280, nullptr, 127, 92, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1285, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 110, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1284, nullptr, 56, 110, 53, 14, PlatCsSunken},
    {K::Static, 1297, "\x81\xa8", 112, 110, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1283, nullptr, 127, 110, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1288, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 128, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1287, nullptr, 56, 128, 53, 14, PlatCsSunken},
    {K::Static, 1298, "\x81\xa8", 112, 128, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1286, nullptr, 127, 128, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1291, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 146, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1290, nullptr, 56, 146, 53, 14, PlatCsSunken},
    {K::Static, 1299, "\x81\xa8", 112, 146, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1289, nullptr, 127, 146, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1303, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 164, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1333, nullptr, 56, 164, 53, 14, PlatCsSunken},
    {K::Static, 1304, "\x81\xa8", 112, 164, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1301, nullptr, 127, 164, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1307, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 182, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1334, nullptr, 56, 182, 53, 14, PlatCsSunken},
    {K::Static, 1308, "\x81\xa8", 112, 182, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1305, nullptr, 127, 182, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1311, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 200, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1335, nullptr, 56, 200, 53, 14, PlatCsSunken},
    {K::Static, 1312, "\x81\xa8", 112, 200, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1309, nullptr, 127, 200, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1315, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 218, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1336, nullptr, 56, 218, 53, 14, PlatCsSunken},
    {K::Static, 1316, "\x81\xa8", 112, 218, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1313, nullptr, 127, 218, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1319, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 236, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1337, nullptr, 56, 236, 53, 14, PlatCsSunken},
    {K::Static, 1320, "\x81\xa8", 112, 236, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1317, nullptr, 127, 236, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1323, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 254, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1338, nullptr, 56, 254, 53, 14, PlatCsSunken},
    {K::Static, 1324, "\x81\xa8", 112, 254, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1321, nullptr, 127, 254, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1327, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 272, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1339, nullptr, 56, 272, 53, 14, PlatCsSunken},
    {K::Static, 1328, "\x81\xa8", 112, 272, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1325, nullptr, 127, 272, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1331, "\x81\x9b\x81\x9b\x81\x9b\x81\x9b\x81\x9b", 6, 290, 44, 14,
     PlatCsRight},  // ○○○○○
    {K::Static, 1340, nullptr, 56, 290, 53, 14, PlatCsSunken},
    {K::Static, 1332, "\x81\xa8", 112, 290, 11, 14, PlatCsCenter},  // →
    {K::Edit, 1329, nullptr, 127, 290, 53, 14, PlatCsBorder | PlatCsAutoScroll},
    {K::Static, 1300, nullptr, 6, 309, 187, 10, PlatCsCenter},
    {K::Button, 1252, "OK", 143, 325, 50, 14, 0},
};

// Gives the number of rows in a control table, worked out by the compiler. The parameter is a
// reference to an array, so N is deduced from the argument's type and the unnamed argument itself
// is never read. A plain pointer does not match and fails to compile, where dividing sizeof values
// would quietly give a wrong number. The count has to be taken here because a summary row keeps
// the controls as a bare pointer, which no longer knows its length. Adding a control to a table
// therefore needs no second edit: kVolume has four frames, four sliders, four switches and one
// button, so N is 13.
template <std::size_t N>
constexpr int32_t Count(const PlatCtlTemplate (&)[N]) {
  // The result counts rows, not ids: kBgmFade gives 8, three of them with id -1, which marks
  // controls that cannot be told apart by id. Row number and id are tied only in some tables. In
  // kVoices switch 1400 + i stands in column i % 2 and row i / 2, at y = 21 + 13 * (i / 2), so
  // 1423 is at x 80, y 164. In kNames no single step fits: the first row's edit is 1269 with the
  // old name at 1268, the second's is 1271 with 1272, and the ninth's is 1301 with 1333. Code for
  // that dialog needs a list of ids.
  return static_cast<int32_t>(N);
}

// The window style shared by all nine rows of kTemplates: a title bar and a close box, and no
// other flag. Changing it changes every one of those dialogs; a dialog that needs something
// different should get its own value in its row. The close box matters most to the seven settings
// dialogs, which have an OK button but no cancel button, so without it OK would be the only
// control for closing that their templates provide. The title bar is needed to show the title that
// each row carries.
constexpr uint32_t kModal = PlatDsCaption | PlatDsCloseBox;

// One row per dialog: id, title, width, height, style, face, points, controls and their count. The
// last two must name the same table, which the compiler does not check: kVoices (36 rows) paired
// with Count(kNames) (68) would let a reader run past the end, and the reverse would drop
// controls. Width and height are entered by hand, not worked out from the controls. In kNames the
// rows are 18 units apart and the last starts at 290, so one more at 308 would run into the line
// at 309; that line, the button at 325 and the height of 345 would all have to move down.
const PlatDialogTemplate kTemplates[] = {
    {kResDlgFont, "\x83\x74\x83\x48\x83\x93\x83\x67\x90\xdd\x92\xe8", 220, 198, kModal,
     kResDialogFace, kResDialogPoints, kFont, Count(kFont)},  // フォント設定
    {kResDlgScrSaver,
     "\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x5a\x81\x5b\x83\x6f\x81\x5b\x82\xcc\x90\xdd\x92"
     "\xe8",
     170, 150, kModal, kResDialogFace, kResDialogPoints, kScrSaver,
     Count(kScrSaver)},  // スクリーンセーバーの設定
    {kResDlgVolume, "\x89\xb9\x97\xca\x90\xdd\x92\xe8", 171, 137, kModal, kResDialogFace,
     kResDialogPoints, kVolume, Count(kVolume)},  // 音量設定
    {kResDlgWindowBack, "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x94\x77\x8c\x69\x90\xdd\x92\xe8",
     199, 215, kModal, kResDialogFace, kResDialogPoints, kWindowBack,
     Count(kWindowBack)},  // ウィンドウ背景設定
    {kResDlgNames, "\x96\xbc\x91\x4f\x82\xcc\x95\xcf\x8d\x58", 199, 345, kModal, kResDialogFace,
     kResDialogPoints, kNames, Count(kNames)},  // 名前の変更
    {kResDlgBgmFade, "\x82\x61\x82\x66\x82\x6c\x83\x74\x83\x46\x81\x5b\x83\x68\x90\xdd\x92\xe8",
     127, 139, kModal, kResDialogFace, kResDialogPoints, kBgmFade,
     Count(kBgmFade)},  // ＢＧＭフェード設定
    {kResDlgSystem, "\x83\x56\x83\x58\x83\x65\x83\x80\x90\xdd\x92\xe8", 254, 99, kModal,
     kResDialogFace, kResDialogPoints, kSystem, Count(kSystem)},  // システム設定
    {kResDlgMessage, "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x90\xdd\x92\xe8", 191, 197, kModal,
     kResDialogFace, kResDialogPoints, kMessage, Count(kMessage)},  // メッセージ設定
    {kResDlgVoices, "\x89\xb9\x90\xba\x90\xdd\x92\xe8", 153, 253, kModal, kResDialogFace,
     kResDialogPoints, kVoices, Count(kVoices)},  // 音声設定
};

}  // namespace

// Looks an id up in two steps, first among the dialogs here and then among the tool dialogs. A
// match here points into static data: the caller must not free it, may keep it for the whole run,
// and gets the same pointer each time it asks for the same id. Control ids mean something only
// together with the dialog they came from, since the tables reuse them: 1301 is the reset button
// of the BGM-fade, message and window-background dialogs but an edit field in the names dialog,
// and 1253 is the bold switch of the font dialog but the all-on button of the voices dialog.
const PlatDialogTemplate* ResDialogTemplate(int32_t id) {
  // The loop variable has to be a reference, because the address of t is what gets returned: with
  // a copy, the pointer would refer to a local object that is gone once the function returns. The
  // first match wins, so a second row with the same id would never be reached. The rows happen to
  // stand in rising order of id, but the search does not rely on it and a new row may go anywhere.
  // Id 102 is found at the first comparison and 206 at the ninth, a cost too small to call for an
  // index.
  for (const PlatDialogTemplate& t : kTemplates)
    if (t.id == id) return &t;
  // Reached only when none of the rows above matched, so an id present in both places gets the
  // dialog from this table and hides the tool dialog. No id is rejected beforehand: zero, a
  // negative number or an unknown one simply fails every comparison and arrives here. The answer
  // is passed on unchanged, including null, so callers have to test the result before using it.
  return ResToolDialogTemplate(id);
}

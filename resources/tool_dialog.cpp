/*
 * Holds the fixed layouts of debug mode's dialogs as constant tables and finds one by its id. Each
 * dialog has an array of controls, and a row in one table ties that array to its id, title, size,
 * window style and font. The lookup returns a pointer to that row, so nothing is built or copied
 * at run time. Control ids need to be distinct only within a dialog: 1224 is a list view in some
 * and a list box in others. Controls with no text here are left for the code that opens the dialog
 * to fill.
 */
#include "resources/tool_dialog.h"

#include <cstddef>

#include "resources/dialog.h"

namespace {

using K = PlatCtl;

// The label of button 1252, the last entry of every control array below. Because the id is the
// same throughout, code that reacts to OK needs no number per dialog.
constexpr char kOk[] = "OK";

// The debug settings: the folder of the script sources and the editor, both taking dropped files.
constexpr PlatCtlTemplate kSettings[] = {
    {K::Static, -1, "\x83\x5c\x81\x5b\x83\x58\x83\x74\x83\x48\x83\x8b\x83\x5f" /* ソースフォルダ */,
     4, 4, 252, 10, 0},
    {K::Edit, 1257, nullptr, 4, 15, 252, 12, PlatCsBorder | PlatCsAutoScroll | PlatCsAcceptFiles},
    {K::Static, -1, "\x83\x47\x83\x66\x83\x42\x83\x5e" /* エディタ */, 4, 32, 252, 10, 0},
    {K::Edit, 1258, nullptr, 4, 43, 252, 12, PlatCsBorder | PlatCsAutoScroll | PlatCsAcceptFiles},
    {K::Button, 1252, kOk, 206, 62, 50, 14, 0},
};

// The registry and set-up status: a label, small marks and a value per line.
constexpr int16_t kRow = 12;
// The top of row n in dialog units: 4 for the upper margin plus 12 a row, so Line(0) is 4 and
// Line(11) is 136. The fields are 10 high, which leaves 2 units between rows. The sum is computed
// as int, hence the cast back to the 16-bit type; it fits for any row up to 2730.
constexpr int16_t Line(int n) { return static_cast<int16_t>(4 + n * kRow); }
// The sunken frame sets the fields filled at run time apart from the labels, which pass 0. Each of
// these fields has an id of its own, while the labels share -1 and so cannot be told apart by id.
constexpr uint32_t kValue = PlatCsSunken;
// Labels span 4 to 54, the marks start at 56 and 72, and the values run from 88 to 296, 4 short of
// the dialog's width of 300. The two disc mark rows split the space differently: 56 to 136 for the
// mark and 140 to 296 for its place. The button sits at Line(15) + 2 = 186 and ends at 200 of the
// 212 units of height. A row added before it means moving the button by 12 and raising the height
// in kTemplates by as much.
constexpr PlatCtlTemplate kRegistry[] = {
    {K::Static, -1, "\x83\x8c\x83\x57\x83\x58\x83\x67\x83\x8a\x96\xbc" /* レジストリ名 */, 4,
     Line(0), 50, 10, 0},
    {K::Static, kResRegName, nullptr, 88, Line(0), 208, 10, kValue},
    {K::Static, -1, "\x83\x5a\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76" /* セットアップ */, 4,
     Line(1), 50, 10, 0},
    {K::Static, kResRegSetUp, nullptr, 88, Line(1), 208, 10, kValue},
    {K::Static, -1, "\x83\x43\x83\x93\x83\x58\x83\x67\x81\x5b\x83\x8b\x90\xe6" /* インストール先 */,
     4, Line(2), 50, 10, 0},
    {K::Static, kResRegInstallFolder, nullptr, 88, Line(2), 208, 10, kValue},
    {K::Static, -1, "\x8b\x4e\x93\xae\x8f\xea\x8f\x8a" /* 起動場所 */, 4, Line(3), 50, 10, 0},
    {K::Static, kResRegStartFolder, nullptr, 88, Line(3), 208, 10, kValue},
    {K::Static, -1, "\x83\x5a\x81\x5b\x83\x75\x90\xe6" /* セーブ先 */, 4, Line(4), 50, 10, 0},
    {K::Static, kResRegSaveFolder, nullptr, 88, Line(4), 208, 10, kValue},
    {K::Static, -1, "DAT", 4, Line(5), 50, 10, 0},
    {K::Static, kResRegDatExist, nullptr, 56, Line(5), 14, 10, kValue},
    {K::Static, kResRegDataFolder, nullptr, 88, Line(5), 208, 10, kValue},
    {K::Static, -1, "BGM", 4, Line(6), 50, 10, 0},
    {K::Static, kResRegBgmExist, nullptr, 56, Line(6), 14, 10, kValue},
    {K::Static, kResRegBgmFound, nullptr, 72, Line(6), 14, 10, kValue},
    {K::Static, kResRegBgmFolder, nullptr, 88, Line(6), 208, 10, kValue},
    {K::Static, -1, "KOE", 4, Line(7), 50, 10, 0},
    {K::Static, kResRegKoeExist, nullptr, 56, Line(7), 14, 10, kValue},
    {K::Static, kResRegKoeFound, nullptr, 72, Line(7), 14, 10, kValue},
    {K::Static, kResRegKoeFolder, nullptr, 88, Line(7), 208, 10, kValue},
    {K::Static, -1, "MOV", 4, Line(8), 50, 10, 0},
    {K::Static, kResRegMovExist, nullptr, 56, Line(8), 14, 10, kValue},
    {K::Static, kResRegMovFound, nullptr, 72, Line(8), 14, 10, kValue},
    {K::Static, kResRegMovFolder, nullptr, 88, Line(8), 208, 10, kValue},
    {K::Static, -1, "\x83\x66\x83\x42\x83\x58\x83\x4e\x83\x7d\x81\x5b\x83\x4e" /* ディスクマーク */,
     4, Line(9), 50, 10, 0},
    {K::Static, kResRegDiscMark, nullptr, 56, Line(9), 80, 10, kValue},
    {K::Static, kResRegDiscMarkPlace, nullptr, 140, Line(9), 156, 10, kValue},
    {K::Static, -1, "\x83\x7b\x81\x5b\x83\x69\x83\x58\x82\x62\x82\x63" /* ボーナスＣＤ */, 4,
     Line(10), 50, 10, 0},
    {K::Static, kResRegBonusMark, nullptr, 56, Line(10), 80, 10, kValue},
    {K::Static, kResRegBonusMarkPlace, nullptr, 140, Line(10), 156, 10, kValue},
    {K::Static, -1, "\x82\x62\x82\x63\x81\x7c\x82\x63\x82\x60" /* ＣＤ－ＤＡ */, 4, Line(11), 50,
     10, 0},
    {K::Static, kResRegCdDaDrive, nullptr, 56, Line(11), 30, 10, kValue},
    {K::Static, kResRegCdDaTracks, nullptr, 88, Line(11), 208, 10, kValue},
    {K::Static, -1, "\x83\x74\x83\x46\x81\x5b\x83\x68" /* フェード */, 4, Line(12), 50, 10, 0},
    {K::Static, kResRegFadeValue, nullptr, 56, Line(12), 30, 10, kValue},
    {K::Static, kResRegFade, nullptr, 88, Line(12), 208, 10, kValue},
    {K::Static, -1, "\x90\xda\x91\xb1" /* 接続 */, 4, Line(13), 50, 10, 0},
    {K::Static, kResRegDeviceValue, nullptr, 56, Line(13), 30, 10, kValue},
    {K::Static, kResRegDevice, nullptr, 88, Line(13), 208, 10, kValue},
    {K::Static, -1, "\x82\x62\x82\x63\x83\x68\x83\x89\x83\x43\x83\x75" /* ＣＤドライブ */, 4,
     Line(14), 50, 10, 0},
    {K::Static, kResRegCdDrive, nullptr, 88, Line(14), 208, 10, kValue},
    {K::Button, 1252, kOk, 246, Line(15) + 2, 50, 14, 0},
};

// The state of the 64 message windows.
constexpr PlatCtlTemplate kMsgWindows[] = {
    {K::ListView, 1224, nullptr, 4, 4, 392, 196, 0},
    {K::Button, 1252, kOk, 346, 204, 50, 14, 0},
};

// The BGM status: a list and a slider that show nothing yet.
constexpr PlatCtlTemplate kBgm[] = {
    {K::ListBox, 1224, nullptr, 4, 4, 120, 196, 0},
    {K::Trackbar, 1225, nullptr, 130, 4, 150, 20, 0},
    {K::Button, 1252, kOk, 230, 204, 50, 14, 0},
};

// The input dialogs: a prompt, the field, OK (never the default button).
constexpr PlatCtlTemplate kInputString[] = {
    {K::Static, 1503, nullptr, 6, 6, 188, 10, 0},
    {K::Edit, 1305, nullptr, 6, 19, 188, 12, PlatCsBorder | PlatCsAutoScroll},
    {K::Button, 1252, kOk, 144, 36, 50, 14, 0},
};
// Prompt, field and button have the ids and places they have in kInputString, so the same code can
// address them in both dialogs. The field is 12 units narrower to make room for the up-down
// control: it ends at 6 + 176 = 182, where the control starts, and the control ends at 194, the
// right edge of the string field. Changing one width means moving the other control too.
constexpr PlatCtlTemplate kInputNumber[] = {
    {K::Static, 1503, nullptr, 6, 6, 188, 10, 0},
    {K::Edit, 1305, nullptr, 6, 19, 176, 12, PlatCsBorder | PlatCsAutoScroll},
    {K::UpDown, 1102, nullptr, 182, 19, 12, 12, 0},
    {K::Button, 1252, kOk, 144, 36, 50, 14, 0},
};

// The bank viewer: the picture area above, its scroll bars, the page and bank choice (one group)
// and the view modes of a single bank.
constexpr PlatCtlTemplate kBanks[] = {
    {K::ScrollBar, 1509, nullptr, 292, 4, 8, 214, PlatCsVertical | PlatCsHidden},
    {K::ScrollBar, 1508, nullptr, 4, 220, 286, 8, PlatCsHidden},
    {K::Radio, 1003, "0-3", 4, 234, 34, 10, PlatCsGroup},
    {K::Radio, 1004, "4-7", 40, 234, 34, 10, 0},
    {K::Radio, 1005, "8-11", 76, 234, 34, 10, 0},
    {K::Radio, 1006, "12-15", 112, 234, 34, 10, 0},
    {K::Radio, 1262, "0", 4, 248, 28, 10, 0},
    {K::Radio, 1264, "1", 34, 248, 28, 10, 0},
    {K::Radio, 1265, "2", 64, 248, 28, 10, 0},
    {K::Radio, 1266, "3", 94, 248, 28, 10, 0},
    {K::Radio, 1267, "4", 124, 248, 28, 10, 0},
    {K::Radio, 1268, "5", 154, 248, 28, 10, 0},
    {K::Radio, 1269, "6", 184, 248, 28, 10, 0},
    {K::Radio, 1270, "7", 214, 248, 28, 10, 0},
    {K::Radio, 1271, "8", 4, 260, 28, 10, 0},
    {K::Radio, 1272, "9", 34, 260, 28, 10, 0},
    {K::Radio, 1273, "10", 64, 260, 28, 10, 0},
    {K::Radio, 1274, "11", 94, 260, 28, 10, 0},
    {K::Radio, 1275, "12", 124, 260, 28, 10, 0},
    {K::Radio, 1276, "13", 154, 260, 28, 10, 0},
    {K::Radio, 1277, "14", 184, 260, 28, 10, 0},
    {K::Radio, 1278, "15", 214, 260, 28, 10, 0},
    {K::Radio, 1505, "\x8f\x63\x89\xa1\x94\xe4\x82\xf0\x95\xdb\x82\xc2" /* 縦横比を保つ */, 4, 274,
     70, 10, PlatCsGroup},
    {K::Radio, 1506, "\x88\xf8\x82\xab\x90\x4c\x82\xce\x82\xb7" /* 引き伸ばす */, 76, 274, 60, 10,
     0},
    {K::Radio, 1507, "\x93\x99\x94\x7b" /* 等倍 */, 138, 274, 40, 10, 0},
    {K::Button, 1252, kOk, 248, 232, 50, 14, 0},
};

// The serial-PDT viewer: players, the picture cache and the frames of the chosen player.
constexpr PlatCtlTemplate kSerialPdt[] = {
    {K::Static, -1, "\x83\x41\x83\x6a\x83\x81\x8f\xee\x95\xf1" /* アニメ情報 */, 4, 4, 200, 10, 0},
    {K::ListView, 1224, nullptr, 4, 14, 200, 248, PlatCsSingleSel},
    {K::Static, -1, "\x83\x74\x83\x40\x83\x43\x83\x8b\x8f\xee\x95\xf1" /* ファイル情報 */, 208, 4,
     90, 10, 0},
    {K::ListView, 1226, nullptr, 208, 14, 90, 248, 0},
    {K::Static, -1, "\x83\x4c\x83\x83\x83\x62\x83\x56\x83\x85\x8f\xee\x95\xf1" /* キャッシュ情報 */,
     302, 4, 99, 10, 0},
    {K::ListView, 1225, nullptr, 302, 14, 99, 248, 0},
    {K::Button, 1252, kOk, 351, 266, 50, 14, 0},
};

// The variable editor: categories, ranges, the variables and the in-place editor.
constexpr PlatCtlTemplate kVariables[] = {
    {K::ListBox, 1224, nullptr, 4, 4, 60, 260, 0},
    {K::ListBox, 1225, nullptr, 68, 4, 60, 260, 0},
    {K::ListView, 1226, nullptr, 132, 4, 215, 260, PlatCsSingleSel},
    {K::Edit, 1305, nullptr, 180, 20, 60, 12, PlatCsBorder | PlatCsAutoScroll | PlatCsHidden},
    {K::UpDown, 1102, nullptr, 240, 20, 10, 12, PlatCsHidden},
    {K::Button, 1251, "\x8c\xb3\x82\xc9\x96\xdf\x82\xb7" /* 元に戻す */, 243, 268, 50, 14, 0},
    {K::Button, 1252, kOk, 297, 268, 50, 14, 0},
};

// The read-flag viewer.
constexpr PlatCtlTemplate kReadFlags[] = {
    {K::ListView, 1224, nullptr, 3, 3, 103, 261, 0},
    {K::ListView, 1225, nullptr, 110, 3, 78, 242, PlatCsSingleSel},
    {K::Button, 1168,
     "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8a\x4a\x82\xad" /* ファイルを開く */, 110, 250, 78,
     14, 0},
    {K::Button, 1249, "\x91\x53\x82\xc4\x8a\xf9\x93\xc7" /* 全て既読 */, 3, 268, 50, 14, 0},
    {K::Button, 1250, "\x91\x53\x82\xc4\x96\xa2\x93\xc7" /* 全て未読 */, 56, 268, 50, 14, 0},
    {K::Button, 1251, "\x8c\xb3\x82\xc9\x96\xdf\x82\xb7" /* 元に戻す */, 110, 268, 37, 14, 0},
    {K::Button, 1252, kOk, 151, 268, 37, 14, 0},
};

// The scene selection: scenes and the entry points of the chosen one.
constexpr PlatCtlTemplate kSceneSelect[] = {
    {K::ListBox, 1224, nullptr, 3, 3, 45, 227, 0},
    {K::ListBox, 1225, nullptr, 52, 3, 39, 227, 0},
    {K::Button, 4, "\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b" /* キャンセル */, 13, 235, 37, 14, 0},
    {K::Button, 1252, kOk, 54, 235, 37, 14, 0},
};

// Takes the array by reference so that the compiler deduces its length: 5 for kSettings, 4 for
// kInputNumber. The count in a template row thus follows the array when a control is added or
// removed. A plain pointer does not match the parameter, so passing one fails to compile instead
// of giving a wrong count.
template <std::size_t N>
constexpr int32_t Count(const PlatCtlTemplate (&)[N]) {
  return static_cast<int32_t>(N);
}

// Since the user can resize these windows, the width and height in a row are only the size the
// dialog starts from.
constexpr uint32_t kTool = PlatDsCaption | PlatDsCloseBox | PlatDsResizable;
// Without a close box, OK is the only push button that the two input dialogs offer.
constexpr uint32_t kInput = PlatDsCaption;  // fixed size, no close box

// A row gives the id, the title, width and height, the window style, the font face and points,
// then the controls and their count. Size and controls must be changed together: the scene
// selection's rightmost button ends at 54 + 37 = 91, inside a width of 94. Titles are Shift-JIS
// bytes written as hex escapes, with the readable text beside them. A hex escape takes in every
// hex digit that follows it, so a plain digit or a letter from A to F after one has to start a new
// literal.
const PlatDialogTemplate kTemplates[] = {
    {kResDlgDbgSettings, "\x83\x66\x83\x6f\x83\x62\x83\x4f\x90\xdd\x92\xe8" /* デバッグ設定 */, 260,
     80, kTool, kResDialogFace, kResDialogPoints, kSettings, Count(kSettings)},
    {kResDlgDbgRegistry,
     "\x83\x8c\x83\x57\x83\x58\x83\x67\x83\x8a\x8f\xee\x95\xf1" /* レジストリ情報 */, 300, 212,
     kTool, kResDialogFace, kResDialogPoints, kRegistry, Count(kRegistry)},
    {kResDlgDbgMsgWindows,
     "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x8f"
     "\xee\x95"
     "\xf1" /* メッセージウィンドウ情報 */,
     400, 234, kTool, kResDialogFace, kResDialogPoints, kMsgWindows, Count(kMsgWindows)},
    {kResDlgDbgBgm,
     "\x82\x61\x82\x66\x82\x6c\x8f\xee\x95\xf1\x81\x69\x96\xa2\x8a\xae\x90\xac\x81\x6a" /* ＢＧＭ情報（未完成）
                                                                                         */
     ,
     284, 234, kTool, kResDialogFace, kResDialogPoints, kBgm, Count(kBgm)},
    {kResDlgDbgInputString, "\x95\xb6\x8e\x9a\x97\xf1\x93\xfc\x97\xcd" /* 文字列入力 */, 200, 56,
     kInput, kResDialogFace, kResDialogPoints, kInputString, Count(kInputString)},
    {kResDlgDbgInputNumber, "\x90\x94\x92\x6c\x93\xfc\x97\xcd" /* 数値入力 */, 200, 56, kInput,
     kResDialogFace, kResDialogPoints, kInputNumber, Count(kInputNumber)},
    {kResDlgDbgBanks,
     "\x83\x4f\x83\x89\x83\x74\x83\x42\x83\x62\x83\x4e\x83\x6f\x83\x93\x83\x4e\x8f\xee\x95"
     "\xf1" /* グラフィックバンク情報
             */
     ,
     302, 315, kTool, kResDialogFace, kResDialogPoints, kBanks, Count(kBanks)},
    {kResDlgDbgSerialPdt,
     "\x83\x56\x83\x8a\x83\x41\x83\x8b\x82\x6f\x82\x63\x82\x73\x8f\xee\x95\xf1" /* シリアルＰＤＴ情報
                                                                                 */
     ,
     405, 297, kTool, kResDialogFace, kResDialogPoints, kSerialPdt, Count(kSerialPdt)},
    {kResDlgDbgVariables, "\x83\x74\x83\x89\x83\x4f\x8f\xee\x95\xf1" /* フラグ情報 */, 351, 297,
     kTool, kResDialogFace, kResDialogPoints, kVariables, Count(kVariables)},
    {kResDlgDbgReadFlags,
     "\x8a\xf9\x93\xc7\x83\x74\x83\x89\x83\x4f\x8f\xee\x95\xf1" /* 既読フラグ情報 */, 191, 297,
     kTool, kResDialogFace, kResDialogPoints, kReadFlags, Count(kReadFlags)},
    {kResDlgDbgSceneSelect, "\x83\x56\x81\x5b\x83\x93\x91\x49\x91\xf0" /* シーン選択 */, 94, 264,
     kTool, kResDialogFace, kResDialogPoints, kSceneSelect, Count(kSceneSelect)},
};

}  // namespace

// Compares the id with each row in turn, so the order of the rows does not matter as long as their
// ids differ; with a repeated id the first row would win. The result points into the static table:
// it stays valid while the program runs, and the caller must not free it.
const PlatDialogTemplate* ResToolDialogTemplate(int32_t id) {
  // The loop variable has to be a reference: the address of a copy would be dangling once the
  // function returned.
  for (const PlatDialogTemplate& t : kTemplates)
    if (t.id == id) return &t;
  // Reached when no row matches, as for 202, so a caller with an id from elsewhere must check the
  // result before using it.
  return nullptr;
}

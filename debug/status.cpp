/*
 * Runs three debug dialogs, two of which are filled from global set-up, disc and message-window
 * state. DbgToolRun pairs a dialog resource with its procedure; the Init message sets up the
 * shared gFrame, fills the controls where there is something to show and centres the window, and
 * later messages go to CommonMessage. The controls are filled during Init alone, so a later change
 * in the game shows when the dialog is opened again. The small helpers at the top each turn one
 * value into the text of one control.
 */
#include "debug/status.h"

#include "core/config/setupinfo.h"
#include "core/config/system.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "debug/tooldlg.h"
#include "message/window.h"
#include "platform/plat_file.h"
#include "resources/tool_dialog.h"
#include "sound/cd.h"

namespace {

constexpr int32_t kTextSize = 600;
constexpr int32_t kList = 1224;

DbgToolFrame gFrame;  // one status dialog is open at a time

// The text goes to the control as it stands, so a percent sign in it is not read as a format.
// Values that need formatting go through Show, which ends here too.
void SetFormatted(PlatDialog d, int32_t id, const char* text) { PlatCtlSetText(d, id, text); }

template <class... A>
void Show(PlatDialog d, int32_t id, const char* format, A... args) {
  // The line is built on the stack and limited to kTextSize bytes. The arguments must match the
  // conversions in the format, since the template passes them on unchecked.
  char text[kTextSize];
  FmtString(text, kTextSize, format, args...);
  SetFormatted(d, id, text);
}

// A folder line: the base folder, then the kind's folder name when one is given, with the
// host's path of the folder.
void ShowFolder(PlatDialog d, int32_t id, int32_t base, const char* name) {
  char path[kFilePathSize], shown[kFilePathSize * 2 + 8];
  // A null name leaves the base folder alone, as for the install, start and data lines. With a
  // name the two are joined by one backslash: base "C:\Game" and name "BGM" give "C:\Game\BGM"
  // before FileShownPath turns it into the host's form.
  if (name)
    FmtString(path, sizeof path, "%s\\%s", gBaseDirs[base], name);
  else
    FmtString(path, sizeof path, "%s", gBaseDirs[base]);
  FileShownPath(path, shown, sizeof shown);
  Show(d, id, "\x81\x40%s" /* 　%s */, shown);
}

// A registry EXIST value: 0 and 1 as the marks; any other number as it stands.
void ShowExist(PlatDialog d, int32_t id, int32_t value) {
  // The number is kept for values other than 0 and 1 so that an unexpected registry entry stays
  // visible: 2 shows as "2" and not as a mark.
  if (value == 0 || value == 1)
    SetFormatted(d, id, value ? "\x81\x5a" /* 〇 */ : "\x81\x7e" /* × */);
  else
    Show(d, id, "%d", value);
}

void ShowPresent(PlatDialog d, int32_t id, int32_t present) {
  SetFormatted(d, id, present ? "\x97\x4c" /* 有 */ : "\x96\xb3" /* 無 */);
}

// The first drive of the CD-ROM kind, -1 none.
int32_t FirstCdRomDrive() {
  // Letters are tried from A to Z and the result is an index, not a letter: a first CD-ROM drive
  // at D returns 3, and the caller adds 'A' to print it.
  for (int32_t i = 0; i < 26; ++i)
    if (PlatDriveGetType(static_cast<char>('A' + i)) == PlatDriveType::CdRom) return i;
  return -1;
}

// Where a mark was found: 1 on the CD drive, 2 in the program folder, else nowhere.
void ShowMarkPlace(PlatDialog d, int32_t id, int32_t state, const char* onDrive,
                   const char* inProgram, const char* nowhere) {
  // Only onDrive is used as a format, and it must hold exactly one %c for the drive letter.
  // gGameCdDrive counts from A as 0, so 3 prints D; a negative value is taken as 0 and prints A.
  // The other two texts are written unformatted.
  if (state == 1)
    Show(d, id, onDrive, 'A' + (gGameCdDrive < 0 ? 0 : gGameCdDrive));
  else
    SetFormatted(d, id, state == 2 ? inProgram : nowhere);
}

void FillRegistry(PlatDialog d) {
  const SetupInfo& s = gSetupInfo;
  if (gRegName[0])
    Show(d, kResRegName, "\x81\x40%s" /* 　%s */, gRegName);
  else
    SetFormatted(d, kResRegName, "\x81\x40\x82\xc8\x82\xb5" /* 　なし */);
  // The order of the tests matters: savFolder is looked at only once the set-up key was found. A
  // missing key gives the "no set-up information" text, a key with an empty savFolder gives "no
  // set-up destination", and a key with a folder counts as set up.
  SetFormatted(
      d, kResRegSetUp,
      !s.keyFound
          ? "\x81\x40\x83\x5a\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x8f\xee\x95\xf1\x82"
            "\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1" /* 　セットアップ情報が見つかりません
                                                                            */
      : s.savFolder[0]
          ? "\x81\x40\x83\x5a\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x82\xb3\x82\xea\x82\xc4\x82"
            "\xa2\x82\xdc\x82\xb7" /* 　セットアップされています */
          : "\x81\x40\x83\x5a\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x90\xe6\x82\xaa\x8c\xa9\x82"
            "\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1" /* 　セットアップ先が見つかりません */);
  // The install and save lines share the base kFileBaseSave. They differ in the folder name, which
  // only the save line adds.
  ShowFolder(d, kResRegInstallFolder, kFileBaseSave, nullptr);
  ShowFolder(d, kResRegStartFolder, kFileBaseProgram, nullptr);
  ShowFolder(d, kResRegSaveFolder, kFileBaseSave, gFolderNames[kFileKindSaveData]);
  ShowFolder(d, kResRegDataFolder, kFileBaseData, nullptr);
  ShowExist(d, kResRegDatExist, s.datExist);
  ShowFolder(d, kResRegBgmFolder, kFileBaseBgm, gFoldNames[kFoldBgm].folder);
  ShowExist(d, kResRegBgmExist, s.bgmExist);
  // For BGM, voice and movies the EXIST value from the registry and the presence of the folder are
  // shown side by side. They are separate facts and may disagree, which is what the pair of cells
  // lets the reader see.
  ShowPresent(d, kResRegBgmFound, s.bgmFolderPresent);
  ShowFolder(d, kResRegKoeFolder, kFileBaseVoice, gFoldNames[kFoldKoe].folder);
  ShowExist(d, kResRegKoeExist, s.koeExist);
  ShowPresent(d, kResRegKoeFound, s.koeFolderPresent);
  ShowFolder(d, kResRegMovFolder, kFileBaseMovie, gFoldNames[kFoldMov].folder);
  ShowExist(d, kResRegMovExist, s.movExist);
  ShowPresent(d, kResRegMovFound, s.movFolderPresent);
  // The mark's name is optional. With an empty gDiskMark the state in gDiscMarkState is not
  // consulted and the place line is blanked, whereas the bonus mark below has a fixed name and
  // always reports its place.
  if (gDiskMark[0]) {
    Show(d, kResRegDiscMark, "\x81\x40%s.env" /* 　%s.env */, gDiskMark);
    ShowMarkPlace(
        d, kResRegDiscMarkPlace, gDiscMarkState,
        "\x81\x40%c : "
        "\x82\xc9\x83\x66\x83\x42\x83\x58\x83\x4e\x83\x7d\x81\x5b\x83\x4e\x82\xf0\x8c\xa9\x82\xc2"
        "\x82\xaf\x82\xdc\x82\xb5\x82\xbd" /* 　%c : にディスクマークを見つけました */,
        "\x81\x40\x8b\x4e\x93\xae\x8f\xea\x8f\x8a\x82\xc9\x83\x66\x83\x42\x83\x58\x83\x4e\x83\x7d"
        "\x81\x5b\x83\x4e\x82\xf0\x8c\xa9\x82\xc2\x82\xaf\x82\xdc\x82\xb5\x82\xbd" /* 　起動場所にディスクマークを見つけました
                                                                                    */
        ,
        "\x81\x40\x83\x66\x83\x42\x83\x58\x83\x4e\x83\x7d\x81\x5b\x83\x4e\x82\xcd\x8c\xa9\x82\xc2"
        "\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1" /* 　ディスクマークは見つかりません */);
  } else {
    SetFormatted(d, kResRegDiscMark, "\x81\x40\x82\xc8\x82\xb5" /* 　なし */);
    SetFormatted(d, kResRegDiscMarkPlace, "");
  }
  SetFormatted(d, kResRegBonusMark,
               "\x81\x40"
               "BonusCD.env" /* 　BonusCD.env */);
  ShowMarkPlace(d, kResRegBonusMarkPlace, gBonusCdState, "\x81\x40%c : \x82\xc9\x83\x7b\x81\x5b\x83\x69\x83\x58\x82\x62\x82\x63\x83\x7d\x81\x5b\x83\x4e\x82\xf0\x8c\xa9\x82\xc2\x82\xaf\x82\xdc\x82\xb5\x82\xbd" /* 　%c : にボーナスＣＤマークを見つけました */,
                "\x81\x40\x8b\x4e\x93\xae\x8f\xea\x8f\x8a\x82\xc9\x83\x7b\x81\x5b\x83\x69\x83\x58\x82\x62\x82\x63\x83\x7d\x81\x5b\x83\x4e\x82\xf0\x8c\xa9\x82\xc2\x82\xaf\x82\xdc\x82\xb5\x82\xbd" /* 　起動場所にボーナスＣＤマークを見つけました */,
                "\x81\x40\x83\x7b\x81\x5b\x83\x69\x83\x58\x82\x62\x82\x63\x83\x7d\x81\x5b\x83\x4e\x82\xcd\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1" /* 　ボーナスＣＤマークは見つかりません */);
  // CdCountAudioTracks reports the drive through the pointer, and the branch below tests that
  // drive rather than the track count. Starting from -1 makes "no drive reported" take the "none"
  // texts.
  int32_t drive = -1;
  int32_t tracks = CdCountAudioTracks(&drive);
  if (drive < 0) {
    SetFormatted(d, kResRegCdDaDrive, "\x81\x40\x82\xc8\x82\xb5" /* 　なし */);
    SetFormatted(d, kResRegCdDaTracks,
                 "\x81\x40\x89\xb9\x8a\x79\x83\x67\x83\x89\x83\x62\x83\x4e\x82\xcd\x8c\xa9\x82\xc2"
                 "\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1" /* 　音楽トラックは見つかりません */);
  } else {
    Show(d, kResRegCdDaDrive, "\x81\x40%c :" /* 　%c : */, 'A' + drive);
    // "%!d" is not a standard printf conversion, so this text depends on FmtString's own format
    // rules and can't be handed to snprintf unchanged.
    Show(
        d, kResRegCdDaTracks,
        "\x81\x40\x89\xb9\x8a\x79\x83\x67\x83\x89\x83\x62\x83\x4e\x82\xaa%!"
        "d\x83\x67\x83\x89\x83\x62\x83\x4e\x82\xa0\x82\xe8\x82\xdc\x82\xb7" /* 　音楽トラックが%!dトラックあります
                                                                             */
        ,
        tracks);
  }
  // The raw value and its meaning go to two controls. "-" marks a value that the registry lacks,
  // which the meaning line alone would not reveal.
  if (s.volFadeFound)
    Show(d, kResRegFadeValue, "%d", s.volFade);
  else
    SetFormatted(d, kResRegFadeValue, "-");
  // A missing value and 0 both read as "fades out"; any other number reads as "does not fade out".
  // The value line tells the first two apart, with "-" for missing and "0" for a stored zero.
  SetFormatted(d, kResRegFade,
               !s.volFadeFound || s.volFade == 0
                   ? "\x81\x40\x83\x74\x83\x46\x81\x5b\x83\x68\x83\x41\x83\x45\x83\x67\x82\xb7\x82"
                     "\xe9" /* 　フェードアウトする
                             */
                   : "\x81\x40\x83\x74\x83\x46\x81\x5b\x83\x68\x83\x41\x83\x45\x83\x67\x82\xb5\x82"
                     "\xc8\x82"
                     "\xa2" /* 　フェードアウトしない */);
  if (s.deviceTypeFound)
    Show(d, kResRegDeviceValue, "%d", s.deviceType);
  else
    SetFormatted(d, kResRegDeviceValue, "-");
  // The entries are in the order of device types 1 to 4, so a type is looked up at type - 1. A new
  // type has to be added at the end, together with the upper limit in the range test below.
  static const char* const kTypes[] = {
      "\x81\x40\x82\x62\x82\x63\x83\x49\x81\x5b\x83\x66\x83\x42\x83\x49\x90\xda\x91\xb1" /* 　ＣＤオーディオ接続
                                                                                          */
      ,
      "\x81\x40\x83\x66\x83\x57\x83\x5e\x83\x8b\x90\xda\x91\xb1" /* 　デジタル接続 */,
      "\x81\x40\x83\x89\x83\x43\x83\x93\x93\xfc\x97\xcd\x90\xda\x91\xb1" /* 　ライン入力接続 */,
      "\x81\x40\x82\x60\x82\x74\x82\x77\x90\xda\x91\xb1" /* 　ＡＵＸ接続 */};
  // A missing type becomes 0, which lies outside 1 to 4 and so selects the text for the initial
  // setting. Type 2 takes kTypes[1], the digital connection; type 7 also falls back to the initial
  // setting, while the value line still shows 7.
  int32_t type = s.deviceTypeFound ? s.deviceType : 0;
  SetFormatted(
      d, kResRegDevice,
      type >= 1 && type <= 4
          ? kTypes[type - 1]
          : "\x81\x40\x82\x62\x82\x63\x83\x49\x81\x5b\x83\x66\x83\x42\x83\x49\x90\xda\x91\xb1\x81"
            "\x69\x8f\x89\x8a\xfa\x90\xdd\x92\xe8\x81\x6a" /* 　ＣＤオーディオ接続（初期設定） */);
  // This looks at the kinds of the host's drives, so it can name another drive than the
  // audio-track line or the disc-mark line above.
  int32_t cd = FirstCdRomDrive();
  if (cd >= 0)
    Show(d, kResRegCdDrive, "\x81\x40%c :" /* 　%c : */, 'A' + cd);
  else
    SetFormatted(d, kResRegCdDrive,
                 "\x81\x40\x82\x62\x82\x63\x83\x68\x83\x89\x83\x43\x83\x75\x82\xaa\x82\xa0\x82\xe8"
                 "\x82\xdc\x82\xb9\x82\xf1" /* 　ＣＤドライブがありません */);
}

void FillMsgWindows(PlatDialog d) {
  // Emptying the list first keeps a second fill from adding the same rows again.
  DlgListClear(d, kList);
  // The first pass creates one row per window with its three-digit number in column 0. The second
  // pass sets columns 1 to 6 of rows that then exist.
  for (int32_t i = 0; i < kMwWindowCount; ++i) {
    char text[16];
    FmtString(text, sizeof text, "%03d", i);
    DlgListInsertItem(0, text, i, i, d, kList);
  }
  for (int32_t i = 0; i < kMwWindowCount; ++i) {
    const MwState& w = gMwState[i];
    char text[kTextSize];
    FmtString(text, kTextSize, "%d", w.charSize);
    DlgListSetText(1, text, i, i, d, kList);
    FmtString(text, kTextSize, "%03d", w.textColor);
    DlgListSetText(2, text, i, i, d, kList);
    // The first number packs the two anchor sides: 1 for right, 2 for bottom. A window placed from
    // both at 10, 20 shows as "3 : 10, 20", and one placed from the left and top starts with 0.
    FmtString(text, kTextSize, "%d : %d, %d",
              (w.placeFromRight ? 1 : 0) + (w.placeFromBottom ? 2 : 0), w.placeX, w.placeY);
    DlgListSetText(3, text, i, i, d, kList);
    // attrMod picks the label, owner when it is set and user when not; both formats take the same
    // five attr numbers, so they must be kept in step.
    FmtString(
        text, kTextSize,
        w.attrMod
            ? "\xb5\xb0\xc5\xb0 : %d, %d, %d, %d, (%d)" /* ｵｰﾅｰ : %d, %d, %d, %d, (%d) */
            : "\xd5\xb0\xbb\xde\xb0 : %d, %d, %d, %d, (%d)" /* ﾕｰｻﾞｰ : %d, %d, %d, %d, (%d) */,
        w.attr[0], w.attr[1], w.attr[2], w.attr[3], w.attr[4]);
    DlgListSetText(4, text, i, i, d, kList);
    FmtString(text, kTextSize,
              w.wakuMod ? "\xb5\xb0\xc5\xb0 : %03d" /* ｵｰﾅｰ : %03d */
                        : "\xd5\xb0\xbb\xde\xb0 : %03d" /* ﾕｰｻﾞｰ : %03d */,
              w.wakuNo);
    DlgListSetText(5, text, i, i, d, kList);
    // A wakuSetNo of -1 stands for full screen in the last column; other values read as a window.
    DlgListSetText(6,
                   w.wakuSetNo == -1 ? "\xcc\xd9\xbd\xb8\xd8\xb0\xdd" /* ﾌﾙｽｸﾘｰﾝ */
                                     : "\xb3\xa8\xdd\xc4\xde\xb3" /* ｳｨﾝﾄﾞｳ */,
                   i, i, d, kList);
  }
}

// What the three dialogs share: OK ends them, the size follows the anchors, nothing else
// (the close box and Escape included) does anything.
int32_t CommonMessage(const PlatDlgMsg& msg) {
  // The frame sees each message first, and one it has handled goes no further. Init messages never
  // get here, since each procedure deals with them itself.
  if (DbgToolResize(gFrame, msg)) return 1;
  if (msg.kind == PlatDlgMsgKind::Command) {
    // Other commands are reported as handled too, but only OK ends the dialog, with the result 1.
    if (msg.id == kDbgOk) PlatDialogEnd(msg.dialog, 1);
    return 1;
  }
  // Returning 1 for Close claims the message without ending the dialog, so the window stays open.
  return msg.kind == PlatDlgMsgKind::Close ? 1 : 0;
}

}  // namespace

int32_t DbgRegistryDlgProc(const PlatDlgMsg& msg) {
  if (msg.kind != PlatDlgMsgKind::Init) return CommonMessage(msg);
  static const DbgAnchorSpec kAnchors[] = {
      {kDbgOk, kDlgAnchorBottomRight},           {kResRegName, kDlgAnchorTopWide},
      {kResRegSetUp, kDlgAnchorTopWide},         {kResRegInstallFolder, kDlgAnchorTopWide},
      {kResRegStartFolder, kDlgAnchorTopWide},   {kResRegSaveFolder, kDlgAnchorTopWide},
      {kResRegDataFolder, kDlgAnchorTopWide},    {kResRegBgmFolder, kDlgAnchorTopWide},
      {kResRegKoeFolder, kDlgAnchorTopWide},     {kResRegMovFolder, kDlgAnchorTopWide},
      {kResRegDiscMarkPlace, kDlgAnchorTopWide}, {kResRegBonusMarkPlace, kDlgAnchorTopWide},
      {kResRegCdDaTracks, kDlgAnchorTopWide},    {kResRegFade, kDlgAnchorTopWide},
      {kResRegDevice, kDlgAnchorTopWide},        {kResRegCdDrive, kDlgAnchorTopWide}};
  // The count must equal the number of entries in kAnchors, here 16. Each dialog's Init sets up
  // the same gFrame, so a second dialog opened meanwhile would replace the anchors of the first.
  DbgToolInit(&gFrame, msg.dialog, kAnchors, 16, true);
  FillRegistry(msg.dialog);
  WinCenterWindow(msg.dialog, 0, 0);
  return 1;
}

int32_t DbgMsgWindowDlgProc(const PlatDlgMsg& msg) {
  if (msg.kind != PlatDlgMsgKind::Init) return CommonMessage(msg);
  static const DbgAnchorSpec kAnchors[] = {{kDbgOk, kDlgAnchorBottomRight},
                                           {kList, kDlgAnchorStretch}};
  DbgToolInit(&gFrame, msg.dialog, kAnchors, 2, true);
  PlatDialog d = msg.dialog;
  DlgListSetStyle(d, kList, 0);
  // The position of a column here is the column number FillMsgWindows writes to: "No" is 0, "Size"
  // is 1 and "Mod" is 6. Reordering the table means renumbering the calls there.
  static const struct {
    const char* title;
    int32_t width;
  } kColumns[] = {{"No", 30},
                  {"Size", 35},
                  {"Col", 30},
                  {"Pos(Mod:X,Y)", 85},
                  {"Attr(Mod:R,G,B,Tr,(M))", 180},
                  {"Waku(Mod:No)", 85},
                  {"Mod", 65}};
  // The columns are added before FillMsgWindows runs, because the rows put text into columns 1 to
  // 6. The limit 7 is the length of kColumns.
  for (int32_t c = 0; c < 7; ++c)
    DlgListAddColumn(c, kColumns[c].title, kColumns[c].width, d, kList);
  FillMsgWindows(d);
  WinCenterWindow(d, 0, 0);
  return 1;
}

int32_t DbgBgmDlgProc(const PlatDlgMsg& msg) {
  if (msg.kind != PlatDlgMsgKind::Init) return CommonMessage(msg);
  static const DbgAnchorSpec kAnchors[] = {{kDbgOk, kDlgAnchorBottomRight},
                                           {kList, kDlgAnchorLeftTall}};
  DbgToolInit(&gFrame, msg.dialog, kAnchors, 2, true);
  WinCenterWindow(msg.dialog, 0, 0);
  return 1;
}

void DbgRegistryDialog() { DbgToolRun(kResDlgDbgRegistry, DbgRegistryDlgProc); }
void DbgMsgWindowDialog() { DbgToolRun(kResDlgDbgMsgWindows, DbgMsgWindowDlgProc); }
void DbgBgmDialog() { DbgToolRun(kResDlgDbgBgm, DbgBgmDlgProc); }

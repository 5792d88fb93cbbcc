/*
 * Shows the serial-PDT players, the cached picture names in use and one player's frames in three
 * lists. The first two are filled once when the dialog opens; the frame list is rebuilt whenever a
 * player row becomes selected. The fill functions work on local structures that SpdtReadPlayer and
 * SpdtReadName fill in, so nothing here writes to a player or a cache slot.
 */
#include "debug/serialpdt.h"

#include <algorithm>

#include "core/services/fmt.h"
#include "debug/tooldlg.h"
#include "graphics/object/spdt.h"
#include "resources/tool_dialog.h"

namespace {

constexpr int32_t kPlayers = 1224;
constexpr int32_t kCache = 1225;
constexpr int32_t kFrames = 1226;
constexpr int32_t kNameSize = 21;  // a saved name's 20 bytes, which may lack their NUL, and one

DbgToolFrame gFrame;

// A saved name within its 20 bytes, whatever they hold.
void NameOf(const char (&saved)[20], char* out) {
  int32_t n = 0;
  while (n < 20 && saved[n]) ++n;
  for (int32_t i = 0; i < n; ++i) out[i] = saved[i];
  out[n] = 0;
}

// The frame count a saved player may claim, kept to the 64 frames it can hold.
int32_t FrameCount(const SpdtPlayer& p) { return std::clamp(p.count, 0, kSpdtFrameMax); }

// The row and the value stored with it are both the player number, so a selected row can be handed
// straight to FillFrames.
void FillPlayers(PlatDialog d) {
  static const char* const kModes[] = {
      "\x96\xa2\x8e\x67\x97\x70" /* 未使用 */,
      "\x83\x41\x83\x6a\x83\x81(\xdc\xdd\xbc\xae\xaf\xc4)" /* アニメ(ﾜﾝｼｮｯﾄ) */,
      "\x83\x41\x83\x6a\x83\x81(\xd9\xb0\xcc\xdf)" /* アニメ(ﾙｰﾌﾟ) */,
      "\x95\xcf\x8c\x60\xb1\xc6\xd2(\xdc\xdd\xbc\xae\xaf\xc4)" /* 変形ｱﾆﾒ(ﾜﾝｼｮｯﾄ) */,
      "\x95\xcf\x8c\x60\xb1\xc6\xd2(\xd9\xb0\xcc\xdf)" /* 変形ｱﾆﾒ(ﾙｰﾌﾟ) */,
      "\xbd\xb8\xdb\xb0\xd9(\xdc\xdd\xbc\xae\xaf\xc4)" /* ｽｸﾛｰﾙ(ﾜﾝｼｮｯﾄ) */,
      "\xbd\xb8\xdb\xb0\xd9(\xd9\xb0\xcc\xdf)" /* ｽｸﾛｰﾙ(ﾙｰﾌﾟ) */};
  for (int32_t i = 0; i < kSpdtPlayerCount; ++i) {
    SpdtPlayer p;
    SpdtReadPlayer(i, &p);
    char text[32];
    FmtString(text, sizeof text, "%03d", i);
    DlgListInsertItem(0, text, i, i, d, kPlayers);
    // The range test keeps the index inside kModes; a mode without a name leaves its cell blank.
    if (p.mode >= 0 && p.mode <= 6) DlgListSetText(1, kModes[p.mode], i, i, d, kPlayers);
    // An unused player shows only its number and mode.
    if (p.mode == 0) continue;
    DlgListSetText(2, p.bank == 0 ? "Front" : "Back", i, i, d, kPlayers);
    // Hidden outranks paused: a player with both set reads as being prepared.
    DlgListSetText(3,
                   p.hidden   ? "\x8f\x80\x94\xf5\x92\x86" /* 準備中 */
                   : p.paused ? "\x83\x7c\x81\x5b\x83\x59" /* ポーズ */
                              : "\x8d\xc4\x90\xb6\x92\x86" /* 再生中 */,
                   i, i, d, kPlayers);
    // The count is shown for the four animation modes; the scroll modes 5 and 6 leave the cell
    // blank.
    if (p.mode >= 1 && p.mode <= 4) {
      FmtString(text, sizeof text, "%d", FrameCount(p));
      DlgListSetText(4, text, i, i, d, kPlayers);
    }
  }
}

void FillCache(PlatDialog d) {
  // Rows are packed while slots may have gaps. With only slots 0 and 3 in use, slot 3 goes to row
  // 1 and its slot number is passed along with it.
  int32_t row = 0;
  for (int32_t slot = 0; slot < kSpdtSlotCount; ++slot) {
    SpdtName n;
    SpdtReadName(slot, &n);
    if (n.refCount == 0) continue;
    char text[kNameSize];
    NameOf(n.name, text);
    DlgListInsertItem(0, text, row, slot, d, kCache);
    DlgListSetText(
        1, n.expandMode == 1 ? "\x89\xf0\x93\x80" /* 解凍 */ : "\x88\xb3\x8f\x6b" /* 圧縮 */, row,
        slot, d, kCache);
    FmtString(text, sizeof text, "%d", n.refCount);
    DlgListSetText(2, text, row, slot, d, kCache);
    ++row;
  }
}

void FillFrames(PlatDialog d, int32_t player) {
  // Clearing comes before the checks, so an unused player or a failed read leaves an empty list
  // rather than the previous player's frames.
  DlgListClear(d, kFrames);
  SpdtPlayer p;
  if (!SpdtReadPlayer(player, &p) || p.mode == 0) return;
  for (int32_t f = 0; f < FrameCount(p); ++f) {
    char text[kNameSize];
    NameOf(p.frames[f].name, text);
    DlgListInsertItem(0, text, f, f, d, kFrames);
    FmtString(text, sizeof text, "%d", p.frames[f].wait);
    DlgListSetText(1, text, f, f, d, kFrames);
  }
}

void InitDialog(PlatDialog d) {
  static const DbgAnchorSpec kAnchors[] = {{kPlayers, kDlgAnchorLeftTall},
                                           {kCache, kDlgAnchorStretch},
                                           {kFrames, kDlgAnchorLeftTall},
                                           {kDbgOk, kDlgAnchorBottomRight}};
  DbgToolInit(&gFrame, d, kAnchors, 4, true);
  static const struct {
    int32_t id;
    const char* title;
    int32_t width;
  } kColumns[] = {{kPlayers, "Buf", 30},    {kPlayers, "Mod", 120}, {kPlayers, "F/B", 40},
                  {kPlayers, "Status", 50}, {kPlayers, "Cnt", 30},  {kCache, "FileName", 80},
                  {kCache, "Mod", 40},      {kCache, "Cnt", 30},    {kFrames, "FileName", 100},
                  {kFrames, "Wait", 50}};
  for (int32_t id : {kPlayers, kCache, kFrames}) DlgListSetStyle(d, id, 0);
  // One running column index for each list. The three list ids are consecutive, so the id less
  // kPlayers picks the counter, and kColumns sets the order within each list: its sixth line, the
  // first for kCache, becomes column 0 there.
  int32_t column[3] = {0, 0, 0};
  for (const auto& c : kColumns) {
    int32_t& n = column[c.id - kPlayers];
    DlgListAddColumn(n++, c.title, c.width, d, c.id);
  }
  FillPlayers(d);
  FillCache(d);
  FillFrames(d, -1);
  WinCenterWindow(d, 0, 0);
}

}  // namespace

int32_t DbgSpdtDialogProc(const PlatDlgMsg& msg) {
  PlatDialog d = msg.dialog;
  if (DbgToolResize(gFrame, msg)) return 1;
  switch (msg.kind) {
    case PlatDlgMsgKind::Init:
      InitDialog(d);
      return 1;
    case PlatDlgMsgKind::Notify:
      // The notice also comes for a row that loses its selection; testing the selected bit lets
      // only the newly selected row refill the frames.
      if (msg.id == kPlayers && msg.code == kPlatLvnItemChanged &&
          (static_cast<uint32_t>(msg.y) & kPlatLvSelected))
        FillFrames(d, msg.value);
      return 1;
    case PlatDlgMsgKind::Command:
      if (msg.id == kDbgOk) PlatDialogEnd(d, 0);
      return 1;
    // Handled without ending the dialog, so the button is the way out.
    case PlatDlgMsgKind::Close:
      return 1;
    default:
      return 0;
  }
}

void DbgSerialPdtDialog() { DbgToolRun(kResDlgDbgSerialPdt, DbgSpdtDialogProc); }

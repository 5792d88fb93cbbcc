/*
 * Shows the trace service's message ring as a list and passes a chosen message to the clipboard or
 * the editor. DbgMsgWindowInit lays out blank rows and DbgMsgWindowFill feeds the stored messages
 * through DbgMsgWindowAdd, which also takes single new ones. The list holds only texts: copying
 * and editing go back from the selected row to the ring entry, so rows and ring must stay in step.
 * The alert sound is kept apart as a flag that is raised in one place and played in another.
 */
#include "debug/msgwin.h"

#include <atomic>
#include <vector>

#include "core/config/settings.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "core/window/dialog.h"
#include "core/window/env.h"
#include "debug/editor.h"
#include "debug/window.h"
#include "sound/se.h"

namespace {

// デバッグメッセージ, with a position, then text and detail, one of them, or none.
constexpr char kTxtWithBoth[] =
    "\x83\x66\x83o\x83\x62\x83O\x83\x81\x83\x62\x83Z\x81[\x83W %s\r\n%s\r\n%s\r\n\r\n";
constexpr char kTxtWithOne[] =
    "\x83\x66\x83o\x83\x62\x83O\x83\x81\x83\x62\x83Z\x81[\x83W %s\r\n%s\r\n\r\n";
constexpr char kTxtWithNone[] =
    "\x83\x66\x83o\x83\x62\x83O\x83\x81\x83\x62\x83Z\x81[\x83W %s\r\n\r\n";
// The same without a position.
constexpr char kTxtBoth[] =
    "\x83\x66\x83o\x83\x62\x83O\x83\x81\x83\x62\x83Z\x81[\x83W\r\n%s\r\n%s\r\n\r\n";
constexpr char kTxtOne[] =
    "\x83\x66\x83o\x83\x62\x83O\x83\x81\x83\x62\x83Z\x81[\x83W\r\n%s\r\n\r\n";

constexpr int32_t kDbgAlertSound = 3;
// Atomic, so the alert may be raised on a thread other than the one that plays it.
std::atomic<int32_t> gAlertPending{0};

PlatDialog Window() { return gDbgWindows[kDbgSlotMessages]; }

// Null when the window is closed, nothing is selected or the row is blank. The pointer leads into
// the ring itself, so it should be used at once and not kept.
const DbgMessageEntry* EntryOfSelection() {
  const PlatDialog w = Window();
  if (!w) return nullptr;
  const int32_t row = DlgListFirstSelected(w, kDbgListId);
  const int32_t entry = row < 0 ? -1 : DbgMsgWindowEntryOfRow(row);
  return entry < 0 ? nullptr : &gDbgMessages.entries[entry];
}

int32_t Length(const char* text) { return text ? StrSize(text) : 0; }

}  // namespace

void DbgMessageAlert() { gAlertPending.store(1); }

void DbgPlayPendingAlert() {
  // The exchange reads and clears in one step, so a request arriving meanwhile is kept for the
  // next call. Several requests before a call give one sound.
  if (gAlertPending.exchange(0)) SePlay(kDbgAlertSound);
}

// Until the ring is full, entries sit at the bottom: with 3 messages, rows 0 to 252 are blank and
// rows 253 to 255 show entries 0 to 2. Once it is full, row 0 shows the oldest entry; with oldest
// at 10, row 250 shows (250 + 10) % 256 = 4.
int32_t DbgMsgWindowEntryOfRow(int32_t row) {
  const int32_t n = gDbgMessages.count;
  if (row < 0 || row >= kDbgMsgRows) return -1;
  if (n >= kDbgMessageCount) return (row + gDbgMessages.oldest) % kDbgMessageCount;
  return row < kDbgMsgRows - n ? -1 : row - (kDbgMsgRows - n);
}

void DbgMsgWindowAdd(int32_t scene, int32_t line, const char* text, const char* detail) {
  const PlatDialog w = Window();
  if (!w) return;
  // The top row goes before a new one is added at the bottom, so the list keeps its 256 rows and
  // the row arithmetic above holds.
  DlgListDeleteItem(0, w, kDbgListId);
  char position[32] = "";
  if (scene != -1) FmtString(position, sizeof position, "Seen%04d(%05d)", scene, line);
  PlatListViewInsertItem(w, kDbgListId, kDbgMsgRows - 1, position, 0);
  if (text) DbgWindowSetText(w, kDbgMsgRows - 1, 1, text);
  if (detail) DbgWindowSetText(w, kDbgMsgRows - 1, 2, detail);
  PlatListViewSetState(w, kDbgListId, -1, 0, kPlatLvSelected | kPlatLvFocused);
  DlgListSelectShow(kDbgMsgRows - 1, w, kDbgListId, 0);
}

void DbgMsgWindowFill() {
  const int32_t n = gDbgMessages.count;
  for (int32_t i = 0; i < n; ++i) {
    // Goes from oldest to newest, so the newest ends in the last row.
    const int32_t k = n >= kDbgMessageCount ? (gDbgMessages.oldest + i) % kDbgMessageCount : i;
    const DbgMessageEntry& e = gDbgMessages.entries[k];
    DbgMsgWindowAdd(e.scene, e.line, e.text, e.detail);
  }
}

void DbgMsgFormatCopy(int32_t scene, int32_t line, const char* text, const char* detail, char* out,
                      int32_t size) {
  // With neither a position nor a text nothing is written after this, and the empty string tells
  // DbgMsgWindowCopy to leave the clipboard alone.
  if (size > 0) out[0] = '\0';
  const char* one = text ? text : detail;
  if (scene != -1) {
    char position[32];
    FmtString(position, sizeof position, "Seen%04d(%05d)", scene, line);
    if (text && detail)
      FmtString(out, size, kTxtWithBoth, position, text, detail);
    else if (one)
      FmtString(out, size, kTxtWithOne, position, one);
    else
      FmtString(out, size, kTxtWithNone, position);
  } else if (text && detail) {
    FmtString(out, size, kTxtBoth, text, detail);
  } else if (one) {
    FmtString(out, size, kTxtOne, one);
  }
}

void DbgMsgWindowCopy() {
  const DbgMessageEntry* e = EntryOfSelection();
  if (!e) return;
  // Room for both texts whole: a message's text has no fixed limit.
  std::vector<char> out(static_cast<size_t>(Length(e->text) + Length(e->detail) + 64));
  // The 64 extra bytes cover the rest: heading and space 19, position at most 31, line breaks 8
  // and the NUL, 59 in all.
  DbgMsgFormatCopy(e->scene, e->line, e->text, e->detail, out.data(),
                   static_cast<int32_t>(out.size()));
  if (out[0]) WinCopyToClipboard(out.data());
}

void DbgMsgWindowEdit() {
  const DbgMessageEntry* e = EntryOfSelection();
  if (!e || e->scene < 0) return;
  char path[kFilePathSize];
  FmtString(path, sizeof path, "%s\\Seen%04d.org", gDbgOrgFolder, e->scene);
  EditerProc(gDbgEditorPath, path, e->line);
}

void DbgMsgWindowInit(int32_t slot, PlatDialog window) {
  static const DbgColumn kColumns[] = {{"SeenNo(Line)", 100}, {"Message", 300}, {"comment", 300}};
  DbgWindowInit(slot, window, kColumns, 3);
  // The blank rows must be there before the fill, because each added message deletes row 0 and
  // inserts at row 255.
  for (int32_t i = 0; i < kDbgMsgRows; ++i) PlatListViewInsertItem(window, kDbgListId, i, "", 0);
  DbgMsgWindowFill();
  DlgListSelectShow(kDbgMsgRows - 1, window, kDbgListId, 0);
}

int32_t DbgMsgWindowNotify(const PlatDlgMsg& msg) {
  if (msg.id != kDbgListId || msg.code != kPlatLvnKeyDown || (msg.y & 0x4000)) return 0;
  if (msg.x == 'P') {
    DbgMsgWindowCopy();
    return 1;
  }
  if (msg.x == 'O') {
    DbgMsgWindowEdit();
    return 1;
  }
  return 0;
}

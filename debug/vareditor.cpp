/*
 * Lets the user browse and edit the game's variables, strings and names in a modal dialog that
 * works on private copies. CopyIn fills the copies from the live state, the lists and the in-place
 * editor use only them, and WriteBack stores them on OK. A category sets the kind, kind and range
 * give the rows, and each row names one variable, which DbgVarGet, DbgVarSet or the text functions
 * find in the copies. This state sits in gVe, so one dialog can be open at a time. An open edit
 * belongs to the current rows and is committed or dropped before they are rebuilt.
 */
#include "debug/vareditor.h"

#include <algorithm>

#include "core/services/fmt.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"
#include "core/window/env.h"
#include "debug/flagini.h"
#include "debug/tooldlg.h"
#include "resources/tool_dialog.h"
#include "state/names.h"
#include "state/var.h"

namespace {

constexpr int32_t kCategories = 1224;
constexpr int32_t kRanges = 1225;
constexpr int32_t kRows = 1226;
constexpr int32_t kEdit = 1305;
constexpr int32_t kSpin = 1102;
constexpr int32_t kUndo = 1251;
constexpr int32_t kEditTextSize = 1025;  // 1024 bytes of text and the NUL
constexpr int32_t kRangeSize = 1000;
constexpr int32_t kBanks = 8;  // A..G, Z
constexpr int32_t kLetterZ = 25;
constexpr const char* kBankTags[kBanks] = {"FDS_A", "FDS_B", "FDS_C", "FDS_D",
                                           "FDS_E", "FDS_F", "FDS_G", "FDS_Z"};

// The variable behind one list row. A flag group mixes kinds and indices freely, so the row number
// alone cannot tell which variable it shows.
struct VarRow {
  int32_t kind, index;
};

struct VarEditor {
  MemBlock banks[kBanks];  // int32[2000] each
  MemBlock strings;        // MemBlock[2000]: the S copies
  MemBlock names;          // MemBlock[702]: the name copies
  MemBlock rows;           // VarRow per row of the list
  int32_t rowCount;
  int32_t category;  // -1 none
  int32_t kind;      // -1 none, -2..-11 a flag group, else a kind code or the names'
  int32_t range;     // -1 none
  int32_t editRow;   // -1 none
  // CommitEdit stores nothing while this is false, so a second commit after the editor has closed
  // does no harm.
  bool editorOpen;
  DbgToolFrame frame;
};
VarEditor gVe;

// The copy of a bank by letter index, null for a letter without an integer bank.
int32_t* BankCopy(int32_t letter) {
  // Letters 0 to 6 are their own slot and Z (25) takes slot 7; H to Y, and negative letters, give
  // no bank.
  int32_t slot = letter <= 6 ? letter : letter == kLetterZ ? 7 : -1;
  return slot < 0 ? nullptr : static_cast<int32_t*>(gVe.banks[slot].data);
}

// The block that holds one text, or null for another kind, an index out of range, or a table that
// is not allocated. SetString and GetString rely on that null to do nothing.
MemBlock* TextCopy(int32_t kind, int32_t index) {
  if (kind == kVarKindS && index >= 0 && index < kVarStrCount && gVe.strings.data)
    return &static_cast<MemBlock*>(gVe.strings.data)[index];
  if (kind == kDbgVarKindName && index >= 0 && index < kNameCount && gVe.names.data)
    return &static_cast<MemBlock*>(gVe.names.data)[index];
  return nullptr;
}

bool IsText(int32_t kind) { return kind == kVarKindS || kind == kDbgVarKindName; }

const char* GetString(int32_t kind, int32_t index) {
  MemBlock* b = TextCopy(kind, index);
  return b ? static_cast<const char*>(b->data) : nullptr;
}

// Frees the old text before duplicating the new one, so text must not point into the same entry.
// Null and "" both leave the entry without a text, which GetString then returns as null.
void SetString(int32_t kind, int32_t index, const char* text) {
  MemBlock* b = TextCopy(kind, index);
  if (!b) return;
  MemFree(&b->handle, &b->data);
  if (text && *text)
    StrDupAlloc(&b->handle, reinterpret_cast<char**>(&b->data), text,
                kind == kVarKindS ? "FDS_S_STR" : "FDS_NAMAE_STR");
}

// editRow can outlive the list it was set for; a number past the end of the present rows gives
// null here, and the editor functions then stop.
const VarRow* RowAt(int32_t row) {
  if (row < 0 || row >= gVe.rowCount) return nullptr;
  return &static_cast<const VarRow*>(gVe.rows.data)[row];
}

// The size of a kind's view: 2000 for the banks and S, 64000 down to 8000 for the bit views.
int32_t ViewSize(int32_t kind) {
  return kind >= 0 && kind < kVarKindCount ? gVarSizes[static_cast<size_t>(kind)] : 0;
}

const FlagIniEntry* FlagEntry(int32_t i) {
  return &static_cast<const FlagIniEntry*>(gFlagIniEntries.data)[i];
}

void CopyIn() {
  // Slots 0 to 6 are the letters A to G; slot 7 has to be turned back into letter 25 for VarBank.
  for (int32_t b = 0; b < kBanks; ++b)
    MemCopy(gVe.banks[b].data, VarBank(b < 7 ? b : kLetterZ), kVarBankSize * 4);
  for (int32_t i = 0; i < kVarStrCount; ++i)
    if (const char* t = VarStrText(i); t && *t) SetString(kVarKindS, i, t);
  for (int32_t i = 0; i < kNameCount; ++i)
    if (const char* t = NameGet(i); t && *t) SetString(kDbgVarKindName, i, t);
}

void WriteBack() {
  for (int32_t b = 0; b < kBanks; ++b)
    MemCopy(VarBank(b < 7 ? b : kLetterZ), gVe.banks[b].data, kVarBankSize * 4);
  // An entry without a text is handed on as null, so a string emptied in the editor reaches
  // VarSetStr too.
  for (int32_t i = 0; i < kVarStrCount; ++i) VarSetStr(i, GetString(kVarKindS, i));
  for (int32_t i = 0; i < kNameCount; ++i) NameSet(i, GetString(kDbgVarKindName, i));
}

// The texts go before the two tables, because SetString finds them through the tables. After a
// partial allocation a missing table makes TextCopy return null and the loop passes over it.
void FreeCopies() {
  for (MemBlock& b : gVe.banks) MemFree(&b.handle, &b.data);
  for (int32_t i = 0; i < kVarStrCount; ++i) SetString(kVarKindS, i, nullptr);
  for (int32_t i = 0; i < kNameCount; ++i) SetString(kDbgVarKindName, i, nullptr);
  MemFree(&gVe.strings.handle, &gVe.strings.data);
  MemFree(&gVe.names.handle, &gVe.names.data);
  MemFree(&gVe.rows.handle, &gVe.rows.data);
  gVe.rowCount = 0;
}

// The first failure stops the allocations after it. What was already obtained stays in gVe, and
// the caller has to release it with FreeCopies.
bool AllocCopies() {
  bool ok = true;
  for (int32_t b = 0; b < kBanks; ++b)
    ok = ok && MemAlloc(&gVe.banks[b].handle, &gVe.banks[b].data, kVarBankSize * 4, kBankTags[b]);
  ok = ok && MemAlloc(&gVe.strings.handle, &gVe.strings.data,
                      kVarStrCount * static_cast<int32_t>(sizeof(MemBlock)), "FDS_S");
  ok = ok && MemAlloc(&gVe.names.handle, &gVe.names.data,
                      kNameCount * static_cast<int32_t>(sizeof(MemBlock)), "FDS_NAMAE");
  return ok;
}

// ---- the three lists ----

// The categories after the ten flag groups: separators select nothing.
struct Category {
  const char* text;
  int32_t kind;    // -1 a separator
  int32_t ranges;  // ranges of 1000 entries; 0 none
};
constexpr const char* kSeparator = "--------";

// Maps a row of the category list to its kind and number of ranges. Bank labels are built in one
// static buffer, so the returned text holds only until the next call that builds a label. The flag
// groups return no text; their titles come from FlagTitle.
Category CategoryAt(int32_t c) {
  static const char* const kLetters = "ABCDEFGZ";
  if (c < 10) return {nullptr, -2 - c, 0};
  c -= 10;
  // Blocks after the flag groups: separator, then eight banks (A..G, Z), for each width class;
  // S and the names sit between the whole banks and the 1-bit views.
  static char text[16];
  auto bank = [&](int32_t i, int32_t width, const char* suffix, int32_t ranges) {
    // A kind is the letter plus 26 times the width class: 0 whole integers, then 1, 2, 3 and 4 for
    // the 1, 2, 4 and 8-bit views. The 4-bit view of Z is 25 + 26 * 3 = 103.
    int32_t letter = kLetters[i] == 'Z' ? kLetterZ : kLetters[i] - 'A';
    FmtString(text, sizeof text, suffix, kLetters[i]);
    return Category{text, letter + 26 * width, ranges};
  };
  if (c == 0) return {kSeparator, -1, 0};
  if (c <= 8) return bank(c - 1, 0, "%c[0000]", 2);
  if (c == 9) return {kSeparator, -1, 0};
  if (c == 10) return {"S[0000]", kVarKindS, 2};
  if (c == 11) return {kSeparator, -1, 0};
  if (c == 12) return {"\x96\xbc\x91\x4f" /* 名前 */, kDbgVarKindName, 0};
  static const char* const kViews[4] = {"%cb[00000]", "%c2b[00000]", "%c4b[00000]", "%c8b[0000]"};
  static const int32_t kViewRanges[4] = {64, 32, 16, 8};
  // Each view takes nine rows, a separator and eight banks. Category 25 arrives here as c = 15, so
  // rest = 2, view = 0 and at = 2: the 1-bit view of B, kind 1 + 26 = 27, with 64 ranges.
  int32_t rest = c - 13;  // 0: separator, 1..8 banks, per view
  int32_t view = rest / 9, at = rest % 9;
  if (view > 3) return {nullptr, -1, 0};
  if (at == 0) return {kSeparator, -1, 0};
  return bank(at - 1, view + 1, kViews[view], kViewRanges[view]);
}

const char* FlagTitle(int32_t group) {
  static const char* const kDefaults[kFlagWindowCount] = {
      "\x83\x74\x83\x89\x83\x4f\x82\x4f" /* フラグ０ */,
      "\x83\x74\x83\x89\x83\x4f\x82\x50" /* フラグ１ */,
      "\x83\x74\x83\x89\x83\x4f\x82\x51" /* フラグ２ */,
      "\x83\x74\x83\x89\x83\x4f\x82\x52" /* フラグ３ */,
      "\x83\x74\x83\x89\x83\x4f\x82\x53" /* フラグ４ */,
      "\x83\x74\x83\x89\x83\x4f\x82\x54" /* フラグ５ */,
      "\x83\x74\x83\x89\x83\x4f\x82\x55" /* フラグ６ */,
      "\x83\x74\x83\x89\x83\x4f\x82\x56" /* フラグ７ */,
      "\x83\x74\x83\x89\x83\x4f\x82\x57" /* フラグ８ */,
      "\x83\x74\x83\x89\x83\x4f\x82\x58" /* フラグ９ */};
  const char* t = static_cast<const char*>(gFlagIniTitles[group].data);
  return t && *t ? t : kDefaults[group];
}

void FillCategories(PlatDialog d) {
  PlatListReset(d, kCategories);
  for (int32_t c = 0; c < kDbgVarCategoryCount; ++c) {
    Category cat = CategoryAt(c);
    PlatListAdd(d, kCategories, c < kFlagWindowCount ? FlagTitle(c) : cat.text);
  }
}

// Leaves kind at -1 for a row out of range or a separator, and FillRows then shows an empty list.
// A separator is still remembered as the category. Range r = 1 is listed as "01000 - 01999".
void SelectCategory(PlatDialog d, int32_t c) {
  PlatListReset(d, kRanges);
  gVe.kind = -1;
  if (c < 0 || c >= kDbgVarCategoryCount) return;
  gVe.category = c;
  Category cat = CategoryAt(c);
  gVe.kind = cat.kind;
  for (int32_t r = 0; r < cat.ranges; ++r) {
    char text[32];
    FmtString(text, sizeof text, "%05d - %05d", r * kRangeSize, r * kRangeSize + kRangeSize - 1);
    PlatListAdd(d, kRanges, text);
  }
}

void HideEditor(PlatDialog d) {
  gVe.editorOpen = false;
  PlatCtlShow(d, kEdit, false);
  PlatCtlShow(d, kSpin, false);
}

// Reads the value back from the copies rather than from the edit field, so the cell shows what was
// really stored, after any cut to the width of the view.
void StatusCell(PlatDialog d, int32_t row, int32_t kind, int32_t index) {
  char text[32];
  const char* shown = text;
  if (IsText(kind)) {
    shown = GetString(kind, index);
    if (!shown) shown = "";
  } else {
    FmtString(text, sizeof text, "%$d", DbgVarGet(kind, index));
  }
  DlgListSetText(1, shown, row, row, d, kRows);
}

// Appends to gVe.rows and to the list view at the same position, which keeps both parallel. There
// is no bounds check: FillRows must have allocated enough rows for the present view.
void AddRow(PlatDialog d, int32_t kind, int32_t index) {
  char label[kDbgVarLabelSize];
  DbgFormatVarLabel(kind, index, label);
  int32_t row = gVe.rowCount;
  static_cast<VarRow*>(gVe.rows.data)[gVe.rowCount++] = VarRow{kind, index};
  DlgListInsertItem(0, label, row, row, d, kRows);
  StatusCell(d, row, kind, index);
}

const char* CommentOf(const FlagIniEntry& e) { return static_cast<const char*>(e.comment.data); }

// Puts the comments of the flag file into column 2. In a flag group the row is found by counting
// the entries of that window, which works only because FillRows adds them in the same order. In a
// bank view it follows from the index: with first = 1000, the entry for index 1005 goes to row 5.
void FillComments(PlatDialog d, int32_t kind, int32_t first, int32_t count) {
  int32_t groupRow = 0;
  for (int32_t i = 0; i < gFlagIniCount; ++i) {
    const FlagIniEntry& e = *FlagEntry(i);
    int32_t row = -1;
    if (kind <= -2 && kind >= -11) {
      if (e.window != -2 - kind) continue;
      row = groupRow++;
    } else if (e.kind == kind && e.index >= first && e.index < first + count) {
      row = e.index - first;
    }
    if (row >= 0 && CommentOf(e)) DlgListSetText(2, CommentOf(e), row, row, d, kRows);
  }
}

// Rebuilds the row list for range r of the current kind. Names and flag groups ignore r and show
// all their entries at once. With kind -1 the list stays empty and the remembered range is kept.
void FillRows(PlatDialog d, int32_t r) {
  DlgListClear(d, kRows);
  MemFree(&gVe.rows.handle, &gVe.rows.data);
  gVe.rowCount = 0;
  if (r == -1 || gVe.kind == -1) return;
  gVe.range = r;
  int32_t kind = gVe.kind, first = 0, count = 0;
  if (kind == kDbgVarKindName) {
    count = kNameCount;
  } else if (kind <= -2 && kind >= -11) {
    for (int32_t i = 0; i < gFlagIniCount; ++i) count += FlagEntry(i)->window == -2 - kind;
  } else {
    first = kRangeSize * r;
    int32_t size = ViewSize(kind);
    // The last range may be short, and one that starts past the end of the view has no rows.
    count = first < size ? std::min(kRangeSize, size - first) : 0;
  }
  if (count <= 0 || !MemAlloc(&gVe.rows.handle, &gVe.rows.data,
                              count * static_cast<int32_t>(sizeof(VarRow)), "QUV_FLAG_DLG_LIST"))
    return;
  if (kind <= -2 && kind >= -11) {
    // Must use the same test as the count above, since that count sized the row table.
    for (int32_t i = 0; i < gFlagIniCount; ++i)
      if (FlagEntry(i)->window == -2 - kind) AddRow(d, FlagEntry(i)->kind, FlagEntry(i)->index);
  } else {
    for (int32_t i = 0; i < count; ++i) AddRow(d, kind, first + i);
  }
  FillComments(d, kind, first, count);
}

// ---- the in-place editor ----

void CommitEdit(PlatDialog d, bool update) {
  const VarRow* row = RowAt(gVe.editRow);
  if (!gVe.editorOpen || !row) return;
  if (IsText(row->kind)) {
    char text[kEditTextSize];
    PlatCtlGetText(d, kEdit, text, kEditTextSize);
    SetString(row->kind, row->index, text[0] ? text : nullptr);
  } else {
    DbgVarSet(row->kind, row->index, DbgReadInt(d, kEdit));
  }
  if (update) StatusCell(d, gVe.editRow, row->kind, row->index);
  HideEditor(d);
}

void RowSelected(PlatDialog d, int32_t item) {
  // The commit has to come before editRow changes, because it stores into the row editRow names;
  // otherwise the old text would land in the newly selected variable.
  CommitEdit(d, true);
  PlatListViewSetState(d, kRows, item, 0, kPlatLvSelected);
  gVe.editRow = item;
  HideEditor(d);
}

// The range of the spin buttons for a kind's view.
void SpinRange(PlatDialog d, int32_t kind) {
  // Indexed by width class. The range is given to the spin buttons alone: a whole integer typed by
  // hand may lie beyond 1000, as CommitEdit reads the field's text.
  static const int32_t kTop[5] = {1000, 1, 3, 15, 255};
  int32_t width = kind / 26;
  if (kind >= kVarKindCount) return;
  PlatCtlSetRange(d, kSpin, width == 0 ? -1000 : 0, kTop[width]);
}

// Lays the edit field over the row's value cell and fills it from the copies. A text row detaches
// and hides the spin buttons; a number row attaches them at the cell's right edge. Without a valid
// row or a cell rectangle nothing opens.
void OpenEditor(PlatDialog d) {
  const VarRow* row = RowAt(gVe.editRow);
  DlgCellRect cell;
  if (!row || !DlgListGetCellRect(gVe.editRow, 1, d, kRows, &cell)) return;
  PlatCtlMove(d, kEdit, cell.x, cell.y, cell.width, cell.height + 4);
  PlatCtlShow(d, kEdit, true);
  if (IsText(row->kind)) {
    PlatCtlSetBuddy(d, kSpin, 0);
    PlatCtlShow(d, kSpin, false);
    const char* t = GetString(row->kind, row->index);
    PlatCtlSetText(d, kEdit, t ? t : "");
  } else {
    PlatCtlSetBuddy(d, kSpin, kEdit);
    PlatCtlMove(d, kSpin, cell.x + cell.width, cell.y, 16, cell.height + 4);
    PlatCtlShow(d, kSpin, true);
    SpinRange(d, row->kind);
    char text[16];
    FmtString(text, sizeof text, "%$d", DbgVarGet(row->kind, row->index));
    PlatCtlSetText(d, kEdit, text);
  }
  PlatCtlSetFocus(d, kEdit);
  // Set last, so that an editor that was closed stores nothing if a message reaches CommitEdit
  // while its controls are still being placed and filled.
  gVe.editorOpen = true;
}

void InitDialog(PlatDialog d) {
  // Clears whatever the previous opening left, so that FreeCopies sees only blocks of this one if
  // an allocation fails.
  gVe = VarEditor{};
  if (!AllocCopies()) {
    FreeCopies();
    PlatDialogEnd(d, 0);
    return;
  }
  CopyIn();
  static const DbgAnchorSpec kAnchors[] = {{kCategories, kDlgAnchorLeftTall},
                                           {kRanges, kDlgAnchorLeftTall},
                                           {kRows, kDlgAnchorStretch},
                                           {kUndo, kDlgAnchorBottomRight},
                                           {kDbgOk, kDlgAnchorBottomRight}};
  DbgToolInit(&gVe.frame, d, kAnchors, 5, true);
  DlgListSetStyle(d, kRows, 0);
  DlgListAddColumn(0, "Flag", 90, d, kRows);
  DlgListAddColumn(1, "Status", 100, d, kRows);
  DlgListAddColumn(2, "Comment", 200, d, kRows);
  // The reset left these at 0, which would mean a real category, kind and row; they must say
  // "none" before the lists are filled.
  gVe.category = gVe.kind = gVe.range = gVe.editRow = -1;
  HideEditor(d);
  FillCategories(d);
  SelectCategory(d, 0);
  FillRows(d, 0);
  SysImeEnable();
  WinCenterWindow(d, 0, 0);
}

void EndDialog(PlatDialog d, bool writeBack) {
  // The live variables are written from the copies, so this has to happen before they are freed.
  if (writeBack) WriteBack();
  FreeCopies();
  SysImeClose();
  SysImeDisable();
  PlatDialogEnd(d, 0);
}

}  // namespace

void DbgFormatVarLabel(int32_t kind, int32_t index, char* out) {
  static const char* const kFormats[5] = {"%c[%04d]", "%cb[%05d]", "%c2b[%05d]", "%c4b[%05d]",
                                          "%c8b[%04d]"};
  out[0] = 0;
  if (kind == kDbgVarKindName) {
    // Names run through 26 single letters and then 26 * 26 pairs, written as full-width Shift-JIS
    // letters from 0x82 0x60. Index 60 gives (60 - 26) / 26 = 1 and (60 - 26) % 26 = 8, the pair
    // B, I. An index out of range leaves the label empty.
    char first[3] = {'\x82', static_cast<char>(0x60 + (index < 26 ? index : (index - 26) / 26)), 0};
    char second[3] = {'\x82', static_cast<char>(0x60 + (index - 26) % 26), 0};
    if (index >= 0 && index < 26)
      FmtString(out, kDbgVarLabelSize,
                "%03d\x81\x46\x81\x79\x81\x96%s \x81\x7a" /* %03d：【＊%s 】 */, index, first);
    else if (index >= 26 && index < kNameCount)
      FmtString(out, kDbgVarLabelSize,
                "%03d\x81\x46\x81\x79\x81\x96%s%s \x81\x7a" /* %03d：【＊%s%s 】 */, index, first,
                second);
    return;
  }
  if (kind == kVarKindS) {
    FmtString(out, kDbgVarLabelSize, "S[%04d]", index);
    return;
  }
  if (kind < 0 || kind >= kVarKindCount) return;
  int32_t letter = kind % 26;
  if (letter > 6 && letter != kLetterZ) return;
  FmtString(out, kDbgVarLabelSize, kFormats[kind / 26], letter == kLetterZ ? 'Z' : 'A' + letter,
            index);
}

// Reads one entry of a view; entry 0 sits in the lowest bits of its integer. For kind 78, the
// 4-bit view of A, index 13 is in integer 13 / 8 = 1 at shift 4 * 5 = 20. Bit views read as
// unsigned, so eight set bits give 255. A bad kind or index reads as 0.
int32_t DbgVarGet(int32_t kind, int32_t index) {
  int32_t* bank = kind >= 0 && kind < kVarKindCount ? BankCopy(kind % 26) : nullptr;
  if (!bank || index < 0 || index >= ViewSize(kind)) return 0;
  static const int32_t kPerInt[5] = {1, 32, 16, 8, 4};
  int32_t width = kind / 26, per = kPerInt[width];
  // Whole integers leave here, before the mask is built: a shift by 32 is undefined in C++.
  if (width == 0) return bank[index];
  int32_t bits = 32 / per, shift = bits * (index % per);
  uint32_t mask = (1u << bits) - 1;
  return static_cast<int32_t>((static_cast<uint32_t>(bank[index / per]) >> shift) & mask);
}

// Stores value cut to the width of the view and returns what was kept, even when the index or the
// bank does not exist. A kind out of range returns value unchanged. Writing 5 to index 17 of a
// 2-bit view keeps 5 & 3 = 1, in integer 1 at shift 2.
int32_t DbgVarSet(int32_t kind, int32_t index, int32_t value) {
  if (kind < 0 || kind >= kVarKindCount) return value;
  static const int32_t kPerInt[5] = {1, 32, 16, 8, 4};
  int32_t width = kind / 26, per = kPerInt[width];
  int32_t bits = 32 / per;
  uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  int32_t stored = static_cast<int32_t>(static_cast<uint32_t>(value) & mask);
  int32_t* bank = BankCopy(kind % 26);
  if (!bank || index < 0 || index >= ViewSize(kind)) return stored;
  if (width == 0) {
    bank[index] = stored;
    return stored;
  }
  int32_t shift = bits * (index % per);
  uint32_t word = static_cast<uint32_t>(bank[index / per]);
  // Only the entry's own bits are cleared and replaced; its neighbours in the same integer keep
  // their values.
  word = (word & ~(mask << shift)) | (static_cast<uint32_t>(stored) << shift);
  bank[index / per] = static_cast<int32_t>(word);
  return stored;
}

int32_t DbgVarDialogProc(const PlatDlgMsg& msg) {
  PlatDialog d = msg.dialog;
  if (DbgToolResize(gVe.frame, msg)) return 1;
  switch (msg.kind) {
    case PlatDlgMsgKind::Init:
      InitDialog(d);
      return 1;
    case PlatDlgMsgKind::Notify:
      if (msg.id != kRows) return 1;
      // Selecting a row sets editRow, and a click then opens the editor on it. Scrolling commits
      // and closes the editor, because the field was placed over the cell's position at opening
      // and does not move with the rows.
      if (msg.code == kPlatLvnItemChanged && (static_cast<uint32_t>(msg.y) & kPlatLvSelected))
        RowSelected(d, msg.value);
      else if (msg.code == kPlatNmClick && gVe.editRow >= 0)
        OpenEditor(d);
      else if (msg.code == kPlatLvnEndScroll)
        CommitEdit(d, true);
      return 1;
    case PlatDlgMsgKind::Command: {
      // Stays -1 for anything but a selection change, so other messages from the two lists do not
      // rebuild the rows.
      int32_t sel = msg.code == kPlatSelChange ? PlatListGetSel(d, msg.id) : -1;
      if (msg.id == kCategories && sel != -1) {
        CommitEdit(d, false);
        SelectCategory(d, sel);
        FillRows(d, 0);
      } else if (msg.id == kRanges && sel != -1) {
        CommitEdit(d, false);
        FillRows(d, sel);
      } else if (msg.id == kEdit && msg.code == kPlatEnKillFocus) {
        CommitEdit(d, true);
      } else if (msg.id == kUndo) {
        // Closed without a commit, so the field's text is not stored over the freshly copied
        // banks. The remembered category and range then bring the same view back.
        HideEditor(d);
        CopyIn();
        SelectCategory(d, gVe.category);
        FillRows(d, gVe.range);
      } else if (msg.id == kDbgOk) {
        CommitEdit(d, false);
        EndDialog(d, true);
      }
      return 1;
    }
    case PlatDlgMsgKind::Close:
      return 1;  // only OK ends it
    default:
      return 0;
  }
}

// The result is dropped: without the template DbgToolRun returns -1 and no dialog opens.
void DbgFlagDialog() { DbgToolRun(kResDlgDbgVariables, DbgVarDialogProc); }

/*
 * Turns flag.ini into a table of watched variables and name slots, and keeps the list windows
 * showing them in step with the live values. Loading strips the comments and blanks, parses the
 * text once to count the entries, allocates the table, then parses it again to fill it. A window
 * gets its rows when it is initialised; later refreshes write just the values that differ from
 * those cached in the entries. No entry stores its row: filling and refreshing both count the
 * entries of the window in file order, so the two loops must select and number them alike.
 */
#include "debug/flagini.h"

#include <algorithm>
#include <string>

#include "core/config/system.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "debug/vareditor.h"
#include "debug/window.h"
#include "state/names.h"
#include "state/var.h"

MemBlock gFlagIniEntries;
int32_t gFlagIniCount;
MemBlock gFlagIniTitles[kFlagWindowCount];

namespace {

// Null until a load has stored entries, so callers index it below gFlagIniCount or, during the
// fill pass, below the number counted.
FlagIniEntry* Entries() { return static_cast<FlagIniEntry*>(gFlagIniEntries.data); }

// The NUL bytes the last strip skipped, and the line of the first.
int32_t gNulBytes, gNulLine;

constexpr uint8_t kFullAsterisk[2] = {0x81, 0x96};  // ＊
constexpr uint8_t kFullLetterLead = 0x82;           // Ａ to Ｚ: 0x82 0x60 to 0x82 0x79
constexpr uint8_t kFullLetterFirst = 0x60;
constexpr uint8_t kFullLetterLast = 0x79;

// The half-width katakana, 0xA1 to 0xDF, lie between the two ranges and count as single bytes.
bool IsLead(uint8_t b) { return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFD); }

// Replaces the text of a block. The old block is freed before the copy, so text must not point
// into it. text needs no NUL of its own, since length bounds the copy and the NUL is added here.
void SetBlockText(MemBlock* block, const char* text, int32_t length, const char* tag) {
  MemFree(&block->handle, &block->data);
  if (length <= 0) return;
  char* p = nullptr;
  if (!MemAlloc(&block->handle, &p, length + 1, tag)) return;
  MemCopy(p, text, length);
  p[length] = '\0';
  block->data = p;
}

void SetDefaultTitles() {
  for (int32_t n = 0; n < kFlagWindowCount; ++n) {
    // Four two-byte characters, hence the length 8 below. The last trail byte picks the full-width
    // digit: n = 3 gives 0x52, "３".
    const char title[] = {'\x83', 't', '\x83', '\x89',
                          '\x83', 'O', '\x82', static_cast<char>(0x4F + n),
                          '\0'};  // フラグ０ to フラグ９
    SetBlockText(&gFlagIniTitles[n], title, 8, "QUV_FLAG_INI_TITLE");
  }
}

// A window number directly followed by ':' (the rest of the line after it in *next).
bool ReadWindow(const char* p, const char** next, int32_t* window) {
  const char* q;
  // The window number is not held to 0 to 9 here: an entry with another number is kept and
  // counted, but FlagDialog finds no window for it.
  if (StrParseInt(p, &q, window) != 0 || *q != ':') return false;
  *next = q + 1;
  return true;
}

// One line, without its line end, NUL-terminated. Returns 1 for a variable or name line taken,
// 0 otherwise; a title is stored when fill is set.
int32_t ParseLine(const char* line, int32_t length, int32_t fill, FlagIniEntry* entry) {
  const uint8_t* u = reinterpret_cast<const uint8_t*>(line);
  if (line[0] == '#') {
    if (StrCompareN(line + 1, "TITLE_FLAG", 10) != 0) return 0;
    int32_t n;
    const char* q;
    // The number starts at offset 11, after "#" and the ten characters of "TITLE_FLAG".
    if (StrParseInt(line + 11, &q, &n) != 0 || n < 0 || n >= kFlagWindowCount || *q != '=')
      return 0;
    if (fill)
      SetBlockText(&gFlagIniTitles[n], q + 1, length - static_cast<int32_t>(q + 1 - line),
                   "QUV_FLAG_INI_TITLE");
    // A title takes no place in the table, so it must not add to the count the table is allocated
    // by.
    return 0;
  }
  int32_t kind, index, window;
  const char* p;
  if (u[0] == kFullAsterisk[0] && u[1] == kFullAsterisk[1]) {
    // One letter names 0..25, two name 26 + 26 x first + second.
    int32_t letterIndex = 0, count = 0;
    const uint8_t* q = u + 2;
    while (count < 2 && q[0] == kFullLetterLead && q[1] >= kFullLetterFirst &&
           q[1] <= kFullLetterLast) {
      const int32_t letter = q[1] - kFullLetterFirst;
      // "Ｃ" gives 2. "ＢＣ" gives first 1, then 26 + 26 x 1 + 2 = 80. A third letter stops the loop
      // and fails the ':' test below.
      letterIndex = count++ == 0 ? letter : 26 + 26 * letterIndex + letter;
      q += 2;
    }
    if (count == 0 || *q != ':') return 0;
    if (!ReadWindow(reinterpret_cast<const char*>(q + 1), &p, &window)) return 0;
    kind = kFlagKindName;
    index = letterIndex;
  } else {
    const char c = static_cast<char>(line[0] & ~0x20);  // either case
    int32_t letter;
    if (c >= 'A' && c <= 'G')
      letter = c - 'A';
    else if (c == 'S')
      letter = kVarKindS;
    else if (c == 'Z')
      letter = 25;
    else
      return 0;
    const char* q = line + 1;
    int32_t view = 0;
    if ((*q & ~0x20) == 'B') {
      view = 1;
      ++q;
    } else if ((*q == '2' || *q == '4' || *q == '8') && (q[1] & ~0x20) == 'B') {
      // The view numbers 1 to 4 stand for b, 2b, 4b and 8b. A digit without a following "b" leaves
      // q on the digit, and the '[' test then rejects the line.
      view = *q == '2' ? 2 : *q == '4' ? 3 : 4;
      q += 2;
    }
    if (view != 0 && letter == kVarKindS) return 0;
    if (*q != '[') return 0;
    if (StrParseInt(q + 1, &q, &index) != 0 || q[0] != ']' || q[1] != ':') return 0;
    // C4b is letter 2 and view 3, so kind 2 + 26 x 3 = 80.
    kind = letter + 26 * view;
    // Each kind has its own size, so a bit view is checked against the size of that view and not
    // of its plain bank.
    if (index < 0 || index >= gVarSizes[static_cast<size_t>(kind)]) return 0;
    if (!ReadWindow(q + 2, &p, &window)) return 0;
  }
  if (fill) {
    *entry = FlagIniEntry{};
    entry->kind = kind;
    entry->index = index;
    entry->window = window;
    // The comment is all that follows the colon after the window number, further colons included.
    SetBlockText(&entry->comment, p, length - static_cast<int32_t>(p - line), "QUV_FLAG_INI_COM");
  }
  return 1;
}

// The live value of an integer entry.
int32_t IntValue(const FlagIniEntry& e) {
  int32_t v = 0;
  VarGet(e.kind, e.index, &v);
  // Stays 0 when VarGet stores nothing.
  return v;
}

// The live text of a string entry; null when empty.
const char* TextValue(const FlagIniEntry& e) {
  // Empty text and no text both become null, so the refresh has a single form of "nothing" to
  // compare with the cache.
  if (e.kind == kFlagKindName) {
    const char* name = NameGet(e.index);
    return name && name[0] ? name : nullptr;
  }
  const char* s = VarStrText(e.index);
  return s && s[0] ? s : nullptr;
}

bool IsTextKind(int32_t kind) { return kind == kVarKindS || kind == kFlagKindName; }

PlatDialog FlagDialog(int32_t window) {
  return window >= 0 && window < kFlagWindowCount ? gDbgWindows[kDbgSlotFlagFirst + window] : 0;
}

}  // namespace

// A '\r' without a '\n' after it belongs to the line. "ab\r\ncd" returns 2 with *next at "cd"; at
// the end of the text *next is left on the NUL, which ends the caller's loop.
int32_t DbgFlagIniLineEnd(const char* text, const char** next) {
  int32_t n = 0;
  while (text[n] && text[n] != '\n' && !(text[n] == '\r' && text[n + 1] == '\n')) ++n;
  const char* p = text + n;
  if (*p == '\r') ++p;
  if (*p == '\n') ++p;
  *next = p;
  return n;
}

int32_t DbgFlagIniStrip(MemBlock* out, char** text, int32_t* size, const char* fileName) {
  *out = MemBlock{nullptr, nullptr};
  *text = nullptr;
  *size = 0;
  // Counted afresh by each strip. NUL bytes inside a comment are passed over without being
  // counted.
  gNulBytes = gNulLine = 0;
  MemHandle rawHandle = nullptr;
  uint8_t* raw = nullptr;
  const int32_t n = FileRead(fileName, &rawHandle, &raw, "QUV_FLAGINI", kFileBaseProgram, -1);
  // An empty file is no failure: it goes on to give an empty text of size 1.
  if (n < 0 || (n > 0 && !raw)) {
    if (rawHandle) MemFree(&rawHandle, &raw);
    return 0;
  }
  std::string s;
  s.reserve(static_cast<size_t>(n));
  bool open = false;
  for (int32_t i = 0; i < n;) {
    const uint8_t b = raw[i];
    if (open) {
      if (b == '*' && i + 1 < n && raw[i + 1] == '/') {
        open = false;
        i += 2;
      } else {
        i += IsLead(b) && i + 1 < n ? 2 : 1;
      }
    } else if (b == ' ' || b == '\t') {
      // Blanks go from titles and comments too; a full-width space is a two-byte character and
      // stays.
      ++i;
    } else if (b == ';' || (b == '/' && i + 1 < n && raw[i + 1] == '/')) {
      // The comment runs to the line end, which stays so the next line keeps its own line.
      while (i < n && raw[i] != '\n' && !(raw[i] == '\r' && i + 1 < n && raw[i + 1] == '\n'))
        i += IsLead(raw[i]) && i + 1 < n ? 2 : 1;
    } else if (b == '/' && i + 1 < n && raw[i + 1] == '*') {
      open = true;
      i += 2;
    } else if (b == 0) {
      // A NUL byte ends nothing: it is skipped, and the start-up report says where it stood.
      if (gNulBytes++ == 0) gNulLine = 1 + static_cast<int32_t>(std::count(raw, raw + i, '\n'));
      ++i;
    } else if (IsLead(b) && i + 1 < n) {
      s.push_back(static_cast<char>(b));
      s.push_back(static_cast<char>(raw[i + 1]));
      i += 2;
    } else {
      s.push_back(static_cast<char>(b));
      ++i;
    }
  }
  if (rawHandle) MemFree(&rawHandle, &raw);
  // One unclosed block comment rejects the whole file, not just the part after it.
  if (open) return 0;
  const int32_t length = static_cast<int32_t>(s.size()) + 1;
  if (!MemAllocCopy(&out->handle, &out->data, s.c_str(), length, "GAMEEXEINI_ERASE_COMMENT"))
    return 0;
  *text = static_cast<char*>(out->data);
  *size = length;
  return 1;
}

int32_t DbgFlagIniParse(const char* text, int32_t fill) {
  int32_t count = 0;
  std::string line;
  for (const char* p = text; *p;) {
    const char* next;
    const int32_t length = DbgFlagIniLineEnd(p, &next);
    line.assign(p, static_cast<size_t>(length));
    // May point one past the table once the last entry is taken; ParseLine writes through it only
    // for a line it accepts. Both passes accept the same lines, as fill plays no part in that
    // choice.
    FlagIniEntry* entry = fill ? &Entries()[count] : nullptr;
    count += ParseLine(line.c_str(), length, fill, entry);
    p = next;
  }
  return count;
}

void DbgFlagIniLoad() {
  if (!gDebugMode) return;
  DbgFlagIniFree();
  // Set before the file is read, so the windows have titles even when flag.ini is missing or
  // rejected.
  SetDefaultTitles();
  MemBlock block{nullptr, nullptr};
  char* text = nullptr;
  int32_t size = 0;
  if (!DbgFlagIniStrip(&block, &text, &size, "flag.ini")) return;
  const int32_t count = DbgFlagIniParse(text, 0);
  if (count > 0 && MemAlloc(&gFlagIniEntries.handle, &gFlagIniEntries.data,
                            count * static_cast<int32_t>(sizeof(FlagIniEntry)), "QUV_FLAG_INI")) {
    DbgFlagIniParse(text, 1);
    // Set only after the table is filled; if the allocation fails, the count stays 0 and the loops
    // over the entries do nothing.
    gFlagIniCount = count;
  }
  MemFree(&block.handle, &block.data);
}

void DbgFlagIniReport() {
  if (!gDebugMode || gNulBytes == 0) return;
  char text[128];
  FmtString(text, sizeof text, "flag.ini: %d NUL byte(s) skipped, the first on line %d", gNulBytes,
            gNulLine);
  DbgMessage(text, nullptr, 0);
  // Cleared so that a further call does not repeat the report.
  gNulBytes = gNulLine = 0;
}

void DbgFlagIniFree() {
  for (MemBlock& t : gFlagIniTitles) MemFree(&t.handle, &t.data);
  // The texts go before the table, because their handles are stored in it.
  for (int32_t i = 0; i < gFlagIniCount; ++i) {
    MemFree(&Entries()[i].cachedText.handle, &Entries()[i].cachedText.data);
    MemFree(&Entries()[i].comment.handle, &Entries()[i].comment.data);
  }
  MemFree(&gFlagIniEntries.handle, &gFlagIniEntries.data);
  gFlagIniCount = 0;
}

const char* DbgFlagWindowTitle(int32_t n) {
  if (n < 0 || n >= kFlagWindowCount) return nullptr;
  return static_cast<const char*>(gFlagIniTitles[n].data);
}

// Makes the cached values differ from the live ones, so the next refresh writes them: a live 5 is
// cached as 4. For text the cached copy is dropped, and any non-empty live text then counts as
// changed.
void DbgFlagIniInvalidate(int32_t window) {
  for (int32_t i = 0; i < gFlagIniCount; ++i) {
    FlagIniEntry& e = Entries()[i];
    if (e.window != window) continue;
    MemFree(&e.cachedText.handle, &e.cachedText.data);
    // One below the live value, wrapping as unsigned numbers do at the smallest value.
    if (!IsTextKind(e.kind))
      e.cachedValue = static_cast<int32_t>(static_cast<uint32_t>(IntValue(e)) - 1u);
  }
}

void DbgFlagWindowFill(int32_t window, PlatDialog dialog) {
  int32_t row = 0;
  for (int32_t i = 0; i < gFlagIniCount; ++i) {
    const FlagIniEntry& e = Entries()[i];
    if (e.window != window) continue;
    char label[kDbgVarLabelSize];
    DbgFormatVarLabel(e.kind, e.index, label);
    PlatListViewInsertItem(dialog, kDbgListId, row, label, 0);
    // Column 1, the status, is left to DbgFlagWindowRefresh.
    if (e.comment.data) DbgWindowSetText(dialog, row, 2, static_cast<const char*>(e.comment.data));
    ++row;
  }
}

void DbgFlagWindowRefresh(int32_t window) {
  const PlatDialog dialog = FlagDialog(window);
  if (!dialog) return;
  int32_t row = 0;
  for (int32_t i = 0; i < gFlagIniCount; ++i) {
    FlagIniEntry& e = Entries()[i];
    if (e.window != window) continue;
    if (!IsTextKind(e.kind)) {
      const int32_t v = IntValue(e);
      if (v != e.cachedValue) {
        e.cachedValue = v;
        char text[16];
        FmtString(text, sizeof text, "%$d", v);
        DbgWindowSetText(dialog, row, 1, text);
      }
    } else {
      const char* now = TextValue(e);
      const char* cached = static_cast<const char*>(e.cachedText.data);
      // Changed when at least one side has text and the two are not equal; two nulls need no
      // write.
      if ((now || cached) && !(now && cached && StrCompare(now, cached) == 0)) {
        SetBlockText(&e.cachedText, now, now ? StrSize(now) - 1 : 0, "QUV_FLAG_DLG_STR");
        DbgWindowSetText(dialog, row, 1, now);
      }
    }
    // Advances for unchanged entries as well, or later values would land in the wrong rows.
    ++row;
  }
}

void DbgRefreshFlagWindows(int32_t force) {
  for (int32_t n = 0; n < kFlagWindowCount; ++n) {
    if (!FlagDialog(n)) continue;
    // Only open windows are invalidated; the refresh that follows rewrites their values.
    if (force) DbgFlagIniInvalidate(n);
    DbgFlagWindowRefresh(n);
  }
}

void DbgFlagWindowInit(int32_t slot, PlatDialog window) {
  static const DbgColumn kColumns[] = {{"Flag", 68}, {"Status", 100}, {"Comment", 200}};
  const int32_t n = slot - kDbgSlotFlagFirst;
  DbgWindowInit(slot, window, kColumns, 3);
  // The rows must exist before DbgWindowRestoreRows is called. The caches may still match values
  // shown in an earlier window, so they are invalidated to have the new, blank status cells
  // written.
  DbgFlagWindowFill(n, window);
  DbgFlagIniInvalidate(n);
  if (const char* title = DbgFlagWindowTitle(n)) PlatDialogSetCaption(window, title);
  DbgWindowRestoreRows(slot, window);
}

/*
 * Reads a block of choices from the scene code, shows it in a message window and waits until the
 * player decides or cancels. SelCommand has SelReadBlock build the item list and draw the rows,
 * then starts the input process, which SelStepInput drives frame by frame. A decision ends the
 * choice at once or passes through the flash process first. The session keeps timing and input
 * state between frames, while the window holds the items and the highlight. The script finds the
 * result in gStore: the item's number, -1 for a cancel or -2 when no choice was shown.
 */
#include "message/select.h"

#include <algorithm>

#include "core/config/system.h"
#include "core/config/window.h"
#include "core/services/fmt.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "message/backpage.h"
#include "message/draw.h"
#include "message/emoji.h"
#include "message/input.h"
#include "message/state.h"
#include "message/text.h"
#include "message/window.h"
#include "platform/plat_sys.h"
#include "sound/se.h"
#include "state/code.h"
#include "state/command.h"
#include "state/expr.h"
#include "state/names.h"
#include "state/proc.h"
#include "state/runstate.h"
#include "state/saveblock.h"
#include "state/snapshot.h"
#include "state/texts.h"

SelSession gSelSession;

namespace {

// ■ＥＲＲ：SEL
constexpr char kTxtErrSel[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "FSEL";
// ウィンドウ番号が異常です。
constexpr char kTxtBadChoiceWindow[] =
    "\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x94\xd4\x8d\x86\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7"
    "\x81"
    "B";
// SEL 命令非許可のウィンドウが指定されました。
constexpr char kTxtNotAllowed[] =
    "SEL \x96\xbd\x97\xdf\x94\xf1\x8b\x96\x89\xc2\x82\xcc\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E"
    "\x82\xaa\x8ew\x92\xe8\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\x81"
    "B";
// 選択肢の終わりがシーンの中にありません。
constexpr char kTxtNoEnd[] =
    "\x91I\x91\xf0\x8e\x88\x82\xcc\x8fI\x82\xed\x82\xe8\x82\xaa\x83V\x81[\x83\x93\x82\xcc\x92\x86"
    "\x82\xc9\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B";
// ◆確認
constexpr char kTxtCheck[] =
    "\x81\x9f\x8am\x94"
    "F";
// 条件処理の結果、すべての選択肢が選択不可になりました。（※選択肢を無視します。）
constexpr char kTxtAllUnselectable[] =
    "\x8f\xf0\x8c\x8f\x8f\x88\x97\x9d\x82\xcc\x8c\x8b\x89\xca\x81"
    "A\x82\xb7\x82\xd7\x82\xc4\x82"
    "\xcc\x91I\x91\xf0\x8e\x88\x82\xaa\x91I\x91\xf0\x95s\x89\xc2\x82\xc9\x82\xc8\x82\xe8\x82\xdc"
    "\x82\xb5\x82\xbd\x81"
    "B\x81i\x81\xa6\x91I\x91\xf0\x8e\x88\x82\xf0\x96\xb3\x8e\x8b\x82\xb5\x82"
    "\xdc\x82\xb7\x81"
    "B\x81j";
// = -2 ： ≪選択肢なし≫
constexpr char kTxtResultNone[] =
    "= -2 \x81"
    "F \x81\xe1\x91I\x91\xf0\x8e\x88\x82\xc8\x82\xb5\x81\xe2";
// = %d ： %s
constexpr char kTxtResultFormat[] =
    "= %d \x81"
    "F %s";
// = -1 ： ≪キャンセル≫
constexpr char kTxtResultCancel[] =
    "= -1 \x81"
    "F \x81\xe1\x83L\x83\x83\x83\x93\x83Z\x83\x8b\x81\xe2";

// This must stay larger than kTextSlack, as Room grows the block once per call and then counts on
// having enough space.
constexpr int32_t kTextStep = 2048;   // the item text's buffer grows by this much
// Covers the largest step of ReadText, two bytes, and the closing zero that Text writes without
// counting it.
constexpr int32_t kTextSlack = 1024;  // room kept before each character is copied
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kQuote = 0x22;

// Bytes that stand alone in Shift-JIS: below 0x80, the half-width katakana range and 0xFE upward.
// Other bytes lead a two-byte character.
bool Single(uint8_t b) { return b < 0x80 || (b >= 0xA0 && b <= 0xDF) || b >= 0xFE; }
// The states that take up a row; items in other states are neither drawn nor counted for the
// window's size.
bool Shown(int32_t state) {
  return state == kSelSelectable || state == kSelShown || state == kSelEmptyRow;
}

SelItem* Items(int32_t n) { return static_cast<SelItem*>(gMwRuntime[n].selList.data); }

// A colour-table index from the script, or the window's colour for a value outside the table.
int32_t ItemColour(int32_t value, int32_t windowColour) {
  return value >= 0 && value < kColorTableSize ? value : windowColour;
}

// The item text, copied into a growing temporary block; null when the scene ends first.
struct TextCopy {
  MemBlock block{};
  int32_t capacity = 0, used = 0;
  // Frees the block on every way out of SelReadItem, the failing ones included.
  ~TextCopy() { MemFree(&block.handle, &block.data); }
  // Must succeed before Put, which does not check the space itself. The first call allocates; when
  // growing fails, the capacity stays as it was.
  bool Room() {
    if (capacity - used >= kTextSlack) return true;
    const int32_t grown = capacity + kTextStep;
    const bool ok = block.data == nullptr
                        ? MemAlloc(&block.handle, &block.data, grown, "QUV_SELMESS_TMP") != 0
                        : MemReAlloc(&block.handle, &block.data, grown) != 0;
    if (ok) capacity = grown;
    return ok;
  }
  void Put(uint8_t b) { static_cast<uint8_t*>(block.data)[used++] = b; }
  // Needs a block, so it may be called only after a successful Room; SelReadItem calls it only
  // when used is above 0.
  const char* Text() {
    static_cast<char*>(block.data)[used] = '\0';
    return static_cast<const char*>(block.data);
  }
};

// The option group of an item: entries "(cond)digit [expr]" or "digit [expr]" until ")".
bool ReadOptions(const uint8_t** cursor, int32_t windowColour, int32_t* state, int32_t* colour) {
  const uint8_t* p = *cursor + 1;
  for (;;) {
    if (!CodeInside(p)) return false;
    uint8_t b = *p;
    if (b == ')') break;
    int32_t holds = 1;
    if (b == '(') {
      if (!ExprCondition(p, &p, &holds)) return false;
      b = CodeByte(p);
    }
    if (b < '0' || b > '9') return false;
    const int32_t digit = b - '0';
    ++p;
    int32_t value = 0;
    // Only the digits 0 and 1 are followed by a colour expression; reading one after another digit
    // would swallow the next entry.
    const bool withValue = digit == 0 || digit == 1;
    if (withValue && !ExprEval(p, &p, &value, 0)) return false;
    // An entry whose condition fails is still read to its end, so the cursor stays in step, but
    // changes nothing. Entries that hold apply in order, and the last one decides the state.
    if (holds) {
      *state = digit;
      if (withValue) *colour = ItemColour(value, windowColour);
    }
  }
  *cursor = p + 1;
  return true;
}

// Copies the text up to its line feed, quoted stretches without their quotes.
bool ReadText(const uint8_t** cursor, TextCopy* out) {
  const uint8_t* p = *cursor;
  bool quoted = false;
  for (;;) {
    if (!CodeInside(p)) return false;
    const uint8_t b = *p;
    // A line feed inside quotes belongs to the text; only one outside them ends it.
    if (!quoted && b == kLineFeed) break;
    if (!out->Room()) return false;
    if (b == kQuote) {
      quoted = !quoted;
      ++p;
    } else if (!Single(b) && CodeInside(p + 1)) {
      // Both bytes are taken together, so the second is never tested as a quote, a line feed or
      // the start of a character.
      out->Put(b);
      out->Put(p[1]);
      p += 2;
    } else {
      out->Put(b);
      ++p;
    }
  }
  *cursor = p + 1;
  return true;
}

// The pointer put on the middle of an item's row.
void PointAt(int32_t n, const SelItem& item, int32_t* x, int32_t* y) {
  // Half the row's height serves as the distance from the left edge too, which puts the pointer
  // near the start of the text. A row with x1 = -4 and y from 0 to 23 gives h = 11 and the point
  // (7, 11) from the window's origin.
  const int32_t h = (item.y2 - item.y1) / 2;
  *x = gMwRuntime[n].originX + item.x1 + h;
  *y = gMwRuntime[n].originY + item.y1 + h;
}

// The first selectable item from `start` walking in `step`, wrapping, at most count items; -1
// when there is none.
int32_t Walk(int32_t n, int32_t start, int32_t step) {
  const int32_t count = gMwRuntime[n].selCount;
  const SelItem* items = Items(n);
  for (int32_t i = 0, k = start; i < count; ++i, k += step) {
    // In C++ the remainder of a negative number is negative, so count is added before the second
    // one: with four items, -1 becomes 3 and 4 becomes 0.
    k = (k % count + count) % count;
    if (items[k].state == kSelSelectable) return k;
  }
  return -1;
}

void DrawItemText(int32_t n, const char* text) {
  for (const char* p = text; *p != '\0';) {
    const auto b = static_cast<uint8_t>(*p);
    MsgEmojiCode e{};
    // A lead byte with nothing after it is drawn alone, as stepping over two bytes would pass the
    // closing zero.
    if (Single(b) || p[1] == '\0') {
      MwPutChar(n, b, 1, 0);
      if (gDebugMode) MsgEchoAppend(b);
      ++p;
    } else if (MsgParseEmojiCode(p, &e)) {
      MwPutEmoji(n, e.number, 0, e.tinted);
      if (gDebugMode)
        for (int32_t code : e.codes) MsgEchoAppend(code);
      p += kEmojiCodeSize;
    } else {
      const int32_t code = b << 8 | static_cast<uint8_t>(p[1]);
      MwPutChar(n, code, 0, 0);
      if (gDebugMode) MsgEchoAppend(code);
      p += 2;
    }
  }
}

// The items' rows: rectangles, and the texts of the shown items drawn in their colours.
void DrawItems(int32_t n, int32_t keepSize) {
  MwRuntime& r = gMwRuntime[n];
  MwState& s = gMwState[n];
  // The items' own colours go through the window's text colour, so it is kept here and put back
  // after the last row.
  const int32_t colour = s.textColor;
  for (int32_t i = 0; i < r.selCount; ++i) {
    SelItem& item = Items(n)[i];
    if (!Shown(item.state)) continue;
    item.x1 = -4;
    item.x2 = r.bufWidth - r.advance + 3;
    item.y1 = s.cursorY;
    if (keepSize) s.cursorX += r.advance;  // room for the choice cursor
    if (item.state != kSelEmptyRow && item.text.data != nullptr) {
      s.textColor = item.colour;
      DrawItemText(n, static_cast<const char*>(item.text.data));
    }
    MwNewLine(n);
    // One pixel above the next row's top. SelRunInput counts both edges as inside, so rows that
    // shared an edge would overlap.
    item.y2 = s.cursorY - 1;
  }
  s.textColor = colour;
}

void SizeToItems(int32_t n) {
  const MwRuntime& r = gMwRuntime[n];
  int32_t rows = 0, widest = 0;
  for (int32_t i = 0; i < r.selCount; ++i) {
    const SelItem& item = Items(n)[i];
    if (!Shown(item.state)) continue;
    ++rows;
    widest = std::max(widest, item.displayLength);
  }
  const MwConfig& c = gMwConfig[n];
  // displayLength counts half-width columns, and the window is sized in full characters: 7 columns
  // need (7 + 1) / 2 = 4. The configured minimum applies to both directions.
  MwSetTextSize(n, std::max((widest + 1) / 2, c.mojiMinX), std::max(rows, c.mojiMinY));
  MwHomeCursor(n);
  MwSetCharSize(n, -1, -1, -1);
  MwLayout(n, 0);
}

void SetPointer(int32_t x, int32_t y) { WinSetCursorPos(x, y); }

// The clock is cut to 32 bits, and Since subtracts unsigned before it takes the sign, so a wrap
// does no harm: from 0xFFFFFFF0 to 0x10 is 32 ms.
uint32_t Now() { return static_cast<uint32_t>(gGameClock); }
// Milliseconds from then to now of a 32-bit clock, negative when then lies ahead.
int32_t Since(uint32_t then) { return static_cast<int32_t>(Now() - then); }

// Frees the item list, so nothing may use an item or its text after this call.
void EndChoice(int32_t n) {
  if (gPlaySettings.selWindowClose) {
    MwClearAll(1, 0);
    MwHideAll(0);
  }
  MwFreeSelList(n);
  MwHideSelCursor();
}

// The result is stored and its debug text built first, while the item still exists. With flashing
// on, the list stays alive for SelRunFlash, which ends the choice; otherwise it ends here.
void Decide(int32_t n, int32_t index) {
  const SelItem& item = Items(n)[index];
  gStore = item.value;
  char text[kLastMessageSize + 32];
  const char* itemText = item.text.data != nullptr ? static_cast<const char*>(item.text.data) : "";
  FmtString(text, sizeof text, kTxtResultFormat, item.value, itemText);
  DbgMessage(kTxtAreaResult, text, 0);
  SePlay(1);
  SelSession& g = gSelSession;
  if (gPlaySettings.selFlushUse && gIniSelFlushCnt != 0) {
    g.flashCount = 0;
    g.flashTime = Now();
    g.flashItem = index;
    ProcEndWait(0);
    // Pushes what is current after ProcEndWait, so that the ProcPop in SelRunFlash comes back to
    // it.
    ProcPushCurrent();
    ProcSet(ProcSelFlash, nullptr);
    SaveKeepChoicePoint(0);
    return;
  }
  EndChoice(n);
  ProcEndWait(1);
  SaveKeepChoicePoint(0);
}

void Cancel(int32_t n) {
  gStore = -1;
  DbgMessage(kTxtAreaResult, kTxtResultCancel, 0);
  SePlay(2);
  EndChoice(n);
  ProcEndWait(1);
  SaveKeepChoicePoint(0);
}

const KeyRecord& Key(int32_t k) { return gKeyState.records[k]; }

// The block runs past the end of the scene: no choice can wait for it. A script error, said in
// debug mode and on the error stream, at the line of the last item read whole.
void ReportNoEnd(const ScriptContext* context) {
  DbgMessage(kTxtErrSel, kTxtNoEnd, 1);
  char line[160];
  FmtString(line, sizeof line,
            "scene %d, line %d: a choice without its end (no \"}\" before the end of the scene): "
            "no choice is shown, and the script goes on after its last whole item",
            context->scene, context->line);
  PlatErrorLine(line);
}

}  // namespace

// Reads one item: options, text, line feed and a four-byte line number. With store 0 it only moves
// the cursor and reports the state, which lets SelReadBlock count first and fill later. It returns
// -1 when the item cannot be read whole, and then leaves next and line untouched.
int32_t SelReadItem(const uint8_t* cursor, const uint8_t** next, int32_t n, int32_t index,
                    int32_t* serial, int32_t* line, int32_t store) {
  const int32_t windowColour = MwValid(n) ? gMwState[n].textColor : 0;
  int32_t state = kSelSelectable, colour = windowColour;
  const uint8_t* p = cursor;
  if (CodeByte(p) == '(' && !ReadOptions(&p, windowColour, &state, &colour)) return -1;
  TextCopy text;
  if (!ReadText(&p, &text) || !CodeInside(p + 3)) return -1;
  *line = CodeInt32(p);
  *next = p + 4;
  const bool hasText = text.used > 0;
  int32_t value = 0;
  if (hasText) {
    // Only rows with text take a number, selectable or not. The rows "A", empty and "B" get 1, 0
    // and 2.
    value = (*serial)++;
  } else if (state == kSelSelectable) {
    state = kSelShown;  // an empty row is never selectable
  }
  if (store && MwValid(n) && index >= 0 && index < gMwRuntime[n].selCount) {
    SelItem& item = Items(n)[index];
    item = SelItem{};
    item.colour = colour;
    item.state = state;
    item.value = value;
    char* expanded = nullptr;
    if (hasText && MsgExpandText(&item.text.handle, &expanded, text.Text()))
      item.text.data = expanded;
    item.displayLength = MsgDisplayLength(expanded);
  }
  return state;
}

// Goes through the block twice, since the list has to be allocated with its final count before
// items can be stored. Returns 1 with the window open and drawn, or 0 when there is nothing to
// wait for.
int32_t SelReadBlock(ScriptContext* context, ScriptState* state, int32_t keepSize) {
  const int32_t n = state->choiceWindow;
  MwFreeSelList(n);
  const uint8_t* p = state->codePtr + 1;
  if (CodeByte(p) == kLineFeed) {
    context->line = CodeInt32(p + 1);
    // One byte for the line feed and four for the line number.
    p += 5;
  }
  const uint8_t* const first = p;
  const uint8_t* afterItems = p;  // behind the last item read whole
  int32_t count = 0, selectable = 0, serial = 1, line = 0;
  // A cursor past the scene's end also enters the loop, so SelReadItem fails there and the missing
  // end is reported.
  while (!(CodeInside(p) && *p == '}')) {
    const int32_t itemState = SelReadItem(p, &p, n, count, &serial, &line, 0);
    if (itemState < 0) {
      ReportNoEnd(context);
      state->codePtr = afterItems;
      return 0;
    }
    afterItems = p;
    context->line = line;
    ++count;
    if (itemState == kSelSelectable) ++selectable;
  }
  // Moved behind the closing brace before the checks below, so each of their early returns lets
  // the script go on after the block.
  state->codePtr = p + 1;
  if (selectable == 0) {
    MwClose(n);
    DbgMessage(kTxtCheck, kTxtAllUnselectable, 0);
    DbgMessage(kTxtAreaResult, kTxtResultNone, 0);
    return 0;
  }
  if (!MwValid(n)) {
    DbgMessage(kTxtErrSel, kTxtBadChoiceWindow, 1);
    return 0;
  }
  // A choice that keeps the window's size does not need the window's selComUse.
  if (!keepSize && !gMwConfig[n].selComUse) {
    DbgMessage(kTxtErrSel, kTxtNotAllowed, 1);
    return 0;
  }
  MwAllocSelList(n, count);
  if (gMwRuntime[n].selCount != count) return 0;  // no block for the list
  p = first;
  // Numbering starts over, because the counting pass has already moved serial on.
  serial = 1;
  for (int32_t i = 0; i < count; ++i) {
    SelReadItem(p, &p, n, i, &serial, &line, 1);
    context->line = line;
  }
  // Sizing comes after the storing pass, which measures the texts, and before DrawItems, which
  // takes the rows' right edge from the buffer width.
  if (keepSize)
    MwApplyConfigTextSize(n);
  else
    SizeToItems(n);
  MwOpen(n);
  MwSetStackOrder(n, kMwWindowCount - 1);
  DrawItems(n, keepSize);
  MwRuntime& r = gMwRuntime[n];
  r.selHighlight = r.selPressed = r.selDrawn = -1;
  r.selRememberValid = 0;
  MwCancelPendingClear(n);
  return 1;
}

void SelCommand(ScriptContext* context, ScriptState* state) {
  if (gCmdOpcode != kOpChoice && gCmdOpcode != kOpChoiceCursor && gCmdOpcode != kOpChoiceCancel &&
      gCmdOpcode != kOpChoiceCursorCancel) {
    gCmdUnhandled = 1;
    return;
  }
  SelSession& g = gSelSession;
  g.cursorMode = gCmdOpcode == kOpChoiceCursor || gCmdOpcode == kOpChoiceCursorCancel ? 1 : 0;
  g.cancelAllowed = gCmdOpcode == kOpChoiceCancel || gCmdOpcode == kOpChoiceCursorCancel ? 1 : 0;
  if (SelReadBlock(context, state, g.cursorMode)) {
    ScriptFlushKeys(-2);
    // Later frames compare the pointer with this place to tell whether the player has moved it.
    g.startMouseX = gMouseX;
    g.startMouseY = gMouseY;
    g.firstFrame = 1;
    g.mouseWarped = g.inputSeen = g.waitOver = g.inputAccepted = 0;
    if (g.cursorMode) MwStartSelCursor(state->choiceWindow);
    ProcSet(ProcSelInput, nullptr);
  } else {
    gStore = -2;
  }
  if (gPlaySettings.selWindowClear) MwSetFullClearAll();
  gLastMessageLen = 1;
}

// One frame of the choice. The arrow keys do not set the highlight; they move the pointer, and the
// test against the rows finds the item under it. A window or list that is gone ends the process.
void SelRunInput(int32_t n) {
  if (!MwValid(n)) {
    ProcPop();
    return;
  }
  MwRuntime& r = gMwRuntime[n];
  SelSession& g = gSelSession;
  // The old highlight gives the arrow keys their starting item and tells below whether the move
  // sound is due.
  const int32_t prev = r.selHighlight;
  r.selHighlight = -1;
  if (r.selList.data == nullptr || r.selCount <= 0) {
    MwHideSelCursor();
    ProcPop();
    return;
  }
  bool tick = false;
  // A held key steps once per kSelRepeatMs, while a fresh press counts at once through held.
  for (int32_t k = kKeyUp; k <= kKeyLeft; ++k)
    if (Key(k).state == kKeyRepeating && Since(g.repeatStepTime) >= int32_t{kSelRepeatMs}) {
      tick = true;
      g.repeatStepTime = Now();
      break;
    }
  const auto held = [&](int32_t k) { return Key(k).pressed || (Key(k).down && tick); };
  int32_t step = 0, start = 0;
  // With nothing highlighted, up begins at the last item and down at the first. From item 2, up
  // starts at 1, and Walk passes over items that cannot be chosen.
  if (held(kKeyUp)) step = -1, start = prev == -1 ? r.selCount - 1 : prev - 1;
  if (held(kKeyDown)) step = 1, start = prev == -1 ? 0 : prev + 1;
  if (step != 0) {
    const int32_t target = Walk(n, start, step);
    if (target >= 0) {
      int32_t x, y;
      PointAt(n, Items(n)[target], &x, &y);
      SetPointer(x, y);
    }
  }
  if (step != 0 || gMouseX != g.startMouseX || gMouseY != g.startMouseY) g.inputSeen = 1;
  if (g.firstFrame) {
    if (step == 0 && !g.mouseWarped && gPlaySettings.selMouseSet) {
      const int32_t target = Walk(n, 0, 1);
      if (target >= 0) {
        // The new place is also stored as the starting one, so this move is not taken for the
        // player's in later frames.
        PointAt(n, Items(n)[target], &g.startMouseX, &g.startMouseY);
        SetPointer(g.startMouseX, g.startMouseY);
      }
      g.mouseWarped = 1;
    }
    g.startTime = Now();
    g.firstFrame = 0;
  }
  // Until gIniSelWait milliseconds have passed, decide and cancel count only once the player has
  // used an arrow key or moved the pointer. inputAccepted is not taken back during the choice.
  if (!gPlaySettings.selWaitUse || Since(g.startTime) >= gIniSelWait) {
    g.waitOver = g.inputAccepted = 1;
  } else if (g.waitOver || g.inputSeen) {
    g.inputAccepted = 1;
  }
  for (int32_t i = 0; i < r.selCount; ++i) {
    const SelItem& item = Items(n)[i];
    if (item.state != kSelSelectable) continue;
    const int32_t x = gMouseX - r.originX, y = gMouseY - r.originY;
    if (x < item.x1 || x > item.x2 || y < item.y1 || y > item.y2) continue;
    // While a press is held, only the item it began on can light up. The value -2, set by a press
    // outside the items, matches no index, so nothing lights up until the release.
    if (r.selPressed == -1 || r.selPressed == i) r.selHighlight = i;
    break;
  }
  const KeyRecord& decide = Key(kKeyDecide);
  const bool cancel = Key(kKeyCancel).released && g.cancelAllowed;
  const bool accepted = g.inputAccepted != 0;
  // A tap brings its press and its release in one frame: the press is taken first.
  if (r.selHighlight != -1) {
    if (decide.pressed || decide.released) {
      if (decide.pressed && accepted) r.selPressed = r.selHighlight;
      // The release must come on the item that was pressed. Decide may free the list, so no item
      // is used after it.
      if (decide.released && accepted && r.selPressed == r.selHighlight)
        Decide(n, r.selHighlight);
      else if (decide.released && accepted)
        r.selPressed = -1;
    } else if (cancel) {
      if (accepted) Cancel(n);
    } else if (r.selHighlight != prev) {
      SePlay(0);
    }
  } else if (decide.pressed || decide.released) {
    r.selPressed = decide.released ? -1 : -2;
  } else if (cancel && accepted) {
    Cancel(n);
  }
}

// Blinks the decided item, one change per kSelFlashMs, then ends the choice and returns to the
// pushed process.
void SelRunFlash(int32_t n) {
  SelSession& g = gSelSession;
  if (!MwValid(n)) {
    ProcPop();
    return;
  }
  if (Since(g.flashTime) < int32_t{kSelFlashMs}) return;
  g.flashTime = Now();
  MwRuntime& r = gMwRuntime[n];
  r.selHighlight = g.flashCount % 2 == 1 ? g.flashItem : -1;
  ++g.flashCount;
  // Even counts turn the highlight off and odd ones on. With gIniSelFlushCnt at 2 the steps are
  // off, on, off, on, and the fifth raises the count to 5; 5 / 2 = 2 ends it with the item lit.
  if (g.flashCount % 2 == 1 && g.flashCount / 2 >= gIniSelFlushCnt) {
    r.selHighlight = g.flashItem;
    EndChoice(n);
    ProcPop();
  }
}

void SelStepInput() {
  // A click meant for one of the window's boxes is tested first, so that it does not also decide
  // an item.
  if (MwBoxTakesClick()) return;
  MwAnimSelCursor();
  SelRunInput(gScriptState.choiceWindow);
}

void SelStepFlash() { SelRunFlash(gScriptState.choiceWindow); }

bool SelTakesCancel() { return gSelSession.cancelAllowed != 0; }

// Only the cursor mode changes the kind of save point; whether cancelling is allowed makes no
// difference.
int32_t SelSavePointOf(int32_t opcode) {
  if (opcode == kOpChoice || opcode == kOpChoiceCancel) return kCmdTakesChoicePoint;
  if (opcode == kOpChoiceCursor || opcode == kOpChoiceCursorCancel) return kCmdTakesChoicePointHere;
  return kCmdTakesNoSavePoint;
}

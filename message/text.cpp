/*
 * Prints message text one unit at a time, a unit being a single byte, a two-byte character or an
 * emoji code. MsgSetSpeaker and MsgPutNameVar load a speaker name or a variable's text into
 * buffers, and MsgPrintChar drains these before it goes on with the script code. Its state,
 * gMsgTextState, runs from set-up pending through set-up to printing, and ProcEndWait puts it back
 * to the start. Units are peeked first and consumed only once there is room, so a call that has to
 * wait can simply be repeated.
 */
#include "message/text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/config/settings.h"
#include "core/config/system.h"
#include "core/config/window.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "core/window/pacing.h"
#include "graphics/font.h"
#include "message/draw.h"
#include "message/emoji.h"
#include "message/message.h"
#include "message/state.h"
#include "message/window.h"
#include "sound/koe.h"
#include "state/code.h"
#include "state/command.h"
#include "state/names.h"
#include "state/proc.h"
#include "state/readflag.h"
#include "state/runstate.h"
#include "state/saveblock.h"
#include "state/texts.h"

int32_t gMsgTextState;
int32_t gMsgClickState;
char gLastMessage[kLastMessageSize];
// Counts the terminator too, so 1 stands for an empty message.
int32_t gLastMessageLen = 1;

namespace {

constexpr int32_t kOpenCorner = 0x8175;  // 「
constexpr int32_t kOpenDouble = 0x8177;  // 『
constexpr int32_t kOpenParen = 0x8169;   // （
constexpr int32_t kNameOpen = 0x8179;    // 【
constexpr int32_t kNameClose = 0x817A;   // 】
constexpr int32_t kNameMark = 0x8196;    // ＊
constexpr int32_t kLetterA = 0x8260;     // Ａ..Ｚ
constexpr int32_t kLetterZ = 0x8279;
constexpr int32_t kDigit0 = 0x824F;  // ０..９
constexpr int32_t kDigit9 = 0x8258;
constexpr int32_t kSpeakerBufferSize = 64;
constexpr int32_t kEchoLimit = 2045;
// Text variables may contain further ###PRINT( codes. At this depth the text is inserted
// unexpanded, which ends a variable that refers to itself.
constexpr int32_t kExpandDepth = 8;
constexpr int32_t kTextWaitNone = 0;

// ■ＥＲＲ：名前
constexpr char kTxtNameErr[] = "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46\x96\xbc\x91\x4f";
// 【 】の対が異常です。
constexpr char kTxtNamePair[] =
    "\x81\x79 \x81\x7a\x82\xcc\x91\xce\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81\x42";
// 【 】の対が異常です。または、途中でリターンしています。
constexpr char kTxtNameReturn[] =
    "\x81\x79 \x81\x7a\x82\xcc\x91\xce\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81\x42\x82\xdc"
    "\x82\xbd\x82\xcd\x81\x41\x93\x72\x92\x86\x82\xc5\x83\x8a\x83\x5e\x81\x5b\x83\x93\x82\xb5\x82"
    "\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42";
// システムの処理バッファを超えました。（全角３２文字）
constexpr char kTxtNameLong[] =
    "\x83\x56\x83\x58\x83\x65\x83\x80\x82\xcc\x8f\x88\x97\x9d\x83\x6f\x83\x62\x83\x74\x83\x40\x82"
    "\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd\x81\x42\x81\x69\x91\x53\x8a\x70\x82\x52\x82\x51"
    "\x95\xb6\x8e\x9a\x81\x6a";
constexpr char kPrintCode[] = "###PRINT(";
// Includes the opening parenthesis, which Expand steps back onto because the argument reader
// starts there.
constexpr int32_t kPrintCodeSize = 9;

MwRuntime& R(int32_t n) { return gMwRuntime[n]; }
MwState& S(int32_t n) { return gMwState[n]; }

int32_t Code2(const uint8_t* p) { return p[0] << 8 | p[1]; }
int32_t CodeChar(const uint8_t* p) { return CodeByte(p) << 8 | CodeByte(p + 1); }
bool IsLetter(int32_t c) { return c >= kLetterA && c <= kLetterZ; }
bool IsDigit(int32_t c) { return c >= kDigit0 && c <= kDigit9; }
bool IsOpening(int32_t c) { return c == kOpenCorner || c == kOpenDouble || c == kOpenParen; }

// True means the error has been reported and the caller must return before it uses the window
// number as an index.
bool BadWindow(ScriptContext* context, ScriptState* state) {
  if (MwValid(context->window)) return false;
  ScriptErrorWindow(state, context->window);
  return true;
}

// The text source a unit comes from, in this order: the speaker name being typed, the pending
// text, the code.
enum class Source { Name, Pending, Code };

// The bytes look ahead far enough to recognise an emoji code, while size tells how many of them
// Advance consumes. emojiCode has meaning only when emoji is set.
struct Unit {
  Source source;
  char bytes[kEmojiCodeSize + 1];  // the unit and what follows it, NUL-terminated
  int32_t size;                    // bytes the unit takes: 1, 2 or 8
  int32_t code;
  bool emoji;
  MsgEmojiCode emojiCode;
};

// Up to 8 bytes at the source, NUL-terminated (bytes of the code outside the scene read 0).
void Peek(const MwRuntime& r, const ScriptState* state, Source source, char* out) {
  for (int32_t i = 0; i < kEmojiCodeSize; ++i) {
    uint8_t b = 0;
    if (source == Source::Name) {
      const char* name = static_cast<const char*>(r.speaker.data);
      b = static_cast<uint8_t>(name[r.speakerPos + i]);
    } else if (source == Source::Pending) {
      b = static_cast<uint8_t>(state->pendingRead[i]);
    } else {
      b = CodeByte(state->codePtr + i);
    }
    out[i] = static_cast<char>(b);
    // Stopping at the terminator keeps the look-ahead from running past the end of a name or
    // pending text shorter than 8 bytes.
    if (b == 0) break;
  }
  out[kEmojiCodeSize] = '\0';
}

// Only looks: the source does not move until Advance gets the unit. With singleByte set, one byte
// is taken and no emoji code is looked for.
Unit ReadUnit(int32_t n, const ScriptState* state, int32_t singleByte) {
  const MwRuntime& r = R(n);
  Unit u{};
  // A speakerPos of -1 keeps a stored name out of the text, as MsgSetSpeaker does when the name
  // belongs in its own window.
  u.source = r.speakerPos >= 0 && r.speaker.data != nullptr ? Source::Name
             : state->pendingRead != nullptr                ? Source::Pending
                                                            : Source::Code;
  Peek(r, state, u.source, u.bytes);
  const auto* b = reinterpret_cast<const uint8_t*>(u.bytes);
  if (singleByte || b[1] == 0) {
    // A lead byte without its trail byte counts as a unit of its own.
    u.size = 1;
    u.code = b[0];
    return u;
  }
  u.emoji = MsgParseEmojiCode(u.bytes, &u.emojiCode) != 0;
  u.size = u.emoji ? kEmojiCodeSize : 2;
  u.code = Code2(b);
  return u;
}

// Moves the source recorded in the unit, so it must run before anything switches the window to
// another source.
void Advance(int32_t n, ScriptState* state, const Unit& u) {
  if (u.source == Source::Name)
    R(n).speakerPos += u.size;
  else if (u.source == Source::Pending)
    state->pendingRead += u.size;
  else
    state->codePtr += u.size;
}

// The key-wait time-out of the text wait on the frame clock (none when switched off).
void ArmKeyWait(int32_t argument) {
  const bool timed = gPlaySettings.messageKeyWaitUse && gPlaySettings.messageKeyWaitTime != 0;
  gWaitTimes.start[1] = gFrameClock;
  gWaitTimes.length[1] = timed ? gPlaySettings.messageKeyWaitTime : 0;
  ProcSet1(ProcTextWait, argument);
}

// Called when the next unit does not fit. A wait already made for this page is used up instead of
// repeated, skipping needs only a redraw, and otherwise old key presses are flushed before the key
// wait is armed.
void PageEnd(int32_t n) {
  MwRuntime& r = R(n);
  MwSetClearMode(n, 0);
  if (r.waited) {
    r.waited = 0;
  } else if (gMsgSkipping) {
    ProcSet(ProcRedraw, nullptr);
  } else {
    ScriptFlushKeys(-2);
    MwShowKeyCursor(n, 0);
    ArmKeyWait(kTextWaitNone);
  }
  if (r.speaker.data != nullptr) {
    r.speakerKeep = 1;
    r.speakerPos = 0;
  }
}

// Sets the wait after a printed character from a running schedule instead of a fixed delay. With
// 40 ms a character, timingStart 1000, printed 1 and the clock at 1010, it waits 30 ms and moves
// timingStart to 1040. If the next character comes at 1045, its wait is 35 ms, so the 5 ms lost
// are made up.
void Pace(int32_t n, int32_t singleByte) {
  MwRuntime& r = R(n);
  if (gMsgNoWait) return;
  if (gDebugMode && gDbgStepMode) {
    ProcSet(ProcRedraw, nullptr);
    return;
  }
  const int32_t speed = std::clamp(gMsgSpeed, 0, 6);
  int32_t v = kMsgCharMs[speed];
  if (singleByte) v /= 2;
  if (v == 0) return;
  // Clocks wrap: the remaining time is the signed difference, so late characters catch up.
  const int32_t remaining = static_cast<int32_t>(
      r.timingStart + static_cast<uint32_t>(r.printed) * static_cast<uint32_t>(v) -
      static_cast<uint32_t>(gGameClock));
  // Behind schedule: printed and timingStart stay as they are, so each further character adds its
  // time to the sum until it reaches the clock again.
  if (remaining < 0) return;
  r.printed = 0;
  r.timingStart = static_cast<uint32_t>(gGameClock);
  // This speed takes one redraw per character in place of a timed wait, with the schedule
  // restarted at the present clock.
  if (speed == 4) {
    ProcSet(ProcRedraw, nullptr);
    return;
  }
  // Characters printed while gMsgNoWait is set also raise printed, so the schedule can lie far
  // ahead of the clock. The cap holds the wait to one character's time.
  const int32_t w = std::min(remaining, v);
  gWaitTimes.start[1] = gFrameClock;
  gWaitTimes.length[1] = w;
  r.timingStart += static_cast<uint32_t>(w);
  ProcSet(ProcCharWait, nullptr);
}

// The characters of a name: the whole name, or the (k+1)-th character of it.
void NameCodeText(const MsgNameCode& code, std::string* out) {
  const char* name = NameGet(code.index);
  // Length -2 marks a character position beyond the end of the name, which adds nothing.
  if (name == nullptr || code.length == -2) return;
  if (code.length == -1)
    out->append(name);
  else
    out->append(name + code.offset, code.length);
}

// Reads the argument of a ###PRINT( at p inside [begin, end) with the script's argument reader;
// false when it is not one variable reference closed by ')'.
bool ReadPrintArg(const char* p, const char* end, int32_t depth, std::string* out,
                  const char** next);

// Copies the text while replacing name codes and ###PRINT( codes. Names go in as they are, whereas
// text variables are expanded in turn by ReadPrintArg.
void Expand(const char* text, int32_t depth, std::string* out) {
  const char* end = text + std::strlen(text);
  for (const char* p = text; p < end;) {
    MsgNameCode code{};
    if (MsgParseNameCode(p, &code)) {
      NameCodeText(code, out);
      p += code.codeLength;
      continue;
    }
    const char* next = nullptr;
    // When the argument is rejected nothing has been appended, and the code falls through to be
    // copied as ordinary text.
    if (end - p >= kPrintCodeSize && std::memcmp(p, kPrintCode, kPrintCodeSize) == 0 &&
        ReadPrintArg(p + kPrintCodeSize - 1, end, depth, out, &next)) {
      p = next;
      continue;
    }
    // Two-byte characters are stepped over whole, so a trail byte is never taken for the start of
    // a code. A lead byte at the very end is copied alone.
    const int32_t size = StrIsLead(static_cast<uint8_t>(*p)) && p + 1 < end ? 2 : 1;
    out->append(p, size);
    p += size;
  }
}

bool ReadPrintArg(const char* p, const char* end, int32_t depth, std::string* out,
                  const char** next) {
  // The expression reader works on the global code area, so the string is made that area for the
  // read. The script's own area must be back before the nested Expand below and on every way out.
  const CodeArea saved = gCodeArea;
  CodeSetArea(reinterpret_cast<const uint8_t*>(p), static_cast<int32_t>(end - p));
  const auto* at = reinterpret_cast<const uint8_t*>(p);
  const bool isText = ExprTestArgs(at, "&") == 0;
  const bool isNumber = !isText && ExprTestArgs(at, "%") == 0;
  ScriptArg arg{};
  const uint8_t* after = at;
  if (isText || isNumber) ExprReadArgs(at, &after, isText ? "&" : "%", &arg);
  gCodeArea = saved;
  const auto* stop = reinterpret_cast<const char*>(after);
  // The reader must have moved, stayed inside the string and ended just behind the closing
  // parenthesis.
  const bool closed = (isText || isNumber) && stop > p && stop <= end && stop[-1] == ')';
  if (closed) {
    if (isText) {
      const char* inner = ExprArgText(&arg);
      if (depth < kExpandDepth)
        Expand(inner, depth + 1, out);
      else
        out->append(inner);
    } else {
      MemHandle handle = nullptr;
      char* number = nullptr;
      if (MsgFormatNumber(&handle, &number, arg.value, 0, -1, 0)) out->append(number);
      MemFree(&handle, &number);
    }
    *next = stop;
  }
  // Must come after the text has been appended, since inner is obtained from arg.
  ExprFreeArgs(&arg, 1);
  return closed;
}

// The speaker-name block at the code pointer, up to 】; the reports of a broken block.
void ReadSpeakerBlock(ScriptContext* context, ScriptState* state, char* name) {
  // Skips the two-byte opening bracket that MsgSetSpeaker has already checked.
  const uint8_t* p = state->codePtr + 2;
  int32_t used = 0;
  bool cut = false;
  for (;;) {
    // A terminator or newline ends a broken block without being consumed, so the code pointer is
    // left standing on it.
    const uint8_t b = CodeByte(p);
    if (b == 0) {
      DbgMessage(kTxtNameErr, kTxtNamePair, 1);
      break;
    }
    if (b == 0x0A) {
      DbgMessage(kTxtNameErr, kTxtNameReturn, 1);
      break;
    }
    if (b == '"') {
      state->quoteMode ^= 1;
      ++p;
      continue;
    }
    // Outside quotes this byte is a read-flag mark: one byte plus a four-byte flag number, hence
    // the step of 5. Text met for the first time is marked read and stops skipping.
    if (!state->quoteMode && b == 0x40) {
      const int32_t flag = CodeInt32(p + 1);
      p += 5;
      if (ReadTestFlag(context->scene, flag) == 0) {
        ReadSetFlag(context->scene, flag);
        gMsgSkipMode = 0;
        gMsgTextRead = 0;
      } else {
        gMsgTextRead = 1;
      }
      continue;
    }
    if (StrIsLead(b)) {
      const uint8_t t = CodeByte(p + 1);
      if ((b << 8 | t) == kNameClose) {
        p += 2;
        break;
      }
      // A two-byte character is stored whole or not at all, with a byte left for the terminator.
      // Once the buffer is full the scan still goes on, so the code pointer ends up behind the
      // block.
      if (used < kSpeakerBufferSize - 2 && t != 0) {
        name[used++] = static_cast<char>(b);
        name[used++] = static_cast<char>(t);
      } else {
        cut = true;
      }
      p += t != 0 ? 2 : 1;
      continue;
    }
    if (used < kSpeakerBufferSize - 1)
      name[used++] = static_cast<char>(b);
    else
      cut = true;
    ++p;
  }
  name[used] = '\0';
  if (cut) DbgMessage(kTxtNameErr, kTxtNameLong, 1);
  state->codePtr = p;
}

}  // namespace

// Makes the next MsgPrintChar go through its set-up again and restarts the count that sets the
// auto-mode clock. popFlag also takes the waiting proc off.
void ProcEndWait(int32_t popFlag) {
  gMsgTextState = kMsgTextSetUpPending;
  gMsgClickState = 0;
  gMsgInstantText = 0;
  gMsgCharsSinceWait = 0;
  gWaitEnded = 1;
  if (popFlag) ProcPop();
}

// Handles at most one unit per call. Every return before Advance leaves the unit unread for the
// next call.
void MsgPrintChar(ScriptContext* context, ScriptState* state, int32_t singleByte) {
  if (BadWindow(context, state)) return;
  const int32_t n = context->window;
  MwRuntime& r = R(n);
  MwState& s = S(n);
  if (!r.inUse || r.clearPending) {
    gMsgClickState = 0;
    if (gMsgTextState == 0) gMsgTextState = kMsgTextSetUpPending;
  }
  // The first call of a new text only selects the font and yields. Shadow and quality are dropped
  // while skipping.
  if (gMsgTextState == kMsgTextSetUpPending) {
    ProcSet(ProcTextYield, nullptr);
    gMsgTextState = kMsgTextSetUp;
    FontSelect(gFontFace, s.charSize, gMsgSkipping ? 0 : gFontUserShadow,
               gMsgSkipping ? 0 : gFontUserQuality);
    gMsgContinueRequest = 1;
    return;
  }
  // The schedule used by Pace starts after the yield, so the time spent there does not count as
  // lateness.
  if (gMsgTextState == kMsgTextSetUp) {
    gMsgTextState = kMsgTextPrinting;
    r.timingStart = static_cast<uint32_t>(gGameClock);
    r.printed = 0;
  }
  const Unit u = ReadUnit(n, state, singleByte);
  if (u.bytes[0] == '\0') return;
  if (gMsgVoiceOnly) {
    Advance(n, state, u);
    r.indentState = kMwIndentNone;
    return;
  }
  if (u.size == 1 && !singleByte) {
    // A lead byte cut off from its trail byte ends the text there.
    Advance(n, state, u);
    return;
  }
  MwApplyConfigTextSize(n);
  // The first unit sorts the text: 2 when it begins with the corner bracket, 1 otherwise. After a
  // name line, a class different from pausedClass starts on a new line, or asks for a new page
  // when no line is left.
  if (s.messageMod == 1 && r.firstClass == 0) {
    r.firstClass = !singleByte && !u.emoji && u.code == kOpenCorner ? 2 : 1;
    if (r.nameLine && r.firstClass != r.pausedClass) {
      if (MwHasLineRoom(n))
        MwNewLine(n);
      else
        MwRequestNewPage(n);
    }
  }
  // Tested before Advance, so the unit that did not fit is still there to be printed after the
  // page end.
  if (!MwHasRoom(n)) {
    PageEnd(n);
    return;
  }
  r.waited = 0;
  r.inUse = 1;
  ++r.printed;
  Advance(n, state, u);
  MwSetStackOrder(n, 63);
  if (gMsgCharsSinceWait == 0) {
    gMsgAutoStart = gFrameClock;
    gMsgAutoPhase = 1;
  }
  ++gMsgCharsSinceWait;
  // Kinsoku is the Japanese line-breaking rule for characters that should not begin a line, so the
  // room test is told of them. For emoji the ini setting decides.
  const bool kinsoku = u.emoji ? gIniEmojiKinsoku != 0 : StrIsKinsokuChar(u.code, singleByte) != 0;
  if (!MwHasCharRoom(n, kinsoku ? 1 : 0)) MwNewLine(n);
  if (gDebugMode) {
    if (u.emoji)
      for (int32_t c : u.emojiCode.codes) MsgEchoAppend(c);
    else
      MsgEchoAppend(u.code);
  }
  const bool opening = !singleByte && !u.emoji && IsOpening(u.code);
  // Text after a name that does not open with a bracket starts one advance further in, and wrapped
  // lines follow it: from x 0 with an advance of 24, both start at 24.
  if (r.indentState == kMwIndentAfterName && !opening) {
    s.cursorX += r.advance;
    s.lineStartX = s.cursorX;
    r.indentState = kMwIndentNone;
  } else if (r.indentState == kMwIndentPageStart && !opening) {
    r.indentState = kMwIndentNone;
  }
  if (u.emoji)
    MwPutEmoji(n, u.emojiCode.number, 0, u.emojiCode.tinted);
  else
    MwPutChar(n, u.code, singleByte, 0);
  // Read after the bracket is drawn, so wrapped lines align with the text behind it. Clearing
  // indentState next limits this to the first unit.
  if (opening && r.indentState != kMwIndentNone) s.lineStartX = s.cursorX;
  r.indentState = kMwIndentNone;
  Pace(n, singleByte);
}

int32_t MsgSetSpeaker(ScriptContext* context, ScriptState* state) {
  if (BadWindow(context, state)) return 0;
  const int32_t n = context->window;
  const MwConfig& c = gMwConfig[n];
  const bool framed = S(n).wakuSetNo != -1;
  const bool nameWindow = c.nameMod == 1 && !gMsgVoiceOnly;
  // A framed name window puts this sync off until the name is drawn. A return of 1 here leaves the
  // code pointer on the block, to be read by a later call.
  if (!(nameWindow && framed) && MwSyncShowHide(1)) return 1;
  if (CodeChar(state->codePtr) != kNameOpen) return 0;
  MwClearName(n);
  // Kept for the second sync below, which may send the script back to the start of the block.
  // quoteMode has to go back too, because ReadSpeakerBlock toggles it at each quote.
  const uint8_t* start = state->codePtr;
  const int32_t quote = state->quoteMode;
  char name[kSpeakerBufferSize];
  ReadSpeakerBlock(context, state, name);
  MwRuntime& r = R(n);
  char* expanded = nullptr;
  // An empty name or a failed expansion still gets a small block, since ReadUnit and PageEnd take
  // a null speaker.data to mean no speaker.
  if (name[0] != '\0' && MsgExpandText(&r.speaker.handle, &expanded, name))
    r.speaker.data = expanded;
  else
    MemAlloc(&r.speaker.handle, &r.speaker.data, 1, "NULLNAME");
  r.speakerPos = 0;
  if (nameWindow) {
    const char* text = static_cast<const char*>(r.speaker.data);
    if (framed) {
      MwAllocNameWin(n, text);
      MwDrawName(n, text, 0);
      r.speakerKeep = 1;
    }
    r.speakerPos = -1;
    r.indentState = kMwIndentPageStart;
    if (framed && MwSyncShowHide(1)) {
      state->codePtr = start;
      state->quoteMode = quote;
      return 1;
    }
  }
  return 1;
}

// Turns a name code into pending text, which ReadUnit prefers to the code, so the code pointer can
// move past it at once. A code that yields no text is skipped all the same.
int32_t MsgPutNameVar(ScriptContext* context, ScriptState* state) {
  if (BadWindow(context, state)) return 0;
  if (MwSyncShowHide(1)) return 1;
  char bytes[kEmojiCodeSize + 1];
  for (int32_t i = 0; i < kEmojiCodeSize; ++i) {
    bytes[i] = static_cast<char>(CodeByte(state->codePtr + i));
    if (bytes[i] == '\0') break;
  }
  bytes[kEmojiCodeSize] = '\0';
  MsgNameCode code{};
  if (!MsgParseNameCode(bytes, &code)) return 0;
  MemFree(&state->pending.handle, &state->pending.data);
  // pendingRead pointed into the block just freed and would otherwise still be chosen as the text
  // source.
  state->pendingRead = nullptr;
  std::string text;
  NameCodeText(code, &text);
  if (!text.empty()) {
    char* copy = nullptr;
    if (StrDupAlloc(&state->pending.handle, &copy, text.c_str(),
                    code.length == -1 ? "QUV_FORMAT_STR" : "QUV_FORMAT_STR_")) {
      state->pending.data = copy;
      state->pendingRead = copy;
    }
  }
  state->codePtr += code.codeLength;
  return 1;
}

// Reads the mark, one or two full-width letters and an optional digit, at most 8 bytes. One letter
// gives index 0 to 25 and two continue from there: ＡＡ is 26, ＡＢ is 27 and ＺＺ is 701.
int32_t MsgParseNameCode(const char* text, MsgNameCode* out) {
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  auto at = [&](int32_t i) {
    // Each byte up to the wanted pair is checked, so a short string gives 0 instead of a read past
    // its terminator.
    for (int32_t k = 0; k < i + 2; ++k)
      if (p[k] == 0) return 0;
    return Code2(p + i);
  };
  if (at(0) != kNameMark || !IsLetter(at(2))) return 0;
  MsgNameCode c{};
  c.index = at(2) - kLetterA;
  c.codeLength = 4;
  if (IsLetter(at(4))) {
    c.index = 26 + 26 * c.index + (at(4) - kLetterA);
    c.codeLength = 6;
  }
  c.length = -1;
  const int32_t digit = at(c.codeLength);
  if (IsDigit(digit)) {
    c.codeLength += 2;
    const int32_t k = digit - kDigit0;
    const char* name = NameGet(c.index);
    // Stays -2 unless the walk finds the character. The digit counts characters from 0, not bytes:
    // in a name of two two-byte characters, １ gives offset 2 and length 2, while ２ finds nothing.
    c.length = -2;
    int32_t offset = 0;
    for (int32_t i = 0; name != nullptr && name[offset] != '\0'; ++i) {
      const int32_t size =
          StrIsLead(static_cast<uint8_t>(name[offset])) && name[offset + 1] != '\0' ? 2 : 1;
      if (i == k) {
        c.offset = offset;
        c.length = size;
        break;
      }
      offset += size;
    }
  }
  if (out != nullptr) *out = c;
  return 1;
}

// Returns 0 for null or empty text without touching the handle, so the caller has to supply its
// own substitute.
int32_t MsgExpandText(MemHandle* handle, char** data, const char* text) {
  if (text == nullptr || text[0] == '\0') return 0;
  std::string out;
  Expand(text, 0, &out);
  return StrDupAlloc(handle, data, out.c_str(), "QUV_FORMAT_STR_PRINT") != 0 ? 1 : 0;
}

int32_t MsgFormatNumber(MemHandle* handle, char** data, int32_t value, int32_t zeroFill,
                        int32_t digits, int32_t fullWidth) {
  if (digits > 20) digits = 20;
  // The format is made by formatting: "^" makes the next byte literal.
  char format[16];
  // For 3 digits with zeroFill and no fullWidth this produces %$03d, and for digits of 0 or less
  // %$d. zeroFill has no effect without a digit count.
  FmtString(format, sizeof format, digits > 0 ? "^%^$%s%s%d^d" : "^%^$%s%s^d", fullWidth ? "!" : "",
            zeroFill && digits > 0 ? "0" : "", digits);
  char text[64];
  FmtString(text, sizeof text, format, value);
  return StrDupAlloc(handle, data, text, "QUV_FORMNOM");
}

void MsgEchoAppend(int32_t code) {
  const int32_t high = (code >> 8) & 0xFF;
  // These are the Shift-JIS lead-byte ranges. A single-byte code has a high byte of 0 and is
  // stored as one byte.
  const bool twoBytes = (high >= 0x80 && high <= 0x9F) || (high >= 0xE0 && high <= 0xFD);
  // The new bytes overwrite the old terminator: after 0x8175 is added to an empty message, the
  // length goes from 1 to 3.
  const int32_t length = std::max(gLastMessageLen - 1, 0);
  const int32_t size = twoBytes ? 2 : 1;
  // A character that does not fit is dropped whole, so the echo never ends in half of one.
  if (length + size > kEchoLimit) return;
  if (twoBytes) gLastMessage[length] = static_cast<char>(high);
  gLastMessage[length + size - 1] = static_cast<char>(code & 0xFF);
  gLastMessage[length + size] = '\0';
  gLastMessageLen = length + size + 1;
}

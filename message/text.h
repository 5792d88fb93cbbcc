// Text output: the script's text into the current message window, a unit at a time. The layout
// (line breaks with the line-start rule, the hanging indent, dialogue separation, page ends), the
// typing pace of the seven message speeds, speaker names (【name】), name codes (＊X, ＊XY with
// an optional digit), picture-character codes, ###PRINT( ) in names and choices, number texts and
// the last-message echo of debug mode. Calls that must wait set a process and return without
// advancing; the interpreter offers the same text again later.
#pragma once
#include <cstdint>

#include "core/services/mem.h"
#include "state/saveblock.h"

struct ScriptState;

// The text output's pass state: a new page or a newly used window gets one set-up pass (a frame's
// pause and the font chosen) before its first character, and the next character restarts the
// typing's timing.
enum MsgTextState : int32_t {
  kMsgTextPrinting = 0,
  kMsgTextSetUpPending = 1,
  kMsgTextSetUp = 2,
};
extern int32_t gMsgTextState;  // a MsgTextState
extern int32_t gMsgClickState;
inline int32_t& gMsgInstantText = gSaveBlock.textInstant;  // the rest of the text without waits

constexpr int32_t kLastMessageSize = 2048;
extern char gLastMessage[kLastMessageSize];
extern int32_t gLastMessageLen;  // its length plus 1 (1 = empty)

// Milliseconds a double-byte character takes at each message speed (half for a single byte).
constexpr int32_t kMsgCharMs[7] = {70, 50, 30, 20, 10, 0, 0};

// End a wait: the text output starts a new pass, the wait pops when popFlag is nonzero, and a
// wait ended this frame is marked.
void ProcEndWait(int32_t popFlag);

void MsgPrintChar(ScriptContext* context, ScriptState* state, int32_t singleByte);
int32_t MsgSetSpeaker(ScriptContext* context, ScriptState* state);
int32_t MsgPutNameVar(ScriptContext* context, ScriptState* state);

// A name code as read from text.
struct MsgNameCode {
  int32_t index;       // 0..701
  int32_t offset;      // byte offset of the chosen character in the name
  int32_t length;      // its length in bytes; -1 the whole name, -2 no such character
  int32_t codeLength;  // bytes the code takes (4, 6 or 8)
};
// 1 when the NUL-terminated text starts with ＊ and one or two of Ａ..Ｚ.
int32_t MsgParseNameCode(const char* text, MsgNameCode* out);

// A new block "QUV_FORMAT_STR_PRINT" holding the text with its ###PRINT( ) and name codes
// replaced; 0 (nothing made) for a null or empty text.
int32_t MsgExpandText(MemHandle* handle, char** data, const char* text);
// A new block "QUV_FORMNOM" holding the number: 1..20 digits (more give 20; 0 or less a free
// width), zero-filled and in full-width digits on request.
int32_t MsgFormatNumber(MemHandle* handle, char** data, int32_t value, int32_t zeroFill,
                        int32_t digits, int32_t fullWidth);
void MsgEchoAppend(int32_t code);

// Command dispatch and argument lists. Every command starts with the 8-byte header
// 0x23, type, module, opcode (uint16), count (int16), overload; ScriptExecCommand decodes it into
// the shared command state and calls the module's handler, which reads its arguments from the
// code into the 80 shared records.
#pragma once
#include <cstdint>
#include "core/services/mem.h"
#include "script/run.h"

constexpr int32_t kCmdHeaderSize = 8;
constexpr int32_t kCmdArgCount = 80;

// One parsed argument.
struct ScriptArg {
  int32_t value;
  MemBlock string;  // tag "QUV_STR_PARAM" (texts of the code) or "QUV_S_STR" (copies of S)
  int32_t kind;     // kind of a referenced variable
  int32_t index;    // its index as written (not clamped)
};

extern int32_t gCmdType;
extern int32_t gCmdModule;
extern int32_t gCmdOpcode;
extern int32_t gCmdCount;
extern int32_t gCmdOverload;
extern ScriptArg gCmdArgs[kCmdArgCount];
extern int32_t gCmdUnhandled;

using ScriptCmdHandler = void (*)(ScriptContext* context, ScriptState* state);

void ScriptExecCommand(ScriptContext* context, ScriptState* state);

// The text of an argument's string, "" when it has none.
const char* ExprArgText(const ScriptArg* arg);

// Reads the arguments of a signature ('$' 'N' '%' '&' 'S', '@' ends the fixed part) after an
// opening byte into consecutive records from first; steps over the closing byte at the end.
// Records past the end of gCmdArgs are never written: the reading stops there.
void ExprReadArgs(const uint8_t* p, const uint8_t** next, const char* signature, ScriptArg* first);
// The same without the opening byte (the items of a variadic list).
void ExprReadMoreArgs(const uint8_t* p, const uint8_t** next, const char* signature,
                      ScriptArg* first);
void ExprSkipSeparators(const uint8_t* p, const uint8_t** next);
void ExprReadArg(const uint8_t* p, const uint8_t** next, char letter, ScriptArg* arg);
void ExprClearArgs(ScriptArg* args, int32_t n);
void ExprFreeArgs(ScriptArg* args, int32_t n);
// 0 when the arguments after the opening byte match the signature (to its end or an '@'),
// else the 1-based number of the first mismatch.
int32_t ExprTestArgs(const uint8_t* p, const char* signature);
int32_t ExprTestArg(const uint8_t* p, const uint8_t** next, char letter);

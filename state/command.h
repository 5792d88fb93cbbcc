// The current command and its argument lists. Every command starts with the 8-byte header
// 0x23, type, module, opcode (uint16), count (int16), overload; the interpreter's dispatch
// (script/dispatch.h) decodes it into the shared command state and calls the module's handler,
// which reads its arguments from the code into the 80 shared records.
#pragma once
#include <cstdint>
#include "core/services/mem.h"
#include "state/runstate.h"
#include "state/saveblock.h"

constexpr int32_t kCmdHeaderSize = 8;
constexpr int32_t kCmdArgCount = 80;

// Command types: control commands (modules 1-3) and function commands (modules 4-255), each
// with a number space of its own.
constexpr int32_t kCmdControl = 0;
constexpr int32_t kCmdFunction = 1;

// Control modules.
constexpr int32_t kModFlow = 1;
constexpr int32_t kModChoice = 2;
constexpr int32_t kModMessage = 3;
// Function modules.
constexpr int32_t kModSystem = 4;
constexpr int32_t kModEmptyFirst = 5;  // 5-9 know no opcode
constexpr int32_t kModEmptyLast = 9;
constexpr int32_t kModString = 10;
constexpr int32_t kModIntBlock = 11;
constexpr int32_t kModBgm = 20;
constexpr int32_t kModPcm = 21;
constexpr int32_t kModSe = 22;
constexpr int32_t kModKoe = 23;
constexpr int32_t kModMovie = 26;
constexpr int32_t kModGrpStack = 30;
constexpr int32_t kModGrpRefresh = 31;
constexpr int32_t kModGrp = 33;
constexpr int32_t kModSpdt = 34;
// The object modules: a family each, one module for each form and instance.
constexpr int32_t kModObjDelete = 60;  // 60-64
constexpr int32_t kModObjAnm = 70;     // 70-74
constexpr int32_t kModObjAttr = 80;    // 80-85
constexpr int32_t kModPart = 120;
constexpr int32_t kModDbgNop = 254;
constexpr int32_t kModDbg = 255;

// The save point a command takes before it runs, as the ScriptCmdSavePointOf in its module's row
// tells by the opcode (script/modules.h). The print and the wait run only once the windows'
// show and hide transition lets them; a choice's window is the one named in a bracket after the
// header, else the default choice window or the text's window.
constexpr int32_t kCmdTakesNoSavePoint = 0;
constexpr int32_t kCmdTakesPrintPoint = 1;       // in the text's window
constexpr int32_t kCmdTakesChoicePoint = 2;      // else the default choice window
constexpr int32_t kCmdTakesChoicePointHere = 3;  // else the text's window
constexpr int32_t kCmdTakesWaitPoint = 4;        // in the choice window
using ScriptCmdSavePointOf = int32_t (*)(int32_t opcode);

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

// The text of an argument's string, "" when it has none.
const char* ExprArgText(const ScriptArg* arg);

// Reads the arguments of a signature ('$' 'N' '%' '&' 'S', '@' ends the fixed part) after an
// opening byte into consecutive records from first; steps over the closing byte at the end.
// Records past the end of gCmdArgs are never written: the reading stops there. A record outside
// gCmdArgs stands alone: only the signature's first argument is read into it.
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

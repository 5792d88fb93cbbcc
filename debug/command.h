// The script's debug command modules: module 254 (one no-op) and module 255 (message boxes,
// trace messages, queries of the debug state, string and number input, and BMP dumps of a bank
// or of the screen into "_DebugBankSave" in the program folder). Every command reads its
// arguments in every mode; the rest happens only in debug mode.
#pragma once
#include <cstdint>

struct ScriptContext;
struct ScriptState;

constexpr int32_t kDebugTextSize = 2048;
extern char gDebugText[kDebugTextSize];  // the module's message texts, always bounded
extern int32_t gDbgBankSaveCount;        // the running number of the numbered dumps

void DbgExecNopCommand(ScriptContext* context, ScriptState* state);
void DbgExecCommand(ScriptContext* context, ScriptState* state);

// The file name of a dump from the script's name: numbered ("%s%04d" with the running number,
// the extension cut first) or as given, then the extension "bmp" forced and ASCII letters
// lowered. 0 for a name holding a folder separator, a drive colon or "..", which could write
// outside the dump folder, or one without room for the extension. The number is not taken here:
// the dump takes it once its whole path is accepted, so a refused name takes none.
int32_t DbgBankSaveName(const char* given, int32_t numbered, char* out, int32_t size);
// The dump folder's path; the folder is made (and a box says so, naming its host path too) when
// it was missing. 0 when it is not there afterwards.
int32_t DbgBankSaveFolder(char* out, int32_t size);
// Every dump that writes nothing (a refused name, a path too long, no folder, an empty bank, a
// failed write) is said in the debug message window and in one line on the error stream.

// What the function-command modules share when they read their arguments and write results: a
// signature read into the shared records with the code pointer moved behind it, the records'
// values and texts, the variables the records name, and the variadic lists whose items are read
// one by one into the same records.
#pragma once
#include <algorithm>
#include <cstdint>
#include "state/command.h"
#include "state/runstate.h"
#include "state/var.h"

// Reads a bracketed argument list of a signature into gCmdArgs from the first record on.
inline void ScriptReadCmdArgs(ScriptState* state, const char* signature) {
  const uint8_t* next;
  ExprReadArgs(state->codePtr, &next, signature, gCmdArgs);
  state->codePtr = next;
}

inline int32_t ScriptArgInt(int32_t i) { return gCmdArgs[i].value; }
// The record's text; null when it has none (an empty string variable).
inline const char* ScriptArgText(int32_t i) {
  return static_cast<const char*>(gCmdArgs[i].string.data);
}
// Writes the integer variable a '%' record names.
inline void ScriptArgSetInt(int32_t i, int32_t value) {
  VarSet(gCmdArgs[i].kind, gCmdArgs[i].index, value);
}
// Writes the string variable a '&' record names (null or "" empties it).
inline void ScriptArgSetStr(int32_t i, const char* text) { VarSetStr(gCmdArgs[i].index, text); }

// Milliseconds as the commands take them: below 0 counts as 0.
inline int32_t ScriptArgMs(int32_t i) { return gCmdArgs[i].value < 0 ? 0 : gCmdArgs[i].value; }

// A variable index plus an offset, wrapping as 32-bit numbers do (a wrapped index lies outside
// every bank, so it reads 0 and writes nothing).
inline int32_t ScriptIndexAdd(int32_t index, int32_t offset) {
  return static_cast<int32_t>(static_cast<uint32_t>(index) + static_cast<uint32_t>(offset));
}

// Reads the gCmdCount items of a list from the code pointer. With open the list's opening byte
// is stepped over first. Each item is read with the signature into gCmdArgs from first on,
// bracketed (ExprReadArgs) or bare (ExprReadMoreArgs), then each(item) runs, the item's string
// blocks are freed and the separators after it skipped; the closing byte is stepped over at the
// end.
template <class Each>
void ScriptReadList(ScriptState* state, int32_t open, const char* signature, int32_t bare,
                    int32_t first, Each each) {
  const uint8_t* p = state->codePtr + (open ? 1 : 0);
  // An item fills at most one record a letter of its signature (up to "@"): only those can hold
  // its strings, however many items a list claims.
  int32_t filled = 0;
  while (signature[filled] != '\0' && signature[filled] != '@') ++filled;
  filled = std::min(filled, kCmdArgCount - first);
  for (int32_t item = 0; item < gCmdCount; ++item) {
    if (bare)
      ExprReadMoreArgs(p, &p, signature, &gCmdArgs[first]);
    else
      ExprReadArgs(p, &p, signature, &gCmdArgs[first]);
    each(item);
    ExprFreeArgs(&gCmdArgs[first], filled);
    ExprSkipSeparators(p, &p);
  }
  state->codePtr = p + 1;
}

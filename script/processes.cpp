/*
 * Searches the process table row by row for a code; the first match wins.
 */
#include "script/processes.h"

ScriptProcess gScriptProcesses[kProcRowCount];

const ScriptProcess* ScriptFindProcess(int32_t code) {
  // An unused row also holds code 0, so only its null step tells it from a real row.
  for (const ScriptProcess& row : gScriptProcesses)
    if (row.step != nullptr && row.code == code) return &row;
  return nullptr;
}

uint32_t ScriptProcessFlags(int32_t code) {
  const ScriptProcess* row = ScriptFindProcess(code);
  return row == nullptr ? 0 : row->flags;
}

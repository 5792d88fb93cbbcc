/*
 * Looks up the command module table, whose rows start empty and give nullptr until a handler is
 * set.
 */
#include "script/modules.h"

ScriptModule gScriptModules[kCmdTypeCount][kModCount];

const ScriptModule* ScriptFindModule(int32_t type, int32_t module) {
  if (type < 0 || type >= kCmdTypeCount || module < 0 || module >= kModCount) return nullptr;
  const ScriptModule* row = &gScriptModules[type][module];
  return row->handler == nullptr && row->objectHandler == nullptr ? nullptr : row;
}

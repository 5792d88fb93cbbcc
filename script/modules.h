// The command modules the interpreter dispatches to, one row per command type and module number.
// The subsystems' modules stand below the interpreter, so the program's life fills the rows in
// where a program starts (LifeInstall, life/install.h); the interpreter names no module's handler.
// A command whose row has no handler is unhandled.
#pragma once
#include <cstdint>
#include "state/command.h"
#include "state/runstate.h"

constexpr int32_t kCmdTypeCount = 2;  // control and function commands
constexpr int32_t kModCount = 256;    // a module number is one byte of the header

// An object module's family handler, passed the instance of the objects the module works on and
// the form of the family the module is (graphics/object/objcmd.h).
using ScriptObjCmdHandler = void (*)(ScriptContext* context, ScriptState* state, int32_t instance,
                                     int32_t form);

struct ScriptModule {
  ScriptCmdHandler handler = nullptr;
  // Set in place of handler for an object module: called with instance and form.
  ScriptObjCmdHandler objectHandler = nullptr;
  int32_t instance = 0;
  int32_t form = 0;
  // 1 for a module whose commands end the text output's pass before the handler runs (its click
  // state 0, its pass state set-up pending): the sound, graphics and object modules.
  int32_t endsTextPass = 0;
  // The save point a command of the module takes before it runs, by its opcode
  // (state/command.h); null for a module whose commands take none.
  ScriptCmdSavePointOf savePointOf = nullptr;
};

extern ScriptModule gScriptModules[kCmdTypeCount][kModCount];

// The row of a command type and module, nullptr for a type outside the table or a row with no
// handler.
const ScriptModule* ScriptFindModule(int32_t type, int32_t module);

// The interpreter's table of command modules as the program fills it in: every module the
// interpreter runs has its handler, with its instance and form, whether it ends the text output's
// pass and where its save points come from; no other number of either command type has one.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "debug/command.h"
#include "graphics/grpcmd.h"
#include "graphics/grpstack.h"
#include "graphics/object/objcmd.h"
#include "graphics/object/spdtcmd.h"
#include "message/command.h"
#include "message/select.h"
#include "script/flow.h"
#include "script/intblock.h"
#include "script/modules.h"
#include "script/strings.h"
#include "script/system.h"
#include "sound/command.h"
#include "state/command.h"

namespace {

struct Case {
  int32_t type;
  int32_t module;
  ScriptModule row;
};

constexpr Case Plain(int32_t type, int32_t module, ScriptCmdHandler handler) {
  return {type, module, {.handler = handler}};
}
constexpr Case Saving(int32_t type, int32_t module, ScriptCmdHandler handler,
                      ScriptCmdSavePointOf savePointOf) {
  return {type, module, {.handler = handler, .savePointOf = savePointOf}};
}
// The sound, graphics and object modules end the text output's pass.
constexpr Case EndsPass(int32_t module, ScriptCmdHandler handler) {
  return {1, module, {.handler = handler, .endsTextPass = 1}};
}
constexpr Case Objects(int32_t module, ScriptObjCmdHandler handler, int32_t instance,
                       int32_t form) {
  return {
      1, module, {.objectHandler = handler, .instance = instance, .form = form, .endsTextPass = 1}};
}

// Instance 1 of the objects is what the next transition hands over.
constexpr Case kCases[] = {
    Plain(0, 1, ScriptCmdFlow),
    Saving(0, 2, SelCommand, SelSavePointOf),
    Saving(0, 3, MwCommand, MwCmdSavePointOf),
    Plain(1, 4, ScriptCmdSystem),
    Plain(1, 5, ScriptCmdEmpty),
    Plain(1, 6, ScriptCmdEmpty),
    Plain(1, 7, ScriptCmdEmpty),
    Plain(1, 8, ScriptCmdEmpty),
    Plain(1, 9, ScriptCmdEmpty),
    Saving(1, 10, ScriptCmdString, ScriptStringSavePointOf),
    Plain(1, 11, ScriptCmdIntBlock),
    EndsPass(20, BgmExecCommand),
    EndsPass(21, PcmExecCommand),
    EndsPass(22, SeExecCommand),
    EndsPass(23, KoeExecCommand),
    EndsPass(26, MovExecCommand),
    EndsPass(30, GrpCmdStack),
    EndsPass(31, GrpCmdRefresh),
    EndsPass(33, GrpCmdGrp),
    EndsPass(34, SpdtCmd),
    Objects(60, ObjCmdDelete, 0, kObjDeleteBoth),
    Objects(61, ObjCmdDelete, 0, kObjDeleteOne),
    Objects(62, ObjCmdDelete, 1, kObjDeleteOne),
    Objects(63, ObjCmdDelete, 0, kObjDeleteNone),
    Objects(64, ObjCmdDelete, 1, kObjDeleteNone),
    Objects(70, ObjCmdAnm, 0, kObjAnmControl),
    Objects(71, ObjCmdAnm, 0, kObjAnmLoad),
    Objects(72, ObjCmdAnm, 1, kObjAnmLoad),
    Objects(73, ObjCmdAnm, 0, kObjAnmStart),
    Objects(74, ObjCmdAnm, 1, kObjAnmStart),
    Objects(80, ObjCmdAttr, 0, kObjAttrLayer),
    Objects(81, ObjCmdAttr, 0, kObjAttrSet),
    Objects(82, ObjCmdAttr, 1, kObjAttrSet),
    Objects(83, ObjCmdAttr, 0, kObjAttrNone),
    Objects(84, ObjCmdAttr, 0, kObjAttrGet),
    Objects(85, ObjCmdAttr, 1, kObjAttrGet),
    EndsPass(120, PartCmd),
    Plain(1, 254, DbgExecNopCommand),
    Plain(1, 255, DbgExecCommand),
};

const Case* FindCase(int32_t type, int32_t module) {
  for (const Case& c : kCases)
    if (c.type == type && c.module == module) return &c;
  return nullptr;
}

TEST(ModulesTest, EveryModuleHasItsHandlerAndNoOtherNumberHasOne) {
  for (int32_t type = 0; type < 3; ++type) {
    for (int32_t module = 0; module < kModCount; ++module) {
      const Case* c = FindCase(type, module);
      const ScriptModule* row = ScriptFindModule(type, module);
      if (c == nullptr) {
        EXPECT_EQ(row, nullptr) << type << " " << module;
        continue;
      }
      ASSERT_NE(row, nullptr) << type << " " << module;
      EXPECT_EQ(row->handler, c->row.handler) << type << " " << module;
      EXPECT_EQ(row->objectHandler, c->row.objectHandler) << type << " " << module;
      EXPECT_EQ(row->instance, c->row.instance) << type << " " << module;
      EXPECT_EQ(row->form, c->row.form) << type << " " << module;
      EXPECT_EQ(row->endsTextPass, c->row.endsTextPass) << type << " " << module;
      EXPECT_EQ(row->savePointOf, c->row.savePointOf) << type << " " << module;
    }
  }
}

// The commands that take a save point before they run: the choices, the message module's pause
// and page waits and PRINT; no other opcode of any module takes one.
TEST(ModulesTest, TheCommandsThatTakeASavePointBeforeTheyRun) {
  struct Taking {
    int32_t type, module, opcode, takes;
  };
  constexpr Taking kTaking[] = {
      {0, 2, 0, kCmdTakesChoicePoint},     {0, 2, 10, kCmdTakesChoicePoint},
      {0, 2, 1, kCmdTakesChoicePointHere}, {0, 2, 11, kCmdTakesChoicePointHere},
      {0, 3, 15, kCmdTakesWaitPoint},      {0, 3, 205, kCmdTakesWaitPoint},
      {0, 3, 206, kCmdTakesWaitPoint},     {0, 3, 17, kCmdTakesWaitPoint},
      {0, 3, 210, kCmdTakesWaitPoint},     {1, 10, 100, kCmdTakesPrintPoint},
  };
  // Per module, the opcodes that take a save point and which: one comparison a module, so a
  // wrong row says itself in one message.
  for (const Case& c : kCases) {
    const ScriptModule* row = ScriptFindModule(c.type, c.module);
    ASSERT_NE(row, nullptr);
    std::map<int32_t, int32_t> want, got;
    for (const Taking& t : kTaking)
      if (t.type == c.type && t.module == c.module) want[t.opcode] = t.takes;
    for (int32_t opcode = 0; opcode <= 0xFFFF && row->savePointOf != nullptr; ++opcode) {
      const int32_t takes = row->savePointOf(opcode);
      if (takes != kCmdTakesNoSavePoint) got[opcode] = takes;
    }
    EXPECT_EQ(got, want) << c.type << " " << c.module;
  }
}

}  // namespace

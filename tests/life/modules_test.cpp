// The interpreter's table of command modules as the program fills it in: every module the
// interpreter runs has its handler, and no other number of either command type has one.
#include <gtest/gtest.h>

#include <cstdint>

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

namespace {

struct Case {
  int32_t type;
  int32_t module;
  ScriptCmdHandler handler;
  ScriptObjCmdHandler objectHandler;
  int32_t instance;
};

// Instance 1 of the objects is what the next transition hands over.
constexpr Case kCases[] = {
    {0, 1, ScriptCmdFlow, nullptr, 0},      {0, 2, SelCommand, nullptr, 0},
    {0, 3, MwCommand, nullptr, 0},          {1, 4, ScriptCmdSystem, nullptr, 0},
    {1, 5, ScriptCmdEmpty, nullptr, 0},     {1, 6, ScriptCmdEmpty, nullptr, 0},
    {1, 7, ScriptCmdEmpty, nullptr, 0},     {1, 8, ScriptCmdEmpty, nullptr, 0},
    {1, 9, ScriptCmdEmpty, nullptr, 0},     {1, 10, ScriptCmdString, nullptr, 0},
    {1, 11, ScriptCmdIntBlock, nullptr, 0}, {1, 20, BgmExecCommand, nullptr, 0},
    {1, 21, PcmExecCommand, nullptr, 0},    {1, 22, SeExecCommand, nullptr, 0},
    {1, 23, KoeExecCommand, nullptr, 0},    {1, 26, MovExecCommand, nullptr, 0},
    {1, 30, GrpCmdStack, nullptr, 0},       {1, 31, GrpCmdRefresh, nullptr, 0},
    {1, 33, GrpCmdGrp, nullptr, 0},         {1, 34, SpdtCmd, nullptr, 0},
    {1, 60, nullptr, ObjCmdDelete, 0},      {1, 61, nullptr, ObjCmdDelete, 0},
    {1, 62, nullptr, ObjCmdDelete, 1},      {1, 63, nullptr, ObjCmdDelete, 0},
    {1, 64, nullptr, ObjCmdDelete, 1},      {1, 70, nullptr, ObjCmdAnm, 0},
    {1, 71, nullptr, ObjCmdAnm, 0},         {1, 72, nullptr, ObjCmdAnm, 1},
    {1, 73, nullptr, ObjCmdAnm, 0},         {1, 74, nullptr, ObjCmdAnm, 1},
    {1, 80, nullptr, ObjCmdAttr, 0},        {1, 81, nullptr, ObjCmdAttr, 0},
    {1, 82, nullptr, ObjCmdAttr, 1},        {1, 83, nullptr, ObjCmdAttr, 0},
    {1, 84, nullptr, ObjCmdAttr, 0},        {1, 85, nullptr, ObjCmdAttr, 1},
    {1, 120, PartCmd, nullptr, 0},          {1, 254, DbgExecNopCommand, nullptr, 0},
    {1, 255, DbgExecCommand, nullptr, 0},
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
      EXPECT_EQ(row->handler, c->handler) << type << " " << module;
      EXPECT_EQ(row->objectHandler, c->objectHandler) << type << " " << module;
      EXPECT_EQ(row->instance, c->instance) << type << " " << module;
    }
  }
}

}  // namespace

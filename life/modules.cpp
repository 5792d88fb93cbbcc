#include "life/modules.h"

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
#include "state/command.h"

namespace {

struct ModuleRow {
  int32_t type;
  int32_t module;
  ScriptModule row;
};

// The object modules call their family's handler for instance 0 of the objects (what the screen
// shows) or instance 1 (what the next transition hands over).
constexpr ModuleRow kModules[] = {
    {kCmdControl, kModFlow, {ScriptCmdFlow, nullptr, 0}},
    {kCmdControl, kModChoice, {SelCommand, nullptr, 0}},
    {kCmdControl, kModMessage, {MwCommand, nullptr, 0}},
    {kCmdFunction, kModSystem, {ScriptCmdSystem, nullptr, 0}},
    {kCmdFunction, 5, {ScriptCmdEmpty, nullptr, 0}},
    {kCmdFunction, 6, {ScriptCmdEmpty, nullptr, 0}},
    {kCmdFunction, 7, {ScriptCmdEmpty, nullptr, 0}},
    {kCmdFunction, 8, {ScriptCmdEmpty, nullptr, 0}},
    {kCmdFunction, 9, {ScriptCmdEmpty, nullptr, 0}},
    {kCmdFunction, kModString, {ScriptCmdString, nullptr, 0}},
    {kCmdFunction, kModIntBlock, {ScriptCmdIntBlock, nullptr, 0}},
    {kCmdFunction, kModBgm, {BgmExecCommand, nullptr, 0}},
    {kCmdFunction, kModPcm, {PcmExecCommand, nullptr, 0}},
    {kCmdFunction, kModSe, {SeExecCommand, nullptr, 0}},
    {kCmdFunction, kModKoe, {KoeExecCommand, nullptr, 0}},
    {kCmdFunction, kModMovie, {MovExecCommand, nullptr, 0}},
    {kCmdFunction, kModGrpStack, {GrpCmdStack, nullptr, 0}},
    {kCmdFunction, kModGrpRefresh, {GrpCmdRefresh, nullptr, 0}},
    {kCmdFunction, kModGrp, {GrpCmdGrp, nullptr, 0}},
    {kCmdFunction, kModSpdt, {SpdtCmd, nullptr, 0}},
    {kCmdFunction, 60, {nullptr, ObjCmdDelete, 0}},
    {kCmdFunction, 61, {nullptr, ObjCmdDelete, 0}},
    {kCmdFunction, 62, {nullptr, ObjCmdDelete, 1}},
    {kCmdFunction, 63, {nullptr, ObjCmdDelete, 0}},
    {kCmdFunction, 64, {nullptr, ObjCmdDelete, 1}},
    {kCmdFunction, 70, {nullptr, ObjCmdAnm, 0}},
    {kCmdFunction, 71, {nullptr, ObjCmdAnm, 0}},
    {kCmdFunction, 72, {nullptr, ObjCmdAnm, 1}},
    {kCmdFunction, 73, {nullptr, ObjCmdAnm, 0}},
    {kCmdFunction, 74, {nullptr, ObjCmdAnm, 1}},
    {kCmdFunction, 80, {nullptr, ObjCmdAttr, 0}},
    {kCmdFunction, 81, {nullptr, ObjCmdAttr, 0}},
    {kCmdFunction, 82, {nullptr, ObjCmdAttr, 1}},
    {kCmdFunction, 83, {nullptr, ObjCmdAttr, 0}},
    {kCmdFunction, 84, {nullptr, ObjCmdAttr, 0}},
    {kCmdFunction, 85, {nullptr, ObjCmdAttr, 1}},
    {kCmdFunction, kModPart, {PartCmd, nullptr, 0}},
    {kCmdFunction, kModDbgNop, {DbgExecNopCommand, nullptr, 0}},
    {kCmdFunction, kModDbg, {DbgExecCommand, nullptr, 0}},
};

// Filled in as the program loads, so main, every test and every tool find them.
[[maybe_unused]] const bool gInstalled = (LifeInstallModules(), true);

}  // namespace

void LifeInstallModules() {
  for (auto& modules : gScriptModules)
    for (ScriptModule& row : modules) row = ScriptModule{};
  for (const ModuleRow& m : kModules) gScriptModules[m.type][m.module] = m.row;
}

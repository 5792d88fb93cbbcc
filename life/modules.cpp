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

// A sound, graphics or object module, whose commands end the text output's pass.
constexpr ModuleRow EndsTextPass(int32_t module, ScriptCmdHandler handler) {
  return {kCmdFunction, module, {.handler = handler, .endsTextPass = 1}};
}
constexpr ModuleRow ObjectModule(int32_t module, ScriptObjCmdHandler handler, int32_t instance,
                                 int32_t form) {
  return {kCmdFunction,
          module,
          {.objectHandler = handler, .instance = instance, .form = form, .endsTextPass = 1}};
}

// The object modules call their family's handler for instance 0 of the objects (what the screen
// shows) or instance 1 (what the next transition hands over), in the form of the family the
// module is. The sound, graphics and object modules end the text output's pass; the choice, the
// message module and the string module's PRINT take save points.
constexpr ModuleRow kModules[] = {
    {kCmdControl, kModFlow, {.handler = ScriptCmdFlow}},
    {kCmdControl, kModChoice, {.handler = SelCommand, .savePointOf = SelSavePointOf}},
    {kCmdControl, kModMessage, {.handler = MwCommand, .savePointOf = MwCmdSavePointOf}},
    {kCmdFunction, kModSystem, {.handler = ScriptCmdSystem}},
    {kCmdFunction,
     kModString,
     {.handler = ScriptCmdString, .savePointOf = ScriptStringSavePointOf}},
    {kCmdFunction, kModIntBlock, {.handler = ScriptCmdIntBlock}},
    EndsTextPass(kModBgm, BgmExecCommand),
    EndsTextPass(kModPcm, PcmExecCommand),
    EndsTextPass(kModSe, SeExecCommand),
    EndsTextPass(kModKoe, KoeExecCommand),
    EndsTextPass(kModMovie, MovExecCommand),
    EndsTextPass(kModGrpStack, GrpCmdStack),
    EndsTextPass(kModGrpRefresh, GrpCmdRefresh),
    EndsTextPass(kModGrp, GrpCmdGrp),
    EndsTextPass(kModSpdt, SpdtCmd),
    ObjectModule(kModObjDelete, ObjCmdDelete, 0, kObjDeleteBoth),
    ObjectModule(kModObjDelete + 1, ObjCmdDelete, 0, kObjDeleteOne),
    ObjectModule(kModObjDelete + 2, ObjCmdDelete, 1, kObjDeleteOne),
    ObjectModule(kModObjDelete + 3, ObjCmdDelete, 0, kObjDeleteNone),
    ObjectModule(kModObjDelete + 4, ObjCmdDelete, 1, kObjDeleteNone),
    ObjectModule(kModObjAnm, ObjCmdAnm, 0, kObjAnmControl),
    ObjectModule(kModObjAnm + 1, ObjCmdAnm, 0, kObjAnmLoad),
    ObjectModule(kModObjAnm + 2, ObjCmdAnm, 1, kObjAnmLoad),
    ObjectModule(kModObjAnm + 3, ObjCmdAnm, 0, kObjAnmStart),
    ObjectModule(kModObjAnm + 4, ObjCmdAnm, 1, kObjAnmStart),
    ObjectModule(kModObjAttr, ObjCmdAttr, 0, kObjAttrLayer),
    ObjectModule(kModObjAttr + 1, ObjCmdAttr, 0, kObjAttrSet),
    ObjectModule(kModObjAttr + 2, ObjCmdAttr, 1, kObjAttrSet),
    ObjectModule(kModObjAttr + 3, ObjCmdAttr, 0, kObjAttrNone),
    ObjectModule(kModObjAttr + 4, ObjCmdAttr, 0, kObjAttrGet),
    ObjectModule(kModObjAttr + 5, ObjCmdAttr, 1, kObjAttrGet),
    EndsTextPass(kModPart, PartCmd),
    {kCmdFunction, kModDbgNop, {.handler = DbgExecNopCommand}},
    {kCmdFunction, kModDbg, {.handler = DbgExecCommand}},
};

}  // namespace

void LifeInstallModules() {
  for (auto& modules : gScriptModules)
    for (ScriptModule& row : modules) row = ScriptModule{};
  for (const ModuleRow& m : kModules) gScriptModules[m.type][m.module] = m.row;
  // The modules that know no opcode take every command and do nothing.
  for (int32_t module = kModEmptyFirst; module <= kModEmptyLast; ++module)
    gScriptModules[kCmdFunction][module] = ScriptModule{.handler = ScriptCmdEmpty};
}

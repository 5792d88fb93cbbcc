// Function module 33: every script command that draws into the graphic banks. GrpCmdGrp closes
// the message windows when the script asked for that, hands the command to its family's handler,
// or runs the bank, mask, text, pixel, fill and shake commands itself. Opcodes 1000 above a
// rectangle command are its RECT twins, which take rectangles as x, y, width, height. Every
// command that changes a bank records itself on the graphics stack, its opcode being the entry's
// kind. Main thread only.
#pragma once
#include <cstdint>

#include "state/saveblock.h"

struct ScriptContext;
struct ScriptState;

// Close the message windows before every drawing command (module 4 ops 215, 216).
inline int32_t& gGrpCloseWindows = gSaveBlock.play.grpcomWindowClose;
// Close them before the picture commands that end in a transition (module 4 ops 210, 211).
inline int32_t& gWipeCloseWindows = gSaveBlock.play.wipeWindowClose;
// The next transition command starts from the picture as displayed (module 30 op 40); cleared at
// every frame start.
inline int32_t& gGrpTakeScreen = gSaveBlock.grpTakeScreen;

// The kind a RECT twin is the twin of; any other opcode as it is.
int32_t GrpCmdBaseKind(int32_t opcode);

void GrpCmdGrp(ScriptContext* context, ScriptState* state);

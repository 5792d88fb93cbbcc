// The module-33 commands of the 400 family: BOXXCHG (exchange a rectangle of two banks) and
// BOXSTRETCH / BOXSTRETCHMASK (a stretched copy) act at once; BOXSTRETCHMOVE, BOXFADE, the
// delayed copy (404), the flash (405), BOXSCROLL, BOXSHIFT and BOXSLIDE fill their timed
// effect's record, prepare bank 0 and the temporary bank 16 and start their process. Every
// command but the delayed copy and the flash records the state bank 0 has when its effect has
// ended, so a loaded game shows that state. Kind + 1000 is the RECT twin. Main thread only.
#pragma once

struct ScriptContext;
struct ScriptState;

void GrpCmdXchg(ScriptContext* context, ScriptState* state);
void GrpCmdStretch(ScriptContext* context, ScriptState* state);
void GrpCmdStretchMove(ScriptContext* context, ScriptState* state);
void GrpCmdFade(ScriptContext* context, ScriptState* state);
void GrpCmdDelayCopy(ScriptContext* context, ScriptState* state);
void GrpCmdFlash(ScriptContext* context, ScriptState* state);
void GrpCmdScroll(ScriptContext* context, ScriptState* state);
void GrpCmdShift(ScriptContext* context, ScriptState* state);
void GrpCmdSlide(ScriptContext* context, ScriptState* state);

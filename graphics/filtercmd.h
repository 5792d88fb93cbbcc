// The module-33 commands that change the colours of a rectangle of a script bank in place:
// negative, grey, a per-channel tone and a uniform darkening or lightening (kinds 300-303), each
// also through a mask bank (320-323) or its inverse (340-343), and their RECT twins. Each filters
// at once through the graphics stack's drawing and records the values it used. Main thread only.
#pragma once

struct ScriptContext;
struct ScriptState;

void GrpCmdFilter(ScriptContext* context, ScriptState* state);

// The module-33 commands that bring pictures into banks and onto the screen: PDTEXPAND (a picture
// into a script bank), WAIP, BG, CHR and GRP (a bank, a background, a character or a general
// picture shown through a transition) and BGCHR, BGCHRDC and BGCHRKEEP (a background with up to
// 20 character pictures composed in bank 1 and shown through one transition). Each draws at once,
// records itself on the graphics stack and, for the transition kinds, starts the transition
// (process 80); the script goes on when it ends. Kinds 50..58 and the kinds 20 higher behave
// alike; kind + 1000 is the RECT twin. Main thread only.
#pragma once
#include <cstdint>

struct GrpStkEntry;
struct ScriptContext;
struct ScriptState;

// For a RECT twin (gCmdOpcode 1000 and above): x, y, width, height into corners; a width or
// height of 0 gives a one-pixel span as 1 does.
void GrpRectFromSize(int32_t* x, int32_t* y, int32_t* x2OrWidth, int32_t* y2OrHeight);
// The whole picture of a file (the screen when it cannot be read, after the loader's box); the
// destination, when asked, is (0, 0).
void ImgFileRect(const char* name, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, int32_t* dx,
                 int32_t* dy);
// The whole bank; the screen's rectangle for a bank outside 0..31 or without a picture.
void BankRect(int32_t bank, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, int32_t* dx,
              int32_t* dy);

// A fill's or filter's arguments by the overload's signature into a new stack entry: with `rect`
// the destination rectangle from the first four, then the bank; else the bank, with its whole
// rectangle. The index of the next argument; -1 for a null signature (the kind has no such
// overload: the command is left unhandled, its arguments cannot be read).
int32_t GrpReadAreaArgs(ScriptState* state, const char* signature, bool rect, GrpStkEntry* e);

void GrpCmdExpand(ScriptContext* context, ScriptState* state);
void GrpCmdLoadWipe(ScriptContext* context, ScriptState* state);
void GrpCmdLoadMulti(ScriptContext* context, ScriptState* state);

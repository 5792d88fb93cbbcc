// What the graphics layer asks of the rooms above it. The program's life fills these in where a
// program starts (life/hooks.cpp); an empty one is skipped, and one that answers answers 0.
#pragma once
#include <cstdint>

// The message windows: the frame draws them over the objects and the panel, and some commands
// close them (the engine's contract runs both ways: the windows draw into the frame, the frame
// says when).
struct GrpMsgHooks {
  void (*closeWindows)(int32_t force);  // every window cleared and hidden before a drawing
  int32_t (*anyShown)();                // a window is shown, so bank 0 cannot be shown as it is
  void (*sortStack)();                  // the windows' drawing order for this frame
  void (*prepareDraw)();                // every window and the backlog panel, before the rects
  void (*draw)();                       // ... into the rectangle being composed, in their order
  void (*commitDraw)();                 // ... after the last rectangle
};
inline GrpMsgHooks gGrpMsgHooks;

// The debug tools: the graphics-stack window's rows, the serial-picture status window and the
// redraw-mask tint (the tools look into the graphics layer and are told when it changes).
struct GrpDbgHooks {
  void (*stackShowRow)(int32_t entry, int32_t select);    // an entry was pushed or rewritten
  void (*stackClearRow)(int32_t entry, int32_t select);   // an entry was popped
  void (*stackClearFrom)(int32_t entry, int32_t select);  // the stack was cut to entry
  void (*serialPdtTouch)(int32_t player);                 // a serial-picture player changed
  void (*tintRedrawMask)();  // the finished screen image is tinted to show what is redrawn
};
inline GrpDbgHooks gGrpDbgHooks;

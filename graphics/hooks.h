// What the graphics layer asks of the rooms above it. The program's life fills these in as the
// program loads (life/hooks.cpp); an empty one is skipped, and one that answers answers 0.
#pragma once
#include <cstdint>

// The message windows: the frame draws them over the objects and the panel, and some commands
// close them (the engine's contract runs both ways: the windows draw into the frame, the frame
// says when).
struct GrpMsgHooks {
  int32_t (*ctrlSkip)();                 // Ctrl skipping is on: particles and transitions end
  void (*closeWindows)(int32_t force);   // every window cleared and hidden before a drawing
  int32_t (*anyShown)();                 // a window is shown, so bank 0 cannot be shown as it is
  void (*sortStack)();                   // the windows' drawing order for this frame
  void (*prepareDraw)();                 // every window and the backlog panel, before the rects
  void (*draw)();                        // ... into the rectangle being composed, in their order
  void (*commitDraw)();                  // ... after the last rectangle
  void (*selectCursor)(int32_t cursor);  // the pointer a click area asks for
  // The text a script draws into a bank, in the message font at a size, one character at a time.
  void (*selectFont)(int32_t size);
  void (*drawGlyph)(void* pixels, int32_t width, int32_t height, int32_t code, int32_t x, int32_t y,
                    uint8_t red, uint8_t green, uint8_t blue);
};
inline GrpMsgHooks gGrpMsgHooks;

inline int32_t GrpCtrlSkip() { return gGrpMsgHooks.ctrlSkip ? gGrpMsgHooks.ctrlSkip() : 0; }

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

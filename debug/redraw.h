// The redraw-mask view: while it is on (gDbgRedrawMask, debug mode only) the frame composition
// tints the finished screen image toward blue and then shows it whole, so the cells the next
// frame recomposes show in their true colours and everything left alone keeps gaining tint.
#pragma once

// Tints the screen image gBackBuffer: red 32, green 64, blue 200 at opacity 16 over (0, 0) to
// (639, 479), within the screen's clip rectangle.
void DbgFillScreen();

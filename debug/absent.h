// Stand-ins for what the developer tools use and is not built yet: the serial-PDT viewer dialog
// cannot be opened, and every serial-PDT player reads as unused.
#pragma once
#include <cstdint>

void DbgSerialPdtDialog();

// What the tools show of a serial-PDT player: its mode (0 unused, 1 to 6 animation, stretched
// animation, scroll, each once or looping), layer, state and frame count.
struct DbgSpdtView {
  int32_t mode;
  int32_t front;
  int32_t preparing;
  int32_t paused;
  int32_t frames;
};
void DbgSpdtGetView(int32_t player, DbgSpdtView* out);

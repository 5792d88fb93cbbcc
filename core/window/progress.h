// The save progress dialog: a small dialog over the main window holding the bar that the LZSS
// compressor fills (LzDrawProgress) while a snapshot is packed.
#pragma once
#include <cstdint>

#include "core/services/lzss.h"
#include "platform/plat_dialog.h"

struct WinProgress {
  PlatDialog dialog;
  LzProgressBar bar;  // hand &bar to LzCompress
};

// Opens and shows the dialog with an empty bar; false (and a null dialog) when it cannot be made.
bool WinProgressOpen(WinProgress* progress);
void WinProgressClose(WinProgress* progress);

// The window tests' message taker.
#pragma once
#include <vector>

#include "platform/plat_window.h"

// Takes every queued message up to the first paint (which stays queued).
inline std::vector<PlatMsg> Drain() {
  std::vector<PlatMsg> out;
  PlatMsg m;
  while (PlatPeekMessage(&m, false) && m.kind != PlatMsgKind::Paint) {
    PlatPeekMessage(&m, true);
    out.push_back(m);
  }
  return out;
}

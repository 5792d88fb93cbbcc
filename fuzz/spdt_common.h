// Shared by the serial-PDT targets: a few frames of the players stepped and drawn into banks 0
// and 1, 40 ms of the game clock apart, and the release after an input (a transition's end, the
// players, the frame cache, the stack, the dirty-cell map, the banks and the message boxes'
// log).
#pragma once
#include <cstdint>

#include "core/window/pacing.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/grpstack.h"
#include "graphics/object/spdt.h"
#include "platform/headless/box_host.h"

inline void FuzzSpdtPlayFrames() {
  for (int32_t frame = 0; frame < 6; ++frame) {
    gGameClock += 40;
    SpdtStepPlayers();
    SpdtDrawBank(kBankNext, 0);
    SpdtDrawBank(kBankScreen, 1);
  }
}

inline void FuzzSpdtRelease() {
  SpdtEndWipe();
  SpdtFreePlayers();
  SpdtFreeCache();
  GrpStkInit();
  DispMapFree();
  BankFreeTable();
  PlatBoxLogClear();
}

// The message tests' harness: the interpreter's (a scene from assembler text, debug mode, box
// glyphs, 64 windows ready for text) plus windows set up again from a configuration of the test's
// choosing.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "core/config/frame.h"
#include "core/config/window.h"
#include "message/message.h"
#include "tests/script/fixture.h"

class MwTest : public ScriptTest {
 public:
  // Window n made again from its configuration as the test changes it, shown and in use.
  static void Configure(int32_t n, const std::function<void(MwConfig&)>& change) {
    MwRelease(n);
    change(gMwConfig[n]);
    MwInit(n);
    MwRuntime& r = gMwRuntime[n];
    r.open = r.showTarget = r.shown = r.inUse = 1;
  }
  static MwRuntime& R(int32_t n) { return gMwRuntime[n]; }
  static MwState& S(int32_t n) { return gMwState[n]; }
};

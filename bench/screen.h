// What the picture benchmarks share: the blitter's tables, the 640 x 480 screen as the window's
// set-up leaves it (its size and clip, the banks, the display map and the window's surface), a
// bank filled with the art library's picture, the count of the pixels a frame writes and the stop
// when it writes fewer than it should, runs in a chosen vector form and memcpy of a frame.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/harness.h"
#include "blit/lanes.h"
#include "blit/tables.h"
#include "core/services/mem.h"
#include "core/window/display.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "tests/support/picture_writer.h"

namespace bench {

constexpr int32_t kW = 640, kH = 480;
constexpr int64_t kPixels = int64_t{kW} * kH;

// The memory service and the blitter's tables, for the whole program.
struct Blitter {
  Blitter() {
    MemInit();
    BltClearTables();
    BltBuildTables();
  }
  ~Blitter() { BltFreeTables(); }
};

struct Screen {
  Screen() {
    gScreenWidth = gGrpScreenWidth = kW;
    gScreenHeight = gGrpScreenHeight = kH;
    gScreenClip = DirtyRect{0, 0, kW - 1, kH - 1};
    BankInitTable();
    DispMapAlloc();
    MemAlloc(&gScreenImage.handle, &gScreenImage.data, int32_t{kW * kH * 4}, "MEMWIN");
  }
  ~Screen() {
    MemFree(&gScreenImage.handle, &gScreenImage.data);
    DispMapFree();
    DispRectListFree(&gUpdateRects);
    BankFreeTable();
  }
  static uint32_t* Pixels() { return static_cast<uint32_t*>(gScreenImage.data); }
};

// A bank of the screen's size holding the art library's picture of `seed`.
inline void FillBank(int32_t bank, uint32_t seed) {
  const PicImage p = SupportPicture(kW, kH, seed);
  BankEnsureSize(bank, kW, kH, kGrpBankCount);
  std::memcpy(gBankTable[bank].pixels.data, p.bgra.data(), p.bgra.size());
}

// The pixels of px[0, n) that frame() changed from a sentinel written there before it.
template <typename Frame>
int64_t Written(uint32_t* px, int64_t n, Frame frame) {
  constexpr uint32_t kSentinel = 0x01020304u;
  std::fill(px, px + n, kSentinel);
  frame();
  return std::count_if(px, px + n, [](uint32_t p) { return p != kSentinel; });
}

// Ends the program when a frame wrote fewer pixels than it should: its figure would flatter.
inline void RequireWritten(const char* what, int64_t written, int64_t expected) {
  if (written >= expected) return;
  std::fprintf(stderr, "%s: a frame wrote %lld of the %lld pixels it should\n", what,
               static_cast<long long>(written), static_cast<long long>(expected));
  std::abort();
}

// Runs body(state) in the vector form `lanes`; skipped where the processor lacks it.
template <typename Body>
void InLanes(benchmark::State& state, int32_t lanes, Body body) {
  const int32_t chosen = gBltLanes;
  if (!BltSetLanes(lanes)) {
    state.SkipWithError("the processor lacks this vector form");
    return;
  }
  body(state);
  BltSetLanes(chosen);
}

// memcpy of one frame's bytes, counted in pixels.
inline void CopyFrame(benchmark::State& state) { Copy(state, size_t{kPixels} * 4, kPixels); }

}  // namespace bench

// Test pictures that show where a routine wrote, and helpers that run a test in every vector form.
//
// A guarded picture lies between guard rows in one buffer: guard bytes of a fixed pattern before
// its first pixel and after its last one, so a write before or after the picture changes a guard.
// Rows follow each other without a gap (a row is exactly width x 4 bytes), so a write past the end
// of a row lands at the start of the next one: comparing every pixel of the picture with what the
// call should have left finds it. Under AddressSanitizer the guards are poisoned as well, so any
// access to them is reported where it happens.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "blit/lanes.h"
#include "tests/blit/reference.h"

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace ref {

class Guarded {
 public:
  static constexpr int32_t kGuardRows = 3;

  // A picture of w x h pixels holding the given pixels (w x h x 4 bytes).
  Guarded(int32_t width, int32_t height, const std::vector<uint8_t>& pixels)
      : w(width), h(height), guardBytes_(GuardBytes(width)) {
    mem_.resize(guardBytes_ * 2 + size_t(w) * h * 4);
    for (size_t i = 0; i < mem_.size(); ++i) mem_[i] = GuardByte(i);
    std::memcpy(Data(), pixels.data(), size_t(w) * h * 4);
    Poison(true);
  }
  explicit Guarded(const Picture& pic) : Guarded(pic.w, pic.h, pic.px) {}
  ~Guarded() { Poison(false); }
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  uint8_t* Data() { return mem_.data() + guardBytes_; }
  uint8_t* At(int32_t x, int32_t y) { return Data() + (size_t(y) * w + x) * 4; }
  // A copy of the picture's own pixels.
  Picture Contents() const {
    Picture p(w, h);
    std::memcpy(p.Data(), mem_.data() + guardBytes_, p.px.size());
    return p;
  }
  // Whether every guard byte still holds its pattern.
  ::testing::AssertionResult GuardsIntact() {
    Poison(false);
    const size_t after = guardBytes_ + size_t(w) * h * 4;
    for (size_t i = 0; i < mem_.size(); ++i) {
      if (i == guardBytes_) i = after;
      if (i < mem_.size() && mem_[i] != GuardByte(i)) {
        Poison(true);
        const bool before = i < guardBytes_;
        return ::testing::AssertionFailure()
               << "guard byte " << (before ? guardBytes_ - i : i - after + 1) << " "
               << (before ? "before the first pixel" : "after the last pixel") << " changed";
      }
    }
    Poison(true);
    return ::testing::AssertionSuccess();
  }

  const int32_t w, h;

 private:
  // At least kGuardRows rows and 256 bytes on each side, a multiple of 32 bytes so the picture
  // starts on the boundary an allocation of its own would have.
  static size_t GuardBytes(int32_t width) {
    const size_t rows = size_t(kGuardRows) * size_t(width) * 4;
    return (std::max<size_t>(rows, 256) + 31) / 32 * 32;
  }
  static uint8_t GuardByte(size_t i) { return uint8_t(0xA5 ^ (i * 29)); }
  void Poison(bool on) {
    uint8_t* after = Data() + size_t(w) * h * 4;
    if (on) {
      ASAN_POISON_MEMORY_REGION(mem_.data(), guardBytes_);
      ASAN_POISON_MEMORY_REGION(after, guardBytes_);
    } else {
      ASAN_UNPOISON_MEMORY_REGION(mem_.data(), guardBytes_);
      ASAN_UNPOISON_MEMORY_REGION(after, guardBytes_);
    }
  }

  size_t guardBytes_;
  std::vector<uint8_t> mem_;
};

// A picture whose every pixel says where it came from: bytes x, y and a tag, alpha 255. Pictures
// of a test take different tags, so a pixel found anywhere names its picture and position.
inline Picture Tagged(int32_t w, int32_t h, uint8_t tag) {
  Picture p(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* q = p.At(x, y);
      q[0] = uint8_t(x), q[1] = uint8_t(y), q[2] = tag, q[3] = 255;
    }
  return p;
}

// The pixels of a that differ from b, as (x, y); both of one size.
inline std::vector<std::pair<int32_t, int32_t>> ChangedPixels(const Picture& a, const Picture& b) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t y = 0; y < a.h; ++y)
    for (int32_t x = 0; x < a.w; ++x)
      if (std::memcmp(&a.px[(size_t(y) * a.w + x) * 4], &b.px[(size_t(y) * a.w + x) * 4], 4))
        out.push_back({x, y});
  return out;
}

// Runs fn once in every vector form this processor has (blit/lanes.h), naming the form in any
// failure, and goes back to the form chosen at start.
template <class Fn>
void ForEachLanes(Fn&& fn) {
  const int32_t chosen = gBltLanes;
  for (int32_t lanes = 0; lanes < kBltLanesCount; ++lanes) {
    if (!BltSetLanes(lanes)) continue;
    SCOPED_TRACE(std::string("vector form ") + BltLanesName(lanes));
    fn();
    if (::testing::Test::HasFatalFailure()) break;
  }
  BltSetLanes(chosen);
}

}  // namespace ref

// The family of argument-less pixel loops that do the compositor's per-pixel work from gBltState.
// Modes 0 (blend), 1 (add) and 2 (subtract) have 128 members each, indexed by the feature bits
// below; mode 3 (alpha compose) has four, indexed by tint + 2 x source alpha.
#pragma once
#include <array>
#include <cstdint>

#include "blit/compose.h"

using BltLoopFn = void (*)();

constexpr uint32_t kBltSrcAlpha = 1;  // E: byte 3 of the source weights the pixel
constexpr uint32_t kBltOpacity = 2;   // P: opacity below 255
constexpr uint32_t kBltTint = 4;      // T
constexpr uint32_t kBltTone = 8;      // N
constexpr uint32_t kBltMono = 16;     // M
constexpr uint32_t kBltNega = 32;     // G
constexpr uint32_t kBltMask = 64;     // K: tiled mask in effect

// Member `index` (0..127) of blend mode `mode` (0..2).
BltLoopFn BltLoopMember(uint32_t mode, uint32_t index);
// Member `index` (0..3) of the alpha-compose mode.
BltLoopFn BltComposeLoopMember(uint32_t index);

// The vector forms of the members of modes 0 to 2 (blit/lanes_rows.h): [mode][index], each taking
// the prepared state; they read ahead, so they run only on areas that do not share memory.
using BltRowsFn = void (*)(const BltState&);
using BltRowsTable = std::array<std::array<BltRowsFn, 128>, 3>;
extern const BltRowsTable gBltRowsSse2;
extern const BltRowsTable gBltRowsAvx2;
// The vector form of a member in the form in use, or null for the one-pixel form.
BltRowsFn BltLanesRows(uint32_t mode, uint32_t index);

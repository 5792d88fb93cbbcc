// Scans over the fixed tables of the game's state whose entries are mostly all zero bytes (the
// scenes a game does not have, the strings no script set): a group of eight empty entries is
// passed over with one comparison instead of eight visits.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Whether the n bytes at p are all zero.
inline bool MemIsZero(const void* p, size_t n) {
  static constexpr uint8_t kZero[64] = {};
  const auto* b = static_cast<const uint8_t*>(p);
  for (; n > sizeof kZero; n -= sizeof kZero, b += sizeof kZero)
    if (std::memcmp(b, kZero, sizeof kZero) != 0) return false;
  return std::memcmp(b, kZero, n) == 0;
}

// The first index from `from` below `count` (a multiple of 8) for which held(i) is true, passing
// over each group of eight (from a multiple of 8) for which groupEmpty(first) is true; count when
// there is none.
template <typename GroupEmpty, typename Held>
int32_t ScanNextHeld(int32_t from, int32_t count, GroupEmpty groupEmpty, Held held) {
  for (int32_t i = from < 0 ? 0 : from; i < count; ++i) {
    if (i % 8 == 0 && groupEmpty(i)) {
      i += 7;
      continue;
    }
    if (held(i)) return i;
  }
  return count;
}

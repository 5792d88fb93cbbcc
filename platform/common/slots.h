// Fixed slot tables of the platform layer: records with a `used` flag.
#pragma once
#include <iterator>

// The first slot of the table not in use, or null when all are taken.
template <class Table>
auto PlatFreeSlot(Table& table) -> decltype(&*std::begin(table)) {
  for (auto& slot : table)
    if (!slot.used) return &slot;
  return nullptr;
}

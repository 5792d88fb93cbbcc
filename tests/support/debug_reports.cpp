/*
 * Searches the debug message ring by text, from the oldest entry to the newest; a null stored text
 * or detail matches nothing.
 */
#include "tests/support/debug_reports.h"

#include <cstdint>
#include <cstring>

#include "core/services/trace.h"

namespace {

// i counts from the oldest entry and the modulo wraps it: with 8 slots and oldest at 6, i = 3
// reads slot 1.
const DbgMessageEntry& Entry(int32_t i) {
  return gDbgMessages.entries[(gDbgMessages.oldest + i) % kDbgMessageCount];
}

bool SameText(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

bool SupportReported(const char* text, const char* detail) {
  for (int32_t i = 0; i < gDbgMessages.count; ++i) {
    const DbgMessageEntry& e = Entry(i);
    if (SameText(e.text, text) && (detail == nullptr || SameText(e.detail, detail))) return true;
  }
  return false;
}

std::string SupportReportDetail(const char* text) {
  std::string detail;
  for (int32_t i = 0; i < gDbgMessages.count; ++i) {
    const DbgMessageEntry& e = Entry(i);
    // No early return here: a later match overwrites an earlier one.
    if (SameText(e.text, text)) detail = e.detail != nullptr ? e.detail : "";
  }
  return detail;
}

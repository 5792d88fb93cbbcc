// The 64 message-window states as a saved game may give them: any bytes over the saved states are
// put in range, then every window is laid out, sorted into the stack and has characters printed,
// lines fed and pages cleared. The stacking orders must come out a permutation.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "message/message.h"
#include "state/saveblock.h"
#include "tests/support/message_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (SupportMessageReset(), true);
  (void)ready;
  for (int32_t n = 0; n < kMwWindowCount; ++n) MwClearPage(n, 1);
  std::memcpy(gSaveBlock.mwState, data, std::min(size, sizeof gSaveBlock.mwState));
  MwNormalizeStates();
  bool seen[kMwWindowCount] = {};
  for (const MwState& s : gSaveBlock.mwState) {
    if (s.stackOrder < 0 || s.stackOrder >= kMwWindowCount || seen[s.stackOrder]) __builtin_trap();
    seen[s.stackOrder] = true;
  }
  MwSortStack();
  for (int32_t n = 0; n < kMwWindowCount; ++n) {
    MwApplyConfigTextSize(n);
    MwLayout(n, 1);
    for (int32_t i = 0; i < 3; ++i) {
      if (!MwHasRoom(n)) break;
      if (!MwHasCharRoom(n, 0)) MwNewLine(n);
      MwPutChar(n, i == 1 ? 'a' : 0x82A0, i == 1, 1);
    }
    MwSetStackOrder(n, 63);
    MwShowKeyCursor(n, 1);
  }
  for (int32_t n = 0; n < kMwWindowCount; ++n) MwClearPage(n, 1);
  return 0;
}

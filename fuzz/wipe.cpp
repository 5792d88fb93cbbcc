// Screen transitions from outside data: every parameter a preset or a script gives (rectangle,
// destination, banks, effect, sub-kind, p1 to p5, duration), run through the start, the armed
// counters and frames of the renderer on a small screen until the end sequence.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "blit/tables.h"
#include "core/services/mem.h"
#include "core/window/pacing.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/dispobj.h"
#include "graphics/wipe/wipe.h"
#include "graphics/wipe/wipe_draw.h"
#include "state/proc.h"

namespace {

constexpr int32_t kW = 64, kH = 48;
// Every number a family has, so most inputs reach a renderer.
constexpr int32_t kEffects[] = {
    0,   1,   2,   4,   5,   10,  15,  16,  17,  18,  20,  21,  25,  27,  30,  31,  34,  35,
    36,  37,  38,  39,  40,  45,  50,  54,  61,  62,  63,  64,  65,  100, 101, 102, 110, 111,
    112, 113, 114, 115, 116, 117, 118, 119, 120, 130, 140, 150, 160, 161, 162, 163, 164, 170,
    171, 180, 181, 185, 186, 187, 190, 191, 194, 195, 196, 197, 200, 201, 202, 203, 204, 220,
    221, 222, 223, 224, 230, 231, 232, 233, 234, 240, 241, 242, 243, 244, 900, 901, 3};

struct Reader {
  const uint8_t* data;
  size_t size, at = 0;
  int32_t Int() {
    uint32_t v = 0;
    for (int32_t i = 0; i < 4; ++i) v = v << 8 | (at < size ? data[at++] : 0);
    return int32_t(v);
  }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
};

// Small values most of the time, any value sometimes.
int32_t Param(Reader& r) {
  const uint8_t kind = r.Byte();
  const int32_t v = r.Int();
  return kind < 200 ? v % 700 : v;
}

void Setup() {
  MemInit();
  BltBuildTables();
  gGrpScreenWidth = kW;
  gGrpScreenHeight = kH;
  BankInitTable();
  DispMapAlloc();
  for (int32_t bank = 0; bank < 2; ++bank) {
    BankEnsureSize(bank, kW, kH, kGrpBankCount);
    auto* p = static_cast<uint8_t*>(gBankTable[bank].pixels.data);
    for (int32_t i = 0; i < kW * kH * 4; ++i) p[i] = uint8_t(i * (bank + 3));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (Setup(), true);
  (void)ready;
  static std::vector<uint8_t> surface(size_t(kW) * kH * 4);
  Reader r{data, size};
  const uint8_t pick = r.Byte();
  const int32_t effect = pick < 250 ? kEffects[pick % std::size(kEffects)] : r.Int();
  int32_t v[16];
  for (int32_t& x : v) x = Param(r);
  const int32_t duration = r.Byte() * 4;
  ProcReset();
  WipeSetParams(v[0], v[1], v[2], v[3], v[4] % 3, v[5], v[6], v[7] % 3, duration, effect, v[8],
                v[9], v[10], v[11], v[12], v[13], v[14]);
  WipeStart();
  WipeStartTimers();
  gDrawTarget = DrawTarget{surface.data(), kW, kH};
  for (int32_t frame = 0; frame < 64 && gProc.code == ProcWipeRun; ++frame) {
    gGameClock += 1 + r.Byte();
    WipeAdvance();
    gDrawClip = DirtyRect{0, 0, kW - 1, kH - 1};
    WipeUnmarkRect();
    WipeDrawFrame();
    WipeCheckEnd();
  }
  WipeFreeWork();
  BankFree(kBankWipeOld);
  BankFree(kBankWipeNew);
  return 0;
}

// Pixel loops of blend mode 3: a picture with its own alpha composed onto a destination that keeps
// a meaningful alpha (glyph cells with shadows, layered off-screen pictures). The new alpha is the
// saturating sum of both alphas; colours are weighted by their alphas and divided back by the new
// alpha through the division table.
#include <array>
#include <cstring>

#include "blit/loop.h"
#include "blit/walk.h"

namespace {

// Member T + 2E: Tint applies the tint to the source colour, SrcAlpha composes with both alphas.
template <bool Tint, bool SrcAlpha>
void BltComposeLoopT() {
  const BltState st = gBltState;
  if constexpr (!Tint && !SrcAlpha) {
    BltCopyRows(st);
    return;
  }
  int32_t* const* const B = gBlendTable;
  int32_t* const* const D = gDivTable;
  const BltColorChain& ch = st.chain;

  BltWalk<false>(st, [&](uint8_t* d, const uint8_t* s, uint8_t) {
    const int32_t sa = s[3];
    int32_t x[3];
    if constexpr (Tint) {
      BltChainApply<false, false, true, false>(ch, s, x);
    } else {
      x[0] = s[0];
      x[1] = s[1];
      x[2] = s[2];
    }
    if constexpr (SrcAlpha) {
      if (sa == 0) return;
      const int32_t da = d[3];  // read before byte 3 is rewritten
      if (sa != 255 && da != 0) {
        const int32_t a = da + sa > 255 ? 255 : da + sa;
        const int32_t* rowD = B[da];
        const int32_t* rowS = B[sa];
        d[3] = uint8_t(a);
        for (int k = 0; k < 3; ++k) {
          const int32_t p = rowD[d[k]];
          const int32_t q = p + rowS[x[k] - p];
          d[k] = uint8_t(D[q][a]);
        }
        return;
      }
    }
    if constexpr (Tint) {
      d[0] = uint8_t(x[0]);
      d[1] = uint8_t(x[1]);
      d[2] = uint8_t(x[2]);
      d[3] = uint8_t(sa);
    } else {
      BltCopyPixel(d, s);
    }
  });
}

const std::array<BltLoopFn, 4> gBltComposeLoops = {
    &BltComposeLoopT<false, false>, &BltComposeLoopT<true, false>, &BltComposeLoopT<false, true>,
    &BltComposeLoopT<true, true>};

}  // namespace

BltLoopFn BltComposeLoopMember(uint32_t index) { return gBltComposeLoops[index]; }

/*
 * Checks BltCompose, BltCopy and BltSwapRect, first with hand-worked pixels and small placements,
 * then against the reference implementation in the ref namespace. For the random tests,
 * RandomParams builds settings for a chosen set of features, and Differential runs both
 * implementations on equal copies of random pictures and compares the bytes. The settings point
 * into a mask vector owned by the test, so that vector must stay untouched until both runs are
 * over. Tests that go through ref::ForEachLanes seed their generator inside the lambda, so each
 * run of it meets the same cases. A fatal assertion leaves only the function it stands in, which
 * is why loops around Differential test HasFatalFailure themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "blit/color.h"
#include "blit/compose.h"
#include "blit/loop.h"
#include "tests/blit/guarded.h"
#include "tests/blit/reference.h"

namespace {

using ref::Picture;

// The field order is the byte order of a pixel in memory, because OnePixel passes the address of a
// Px straight to the compositor. Reordering the fields would swap channels in all the expected
// values below.
struct Px {
  uint8_t b, g, r, a;
  bool operator==(const Px&) const = default;
};
// GoogleTest uses this to print a mismatch. The int casts matter: a uint8_t would be streamed as a
// character, not as a number.
std::ostream& operator<<(std::ostream& os, const Px& p) {
  return os << "(" << int(p.b) << "," << int(p.g) << "," << int(p.r) << "," << int(p.a) << ")";
}

// Composes one source pixel onto one destination pixel with the given settings.
Px OnePixel(BltParams p, Px src, Px dst) {
  // Both pixels are by-value parameters, so the compositor works on local copies and the caller's
  // pixels stay as they were. The result is read back from the local dst.
  p.dst = &dst;
  p.dstWidth = p.dstHeight = 1;
  p.src = &src;
  p.srcWidth = p.srcHeight = 1;
  BltCompose(p);
  return dst;
}

// Each row gives source, destination and the wanted result in b, g, r, a order. Watch the fourth
// byte: a plain copy, or source alpha 255 with no other effect, carries the source alpha across,
// while the partial coverages, the colour effects and modes 1 and 2 keep the destination's.
TEST(BltPixel, CoverageColourAndCombineExamples) {
  BltParams alpha;
  alpha.useSrcAlpha = 1;
  BltParams op128;
  op128.opacity = 128;
  // Source alpha and opacity multiply into one coverage. Alpha 255 at opacity 128 gives 128, so
  // white over black becomes 128; alpha 1 at opacity 128 gives about 0.5, which drops to 0 and
  // leaves the pixel alone.
  BltParams alphaOp = alpha;
  alphaOp.opacity = 128;
  // Full mono turns white into 254, not 255; the expected value pins that down, so a rounding
  // change in the grey sum shows up here.
  BltParams mono255;
  mono255.mono = 255;
  // Half mono moves each channel about half way to one common grey. For pure red, blue and green
  // rise from 0 to 39 while red falls by 90 from 255 to 165.
  BltParams mono128;
  mono128.mono = 128;
  BltParams nega255;
  nega255.nega = 255;
  // The negative of 200 is 55, a distance of 145 downward. 145 * 128 / 255 is 72.8, and the step
  // down is 73, giving 127.
  BltParams nega128;
  nega128.nega = 128;
  BltParams tint255;
  tint255.tintLevel = 255;
  tint255.tintR = 10;
  tint255.tintG = 20;
  tint255.tintB = 30;
  // The tint colour is left at its default, which the case expects to be 0. 200 * 128 / 255 is
  // 100.4, yet the result is 99: a downward step is rounded to the larger step, here 101.
  BltParams tint128;
  tint128.tintLevel = 128;
  BltParams toneUp;
  toneUp.toneR = toneUp.toneG = toneUp.toneB = 100;
  // A negative tone pulls toward 0 in proportion to the distance. 200 * 100 / 255 is 78.4, taken
  // as a step of 79, so 200 becomes 121.
  BltParams toneDown;
  toneDown.toneR = toneDown.toneG = toneDown.toneB = -100;
  BltParams add;
  add.mode = 1;
  // In add mode the coverage scales the source before the sum, and this product rounds down: 100 *
  // 128 / 255 is 50.2, taken as 50, and 10 + 50 is 60.
  BltParams add128 = add;
  add128.opacity = 128;
  BltParams sub;
  sub.mode = 2;
  struct Case {
    const char* what;
    BltParams p;
    Px src, dst, want;
  } cases[] = {
      {"plain copy takes the alpha byte", BltParams{}, {1, 2, 3, 4}, {9, 9, 9, 9}, {1, 2, 3, 4}},
      {"alpha 255 copies the whole word", alpha, {1, 2, 3, 255}, {9, 9, 9, 9}, {1, 2, 3, 255}},
      {"alpha 128, x 255 over 0", alpha, {255, 255, 255, 128}, {0, 0, 0, 7}, {128, 128, 128, 7}},
      {"alpha 128, x 0 over 255", alpha, {0, 0, 0, 128}, {255, 255, 255, 7}, {127, 127, 127, 7}},
      {"alpha 0 skips", alpha, {0, 0, 0, 0}, {50, 60, 70, 80}, {50, 60, 70, 80}},
      {"alpha 255, opacity 128", alphaOp, {255, 255, 255, 255}, {0, 0, 0, 5}, {128, 128, 128, 5}},
      {"alpha 1, opacity 128 skips", alphaOp, {255, 255, 255, 1}, {0, 0, 0, 5}, {0, 0, 0, 5}},
      {"opacity alone keeps the alpha byte",
       op128,
       {255, 255, 255, 0},
       {0, 0, 0, 5},
       {128, 128, 128, 5}},
      {"mono 255 on white", mono255, {255, 255, 255, 1}, {0, 0, 0, 9}, {254, 254, 254, 9}},
      {"mono 128 on red", mono128, {0, 0, 255, 1}, {0, 0, 0, 9}, {39, 39, 165, 9}},
      {"nega 255", nega255, {0, 100, 255, 1}, {0, 0, 0, 9}, {255, 155, 0, 9}},
      {"nega 128 on 200", nega128, {200, 200, 200, 1}, {0, 0, 0, 9}, {127, 127, 127, 9}},
      {"tint 255 replaces", tint255, {200, 200, 200, 1}, {0, 0, 0, 9}, {30, 20, 10, 9}},
      {"tint 128 toward 0 on 200", tint128, {200, 200, 200, 1}, {0, 0, 0, 9}, {99, 99, 99, 9}},
      {"tone +100 on 0", toneUp, {0, 0, 0, 1}, {0, 0, 0, 9}, {100, 100, 100, 9}},
      {"tone -100 on 200", toneDown, {200, 200, 200, 1}, {0, 0, 0, 9}, {121, 121, 121, 9}},
      {"add saturates", add, {100, 100, 100, 1}, {200, 200, 200, 9}, {255, 255, 255, 9}},
      {"add at coverage 128", add128, {100, 100, 100, 1}, {10, 10, 10, 9}, {60, 60, 60, 9}},
      {"subtract stops at 0", sub, {100, 100, 100, 1}, {50, 50, 50, 9}, {0, 0, 0, 9}},
  };
  for (const Case& c : cases) EXPECT_EQ(OnePixel(c.p, c.src, c.dst), c.want) << c.what;
}

// Mode 3 also computes an alpha for the result: the two alphas are added and stop at 255, so 100
// and 100 give 200, while 128 and 128 give 255. The colour is not a plain weighted mean of the
// inputs. White at alpha 1 over the same white yields 127, and 128 at alpha 128 over itself yields
// 96. These values are part of the expected behaviour, so do not replace them with a textbook
// formula.
TEST(BltPixel, AlphaComposeExamples) {
  BltParams compose;
  compose.mode = 3;
  compose.useSrcAlpha = 1;
  // Tint level 255 replaces the source colour before it is composed. Over destination alpha 0 the
  // tinted source is taken as it is, so the result shows the tint colour with the source's alpha
  // 40.
  BltParams tinted = compose;
  tinted.tintLevel = 255;
  tinted.tintR = 7;
  tinted.tintG = 8;
  tinted.tintB = 9;
  // Without useSrcAlpha, mode 3 copies the pixel whole, so a source alpha of 0 no longer skips and
  // is stored like any other value.
  BltParams copy;
  copy.mode = 3;
  // Only blue is set, so the other two tint channels keep their default. The wanted pixel {40, 0,
  // 0, 0} shows the tint colour together with the source alpha 0.
  BltParams tintCopy = copy;
  tintCopy.tintLevel = 255;
  tintCopy.tintB = 40;
  struct Case {
    const char* what;
    BltParams p;
    Px src, dst, want;
  } cases[] = {
      {"white 128 over black 128",
       compose,
       {255, 255, 255, 128},
       {0, 0, 0, 128},
       {128, 128, 128, 255}},
      {"255 a100 over 0 a100", compose, {255, 255, 255, 100}, {0, 0, 0, 100}, {127, 127, 127, 200}},
      {"0 a100 over 255 a200 saturates",
       compose,
       {0, 0, 0, 100},
       {255, 255, 255, 200},
       {122, 122, 122, 255}},
      {"200 a50 over 100 a50",
       compose,
       {200, 200, 200, 50},
       {100, 100, 100, 50},
       {137, 137, 137, 100}},
      {"white a1 over white a1",
       compose,
       {255, 255, 255, 1},
       {255, 255, 255, 1},
       {127, 127, 127, 2}},
      {"128 a128 over itself",
       compose,
       {128, 128, 128, 128},
       {128, 128, 128, 128},
       {96, 96, 96, 255}},
      {"destination alpha 0 takes the source",
       compose,
       {1, 2, 3, 40},
       {200, 200, 200, 0},
       {1, 2, 3, 40}},
      {"source alpha 255 replaces", compose, {1, 2, 3, 255}, {200, 200, 200, 9}, {1, 2, 3, 255}},
      {"source alpha 0 leaves", compose, {1, 2, 3, 0}, {200, 200, 200, 9}, {200, 200, 200, 9}},
      {"tinted copy onto alpha 0", tinted, {1, 2, 3, 40}, {200, 200, 200, 0}, {9, 8, 7, 40}},
      {"copy member takes transparent pixels",
       copy,
       {1, 2, 3, 0},
       {200, 200, 200, 9},
       {1, 2, 3, 0}},
      {"tint member stores the source alpha",
       tintCopy,
       {1, 2, 3, 0},
       {200, 200, 200, 9},
       {40, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(OnePixel(c.p, c.src, c.dst), c.want) << c.what;
}

// The first part lists settings that must leave the destination at {9, 9, 9, 9}. The second part
// holds close neighbours that must draw, or in one case skip for another reason, so that a
// compositor rejecting too much would fail as well.
TEST(BltPixel, RejectedSettingsDrawNothing) {
  std::vector<uint8_t> mask = {100};
  BltParams m3op;
  m3op.mode = 3;
  m3op.opacity = 200;
  BltParams m3bright;
  m3bright.mode = 3;
  m3bright.brightness = 1;
  BltParams m3mono;
  m3mono.mode = 3;
  m3mono.mono = 1;
  BltParams m3mask;
  m3mask.mode = 3;
  m3mask.mask = mask.data();
  m3mask.maskWidth = m3mask.maskHeight = 1;
  // Opacity counts by its low byte: 256 & 255 is 0, which draws nothing.
  BltParams op256;
  op256.opacity = 256;
  BltParams mode4;
  mode4.mode = 4;
  BltParams modeNeg;
  modeNeg.mode = -1;
  // The level is added to the mask value. Here 100 - 255 is negative and is held at 0; even the
  // largest mask value, 255, would only reach 0, so at this level no pixel can be drawn.
  BltParams maskLow;
  maskLow.mask = mask.data();
  maskLow.maskWidth = maskLow.maskHeight = 1;
  maskLow.maskLevel = -255;
  // The shift stops at 8, so the lowest useful level is -(255 << 8) = -65280, and a shift of 9
  // shares that end.
  BltParams maskLowShift9 = maskLow;
  maskLowShift9.maskShift = 9;
  maskLowShift9.maskLevel = -65280;
  // Both clip columns are -1, which lies left of the picture, so nothing is drawn. Negative
  // columns alone must not be taken for the whole-picture clip.
  BltParams clipNotWhole;
  clipNotWhole.clipX0 = -1;
  clipNotWhole.clipY0 = 0;
  clipNotWhole.clipX1 = -1;
  clipNotWhole.clipY1 = 0;
  struct Case {
    const char* what;
    BltParams p;
  } cases[] = {{"mode 3 with opacity", m3op},
               {"mode 3 with brightness", m3bright},
               {"mode 3 with mono", m3mono},
               {"mode 3 with a mask", m3mask},
               {"opacity 256", op256},
               {"mode 4", mode4},
               {"mode -1", modeNeg},
               {"mask level at its low end", maskLow},
               {"shift 9 counts as 8", maskLowShift9},
               {"clip (-1, 0, -1, 0)", clipNotWhole}};
  for (const Case& c : cases)
    EXPECT_EQ(OnePixel(c.p, {1, 2, 3, 4}, {9, 9, 9, 9}), (Px{9, 9, 9, 9})) << c.what;

  // Control for the mode 3 rows above: the same mode with no further setting does draw, so it is
  // the added effect that stops them.
  BltParams m3plain;
  m3plain.mode = 3;
  EXPECT_EQ(OnePixel(m3plain, {1, 2, 3, 4}, {9, 9, 9, 9}), (Px{1, 2, 3, 4}))
      << "mode 3 without effects";
  // The low byte of 511 is 255, so the pixel is copied whole, alpha included.
  BltParams op511;
  op511.opacity = 511;
  EXPECT_EQ(OnePixel(op511, {1, 2, 3, 4}, {9, 9, 9, 9}), (Px{1, 2, 3, 4}))
      << "opacity 511 is opaque";
  // Unlike opacity, this flag is on for any bits set, not only those in the low byte. With 256
  // read as on, the source alpha 0 skips the pixel; read as off, the pixel would have been copied.
  BltParams alpha256;
  alpha256.useSrcAlpha = 256;
  EXPECT_EQ(OnePixel(alpha256, {1, 2, 3, 0}, {9, 9, 9, 9}), (Px{9, 9, 9, 9}))
      << "source alpha 256 is on";
  // At level 255 even a mask value of 0 ends at full coverage, so the mask has no effect.
  BltParams maskIgnored;
  maskIgnored.mask = mask.data();
  maskIgnored.maskWidth = maskIgnored.maskHeight = 1;
  maskIgnored.maskLevel = 255;
  EXPECT_EQ(OnePixel(maskIgnored, {1, 2, 3, 4}, {9, 9, 9, 9}), (Px{1, 2, 3, 4}))
      << "level 255 ignores";
  // The level -255 would block the pixel if the mask counted, as maskLow shows. The pixel is drawn
  // because a mask with no columns is treated as no mask.
  BltParams maskEmpty = maskIgnored;
  maskEmpty.maskLevel = -255;
  maskEmpty.maskWidth = 0;
  EXPECT_EQ(OnePixel(maskEmpty, {1, 2, 3, 4}, {9, 9, 9, 9}), (Px{1, 2, 3, 4}))
      << "width 0 is absent";
}

// Each row follows one mask byte through the table: invert, shift left, add the level, then clamp
// to 0..255. For example (100 << 1) - 100 = 100, 255 - 100 = 155, (255 << 8) - 65279 = 1, and 200
// << 1 = 400 stops at 255.
TEST(BltPixel, MaskValues) {
  struct Case {
    int32_t m, invert, shift, level, want;
  } cases[] = {{100, 0, 0, 0, 100},    {100, 0, 1, -100, 100}, {100, 1, 0, 0, 155},
               {255, 0, 8, -65279, 1}, {0, 0, 0, 0, 0},        {200, 0, 1, 0, 255}};
  for (const Case& c : cases) {
    // The limits must be applied before the table is built, as BltPrepareMaskValues is given the
    // limited shift and level and not the raw settings.
    const BltMaskLimits lim = BltLimitMask(c.shift, c.level);
    uint8_t values[256];
    BltPrepareMaskValues(values, c.invert, lim.shift, lim.level);
    EXPECT_EQ(values[c.m], c.want) << c.m << " " << c.shift << " " << c.level;
  }
  EXPECT_EQ(BltLimitMask(9, -70000).level, -65280);
  // Only the low byte of the shift counts, and that is taken before the cap at 8: 0x105 becomes 5,
  // not 8.
  EXPECT_EQ(BltLimitMask(0x105, 0).shift, 5);
}

// Brightness is folded into each tone by moving it toward the end that brightness points at. Tone
// 100 lies 355 from -255; brightness -128 covers 128/255 of that, about 178, leaving -78. At -255
// or 255 brightness wins outright, a tone of 300 is held at 255, and negate flips the sign.
TEST(BltPrepare, ToneFolding) {
  struct Case {
    int32_t tone, bright;
    bool negate;
    int32_t want;
  } cases[] = {{100, -255, false, -255}, {-30, 255, false, 255}, {0, 128, false, 128},
               {100, -128, false, -78},  {300, 0, false, 255},   {50, 0, true, -50}};
  for (const Case& c : cases) {
    int32_t t[3] = {c.tone, c.tone, c.tone};
    BltFoldTones(t, c.bright, c.negate);
    EXPECT_EQ(t[0], c.want) << c.tone << " " << c.bright;
  }
  // Subtract mode with tone red 50: target 0 and row B[205] for the red byte.
  Px s{1, 1, 1, 1}, d{0, 0, 0, 0};
  BltParams p;
  p.mode = 2;
  p.toneR = 50;
  // The composed pixel is thrown away. The call matters for what it leaves in gBltState, which the
  // checks below read, so no other compose may come between. Index 2 is the red byte, as pixels
  // are stored b, g, r, a.
  OnePixel(p, s, d);
  EXPECT_EQ(gBltState.chain.toneTarget[2], 0);
  EXPECT_EQ(gBltState.chain.toneRow[2], gBlendTable[205]);
}

// Composes src onto a fresh destination picture and returns it.
Picture ComposeOnto(BltParams p, Picture dst, Picture& src) {
  // dst is a by-value copy, so the pointer set here stays valid until the return and the caller's
  // picture is not changed. Only src is shared with the caller.
  p.dst = dst.Data();
  p.dstWidth = dst.w;
  p.dstHeight = dst.h;
  p.src = src.Data();
  p.srcWidth = src.w;
  p.srcHeight = src.h;
  BltCompose(p);
  return dst;
}

// Position-coded source: pixel (x, y) holds x, y, 100 + x + y, 255.
Picture Coded(int32_t w, int32_t h) {
  Picture p(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* q = p.At(x, y);
      q[0] = uint8_t(x);
      q[1] = uint8_t(y);
      q[2] = uint8_t(100 + x + y);
      q[3] = 255;
    }
  return p;
}

// The tests read the coded channels: byte 0 tells which source column landed, byte 1 which row,
// and byte 3 whether anything was drawn, since Coded writes 255 there and a fresh Picture holds 0.
TEST(BltPlacement, SourcePositionAndClip) {
  Picture src = Coded(6, 3);
  {
    BltParams p;
    // The source is 6 wide, so from column 2 on there are four columns left. They fill destination
    // columns 0 to 3, and column 4 stays empty.
    p.srcX = 2;
    Picture out = ComposeOnto(p, Picture(10, 4), src);
    EXPECT_EQ(out.At(0, 0)[0], 2) << "source column 2 lands on column 0";
    EXPECT_EQ(out.At(3, 2)[0], 5);
    EXPECT_EQ(out.At(4, 0)[3], 0) << "nothing right of the source";
  }
  {
    BltParams p;
    // With the source placed at 5 and the clip starting at 8, the first three source columns are
    // cut off: 8 - 5 = 3.
    p.x = 5;
    p.clipX0 = 8;
    p.clipY0 = 0;
    p.clipX1 = 20;
    p.clipY1 = 3;
    Picture out = ComposeOnto(p, Picture(12, 4), src);
    EXPECT_EQ(out.At(7, 0)[3], 0);
    EXPECT_EQ(out.At(8, 0)[0], 3) << "first source column drawn is 3";
  }
  {
    // The same rectangle with its corners swapped must give the same picture.
    BltParams a, b;
    a.clipX0 = 9, a.clipY0 = 9, a.clipX1 = 2, a.clipY1 = 2;
    b.clipX0 = 2, b.clipY0 = 2, b.clipX1 = 9, b.clipY1 = 9;
    Picture big = Coded(12, 12);
    EXPECT_EQ(ComposeOnto(a, Picture(12, 12), big).px, ComposeOnto(b, Picture(12, 12), big).px);
  }
  {
    BltParams p;
    p.bottomUp = 1;
    Picture tall = Coded(2, 10);
    Picture out = ComposeOnto(p, Picture(2, 10), tall);
    EXPECT_EQ(out.At(0, 9)[1], 0) << "logical row 0 is stored in row 9";
    EXPECT_EQ(out.At(0, 8)[1], 1);
  }
  {
    // Mask origin 3, width 4: the first column uses mask column 1.
    const uint8_t mask[4] = {0, 255, 0, 0};
    BltParams p;
    p.mask = mask;
    p.maskWidth = 4;
    p.maskHeight = 1;
    p.maskOriginX = 3;
    Picture out = ComposeOnto(p, Picture(6, 1), src);
    // The mask repeats every 4 columns, so columns 0 and 4 both meet mask column 1 and are drawn,
    // while column 1 meets mask column 2, which is 0.
    EXPECT_EQ(out.At(0, 0)[3], 255);
    EXPECT_EQ(out.At(1, 0)[3], 0);
    EXPECT_EQ(out.At(4, 0)[3], 255);
  }
}

// The clips lie right of, below, above-left of and left of an 8x8 picture. Clamping such a clip to
// the edge instead of dropping it would draw a stray row or column.
TEST(BltPlacement, OffPictureClipDrawsNothing) {
  Picture src = Coded(8, 8);
  const int32_t clips[][4] = {{20, 0, 30, 7}, {0, 20, 7, 30}, {-9, -9, -2, -2}, {-5, 0, -1, 7}};
  for (const auto& c : clips) {
    BltParams p;
    p.clipX0 = c[0], p.clipY0 = c[1], p.clipX1 = c[2], p.clipY1 = c[3];
    Picture out = ComposeOnto(p, Picture(8, 8), src);
    EXPECT_EQ(out.px, Picture(8, 8).px) << c[0] << "," << c[1];
  }
}

// Random settings that switch on exactly the features of `bits` (mode 0 to 2 member index, or for
// mode 3 the member index T + 2E).
BltParams RandomParams(std::mt19937& rng, int32_t mode, uint32_t bits, std::vector<uint8_t>& mask) {
  using ref::Uniform;
  BltParams p;
  p.mode = mode;
  // The ranges are wider than the pictures of 1 to 24 pixels in Differential, so partly cut
  // placements and complete misses both occur.
  p.srcX = Uniform(rng, -6, 30);
  p.srcY = Uniform(rng, -6, 30);
  p.x = Uniform(rng, -10, 30);
  p.y = Uniform(rng, -10, 30);
  if (rng() % 3) {
    p.clipX0 = Uniform(rng, -6, 30);
    p.clipY0 = Uniform(rng, -6, 30);
    p.clipX1 = Uniform(rng, -6, 30);
    p.clipY1 = Uniform(rng, -6, 30);
  }
  p.bottomUp = rng() % 3 == 0;
  const int32_t high = 256 * Uniform(rng, -2, 2);  // only the low byte counts
  // For mode 3 the index is translated into the two features it may combine. The others are
  // dropped, since mode 3 with one of them draws nothing and would test little.
  if (mode == 3) bits = ((bits & 1) ? kBltTint : 0) | ((bits & 2) ? kBltSrcAlpha : 0);
  if (bits & kBltSrcAlpha) p.useSrcAlpha = rng() % 2 ? 1 : 256;
  p.opacity = (bits & kBltOpacity) ? Uniform(rng, 1, 254) + high : 255 + high;
  // The tint colour is random even when tint is off; the level alone has to switch it.
  p.tintR = Uniform(rng, 0, 255);
  p.tintG = Uniform(rng, 0, 255);
  p.tintB = Uniform(rng, 0, 255);
  p.tintLevel = (bits & kBltTint) ? Uniform(rng, 1, 255) + high : high;
  if (bits & kBltTone) {
    int32_t t[3];
    // Each value is zeroed half of the time, so one draw in sixteen or more has all four at 0 and
    // would not turn tone on. The loop draws again until BltFoldTones returns true.
    do {
      p.toneR = Uniform(rng, -300, 300) * (rng() % 2);
      p.toneG = Uniform(rng, -300, 300) * (rng() % 2);
      p.toneB = Uniform(rng, -300, 300) * (rng() % 2);
      p.brightness = Uniform(rng, -300, 300) * (rng() % 2);
      t[0] = p.toneR, t[1] = p.toneG, t[2] = p.toneB;
    } while (!BltFoldTones(t, p.brightness, false));
  }
  p.mono = (bits & kBltMono) ? Uniform(rng, 1, 255) + high : high;
  p.nega = (bits & kBltNega) ? Uniform(rng, 1, 255) + high : high;
  const uint32_t maskKind = rng() % 4;
  // A mask is also supplied now and then when its feature is off. Its level is then 255 or more,
  // which must make both implementations ignore it.
  if ((bits & kBltMask) || maskKind == 0) {
    p.maskWidth = Uniform(rng, 1, 7);
    p.maskHeight = Uniform(rng, 1, 7);
    mask.assign(size_t(p.maskWidth) * p.maskHeight, 0);
    ref::FillEdgy(rng, mask.data(), mask.size());
    p.mask = mask.data();
    p.maskShift = Uniform(rng, 0, 12) + 256 * Uniform(rng, 0, 1);
    const BltMaskLimits lim = BltLimitMask(p.maskShift, 0);
    // The range starts one above the low end, because at the low end nothing would be drawn, and
    // stops at 254, because from 255 on the mask no longer counts.
    p.maskLevel =
        (bits & kBltMask) ? Uniform(rng, lim.lowEnd + 1, 254) : 255 + Uniform(rng, 0, 300);
    p.maskOriginX = Uniform(rng, -20, 20);
    p.maskOriginY = Uniform(rng, -20, 20);
    p.maskInvert = rng() % 2;
  } else if (maskKind == 1) {
    mask.assign(1, 0);
    p.mask = mask.data();  // a mask without pixels counts as absent
    p.maskWidth = rng() % 2 ? 0 : 3;
    p.maskHeight = p.maskWidth ? 0 : 2;
    p.maskLevel = Uniform(rng, -300, 300);
  }
  return p;
}

// Runs the compositor and the reference on identical random pictures and compares everything.
void Differential(std::mt19937& rng, BltParams p, bool samePicture) {
  using ref::Uniform;
  Picture dst(Uniform(rng, 1, 24), Uniform(rng, 1, 24));
  ref::FillEdgy(rng, dst.Data(), dst.px.size());
  Picture src(Uniform(rng, 1, 24), Uniform(rng, 1, 24));
  ref::FillEdgy(rng, src.Data(), src.px.size());
  if (samePicture) src = dst;
  Picture want = dst, got = dst;
  Picture wantSrc = src, gotSrc = src;
  const auto setUp = [&](BltParams& q, Picture& d, Picture& s) {
    q.dst = d.Data();
    q.dstWidth = d.w;
    q.dstHeight = d.h;
    q.src = samePicture ? d.Data() : s.Data();
    q.srcWidth = samePicture ? d.w : s.w;
    q.srcHeight = samePicture ? d.h : s.h;
  };
  // Each implementation gets its own parameters and its own buffers. Neither run can therefore see
  // pixels written by the other, even when source and destination overlap.
  BltParams r = p;
  setUp(p, got, gotSrc);
  setUp(r, want, wantSrc);
  BltCompose(p);
  ref::Compose(r);
  ASSERT_EQ(got.px, want.px) << "mode " << p.mode << " opacity " << p.opacity << " alpha "
                             << p.useSrcAlpha << " mask " << (p.mask != nullptr) << " level "
                             << p.maskLevel << " shift " << p.maskShift << " mono " << p.mono
                             << " nega " << p.nega << " tint " << p.tintLevel << " tones "
                             << p.toneR << "," << p.toneG << "," << p.toneB << "," << p.brightness
                             << " bottomUp " << p.bottomUp << " at " << p.x << "," << p.y
                             << " from " << p.srcX << "," << p.srcY << " clip " << p.clipX0 << ","
                             << p.clipY0 << "," << p.clipX1 << "," << p.clipY1;
  ASSERT_EQ(gotSrc.px, wantSrc.px) << "the source is never written";
}

// Walks through the 128 feature sets of modes 0 to 2 with 12 random settings each, then the 4 of
// mode 3 with 60 each. That is 4608 + 240 = 4848 comparisons for one run of the lambda.
TEST(BltDifferential, EveryMemberMatchesTheReference) {
  ref::ForEachLanes([] {
    std::mt19937 rng(12345);
    std::vector<uint8_t> mask;
    for (int32_t mode = 0; mode < 3; ++mode)
      for (uint32_t index = 0; index < 128; ++index)
        for (int rep = 0; rep < 12; ++rep) {
          Differential(rng, RandomParams(rng, mode, index, mask), false);
          if (HasFatalFailure()) return;
        }
    for (uint32_t index = 0; index < 4; ++index)
      for (int rep = 0; rep < 60; ++rep) {
        Differential(rng, RandomParams(rng, 3, index, mask), false);
        if (HasFatalFailure()) return;
      }
  });
}

TEST(BltDifferential, RandomSettingsAndModes) {
  ref::ForEachLanes([] {
    std::mt19937 rng(777);
    std::vector<uint8_t> mask;
    // Mode 3 is listed twice to be drawn more often. Modes 4 and -1 are invalid, and both
    // implementations must then leave the picture alone.
    const int32_t modes[] = {0, 1, 2, 3, 3, 4, -1};
    for (int rep = 0; rep < 3000; ++rep) {
      const int32_t mode = modes[rng() % 7];
      Differential(rng, RandomParams(rng, mode, rng() % 128, mask), false);
      if (HasFatalFailure()) return;
    }
  });
}

TEST(BltDifferential, SourceAndDestinationInOnePicture) {
  ref::ForEachLanes([] {
    std::mt19937 rng(4242);
    std::vector<uint8_t> mask;
    for (int rep = 0; rep < 1500; ++rep) {
      const int32_t mode = int32_t(rng() % 4);
      // Plain copies (member 0) half of the time: they take the row-copy path.
      const uint32_t bits = rng() % 2 ? 0 : rng() % 128;
      // A bottom-up destination walks its rows upward through the same memory the source rows
      // walk downward: the vector forms must see the overlap there too.
      Differential(rng, RandomParams(rng, mode, bits, mask), true);
      if (HasFatalFailure()) return;
    }
  });
}

// Tones that all reach -255 or 255 (a fade's first frame, or its last toward white) leave nothing
// of the source's colour and take their own loop; the settings one step short of them, and those
// with only some tones at an end, take the general one. Each against the reference, over random
// placements, in every form.
TEST(BltDifferential, FadesToBlackAndWhite) {
  struct Case {
    const char* name;
    int32_t brightness, toneR, toneG, toneB, mono, tintLevel;
  };
  const Case cases[] = {
      {"black", -255, 0, 0, 0, 0, 0},
      {"past black", -300, 40, -20, 0, 0, 0},
      {"one short of black", -254, 0, 0, 0, 0, 0},
      {"no brightness", 0, 0, 0, 0, 0, 0},
      {"white", 255, 0, 0, 0, 0, 0},
      {"one short of white", 254, 0, 0, 0, 0, 0},
      {"tones at both ends", 0, 255, -255, -300, 0, 0},
      {"one tone short of the end", 0, 255, -254, -255, 0, 0},
      {"grey and tint, then black", -255, 0, 0, 0, 200, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ref::ForEachLanes([&] {
      std::mt19937 rng(2024);
      std::vector<uint8_t> mask;
      for (int rep = 0; rep < 200; ++rep) {
        // Starts from a plain copy with random placement, then overwrites the tone, mono and tint
        // settings with those of the case. The tint colour stays random.
        BltParams p = RandomParams(rng, 0, 0, mask);
        p.brightness = c.brightness;
        p.toneR = c.toneR, p.toneG = c.toneG, p.toneB = c.toneB;
        p.mono = c.mono;
        p.tintLevel = c.tintLevel;
        // Every fourth repetition composes a picture onto itself, so overlap is covered as well.
        Differential(rng, p, rep % 4 == 0);
        if (HasFatalFailure()) return;
      }
    });
  }
}

// Pictures with source alpha come in runs of transparent, opaque and mixed pixels, which the vector
// forms test a run of groups at a time: runs of every length against the reference, for members
// with source alpha in every mode and form.
TEST(BltDifferential, RunsOfTransparentAndOpaquePixels) {
  using ref::Uniform;
  ref::ForEachLanes([] {
    std::mt19937 rng(31337);
    std::vector<uint8_t> mask;
    for (int rep = 0; rep < 800; ++rep) {
      Picture src(Uniform(rng, 1, 64), Uniform(rng, 1, 5));
      Picture dst(Uniform(rng, 1, 64), Uniform(rng, 1, 5));
      ref::FillEdgy(rng, src.Data(), src.px.size());
      ref::FillEdgy(rng, dst.Data(), dst.px.size());
      const size_t pixels = src.px.size() / 4;
      // The inner loop advances i, so the outer loop has no step of its own. The last run is cut
      // at the end of the picture, and runs continue from one row into the next.
      for (size_t i = 0; i < pixels;) {
        const int32_t length = Uniform(rng, 1, 40), kind = int32_t(rng() % 3);
        for (int32_t k = 0; k < length && i < pixels; ++k, ++i)
          src.px[i * 4 + 3] = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng());
      }
      // Source alpha is on in each repetition; half of them add a random set of other features.
      const uint32_t bits = kBltSrcAlpha | (rng() % 2 ? 0 : uint32_t(rng() % 128));
      BltParams p = RandomParams(rng, int32_t(rng() % 3), bits, mask);
      p.src = src.Data(), p.srcWidth = src.w, p.srcHeight = src.h;
      p.dstWidth = dst.w, p.dstHeight = dst.h;
      Picture want = dst;
      p.dst = dst.Data();
      BltCompose(p);
      // The same settings are used again with only the destination changed. That relies on
      // BltCompose leaving the source pixels as they were.
      p.dst = want.Data();
      ref::Compose(p);
      ASSERT_EQ(dst.px, want.px) << "rep " << rep << " mode " << p.mode << " opacity " << p.opacity
                                 << " mask " << (p.mask != nullptr);
    }
  });
}

TEST(BltCopy, MatchesComposeOfTheSameFields) {
  std::mt19937 rng(99);
  std::vector<uint8_t> mask;
  for (int rep = 0; rep < 800; ++rep) {
    BltParams p = RandomParams(rng, 0, rng() % 4, mask);
    p.bottomUp = 0;
    p.mask = nullptr;
    Picture dst(ref::Uniform(rng, 1, 20), ref::Uniform(rng, 1, 20));
    Picture src(ref::Uniform(rng, 1, 20), ref::Uniform(rng, 1, 20));
    ref::FillEdgy(rng, dst.Data(), dst.px.size());
    ref::FillEdgy(rng, src.Data(), src.px.size());
    Picture want = dst;
    // The initialiser is positional, so its order must follow the members of BltCopyParams. The
    // reference below gets only these fields, and the rest of the random settings drop out of the
    // comparison.
    BltCopyParams c{dst.Data(), dst.w,    dst.h,         src.Data(), src.w, src.h,
                    p.srcX,     p.srcY,   p.useSrcAlpha, p.x,        p.y,   p.clipX0,
                    p.clipY0,   p.clipX1, p.clipY1,      p.opacity};
    BltCopy(c);
    BltParams r;
    r.dst = want.Data(), r.dstWidth = want.w, r.dstHeight = want.h;
    r.src = src.Data(), r.srcWidth = src.w, r.srcHeight = src.h;
    r.srcX = p.srcX, r.srcY = p.srcY, r.useSrcAlpha = p.useSrcAlpha, r.x = p.x, r.y = p.y;
    r.clipX0 = p.clipX0, r.clipY0 = p.clipY0, r.clipX1 = p.clipX1, r.clipY1 = p.clipY1;
    r.opacity = p.opacity;
    ref::Compose(r);
    ASSERT_EQ(dst.px, want.px);
  }
  BltCopyParams none;
  Picture d(2, 2), s = Coded(2, 2);
  none.dst = d.Data(), none.dstWidth = 2, none.dstHeight = 2, none.src = s.Data(),
  none.srcWidth = 2, none.srcHeight = 2, none.opacity = 256;
  BltCopy(none);
  EXPECT_EQ(d.px, Picture(2, 2).px) << "opacity 256 draws nothing";
}

// Source corners are inclusive: 7..2 by 5..1 is 6 by 5 pixels. Clamping one side does not shift
// the other. With dstX -3, the 6 columns from source column 1 shrink to 3, yet still start at
// column 1; source corner -4 becomes 0 while the destination stays at 2.
TEST(BltSwapRect, ClampsBothCornersIndependently) {
  struct Case {
    const char* what;
    int32_t dstX, dstY, x1, y1, x2, y2;
    // Expected: destination (dx, dy) holds source (sx, sy) for the area (w x h).
    int32_t dx, dy, sx, sy, w, h;
  } cases[] = {
      {"corners in any order", 0, 0, 7, 5, 2, 1, 0, 0, 2, 1, 6, 5},
      {"left cut keeps the source corner", -3, 0, 1, 0, 6, 1, 0, 0, 1, 0, 3, 2},
      {"source clamped to its picture", 2, 2, -4, -4, 3, 3, 2, 2, 0, 0, 4, 4},
  };
  for (const Case& c : cases) {
    Picture dst(10, 10);
    Picture src = Coded(9, 8);
    const Picture dst0 = dst, src0 = src;
    BltSwapRect(dst.Data(), dst.w, dst.h, c.dstX, c.dstY, src.Data(), src.w, src.h, c.x1, c.y1,
                c.x2, c.y2);
    // Both expected pictures are built from the untouched copies, so the order of the two memcpy
    // calls cannot affect the result.
    Picture wantDst = dst0, wantSrc = src0;
    for (int32_t y = 0; y < c.h; ++y)
      for (int32_t x = 0; x < c.w; ++x) {
        std::memcpy(wantDst.At(c.dx + x, c.dy + y),
                    const_cast<Picture&>(src0).At(c.sx + x, c.sy + y), 4);
        std::memcpy(wantSrc.At(c.sx + x, c.sy + y),
                    const_cast<Picture&>(dst0).At(c.dx + x, c.dy + y), 4);
      }
    EXPECT_EQ(dst.px, wantDst.px) << c.what;
    EXPECT_EQ(src.px, wantSrc.px) << c.what;
  }
}

// Rectangles reaching off guarded pictures in every direction: the exchange does what the
// reference does to both pictures, and touches nothing outside them.
TEST(BltSwapRect, StaysInsideBothPictures) {
  std::mt19937 rng(5);
  for (int rep = 0; rep < 2000; ++rep) {
    using ref::Uniform;
    Picture dst0(Uniform(rng, 1, 9), Uniform(rng, 1, 9)),
        src0(Uniform(rng, 1, 9), Uniform(rng, 1, 9));
    ref::FillEdgy(rng, dst0.Data(), dst0.px.size());
    ref::FillEdgy(rng, src0.Data(), src0.px.size());
    // The guarded pictures are made before ref::SwapRect turns dst0 and src0 into the expected
    // results.
    ref::Guarded dst(dst0), src(src0);
    int32_t v[6];
    for (int32_t& x : v) x = Uniform(rng, -12, 12);
    BltSwapRect(dst.Data(), dst.w, dst.h, v[0], v[1], src.Data(), src.w, src.h, v[2], v[3], v[4],
                v[5]);
    ref::SwapRect(dst0, v[0], v[1], src0, v[2], v[3], v[4], v[5]);
    ASSERT_EQ(dst.Contents().px, dst0.px) << "rep " << rep;
    ASSERT_EQ(src.Contents().px, src0.px) << "rep " << rep;
    ASSERT_TRUE(dst.GuardsIntact()) << "rep " << rep;
    ASSERT_TRUE(src.GuardsIntact()) << "rep " << rep;
  }
}

}  // namespace

namespace {

// Every vector form of the weighted members must give the tables' values for every colour pair
// and every coverage: source alpha a (then opacity a) over destination d, in blend, add and
// subtract. The picture is 256 pixels wide, so the one-pixel tail of a row is reached too.
TEST(BltExhaustive, EveryColourPairAtEveryCoverage) {
  Picture src(256, 256), dst(256, 256);
  ref::ForEachLanes([&] {
    for (int32_t mode = 0; mode < 3; ++mode)
      for (int32_t byOpacity = 0; byOpacity < 2; ++byOpacity)
        for (int32_t a = 0; a < 256; ++a) {
          for (int32_t y = 0; y < 256; ++y)
            for (int32_t x = 0; x < 256; ++x) {
              uint8_t* s = src.At(x, y);
              uint8_t* d = dst.At(x, y);
              // Column x is the source colour and row y the destination colour, so one 256x256
              // picture holds each of the 65536 pairs. Both are refilled before each compose
              // because the destination is overwritten.
              s[0] = s[1] = s[2] = uint8_t(x), s[3] = uint8_t(byOpacity ? 255 : a);
              d[0] = d[1] = d[2] = uint8_t(y), d[3] = 33;
            }
          BltCompose({.dst = dst.Data(),
                      .dstWidth = 256,
                      .dstHeight = 256,
                      .src = src.Data(),
                      .srcWidth = 256,
                      .srcHeight = 256,
                      .useSrcAlpha = 1 - byOpacity,
                      .opacity = byOpacity ? a : 255,
                      .mode = mode});
          if (byOpacity && a == 0) continue;  // opacity 0 draws nothing: checked elsewhere
          int32_t firstBad = -1;
          // Searches for the first wrong pixel and asserts once, instead of 65536 times per
          // compose. The index splits back into x (low 8 bits) and y.
          for (int32_t i = 0; i < 65536 && firstBad < 0; ++i) {
            const int32_t x = i & 255, y = i >> 8;
            int32_t want = y;
            // At alpha 0 the blend skips the pixel, so the wanted value stays y.
            if (mode == 0 && a != 0) want = y + ref::Blend(a, x - y);
            if (mode == 1) want = std::min(255, y + ref::Level(a, x));
            if (mode == 2) want = std::max(0, y - ref::Level(a, x));
            // Only a blend at full coverage copies the whole pixel with its alpha 255. In the
            // other cases the destination's 33 must survive.
            const int32_t wantAlpha = mode == 0 && a == 255 ? 255 : 33;
            const uint8_t* d = &dst.px[size_t(i) * 4];
            if (d[0] != want || d[1] != want || d[2] != want || d[3] != wantAlpha) firstBad = i;
          }
          ASSERT_EQ(firstBad, -1) << "mode " << mode << (byOpacity ? " opacity " : " alpha ") << a
                                  << " x " << (firstBad & 255) << " d " << (firstBad >> 8);
        }
  });
}

}  // namespace

// Throughput of the compositor and the effect primitives at 640 x 480, each beside the nearest
// pixman operation (or memcpy, the bandwidth limit) measured in the same run. The summary at the
// end prints one "ratio ours/peer value" line per comparison: our throughput over the peer's.
//
// Pixman's results differ in rounding (it divides by 255 with rounding, and works on premultiplied
// colour); it is a speed reference only.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "bench/screen.h"
#include "blit/compose.h"
#include "blit/lanes.h"
#include "blit/tables.h"
#include "core/services/mem.h"
#include "effect/filter.h"
#include "effect/mosaic.h"
#include "effect/paint.h"
#include "effect/stretch.h"

namespace {

using bench::kH;
using bench::kPixels;
using bench::kW;
using bench::Measure;

// Tightly packed 32-bit pixels, alpha in the top byte and rows w pixels apart with no padding.
// BltParams and pixman images point into px without owning it, so a Frame has to stay alive, and
// px must not be resized, while either is in use.
struct Frame {
  std::vector<uint32_t> px;
  int32_t w, h;
  // The vector is built from the arguments, not from w and h, because px is declared first and
  // those members are not yet set at that point. Its elements start at zero, so a Frame left
  // unfilled is transparent black.
  Frame(int32_t width, int32_t height) : px(size_t(width) * height), w(width), h(height) {}
};

// A character-like picture: an opaque body, a transparent surround and a soft edge.
Frame Sprite(int32_t w, int32_t h, uint32_t seed) {
  Frame f(w, h);
  std::mt19937 rng(seed);
  // At 640 x 480 the radius r is 480 * 0.45 = 216. Taking the smaller side keeps the body inside
  // the picture in both directions.
  const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.45;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // Scaling x by 0.8 turns the circle into an ellipse wider than it is tall: with r = 216 it
      // reaches 270 pixels to each side but 216 up and down.
      const double d = std::hypot((x - cx) * 0.8, y - cy);
      // The edge is a linear ramp over the outer 12 percent of the radius. With r = 216 the ramp
      // is 25.92 wide: d up to 190.08 gives 1, d of 216 or more gives 0, and d = 209.52 gives
      // 0.25, which becomes alpha 64. The clamp keeps the result within 0 to 255 before the shift.
      const double t = std::clamp((r - d) / (r * 0.12), 0.0, 1.0);
      const uint32_t a = uint32_t(std::lround(t * 255));
      // One random number is drawn per pixel whatever its alpha, so fully transparent pixels carry
      // colour too. That is valid for straight alpha; Premultiplied turns such pixels into zero.
      f.px[size_t(y) * w + x] = a << 24 | (rng() & 0xFFFFFF);
    }
  return f;
}

// The seed fixes the picture, since mt19937 yields the same sequence each time. A benchmark and
// its pixman peer therefore get identical input by passing equal sizes, seeds and opaque flags;
// change them on both sides or the ratio compares different data.
Frame Noise(int32_t w, int32_t h, uint32_t seed, bool opaque) {
  Frame f(w, h);
  std::mt19937 rng(seed);
  for (auto& p : f.px) p = opaque ? (rng() | 0xFF000000u) : rng();
  return f;
}

// The same picture with premultiplied colour, as pixman's a8r8g8b8 expects.
Frame Premultiplied(const Frame& in) {
  Frame f = in;
  for (auto& p : f.px) {
    const uint32_t a = p >> 24;
    uint32_t out = a << 24;
    // Scales blue, green and red by alpha, truncating: a channel of 200 at alpha 128 becomes 25600
    // / 255 = 100. At alpha 255 a channel is unchanged, which is why opaque sources are passed to
    // pixman without this step.
    for (int s = 0; s < 24; s += 8) out |= (((p >> s) & 0xFF) * a / 255) << s;
    p = out;
  }
  return f;
}

// Wraps the pixels without copying them, hence the non-const Frame: pixman may write through the
// pointer. The stride is given in bytes, four per pixel. The caller must unref the image and keep
// the Frame alive until then.
pixman_image_t* Image(Frame& f, pixman_format_code_t format) {
  return pixman_image_create_bits(format, f.w, f.h, f.px.data(), f.w * 4);
}

// Fills in just the two pictures; each benchmark then sets the fields of the operation it
// measures. The result holds raw pointers into both frames, so it must not outlive them.
BltParams Onto(Frame& dst, const Frame& src) {
  BltParams p;
  p.dst = dst.px.data();
  p.dstWidth = dst.w;
  p.dstHeight = dst.h;
  p.src = src.px.data();
  p.srcWidth = src.w;
  p.srcHeight = src.h;
  return p;
}

// One whole-screen compose per iteration.
void ComposeLoop(benchmark::State& state, const BltParams& p) {
  // The destination is not reset between iterations, so a blending pass works over the result of
  // the one before it. Setup stays outside the lambda and is not part of the measured work.
  Measure(state, kPixels, [&] { BltCompose(p); });
}

// Ours.
void BM_copy(benchmark::State& state) {
  Frame src = Noise(kW, kH, 1, false), dst(kW, kH);
  ComposeLoop(state, Onto(dst, src));
}

void BM_blend(benchmark::State& state) {
  Frame src = Sprite(kW, kH, 2), dst = Noise(kW, kH, 3, true);
  BltParams p = Onto(dst, src);
  // BM_pixman_over uses the same seeds, 2 for the sprite and 3 for the background, but
  // premultiplies the sprite first.
  p.useSrcAlpha = 1;
  ComposeLoop(state, p);
}

void BM_blend_noise(benchmark::State& state) {
  Frame src = Noise(kW, kH, 2, false), dst = Noise(kW, kH, 3, true);
  BltParams p = Onto(dst, src);
  p.useSrcAlpha = 1;
  ComposeLoop(state, p);
}

void BM_opacity(benchmark::State& state) {
  Frame src = Noise(kW, kH, 4, true), dst = Noise(kW, kH, 5, true);
  BltParams p = Onto(dst, src);
  // BM_pixman_over_solid expresses the same 180 of 255 as a 16-bit mask alpha; the two values have
  // to change together.
  p.opacity = 180;
  ComposeLoop(state, p);
}

std::vector<uint8_t> MaskTile() {
  std::vector<uint8_t> m(64 * 64);
  // A diagonal ramp that wraps at 256, so neighbouring mask values differ: (63, 0) gives 252, and
  // (63, 63) gives 441 & 255 = 185.
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) m[size_t(y) * 64 + x] = uint8_t((x * 4 + y * 3) & 0xFF);
  return m;
}

void BM_mask(benchmark::State& state) {
  Frame src = Noise(kW, kH, 6, true), dst = Noise(kW, kH, 7, true);
  std::vector<uint8_t> mask = MaskTile();
  BltParams p = Onto(dst, src);
  p.mask = mask.data();
  p.maskWidth = p.maskHeight = 64;
  ComposeLoop(state, p);
}

void BM_add(benchmark::State& state) {
  Frame src = Noise(kW, kH, 8, true), dst = Noise(kW, kH, 9, true);
  BltParams p = Onto(dst, src);
  p.mode = 1;
  ComposeLoop(state, p);
}

void BM_chain(benchmark::State& state) {
  Frame src = Sprite(kW, kH, 10), dst = Noise(kW, kH, 11, true);
  std::vector<uint8_t> mask = MaskTile();
  BltParams p = Onto(dst, src);
  // Source alpha, opacity, mask, mono, nega, tint and tones are all requested in one call, to time
  // them combined. No peer is paired with this in main, so it appears in the throughput list and
  // gets no ratio.
  p.useSrcAlpha = 1;
  p.opacity = 200;
  p.mask = mask.data();
  p.maskWidth = p.maskHeight = 64;
  p.mono = 100;
  p.nega = 50;
  p.tintR = 200, p.tintG = 100, p.tintB = 50, p.tintLevel = 80;
  p.toneR = 40, p.toneG = -30, p.toneB = 20, p.brightness = -60;
  ComposeLoop(state, p);
}

// A screen fade: tones only (brightness folded in), the whole screen every frame.
void BM_fade(benchmark::State& state) {
  Frame src = Noise(kW, kH, 18, true), dst(kW, kH);
  BltParams p = Onto(dst, src);
  p.brightness = -128;
  ComposeLoop(state, p);
}

// The first frame of the fade-in after a load: the screen at brightness -255, all black.
void BM_fade_black(benchmark::State& state) {
  Frame src = Noise(kW, kH, 18, true), dst(kW, kH);
  BltParams p = Onto(dst, src);
  // Since the resulting colour is constant, main sets this against BM_pixman_fill, not against a
  // copy.
  p.brightness = -255;
  ComposeLoop(state, p);
}

void BM_filter_chain(benchmark::State& state) {
  Frame dst = Noise(kW, kH, 12, true);
  // x2 and y2 are the last column and row, not a width and height, hence the minus 1. The filter
  // works in place, so each iteration filters the output of the previous one.
  const EffFilterParams p = {
      .area = {.dst = dst.px.data(), .width = kW, .height = kH, .x2 = kW - 1, .y2 = kH - 1},
      .steps = {.mono = 100,
                .nega = 50,
                .tintR = 200,
                .tintG = 100,
                .tintB = 50,
                .tintLevel = 80,
                .toneR = 40,
                .toneG = -30,
                .toneB = 20,
                .brightness = -60},
      .alpha = 128};
  Measure(state, kPixels, [&] { EffFilterRect(p); });
}

void BM_fill(benchmark::State& state) {
  Frame dst(kW, kH);
  // The colour matches the 0xFF0A141E that BM_pixman_fill writes: 10, 20 and 30 are 0x0A, 0x14 and
  // 0x1E.
  const EffPaintParams p = {
      .area = {.dst = dst.px.data(), .width = kW, .height = kH, .x2 = kW - 1, .y2 = kH - 1},
      .red = 10,
      .green = 20,
      .blue = 30};
  Measure(state, kPixels, [&] { EffPaintRect(p); });
}

// The stretch at a scale games use (state.range(0) in hundredths): the source is the screen's
// size over the scale, so every iteration writes the whole screen.
Frame StretchSource(benchmark::State& state) {
  // The range is a percentage, so 50 asks for a 1280 x 960 source and 200 for 320 x 240. Sizes
  // that do not divide evenly are rounded: 150 gives 427 x 320. A benchmark calling this must be
  // registered with an argument, as Scales does, or range(0) has nothing to read.
  const double scale = state.range(0) / 100.0;
  return Noise(int32_t(std::lround(kW / scale)), int32_t(std::lround(kH / scale)), 13, true);
}

void BM_stretch(benchmark::State& state) {
  Frame src = StretchSource(state), dst(kW, kH);
  Measure(state, kPixels, [&] {
    // Both rectangles are given by their first and last pixel, so the whole source is mapped onto
    // the whole screen.
    EffStretch(dst.px.data(), kW, kH, 0, 0, kW - 1, kH - 1, src.px.data(), src.w, src.h, 0, 0,
               src.w - 1, src.h - 1, 255, 0);
  });
}

void BM_mosaic(benchmark::State& state) {
  Frame src = Noise(kW, kH, 14, true), dst(kW, kH);
  Measure(state, kPixels, [&] {
    EffMosaic(dst.px.data(), kW, kH, 0, 0, src.px.data(), kW, kH, 0, 0, kW - 1, kH - 1, 128, 255);
  });
}

// One iteration covers 1000 * 28 * 28 = 784,000 pixels, about two and a half screens; cells may
// overlap, and each is counted in full.
constexpr int32_t kCell = 28, kCells = 1000;

// Cell positions spread over the screen, the same for ours and pixman's.
std::vector<std::pair<int32_t, int32_t>> CellPositions() {
  std::vector<std::pair<int32_t, int32_t>> out;
  std::mt19937 rng(15);
  // The remainders keep x within 0 to 611 and y within 0 to 451, so a cell ends at column 638 or
  // row 478 at the latest and is never clipped. The pixel count given to Measure relies on that.
  // Braces evaluate left to right, so x takes the first random number of each pair and y the
  // second.
  for (int32_t i = 0; i < kCells; ++i)
    out.push_back({int32_t(rng() % (kW - kCell)), int32_t(rng() % (kH - kCell))});
  return out;
}

// Every cell position composed once per iteration.
void CellsLoop(benchmark::State& state, BltParams p) {
  // The positions are built before measuring starts. The parameters arrive by value because x and
  // y are overwritten for each cell, though the pointers inside still refer to the caller's
  // frames.
  const auto pos = CellPositions();
  Measure(state, int64_t(kCells) * kCell * kCell, [&] {
    for (const auto& [x, y] : pos) {
      p.x = x;
      p.y = y;
      BltCompose(p);
    }
  });
}

void BM_cells(benchmark::State& state) {
  Frame cell = Sprite(kCell, kCell, 16), dst = Noise(kW, kH, 17, true);
  BltParams p = Onto(dst, cell);
  p.useSrcAlpha = 1;
  CellsLoop(state, p);
}

// Glyph cells built with the alpha-compose mode (a shadow, then the glyph over it).
void BM_compose_cells(benchmark::State& state) {
  // The target starts out as transparent black, unlike the opaque noise in BM_cells, and keeps
  // what earlier cells and iterations left in it.
  Frame cell = Sprite(kCell, kCell, 19), dst(kW, kH);
  BltParams p = Onto(dst, cell);
  p.useSrcAlpha = 1;
  p.mode = 3;
  CellsLoop(state, p);
}

// Peers.
void BM_memcpy(benchmark::State& state) {
  Frame src = Noise(kW, kH, 1, false), dst(kW, kH);
  Measure(state, kPixels, [&] { std::memcpy(dst.px.data(), src.px.data(), size_t(kPixels) * 4); });
}

// Both frames are taken by value so that their pixels live here for as long as the images that
// point at them. The mask is only borrowed: it may be null, and the caller that created it
// releases it after this returns. The source must already suit srcFormat, premultiplied if that
// format has alpha.
void PixmanComposite(benchmark::State& state, pixman_op_t op, Frame src, pixman_image_t* mask,
                     Frame dst, pixman_format_code_t srcFormat) {
  pixman_image_t* s = Image(src, srcFormat);
  // The x8 format makes pixman treat the destination as opaque and ignore its top byte.
  pixman_image_t* d = Image(dst, PIXMAN_x8r8g8b8);
  Measure(state, kPixels,
          [&] { pixman_image_composite32(op, s, mask, d, 0, 0, 0, 0, 0, 0, kW, kH); });
  pixman_image_unref(s);
  pixman_image_unref(d);
}

void BM_pixman_over(benchmark::State& state) {
  PixmanComposite(state, PIXMAN_OP_OVER, Premultiplied(Sprite(kW, kH, 2)), nullptr,
                  Noise(kW, kH, 3, true), PIXMAN_a8r8g8b8);
}

void BM_pixman_over_noise(benchmark::State& state) {
  PixmanComposite(state, PIXMAN_OP_OVER, Premultiplied(Noise(kW, kH, 2, false)), nullptr,
                  Noise(kW, kH, 3, true), PIXMAN_a8r8g8b8);
}

void BM_pixman_over_solid(benchmark::State& state) {
  // Multiplying by 257 widens 8 bits to pixman's 16 exactly: 255 becomes 65535 and 180 becomes
  // 46260. The image serves as a mask, for which just the alpha counts, so the colour stays zero.
  pixman_color_t c{0, 0, 0, uint16_t(180 * 257)};
  pixman_image_t* m = pixman_image_create_solid_fill(&c);
  PixmanComposite(state, PIXMAN_OP_OVER, Noise(kW, kH, 4, true), m, Noise(kW, kH, 5, true),
                  PIXMAN_a8r8g8b8);
  pixman_image_unref(m);
}

void BM_pixman_over_a8(benchmark::State& state) {
  std::vector<uint8_t> tile = MaskTile();
  // The stride is 64 bytes, one per mask pixel; pixman requires a multiple of four. The image
  // points into tile, which therefore has to outlive it.
  pixman_image_t* m =
      pixman_image_create_bits(PIXMAN_a8, 64, 64, reinterpret_cast<uint32_t*>(tile.data()), 64);
  // Without the repeat, pixman reads the mask as transparent beyond its 64 x 64 pixels, and most
  // of the screen would receive nothing.
  pixman_image_set_repeat(m, PIXMAN_REPEAT_NORMAL);
  PixmanComposite(state, PIXMAN_OP_OVER, Noise(kW, kH, 6, true), m, Noise(kW, kH, 7, true),
                  PIXMAN_a8r8g8b8);
  pixman_image_unref(m);
}

void BM_pixman_add(benchmark::State& state) {
  PixmanComposite(state, PIXMAN_OP_ADD, Noise(kW, kH, 8, true), nullptr, Noise(kW, kH, 9, true),
                  PIXMAN_x8r8g8b8);
}

void BM_pixman_fill(benchmark::State& state) {
  Frame dst(kW, kH);
  // Here the stride counts 32-bit words, so it is kW, whereas Image passes bytes.
  Measure(state, kPixels, [&] { pixman_fill(dst.px.data(), kW, 32, 0, 0, kW, kH, 0xFF0A141Eu); });
}

void BM_pixman_nearest(benchmark::State& state) {
  Frame src = StretchSource(state), dst(kW, kH);
  pixman_image_t* s = Image(src, PIXMAN_x8r8g8b8);
  pixman_image_t* d = Image(dst, PIXMAN_x8r8g8b8);
  pixman_transform_t t;
  // A pixman transform maps destination coordinates back to the source, so the factor is source
  // over destination: enlarging by 2 gives 320 / 640 = 0.5. Using the rounded source size keeps
  // the last column and row inside the picture.
  pixman_transform_init_scale(&t, pixman_double_to_fixed(double(src.w) / kW),
                              pixman_double_to_fixed(double(src.h) / kH));
  pixman_image_set_transform(s, &t);
  pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
  Measure(state, kPixels, [&] {
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
  });
  pixman_image_unref(s);
  pixman_image_unref(d);
}

void BM_pixman_cells(benchmark::State& state) {
  // Sprite seed 16, background seed 17 and the shared positions repeat the input of BM_cells, with
  // the sprite premultiplied for pixman.
  Frame cell = Premultiplied(Sprite(kCell, kCell, 16)), dst = Noise(kW, kH, 17, true);
  const auto pos = CellPositions();
  pixman_image_t* s = Image(cell, PIXMAN_a8r8g8b8);
  pixman_image_t* d = Image(dst, PIXMAN_x8r8g8b8);
  Measure(state, int64_t(kCells) * kCell * kCell, [&] {
    for (const auto& [x, y] : pos)
      pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, x, y, kCell, kCell);
  });
  pixman_image_unref(s);
  pixman_image_unref(d);
}

// Benchmarks run in the order they are registered, which keeps an operation close in time to its
// peer. The macro uses the function's name as the benchmark's name, and main looks rates up by
// that string, so renaming a function here means changing the tables there as well.
BENCHMARK(BM_copy);
BENCHMARK(BM_memcpy);
BENCHMARK(BM_blend);
BENCHMARK(BM_pixman_over);
BENCHMARK(BM_blend_noise);
BENCHMARK(BM_pixman_over_noise);
BENCHMARK(BM_opacity);
BENCHMARK(BM_pixman_over_solid);
BENCHMARK(BM_mask);
BENCHMARK(BM_pixman_over_a8);
BENCHMARK(BM_add);
BENCHMARK(BM_pixman_add);
BENCHMARK(BM_chain);
BENCHMARK(BM_fade);
BENCHMARK(BM_fade_black);
BENCHMARK(BM_filter_chain);
BENCHMARK(BM_fill);
BENCHMARK(BM_pixman_fill);
// Registration and the ratio table in main both read this list, so a scale added here is measured
// and reported without further edits.
constexpr int32_t kScales[] = {50, 75, 125, 150, 200};
void Scales(benchmark::internal::Benchmark* b) {
  // Each argument becomes a run of its own, with the value appended to the name, as in
  // BM_stretch/50.
  for (int32_t scale : kScales) b->Arg(scale);
}
BENCHMARK(BM_stretch)->Apply(Scales);
BENCHMARK(BM_pixman_nearest)->Apply(Scales);
BENCHMARK(BM_mosaic);
BENCHMARK(BM_cells);
BENCHMARK(BM_pixman_cells);
BENCHMARK(BM_compose_cells);

// A benchmark of ours run in another vector form than the one chosen at start, which is restored
// afterwards.
template <void (*Bench)(benchmark::State&), int32_t Lanes>
void InLanes(benchmark::State& state) {
  // The benchmark and the form are template arguments so that each combination is a plain function
  // pointer, which the table below can hold.
  bench::InLanes(state, Lanes, Bench);
}

// The compared operations in the narrower vector forms as well: SSE2 is what the peer's own
// vector code uses on this machine.
void RegisterNarrowerForms() {
  // The names must be the base name plus _sse2 or _pixel, because main rebuilds them that way to
  // find the rates. The scaled flag marks benchmarks that read state.range(0) and so need the
  // scale arguments.
  const struct {
    const char* name;
    void (*bench)(benchmark::State&);
    bool scaled;
  } forms[] = {
      {"BM_copy_sse2", &InLanes<BM_copy, kBltLanesSse2>, false},
      {"BM_blend_sse2", &InLanes<BM_blend, kBltLanesSse2>, false},
      {"BM_blend_pixel", &InLanes<BM_blend, kBltLanesPixel>, false},
      {"BM_opacity_sse2", &InLanes<BM_opacity, kBltLanesSse2>, false},
      {"BM_mask_sse2", &InLanes<BM_mask, kBltLanesSse2>, false},
      {"BM_add_sse2", &InLanes<BM_add, kBltLanesSse2>, false},
      {"BM_fill_sse2", &InLanes<BM_fill, kBltLanesSse2>, false},
      {"BM_fill_pixel", &InLanes<BM_fill, kBltLanesPixel>, false},
      {"BM_cells_sse2", &InLanes<BM_cells, kBltLanesSse2>, false},
      {"BM_stretch_sse2", &InLanes<BM_stretch, kBltLanesSse2>, true},
      {"BM_stretch_pixel", &InLanes<BM_stretch, kBltLanesPixel>, true},
  };
  for (const auto& f : forms) {
    auto* b = benchmark::RegisterBenchmark(f.name, f.bench);
    if (f.scaled) b->Apply(Scales);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Blitter blitter;
  benchmark::Initialize(&argc, argv);
  // Registration has to come before RunSpecifiedBenchmarks, which runs only what is registered by
  // then.
  RegisterNarrowerForms();
  bench::Reporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nvector form chosen: %s\nthroughput (Mpix/s):\n", BltLanesName(gBltLanes));
  for (const auto& [name, pps] : reporter.Rates())
    std::printf("  %-24s %9.1f\n", name.c_str(), pps / 1e6);
  // Each comparison with the data it ran on; every ratio line names our vector form.
  struct Pair {
    std::string label, ours, peer, data;
  };
  // The label's slash separates our operation from the peer; the form's name is inserted there
  // later, so each label needs one. The names in ours and peer are the reporter's keys.
  std::vector<Pair> pairs = {
      {"copy/memcpy", "BM_copy", "BM_memcpy", "an opaque 640x480 picture"},
      {"blend/pixman_over", "BM_blend", "BM_pixman_over", "a 640x480 character with a soft edge"},
      {"opacity/pixman_over_solid", "BM_opacity", "BM_pixman_over_solid",
       "a 640x480 picture at half opacity"},
      {"mask/pixman_over_a8", "BM_mask", "BM_pixman_over_a8", "a 640x480 picture through a mask"},
      {"add/pixman_add", "BM_add", "BM_pixman_add", "two 640x480 pictures added"},
      {"fill/pixman_fill", "BM_fill", "BM_pixman_fill", "one colour over 640x480"},
      {"fade_black/pixman_fill", "BM_fade_black", "BM_pixman_fill",
       "a 640x480 screen faded to black, its byte 3 kept"},
      {"cells/pixman_over", "BM_cells", "BM_pixman_cells", "every 16x16 cell of 640x480"}};
  for (int32_t scale : kScales) {
    const std::string n = std::to_string(scale);
    char data[64];
    std::snprintf(data, sizeof data, "noise stretched by %.2f onto 640x480", scale / 100.0);
    pairs.push_back({std::string("stretch_").append(n).append("/pixman_nearest"),
                     std::string("BM_stretch/").append(n),
                     std::string("BM_pixman_nearest/").append(n), data});
  }
  std::printf("\n");
  // Random alpha is the hardest case for the source-alpha blend; printed for information.
  if (reporter.Rate("BM_blend_noise") > 0 && reporter.Rate("BM_pixman_over_noise") > 0)
    std::printf("info blend_noise/pixman_over_noise %.2f\n",
                reporter.Rate("BM_blend_noise") / reporter.Rate("BM_pixman_over_noise"));
  // The form chosen at start and SSE2, each against the same peer; the plain loop for a
  // processor with neither.
  const std::string chosen = BltLanesName(gBltLanes);
  for (const auto& p : pairs) {
    // Splits off the scale so that the form can go between name and argument: BM_stretch/50
    // becomes BM_stretch and /50, then BM_stretch_sse2/50. A name without a slash is kept whole
    // and gets an empty argument.
    const std::string base = p.ours.substr(0, p.ours.find('/'));
    const std::string arg =
        p.ours.find('/') == std::string::npos ? "" : p.ours.substr(p.ours.find('/'));
    const std::pair<std::string, std::string> forms[] = {
        {chosen, p.ours}, {"sse2", base + "_sse2" + arg}, {"pixel", base + "_pixel" + arg}};
    for (const auto& [form, name] : forms) {
      // When SSE2 is already the chosen form, the first entry has reported it, and this one would
      // print the same label again.
      if (form == "sse2" && chosen == "sse2") continue;
      const double ours = reporter.Rate(name), peer = reporter.Rate(p.peer);
      // Not every operation is registered in each form, and a filter on the command line can leave
      // others out. Such pairs are passed over, which also keeps the division away from a zero
      // peer rate.
      if (ours <= 0 || peer <= 0) continue;
      std::string label = p.label;
      // With form sse2, copy/memcpy becomes copy_sse2/memcpy.
      label.insert(label.find('/'), "_" + form);
      // Drops the BM_ prefix and any argument: BM_pixman_nearest/50 gives pixman_nearest. Without
      // a slash, find returns npos, and the huge count simply runs to the end of the string.
      const std::string peerName = p.peer.substr(3, p.peer.find('/') - 3);
      // The plain loop is printed as information, not through PrintRatio, so it adds no ratio line
      // to the summary.
      if (form == "pixel")
        std::printf("info %s %.2f  (peer: %s; data: %s; form: pixel)\n", label.c_str(), ours / peer,
                    peerName.c_str(), p.data.c_str());
      else
        bench::PrintRatio(label, ours / peer, {peerName, p.data, form});
    }
  }
  return 0;
}

// The graphics layer at 640 x 480: decoding pictures of three kinds games ship (the demo's art, a
// photo-like picture and a flat one) as each G00 type and as a PDT10 with a mask, beside libpng
// decoding the same picture saved as PNG, and composing frames (set up as the player sets them:
// the screen's clip, the dirty cells marked) beside a memcpy of the frame, all measured in the
// same run. The summary prints one "ratio ours/peer value (data)" line per comparison: our
// throughput over the peer's (above 1 is faster); a frame counts the pixels it wrote, and the
// benchmark stops when a frame wrote fewer than its dirty area holds.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "bench/screen.h"
#include "blit/lanes.h"
#include "blit/tables.h"
#include "core/services/mem.h"
#include "core/window/display.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/dispobj.h"
#include "graphics/frame.h"
#include "graphics/g00.h"
#include "graphics/pdt.h"
#include "life/install.h"
#include "state/saveblock.h"
#include "tests/support/picture_writer.h"
#include "tools/lib/demoart.h"

namespace {

using bench::kH;
using bench::kPixels;
using bench::kW;
using bench::Measure;

// The kinds of picture decoded, each in an opaque form and one with alpha: the demo's art (a
// background; the character over its transparent surround), a photo-like picture and a flat
// one; and a picture of at most 200 colours for the paletted type.
enum Kind : int64_t { kArt, kPhoto, kFlat, kPaletted };
const char* const kKindNames[] = {"demo art", "photo-like", "flat colour", "200 colours"};
const char* const kKindTags[] = {"art", "photo", "flat", "paletted"};

PicImage Picture(int64_t kind, bool alpha) {
  switch (kind) {
    case kArt:
      return alpha ? DemoCharacter() : DemoHills();
    case kPhoto:
      return DemoPhoto(alpha);
    case kFlat:
      return DemoFlat(alpha);
    default:
      return SupportPalettedPicture(kW, kH, 200,
                                    alpha ? SupportAlpha::Varied : SupportAlpha::Opaque);
  }
}

// The background of the frames.
PicImage Scene(bool alpha) { return Picture(kPaletted, alpha); }

PicBytes Png(const PicImage& p, bool alpha) {
  PicBytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp s, png_bytep data, png_size_t n) {
        auto* o = static_cast<PicBytes*>(png_get_io_ptr(s));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, p.width, p.height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int32_t y = 0; y < p.height; ++y)
    png_write_row(png, const_cast<png_bytep>(p.bgra.data() + size_t(y) * p.width * 4));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Decodes a PNG from memory into BGRA rows.
void PngDecode(const PicBytes& file, std::vector<uint8_t>* out) {
  struct Reader {
    const PicBytes* file;
    size_t at;
  } r{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &r, [](png_structp s, png_bytep data, png_size_t n) {
    auto* rd = static_cast<Reader*>(png_get_io_ptr(s));
    std::memcpy(data, rd->file->data() + rd->at, n);
    rd->at += n;
  });
  png_read_info(png, info);
  png_set_bgr(png);
  png_set_filler(png, 255, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  const uint32_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  out->resize(size_t(w) * h * 4);
  for (uint32_t y = 0; y < h; ++y) png_read_row(png, out->data() + size_t(y) * w * 4, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
}

void DecodeG00(benchmark::State& state, const PicBytes& file) {
  std::vector<uint8_t> out(kPixels * 4);
  MemBlock b{reinterpret_cast<MemHandle>(1), out.data()};
  Measure(state, kPixels, [&] {
    G00DecodePixels(file.data(), int32_t(file.size()), &b.handle, &b.data, int32_t(out.size()),
                    "BENCH");
  });
}

void BM_g00_type0(benchmark::State& s) {
  DecodeG00(s, PicWriteG00Type0(Picture(s.range(0), false)));
}
void BM_g00_type1(benchmark::State& s) {
  const PicBytes file = PicWriteG00Type1(Picture(s.range(0), true));
  if (file.empty()) return s.SkipWithError("more than 256 colours");
  DecodeG00(s, file);
}
void BM_g00_type2(benchmark::State& s) {
  DecodeG00(s, PicWriteG00Type2(Picture(s.range(0), true), {{0, 0, kW - 1, kH - 1}}));
}
void BM_pdt10_mask(benchmark::State& state) {
  PicBytes file = PicWritePdt10(Picture(state.range(0), true), true);
  std::vector<uint8_t> out(kPixels * 4 + kW * 4);
  MemBlock b{reinterpret_cast<MemHandle>(1), out.data()};
  int32_t w, h, mask;
  Measure(state, kPixels, [&] {
    PdtDecode(file.data(), int32_t(file.size()), &b.handle, &b.data, int32_t(out.size()), &w, &h,
              &mask);
  });
}
void PngLoop(benchmark::State& state, bool alpha) {
  PicBytes file = Png(Picture(state.range(0), alpha), alpha);
  std::vector<uint8_t> out;
  Measure(state, kPixels, [&] { PngDecode(file, &out); });
}
void BM_png_rgb(benchmark::State& s) { PngLoop(s, false); }
void BM_png_rgba(benchmark::State& s) { PngLoop(s, true); }

// The composition's own state: bank 0 holds the background, the window's surface is the target.
struct Screen {
  bench::Screen screen;
  Screen() {
    PicImage bg = Scene(false);
    std::memcpy(gBankTable[0].pixels.data, bg.bgra.data(), bg.bgra.size());
  }
};

// A frame: the full-screen background with three alpha sprites of 200 x 400 over it and
// state.range(0) percent of the screen's rows dirty, composed rectangle by rectangle as a
// composition pass does. It counts the pixels one frame writes, and stops the benchmark when
// that is fewer than the dirty area holds.
void BM_frame(benchmark::State& state) {
  Screen screen;
  PicImage art = SupportPicture(200, 400, 9, SupportAlpha::Varied);
  GrpImage sprite{{nullptr, art.bgra.data()}, 200, 400, kImgAlpha};
  DispObj objects[3];
  for (int32_t i = 0; i < 3; ++i) DispObjInit(&objects[i], 0, 20 + i * 210, 40, 1, nullptr);
  gDrawTarget = DrawTarget{static_cast<uint8_t*>(gScreenImage.data), kW, kH};
  const int32_t rows = int32_t(kH * state.range(0) / 100);
  auto frame = [&] {
    DispMapMarkRect(0, 0, kW - 1, rows - 1);
    gUpdateRects.count = 0;
    DispMapMerge();
    for (int32_t r = 0; r < gUpdateRects.count; ++r) {
      gDrawClip = gUpdateRects.items[r];
      GrpDrawBackground(kBackScreen);
      for (const DispObj& d : objects) DispObjDraw(&sprite, &d, 1, -1, 0, 0);
    }
  };
  const int64_t written = bench::Written(bench::Screen::Pixels(), kPixels, frame);
  bench::RequireWritten("frame", written, int64_t{rows} * kW);
  bench::Measure(state, written, frame);
  state.counters["pixels_written"] = double(written);
}

// An idle frame: nothing dirty, bank 0 shown directly. It writes no pixel: its time is the
// figure, not a rate.
void BM_idle_frame(benchmark::State& state) {
  Screen screen;
  GrpComposeFrame(1);
  auto frame = [&] {
    gPrevScreenBuffer = gBackBuffer;
    GrpComposeFrame(1);
  };
  state.counters["pixels_written"] =
      double(bench::Written(bench::Screen::Pixels(), kPixels, frame));
  bench::Measure(state, 0, frame);
}

void BM_memcpy_frame(benchmark::State& state) { bench::CopyFrame(state); }

void Kinds(benchmark::internal::Benchmark* b) {
  for (int64_t k : {kArt, kPhoto, kFlat, kPaletted}) b->Arg(k);
}
BENCHMARK(BM_g00_type0)->Apply(Kinds);
BENCHMARK(BM_g00_type1)->Arg(kFlat)->Arg(kPaletted);  // the kinds of 256 colours or fewer
BENCHMARK(BM_g00_type2)->Apply(Kinds);
BENCHMARK(BM_pdt10_mask)->Apply(Kinds);
BENCHMARK(BM_png_rgb)->Apply(Kinds);
BENCHMARK(BM_png_rgba)->Apply(Kinds);
BENCHMARK(BM_frame)->Arg(30)->Arg(100);
BENCHMARK(BM_idle_frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_memcpy_frame);

}  // namespace

int main(int argc, char** argv) {
  LifeInstall();  // the frame draws the message windows over it, as the player's does
  bench::Blitter blitter;
  benchmark::Initialize(&argc, argv);
  bench::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const std::string lanes = BltLanesName(gBltLanes);
  std::printf("\nvector form: %s\n", lanes.c_str());
  const struct {
    const char* label;
    const char* ours;
    const char* peer;
  } decoders[] = {{"g00_type0", "BM_g00_type0", "BM_png_rgb"},
                  {"g00_type1", "BM_g00_type1", "BM_png_rgba"},
                  {"g00_type2", "BM_g00_type2", "BM_png_rgba"},
                  {"pdt10_mask", "BM_pdt10_mask", "BM_png_rgba"}};
  for (const auto& d : decoders)
    for (int64_t k : {kArt, kPhoto, kFlat, kPaletted}) {
      const std::string arg = std::string("/").append(std::to_string(k));
      const std::string peer = std::string(d.peer).substr(3);  // "png_rgb", "png_rgba"
      bench::PrintRatio(
          reporter,
          std::string(d.label).append("_").append(kKindTags[k]).append("/lib").append(peer),
          std::string(d.ours).append(arg), std::string(d.peer).append(arg),
          {std::string("libpng decoding the same picture, ").append(peer.substr(4)),
           std::string("640x480, ").append(kKindNames[k]), bench::kScalar});
    }
  const std::string peer = "memcpy of the frame, in pixels a second";
  bench::PrintRatio(reporter, std::string("frame30_").append(lanes).append("/memcpy_frame"),
                    "BM_frame/30", "BM_memcpy_frame",
                    {peer, "30% of the rows dirty, three alpha sprites, pixels written", lanes});
  bench::PrintRatio(reporter, std::string("frame100_").append(lanes).append("/memcpy_frame"),
                    "BM_frame/100", "BM_memcpy_frame",
                    {peer, "a full redraw, three alpha sprites, pixels written", lanes});
  std::printf("info idle_frame %.4f ms (no pixel written)\n", reporter.Ms("BM_idle_frame"));
  return 0;
}

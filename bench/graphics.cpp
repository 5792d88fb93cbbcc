// The graphics layer at 640 x 480: decoding a picture of each G00 type and a PDT10 with a mask
// beside libpng decoding the same picture saved as PNG, and composing frames beside a memcpy of
// the frame, all measured in the same run. The summary prints one "ratio ours/peer value" line
// per comparison: our throughput over the peer's (above 1 is faster).
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "blit/tables.h"
#include "core/services/mem.h"
#include "core/window/display.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/dispobj.h"
#include "graphics/frame.h"
#include "graphics/g00.h"
#include "graphics/pdt.h"
#include "script/saveblock.h"
#include "tests/support/picture_writer.h"

namespace {

constexpr int32_t kW = 640, kH = 480;
constexpr int64_t kPixels = int64_t(kW) * kH;

// A picture as a game has them: smooth areas, an edge of varying alpha, a few hundred colours.
PicImage Scene(bool alpha) {
  PicImage p =
      SupportPalettedPicture(kW, kH, 200, alpha ? SupportAlpha::Varied : SupportAlpha::Opaque);
  return p;
}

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

template <typename Step>
void Measure(benchmark::State& state, int64_t pixels, Step step) {
  for (auto _ : state) {
    step();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}

void DecodeG00(benchmark::State& state, const PicBytes& file) {
  std::vector<uint8_t> out(kPixels * 4);
  MemBlock b{reinterpret_cast<MemHandle>(1), out.data()};
  Measure(state, kPixels, [&] {
    G00DecodePixels(file.data(), int32_t(file.size()), &b.handle, &b.data, int32_t(out.size()),
                    "BENCH");
  });
}

void BM_g00_type0(benchmark::State& s) { DecodeG00(s, PicWriteG00Type0(Scene(false))); }
void BM_g00_type1(benchmark::State& s) { DecodeG00(s, PicWriteG00Type1(Scene(true))); }
void BM_g00_type2(benchmark::State& s) {
  DecodeG00(s, PicWriteG00Type2(Scene(true), {{0, 0, kW - 1, kH - 1}}));
}
void BM_pdt10_mask(benchmark::State& state) {
  PicBytes file = PicWritePdt10(Scene(true), true);
  std::vector<uint8_t> out(kPixels * 4 + kW * 4);
  MemBlock b{reinterpret_cast<MemHandle>(1), out.data()};
  int32_t w, h, mask;
  Measure(state, kPixels, [&] {
    PdtDecode(file.data(), int32_t(file.size()), &b.handle, &b.data, int32_t(out.size()), &w, &h,
              &mask);
  });
}
void PngLoop(benchmark::State& state, bool alpha) {
  PicBytes file = Png(Scene(alpha), alpha);
  std::vector<uint8_t> out;
  Measure(state, kPixels, [&] { PngDecode(file, &out); });
}
void BM_png_rgb(benchmark::State& s) { PngLoop(s, false); }
void BM_png_rgba(benchmark::State& s) { PngLoop(s, true); }

// The composition's own state: bank 0 holds the background, the window's surface is the target.
struct Screen {
  Screen() {
    gScreenWidth = gGrpScreenWidth = kW;
    gScreenHeight = gGrpScreenHeight = kH;
    BankInitTable();
    DispMapAlloc();
    MemAlloc(&gScreenImage.handle, &gScreenImage.data, kW * kH * 4, "MEMWIN");
    PicImage bg = Scene(false);
    std::memcpy(gBankTable[0].pixels.data, bg.bgra.data(), bg.bgra.size());
  }
  ~Screen() {
    MemFree(&gScreenImage.handle, &gScreenImage.data);
    DispMapFree();
    DispRectListFree(&gUpdateRects);
    BankFreeTable();
  }
};

// A typical frame: the full-screen background with three alpha sprites of 200 x 400 over it and
// 30% of the screen dirty, composed rectangle by rectangle as a composition pass does.
void BM_frame(benchmark::State& state) {
  Screen screen;
  PicImage art = SupportPicture(200, 400, 9, SupportAlpha::Varied);
  GrpImage sprite{{nullptr, art.bgra.data()}, 200, 400, kImgAlpha};
  DispObj objects[3];
  for (int32_t i = 0; i < 3; ++i) DispObjInit(&objects[i], 0, 20 + i * 210, 40, 1, nullptr);
  gDrawTarget = DrawTarget{static_cast<uint8_t*>(gScreenImage.data), kW, kH};
  Measure(state, kPixels, [&] {
    DispMapMarkRect(0, 0, kW - 1, kH * 3 / 10 - 1);
    gUpdateRects.count = 0;
    DispMapMerge();
    for (int32_t r = 0; r < gUpdateRects.count; ++r) {
      gDrawClip = gUpdateRects.items[r];
      GrpDrawBackground(kBackScreen);
      for (const DispObj& d : objects) DispObjDraw(&sprite, &d, 1, -1, 0, 0);
    }
  });
}

// An idle frame: nothing dirty, bank 0 shown directly.
void BM_idle_frame(benchmark::State& state) {
  Screen screen;
  GrpComposeFrame(1);
  Measure(state, kPixels, [&] {
    gPrevScreenBuffer = gBackBuffer;
    GrpComposeFrame(1);
  });
}

void BM_memcpy_frame(benchmark::State& state) {
  std::vector<uint8_t> a(kPixels * 4, 1), b(kPixels * 4);
  Measure(state, kPixels, [&] { std::memcpy(b.data(), a.data(), a.size()); });
}

BENCHMARK(BM_g00_type0);
BENCHMARK(BM_g00_type1);
BENCHMARK(BM_g00_type2);
BENCHMARK(BM_pdt10_mask);
BENCHMARK(BM_png_rgb);
BENCHMARK(BM_png_rgba);
BENCHMARK(BM_frame);
BENCHMARK(BM_idle_frame);
BENCHMARK(BM_memcpy_frame);

}  // namespace

int main(int argc, char** argv) {
  MemInit();
  BltClearTables();
  BltBuildTables();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const struct {
    const char* label;
    const char* ours;
    const char* peer;
  } pairs[] = {{"g00_type0/libpng_rgb", "BM_g00_type0", "BM_png_rgb"},
               {"g00_type1/libpng_rgba", "BM_g00_type1", "BM_png_rgba"},
               {"g00_type2/libpng_rgba", "BM_g00_type2", "BM_png_rgba"},
               {"pdt10_mask/libpng_rgba", "BM_pdt10_mask", "BM_png_rgba"},
               {"frame/memcpy_frame", "BM_frame", "BM_memcpy_frame"},
               {"idle_frame/memcpy_frame", "BM_idle_frame", "BM_memcpy_frame"}};
  std::printf("\n");
  const auto& m = reporter.pixelsPerSecond;
  for (const auto& p : pairs)
    if (m.count(p.ours) && m.count(p.peer))
      std::printf("ratio %s %.2f\n", p.label, m.at(p.ours) / m.at(p.peer));
  BltFreeTables();
  return 0;
}

// The full-screen picture's scaling (the largest whole nearest factor, then one smooth step) of
// the 640 x 480 picture onto 1920 x 1080 and 3840 x 2160, whole, in each vector form; beside it
// pixman's bilinear scaling of the same picture to the same size (a smooth scaling of the same
// job) and memcpy of the fitted picture (the bandwidth limit), measured in the same run. Prints
// the pixels a second of each and "ratio scale_FORM_SIZE/PEER value" lines.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "platform/common/window/scale.h"

namespace {

constexpr int32_t kW = 640, kH = 480;
constexpr int32_t kScreens[][2] = {{1920, 1080}, {3840, 2160}};

// A photo-like picture: smooth gradients with noise over them.
std::vector<uint32_t> Picture() {
  // The generator's seed is fixed, so each call builds the same picture and the scaling forms and
  // pixman are measured on identical pixels.
  std::vector<uint32_t> px(size_t(kW) * kH);
  std::mt19937 rng(3);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      const uint32_t n = rng() % 24;
      // The noise n is 0 to 23 and is added before the mask, which keeps a sum over 255 from
      // spilling into the next channel. At x = 639 the gradient gives 254, so n = 5 makes 259 and
      // is stored as 3.
      const uint32_t b = (x * 255 / kW + n) & 0xFF, g = (y * 255 / kH + n) & 0xFF,
                     r = ((x + y) * 255 / (kW + kH) + n) & 0xFF;
      px[size_t(y) * kW + x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  return px;
}

// The two arguments are the screen's width and height, in the order Screens registers them.
WinFit FitOf(const benchmark::State& state) {
  return WinFitPicture(kW, kH, int32_t(state.range(0)), int32_t(state.range(1)));
}

int64_t PixelsOf(const WinFit& fit) { return int64_t{fit.width} * fit.height; }

// The form is a setting shared by the whole program. It is put back after the measurement because
// main asks WinScaleForm() after the runs which form was chosen, and picks its ratio lines by the
// answer.
void Scale(benchmark::State& state, int32_t form) {
  const int32_t chosen = WinScaleForm();
  if (!WinSetScaleForm(form)) {
    state.SkipWithError("the processor has no such form");
    return;
  }
  const std::vector<uint32_t> src = Picture();
  const WinFit fit = FitOf(state);
  WinScaleTable table;
  // The table depends only on the fit and the picture's size, so it is built once, outside the
  // measured body, and its cost is not in the figure.
  WinScalePrepare(&table, fit, kW, kH);
  std::vector<uint32_t> dst(size_t(fit.width) * fit.height);
  bench::Measure(state, PixelsOf(fit), [&] {
    // Both strides are in bytes, four to a pixel: a source row is 2560.
    WinScaleRect(table, reinterpret_cast<const uint8_t*>(src.data()), kW * 4,
                 PlatRect{0, 0, fit.width, fit.height}, reinterpret_cast<uint8_t*>(dst.data()),
                 fit.width * 4);
    benchmark::DoNotOptimize(dst.data());
  });
  WinSetScaleForm(chosen);
}

void BM_scale_pixel(benchmark::State& state) { Scale(state, kWinScalePixel); }
void BM_scale_sse2(benchmark::State& state) { Scale(state, kWinScaleSse2); }
void BM_scale_avx2(benchmark::State& state) { Scale(state, kWinScaleAvx2); }

void BM_pixman_bilinear(benchmark::State& state) {
  std::vector<uint32_t> src = Picture();
  const WinFit fit = FitOf(state);
  std::vector<uint32_t> dst(size_t(fit.width) * fit.height);
  // Pixman uses the vectors' memory directly and does not free it, so src and dst have to outlive
  // both images.
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, src.data(), kW * 4);
  pixman_image_t* d =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, fit.width, fit.height, dst.data(), fit.width * 4);
  pixman_transform_t t;
  // A pixman transform maps destination coordinates to source ones, so the factor is source over
  // destination in 16.16 fixed point. A fitted width of 1440 would give 41943040 / 1440 = 29127,
  // about 0.444.
  pixman_transform_init_scale(&t, pixman_int_to_fixed(kW) / fit.width,
                              pixman_int_to_fixed(kH) / fit.height);
  pixman_image_set_transform(s, &t);
  pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  bench::Measure(state, PixelsOf(fit), [&] {
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, fit.width, fit.height);
    benchmark::DoNotOptimize(dst.data());
  });
  pixman_image_unref(s);
  pixman_image_unref(d);
}

void BM_memcpy(benchmark::State& state) {
  const WinFit fit = FitOf(state);
  // The size is in bytes but the rate is counted in pixels, which makes it comparable with the
  // scalers' rates.
  bench::Copy(state, size_t(PixelsOf(fit)) * 4, PixelsOf(fit));
}

void Screens(benchmark::internal::Benchmark* b) {
  // The arguments also become part of the benchmark's name, as in BM_memcpy/1920/1080, and main
  // looks the rates up by that name.
  for (const auto& s : kScreens) b->Args({s[0], s[1]});
}

BENCHMARK(BM_scale_pixel)->Apply(Screens);
BENCHMARK(BM_scale_sse2)->Apply(Screens);
BENCHMARK(BM_scale_avx2)->Apply(Screens);
BENCHMARK(BM_pixman_bilinear)->Apply(Screens);
BENCHMARK(BM_memcpy)->Apply(Screens);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::Reporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const std::string chosen = WinScaleFormName(WinScaleForm());
  std::printf("\nvector form chosen: %s\nthroughput (Mpix/s of the fitted picture):\n",
              chosen.c_str());
  for (const auto& [name, pps] : reporter.Rates())
    std::printf("  %-32s %9.1f\n", name.c_str(), pps / 1e6);
  std::printf("\n");
  for (const auto& s : kScreens) {
    // The slash form matches the registered names; the x form is only for the printed label, such
    // as scale_avx2_1920x1080/memcpy.
    const std::string size = std::to_string(s[0]) + "/" + std::to_string(s[1]);
    const std::string screen = std::to_string(s[0]) + "x" + std::to_string(s[1]);
    char data[96];
    std::snprintf(data, sizeof data, "a photo-like 640x480 picture fitted to %s", screen.c_str());
    for (const char* form : {"avx2", "sse2", "pixel"})
      for (const char* peer : {"pixman_bilinear", "memcpy"}) {
        const std::string ours = std::string("BM_scale_") + form + "/" + size;
        const std::string theirs = std::string("BM_") + peer + "/" + size;
        // A pair without two positive rates is left out, which also keeps the division below from
        // a zero divisor.
        if (reporter.Rate(ours) <= 0 || reporter.Rate(theirs) <= 0) continue;
        const std::string label =
            std::string("scale_").append(form).append("_").append(screen).append("/").append(peer);
        const double value = reporter.Rate(ours) / reporter.Rate(theirs);
        // The comparison is by text, since chosen is a std::string. Only the chosen form gets a
        // ratio line; the others are printed as info.
        if (form == chosen)
          bench::PrintRatio(label, value, {peer, data, form});
        else
          std::printf("info %s %.2f  (peer: %s; data: %s; form: %s)\n", label.c_str(), value, peer,
                      data, form);
      }
  }
  return 0;
}

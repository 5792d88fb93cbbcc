// The processor share of the player while the game waits: the program built beside this
// benchmark plays the demo's pictures in a window on a virtual display, with nothing moving (a
// background and a long timed wait; a background and a script that halted at its end) and at a
// key wait with the animated cursor, measured from 2 s after the start (start-up left out) for
// 10 s. Ends with "ratio idle_SCENE/one_core VALUE" lines (lower is better: 1.00 is a whole core;
// the peer is one core) and the display server's share beside it. Needs Xvfb; without it the lines
// say so.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/harness.h"
#include "bench/player.h"

namespace {

using bench_player::Run;

std::map<std::string, Run> gRuns;

void BM_idle_window(benchmark::State& state) {
  const std::pair<const char*, const char*> scenes[] = {
      {"still", "cmd 1 33 73 0 (\"BG01\", 0)\ncmd 1 4 101 0 (600000)\n"},
      {"halted", "cmd 1 33 73 0 (\"BG01\", 0)\n"},
      {"keywait", bench_player::kKeyWaitScene},
  };
  for (auto _ : state)
    for (const auto& [name, scene] : scenes)
      gRuns[name] = bench_player::MeasureScene("idle", scene, false, 1024, 768);
}
BENCHMARK(BM_idle_window)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench_player::RunBenchmarks(argc, argv);
  for (const auto& [name, r] : gRuns) {
    if (!bench_player::Measured(std::string("idle_").append(name), r)) continue;
    char note[64];
    std::snprintf(note, sizeof note, "the server %.3f; %.1f pictures a second", r.server, r.fps);
    bench::PrintRatio(
        std::string("idle_").append(name).append("/one_core"), r.player,
        {"one core (lower is better)", "the demo's pictures in a 640x480 window, from 2 s to 12 s",
         "the player's choice at start"},
        note);
  }
  return 0;
}

// Saving and loading a slot of a full saved-game block against memcpy of the block, a restart of
// the running game, and the start-up of a game folder with a full Gameexe.ini up to its first
// frame. Ends with
// "ratio NAME/memcpy VALUE" lines (throughput against memcpy of the 379,576-byte block), the
// start-up's time in milliseconds, and the ratio of the debug-mode start-up with 20 tool windows
// stored open over the one with none.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "bench/player.h"
#include "core/config/settings.h"
#include "core/services/file.h"
#include "core/services/lzss.h"
#include "core/services/mem.h"
#include "life/install.h"
#include "life/lifecycle.h"
#include "life/setup.h"
#include "life/startup.h"
#include "platform/plat_file.h"
#include "platform/plat_sys.h"
#include "script/savepoint.h"
#include "script/saveslot.h"
#include "state/saved/graphics.h"
#include "state/snapshot.h"
#include "state/var.h"
#include "tests/support/gameexe_writer.h"
#include "tests/support/lzss_oracle.h"
#include "tools/lib/demoart.h"
#include "tools/lib/sceneasm.h"

namespace {

std::filesystem::path gRoot;

void Write(const std::string& rel, const std::string& bytes) {
  std::filesystem::create_directories((gRoot / rel).parent_path());
  std::ofstream(gRoot / rel, std::ios::binary) << bytes;
}

// A Gameexe.ini with every list full: 128 music tracks of each kind, 32 sound effects, the 32
// system-command items, 64 windows, the variables' initial values and the names.
std::string FullGameexe() {
  GameexeWriter w;
  w.Text("#CAPTION", "BENCH").Int("#SEEN_START", 1).FoldName("TXT", "TXT", 0, "SEEN.TXT");
  for (int32_t i = 0; i < 128; ++i) {
    const std::string n = std::string("T").append(std::to_string(i));
    w.DsTrack(0, 100000, 0, n, n).CdTrack({2, 0, 0, 0}, {3, 0, 0, 0}, {2, 0, 0, 0}, n);
  }
  for (int32_t i = 0; i < 32; ++i) {
    w.Text(std::string("#SE.").append(std::to_string(1000 + i).substr(1)),
           std::string("SE").append(std::to_string(i)));
    w.SysCom(i, 'U', "ITEM");
  }
  for (int32_t i = 0; i < 64; ++i) w.WindowPos(i, 0, 10 * i, 20);
  for (int32_t i = 0; i < 2000; i += 7) w.Var('A', "", i, i).VarString(i, "TEXT");
  return w.Bytes();
}

void SetUpGame() {
  if (!gRoot.empty()) return;
  gRoot = std::filesystem::temp_directory_path() / "marrowline_bench_saves";
  std::filesystem::remove_all(gRoot);
  Write("GAMEEXE.INI", FullGameexe());
  SceneAsmOutput scene;
  std::string source = "#Z00:\n";
  for (int32_t i = 0; i < 200; ++i) source += "flag\ntext \"line\"\n";
  SceneAssemble(source + "end\n", &scene);
  Write("TXT/SEEN0001.TXT", std::string(scene.image.begin(), scene.image.end()));
  for (int32_t i = 0; i < 128; ++i)
    Write(std::string("BGM/T").append(std::to_string(i)).append(".mp3"), "");
  const PicImage backgrounds[] = {DemoHills(), DemoLake(), DemoNight(), DemoTitle()};
  for (int32_t i = 0; i < 4; ++i) {
    const PicBytes g00 = PicWriteG00Type0(backgrounds[i]);
    char name[16];
    std::snprintf(name, sizeof name, "G00/BG%02d.G00", i);
    Write(name, std::string(g00.begin(), g00.end()));
  }
  PlatUnmountAll();
  PlatMount("C:\\GAME", gRoot.string().c_str(), PlatDriveType::Fixed);
  PlatSetModulePath("C:\\GAME\\BENCH.EXE");
  PlatSetCurrentFolder("C:\\GAME");
  for (auto& dir : gBaseDirs) std::strcpy(dir, "C:\\GAME");
  std::strcpy(gBaseName, "BENCH");
  MemInit();
}

// The block of a game played for a while: every variable holds a value, a third of the strings
// a text, and the graphics stack the pictures on screen (twelve loads of the game's four
// backgrounds into three banks), so a load reads real pictures and raises no missing-file box.
// The position stays that of a loadable game.
void FillBlock() {
  uint32_t x = 12345;
  auto next = [&] { return x = x * 1103515245u + 12345u; };
  for (auto& bank : gSaveBlock.vars)
    for (int32_t& v : bank) v = static_cast<int32_t>(next() >> 20);
  for (int32_t i = 0; i < kVarStrCount; i += 3) VarSetStr(i, "SOME TEXT OF A GAME");
  constexpr int32_t kEntries = 12;
  for (int32_t i = 0; i < kEntries; ++i) {
    GrpStkEntry& e = gSaveBlock.grpStack[i];
    e = GrpStkEntry{};
    e.kind = 50;  // a picture loaded whole into a bank
    e.whole = 1;
    e.dstBank = 1 + i % 3;
    std::snprintf(e.name, sizeof e.name, "BG%02d", i % 4);
  }
  gSaveBlock.grpStackCount = kEntries;
  SaveSetPoint(&gScriptContext, &gScriptState, -1, kSavePointCommand);
}

void BM_Memcpy(benchmark::State& state) { bench::Copy(state, sizeof(SaveBlock)); }

// The compression alone of the block a save writes, checked against the plain search tree's.
void BM_LzCompressBlock(benchmark::State& state) {
  const auto* block = reinterpret_cast<const uint8_t*>(&gSnapshot);
  bench::MeasureBytes(state, kSaveBlockSize, [&] {
    MemHandle h = nullptr;
    benchmark::DoNotOptimize(LzCompress(block, kSaveBlockSize, &h, nullptr, nullptr));
    MemOsFree(h);
  });
  MemHandle h = nullptr;
  const int32_t n = LzCompress(block, kSaveBlockSize, &h, nullptr, nullptr);
  const std::vector<uint8_t> expected = LzOracleCompress(block, kSaveBlockSize);
  if (expected.size() != static_cast<size_t>(n) ||
      std::memcmp(expected.data(), MemOsLock(h), expected.size()) != 0)
    state.SkipWithError("the stream differs from the plain search tree's");
  MemOsFree(h);
}

void BM_SaveSlot(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SaveWriteSlot(1, 0, 0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sizeof(SaveBlock)));
}

void BM_LoadSlot(benchmark::State& state) {
  SaveWriteSlot(2, 0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(SaveLoadSlot(2, 0, 0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sizeof(SaveBlock)));
}

// The player's restart of the running game: its release (which writes the read-flag and global
// files), its initialisation (which reads them back) and the start of its first scene, the work a
// load does around the slot's own block.
void BM_Restart(benchmark::State& state) {
  for (auto _ : state) SysRestart(1, 0, nullptr, nullptr, 0);
}

void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    SysShutdown();
    SysStartupConfig();
    SysFirstFrame();
  }
}

// The player's start-up in debug mode, from its start to the first picture it shows on a virtual
// display, with the given number of tool windows stored open in its settings file (0, or all 20,
// each reopened with its rows before the first frame). The program is the player built beside
// this benchmark, as a person starts it; it is ended once it has shown the picture (killed, so
// the settings file stays as it was for the next start).
void BM_StartUpWindows(benchmark::State& state) {
  namespace bp = bench_player;
  const int32_t windows = static_cast<int32_t>(state.range(0));
  const bp::fs::path here = bp::fs::read_symlink("/proc/self/exe").parent_path();
  const bp::fs::path work =
      bp::fs::temp_directory_path() / ("marrowline-startup-" + std::to_string(getpid()));
  const bp::fs::path game = work / "game", runtime = work / "run", count = runtime / "presented";
  pid_t server = 0;
  const int32_t display = bp::StartServer(1024, 768, &server);
  if (display < 0 || !bp::MakeGame(game, here, false, "cmd 0 3 210 0\n")) {
    state.SkipWithError("no virtual display, or no player beside the benchmark");
    if (server > 0) kill(server, SIGKILL), waitpid(server, nullptr, 0);
    bp::fs::remove_all(work);
    return;
  }
  std::ofstream(game / "Gameexe.ini", std::ios::app | std::ios::binary) << "#MEMORY=1\r\n";
  bp::fs::create_directories(runtime);
  bp::fs::permissions(runtime, bp::fs::perms::owner_all);
  const std::vector<std::string> env{"DISPLAY=:" + std::to_string(display),
                                     "XDG_RUNTIME_DIR=" + runtime.string(),
                                     "MARROWLINE_PRESENT_COUNT=" + count.string()};
  // The settings file: one run that opens every tool window ("show all windows") and ends.
  if (windows > 0) {
    std::ofstream(work / "all.txt") << "2 menu 40154\n";
    const pid_t first = bp::Spawn({(here / "marrowline").string(), "--frames", "20", "--input",
                                   (work / "all.txt").string(), game.string()},
                                  env);
    waitpid(first, nullptr, 0);
  }
  for (auto _ : state) {
    bp::fs::remove(count);
    const auto start = bp::Clock::now();
    const pid_t player = bp::Spawn({(here / "marrowline").string(), game.string()}, env);
    while (bp::Presented(count) < 1 && waitpid(player, nullptr, WNOHANG) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.SetIterationTime(std::chrono::duration<double>(bp::Clock::now() - start).count());
    kill(player, SIGKILL);
    waitpid(player, nullptr, 0);
  }
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  bp::fs::remove_all(work);
  state.counters["windows"] = windows;
}

BENCHMARK(BM_Memcpy)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LzCompressBlock)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Restart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StartUpWindows)
    ->Arg(0)
    ->Arg(20)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  LifeInstall();
  SetUpGame();
  SysStartupConfig();
  SysFirstFrame();
  FillBlock();
  benchmark::Initialize(&argc, argv);
  bench::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const bench::Against peer{"memcpy of the block",
                            "the 379,576-byte saved-game block of a played game", bench::kScalar};
  bench::PrintRatio(reporter, "save_slot/memcpy", "BM_SaveSlot", "BM_Memcpy", peer,
                    "compression, file and system-file writes");
  bench::PrintRatio(reporter, "load_slot/memcpy", "BM_LoadSlot", "BM_Memcpy", peer);
  bench::PrintRatio(reporter, "lz_compress_block/memcpy", "BM_LzCompressBlock", "BM_Memcpy", peer,
                    "repeats found on a worker thread, the part after the first long run of zeros "
                    "searched on another");
  std::printf("ms save_slot %.2f\n", reporter.Ms("BM_SaveSlot"));
  std::printf("ms lz_compress_block %.2f\n", reporter.Ms("BM_LzCompressBlock"));
  std::printf("ms load_slot %.2f\n", reporter.Ms("BM_LoadSlot"));
  std::printf("ms restart %.2f\n", reporter.Ms("BM_Restart"));
  std::printf("ms startup_first_frame %.2f\n", reporter.Ms("BM_StartUp"));
  const double none = reporter.Ms("BM_StartUpWindows/0"),
               twenty = reporter.Ms("BM_StartUpWindows/20");
  if (none > 0 && twenty > 0) {
    bench::PrintRatio("startup_debug_20_windows/none", twenty / none,
                      {"the same start-up with no tool window stored open",
                       "the player started in debug mode up to its first picture on a virtual "
                       "display, 20 tool windows stored open",
                       bench::kScalar},
                      "time, lower is better; goal at most 2");
    std::printf("ms startup_debug_first_frame %.2f (20 windows %.2f)\n", none, twenty);
  }
  SysShutdown();
  PlatUnmountAll();
  std::filesystem::remove_all(gRoot);
  return 0;
}

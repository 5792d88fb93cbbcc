// The processor share of an idle game window: the program built beside this benchmark plays a
// game folder with nothing in it on the display named by DISPLAY for two seconds, and the
// processor time it took is set against that time. Ends with "ratio idle_window/one_core VALUE"
// (lower is better: 1.00 is a whole core). Without a display there is no window to measure and
// the line says so.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr auto kIdleTime = std::chrono::seconds(2);

double gShare = -1;

double Seconds(const struct timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

// Runs the program on the folder for kIdleTime; the processor seconds it used per second, or a
// negative value when it could not be run.
double IdleShare(const fs::path& program, const fs::path& game) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The window's own reports are not the benchmark's output.
    std::freopen("/dev/null", "w", stderr);
    execl(program.c_str(), program.c_str(), game.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(kIdleTime);
  kill(child, SIGTERM);
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) != child) return -1;
  if (WIFEXITED(status)) return -1;  // it ended by itself: no window was shown
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return (Seconds(usage.ru_utime) + Seconds(usage.ru_stime)) / wall;
}

void BM_idle_window(benchmark::State& state) {
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "marrowline";
  const fs::path game = fs::temp_directory_path() / ("marrowline-idle-" + std::to_string(getpid()));
  fs::create_directories(game);
  std::ofstream(game / "Gameexe.ini", std::ios::binary) << "#CAPTION=\"idle\"\r\n";
  const char* display = std::getenv("DISPLAY");
  for (auto _ : state) {
    if (display && *display) gShare = IdleShare(program, game);
  }
  fs::remove_all(game);
  if (gShare < 0) {
    state.SkipWithError("no display or no program to measure");
    return;
  }
  state.counters["cpu_share"] = gShare;
}
BENCHMARK(BM_idle_window)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n");
  if (gShare < 0)
    std::printf("info idle_window: not measured (it needs a display and build/bench/marrowline)\n");
  else
    std::printf("ratio idle_window/one_core %.3f\n", gShare);
  return 0;
}

// What the benchmarks that run the player on a virtual display share: starting the display
// server and the programs (without a shell), the game folder with the demo's pictures and one
// scene, the processor time of a live process, and the measurement of one run: the processor
// share of the player and of the server from 2 s after the start for 10 s, and the pictures a
// second the player showed (its count, kept in the file MARROWLINE_PRESENT_COUNT names).
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "tools/lib/sceneasm.h"

namespace bench_player {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kSettle = std::chrono::seconds(2);
constexpr auto kMeasured = std::chrono::seconds(10);

// Shares of one core (negative when not measured) and pictures a second.
struct Run {
  double player = -1, server = -1, fps = 0;
};

// The processor seconds a live process has used so far: its processor clock, to the nanosecond
// and with the threads that have ended; utime + stime of /proc/PID/stat (in clock ticks, a
// thousandth of a core over the measured 10 s) where the clock cannot be read.
inline double ProcessSeconds(pid_t pid) {
  clockid_t clock;
  timespec t;
  if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &t) == 0)
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  const pid_t child = fork();
  if (child != 0) return child;
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  // What the programs print is not the benchmark's output.
  std::freopen("/dev/null", "w", stdout);
  std::freopen("/dev/null", "w", stderr);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// A virtual display of the size on a number of its own; the number, or -1 when the server did
// not start.
inline int32_t StartServer(int32_t width, int32_t height, pid_t* server) {
  static int32_t next = 300 + getpid() % 300;  // a number of its own for every display
  const int32_t display = next++;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::string name = std::to_string(display);
  name.insert(name.begin(), ':');
  *server = Spawn({"Xvfb", name, "-screen", "0", screen, "-nolisten", "tcp"}, {});
  const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(display);
  for (int i = 0; i < 200 && !fs::exists(socket); ++i) {
    if (waitpid(*server, nullptr, WNOHANG) != 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  return fs::exists(socket) && waitpid(*server, nullptr, WNOHANG) == 0 ? display : -1;
}

// The game folder: the demo's pictures (drawn by demogen) and one scene that never ends.
inline bool MakeGame(const fs::path& dir, const fs::path& tools, bool fullScreen,
                     const std::string& scene) {
  fs::remove_all(dir);
  fs::create_directories(dir / "TXT");
  int status = 0;
  const pid_t demogen = Spawn({(tools / "demogen").string(), dir.string()}, {});
  if (waitpid(demogen, &status, 0) != demogen || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return false;
  std::ofstream(dir / "Gameexe.ini", std::ios::binary)
      << "#CAPTION=\"bench\"\r\n#SEEN_START=1\r\n#FOLDNAME.TXT=\"TXT\"=1:\"SEEN.TXT\"\r\n"
      << "#INIT_SCREENMODE=" << (fullScreen ? 0 : 1) << "\r\n"
      << "#SEL.001=0,0,639,479,0,0,1200,0,0,0,0,0,0,0,255,0\r\n"
      << "#CURSOR.000.NAME=\"KEYCUR\"\r\n#CURSOR.000.SIZE=16,16\r\n#CURSOR.000.CONT=8\r\n"
      << "#CURSOR.000.SPEED=800\r\n#KEYWAIT_P_CURSOR=0\r\n#KEYWAIT_R_CURSOR=0\r\n";
  SceneAsmOutput out;
  if (!SceneAssemble(".scene 1\n#Z00:\n" + scene, &out)) return false;
  const std::vector<uint8_t> pack = ScenePackBuild({{1, out.image}});
  std::ofstream(dir / "TXT" / "SEEN.TXT", std::ios::binary)
      .write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
  return true;
}

// The pictures the player has shown so far, from the count it keeps in a file.
inline double Presented(const fs::path& count) {
  std::ifstream in(count);
  double n = 0;
  in >> n;
  return n;
}

inline Run Measure(const fs::path& program, const fs::path& game, int32_t width, int32_t height) {
  Run run;
  pid_t server = 0;
  const int32_t display = StartServer(width, height, &server);
  if (display < 0) {
    std::fprintf(stderr, "fullscreen: the virtual display of %dx%d did not start\n", width, height);
    if (server > 0) kill(server, SIGKILL), waitpid(server, nullptr, 0);
    return run;
  }
  const fs::path runtime = game.parent_path() / ("run-" + std::to_string(display));
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  const fs::path count = runtime / "presented";
  const pid_t player =
      Spawn({program.string(), game.string()},
            {"DISPLAY=:" + std::to_string(display), "XDG_RUNTIME_DIR=" + runtime.string(),
             "MARROWLINE_PRESENT_COUNT=" + count.string()});
  std::this_thread::sleep_for(kSettle);
  const double player0 = ProcessSeconds(player), server0 = ProcessSeconds(server);
  const double shown0 = Presented(count);
  const auto settled = Clock::now();
  std::this_thread::sleep_for(kMeasured);
  const double player1 = ProcessSeconds(player), server1 = ProcessSeconds(server);
  const double shown1 = Presented(count);
  const double span = std::chrono::duration<double>(Clock::now() - settled).count();
  const bool running = waitpid(player, nullptr, WNOHANG) == 0;
  kill(player, SIGKILL);
  waitpid(player, nullptr, 0);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  if (!running) {
    std::fprintf(stderr, "fullscreen: the player ended by itself (no window to measure)\n");
    return run;
  }
  run.player = (player1 - player0) / span;
  run.server = (server1 - server0) / span;
  run.fps = (shown1 - shown0) / span;
  return run;
}

// A scene that shows a background and waits for a key with the animated cursor.
inline constexpr const char* kKeyWaitScene =
    "cmd 1 33 73 0 (\"BG01\", 0)\nquoted \"A key wait.\"\ncmd 0 3 210 0\n";

// Makes a game folder of the scene under a work folder of this process, measures the player
// (built beside this benchmark) running it and removes the folder. Not measured when the folder
// cannot be made.
inline Run MeasureScene(const char* what, const std::string& scene, bool fullScreen, int32_t width,
                        int32_t height) {
  const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path work =
      fs::temp_directory_path() /
      std::string("marrowline-").append(what).append("-").append(std::to_string(getpid()));
  Run run;
  if (MakeGame(work / "game", here, fullScreen, scene))
    run = Measure(here / "marrowline", work / "game", width, height);
  else
    std::fprintf(stderr, "%s: the game folder could not be made\n", what);
  fs::remove_all(work);
  return run;
}

// Runs the registered benchmarks; each measured run is then reported by the caller.
inline void RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n");
}

// Whether the run named `key` was measured; says so when it was not (no virtual display, or no
// player built beside the benchmark).
inline bool Measured(const std::string& key, const Run& run) {
  if (run.player >= 0) return true;
  std::printf("info %s: not measured (it needs Xvfb and build/bench/marrowline)\n", key.c_str());
  return false;
}

}  // namespace bench_player

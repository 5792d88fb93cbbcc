// marrowline: the program's entry point. It fills the hooks and the interpreter's tables in, reads
// the host command line, chooses the backend, mounts the game folder as "C:\GAME" with the program
// inside it, sets up the headless runner and hands over to the game's WinMain.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "life/install.h"
#include "life/startup.h"
#include "platform/common/files/optical_host.h"
#include "platform/common/files/registry_host.h"
#include "platform/plat_dialog_host.h"
#include "platform/plat_file.h"
#include "platform/plat_optical.h"
#include "platform/plat_runner.h"
#include "platform/plat_sound.h"
#include "platform/plat_sys.h"
#include "platform/plat_text.h"
#include "platform/plat_window.h"
#include "platform/plat_window_host.h"
#include "resources/dialog.h"

namespace {

// The mount root, the current folder and the front of the module path all come from this constant,
// so the game finds its program inside the folder that was mounted.
constexpr const char* kGameFolder = "C:\\GAME";

const char kUsage[] =
    "usage: marrowline [options] GAMEDIR [-- GAME-ARGS...]\n"
    "\n"
    "Plays the game in GAMEDIR in a window (without a display: headless). GAME-ARGS is the\n"
    "command line the game sees, e.g. /SEEN0100.\n"
    "\n"
    "options:\n"
    "  --headless           run without a display, on a virtual clock\n"
    "  --frames N           end after N frames, as if the player quit (no question)\n"
    "  --step-ms MS         headless: milliseconds the clock advances per frame (16)\n"
    "  --input FILE         scripted input, one event a line (see docs/headless.md)\n"
    "  --shot N:FILE.png    write the screen as PNG after frame N (repeatable)\n"
    "  --audio-out FILE.wav write everything the game plays as a WAV file\n"
    "  --popup-log FILE     write each popup menu shown, its entries and answer\n"
    "  --dialog-shot N:FILE.png\n"
    "                       write the dialog opened last as PNG after frame N (repeatable)\n"
    "  --screen WxH         headless: the screen's size (1920x1080)\n"
    "  --name NAME          the program's file name as the game sees it\n"
    "                       (default: this program's name upper-cased, e.g. MARROWLINE.EXE)\n"
    "  --registry FILE      headless: the registry's keys and values (see docs/headless.md)\n"
    "  --cdrom L:DIR        headless: DIR as the disc in optical drive L (repeatable)\n"
    "  --cdrom-tracks L:N   headless: the disc in drive L holds N audio tracks\n"
    "  --dialog-test RES FILE.png\n"
    "                       open dialog RES on the display, check that its controls show the\n"
    "                       template's texts and take clicks, write its picture; exit 0 when so\n"
    "  --window-test FILE.png\n"
    "                       paint a test pattern in a window, compare what the display shows\n"
    "                       with it and write that screenshot; exit 0 when they match\n"
    "  --help               this text\n";

// What ParseOptions gathers for main to act on in its own order. An empty string means the option
// was not given. The shots are not kept here: they go straight to the runner while the line is
// parsed.
struct Options {
  bool headless = false;
  int32_t frames = 0;
  int32_t stepMs = 16;
  int32_t screenWidth = 0;  // 0: the backend's own
  int32_t screenHeight = 0;
  std::string input;
  std::string audioOut;
  std::string popupLog;
  std::string name;
  std::string gameDir;
  std::string windowTest;
  // 0 doubles as "no dialog test asked for", which is how ParseOptions and main test it.
  int32_t dialogTest = 0;  // a dialog resource to check on the display
  std::string dialogTestPng;
  std::vector<std::string> gameArgs;
  std::string registry;
  std::vector<std::pair<char, std::string>> discs;
  std::vector<std::pair<char, int32_t>> tracks;
};

// "L:REST" with a drive letter other than the game's own C; the letter upper-cased.
bool ParseDrive(const char* text, char* letter, std::string* rest) {
  char c = text[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // The order of the tests matters: an empty text fails on its first character, before text[1] or
  // text[2] is read. "D:" alone is refused, and "d:/disc" gives the letter D and the rest "/disc".
  // On false neither output is written.
  if (c < 'A' || c > 'Z' || c == 'C' || text[1] != ':' || text[2] == 0) return false;
  *letter = c;
  *rest = text + 2;
  return true;
}

// Reads a whole decimal text as a count from 0 to 0x7FFFFFFF; *out is written only on success.
bool ParseCount(const char* text, int32_t* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  // end == text catches a text with no digits, and *end != 0 one with something after them, such
  // as "12x". The upper bound keeps the cast to int32_t from changing the value.
  if (end == text || *end != 0 || v < 0 || v > 0x7FFFFFFF) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// The program's file name as a Windows file name: the last part of how it was started,
// upper-cased, with ".EXE" when it has no extension.
std::string DefaultName(const char* argv0) {
  std::string name = argv0 ? argv0 : "marrowline";
  size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  // A path that ends in a slash leaves nothing after it, so the default name steps in before the
  // extension is added.
  if (name.empty()) name = "marrowline";
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // A dot anywhere counts as an extension: "/usr/bin/marrowline" becomes "MARROWLINE.EXE", while
  // "tool-1.2" stays "TOOL-1.2".
  if (name.find('.') == std::string::npos) name += ".EXE";
  return name;
}

// Returns 0 to go on, else the exit code (1 after --help, 2 for a bad command line, with what is
// wrong in *error).
int ParseOptions(int argc, char** argv, Options* opt, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Shared by the two lambdas below: value() points it at the option's argument and bad() quotes
    // it, so bad() may be called only after value() has returned true.
    const char* v = nullptr;
    // The option's value; false (with the error said) when the command line ends before it.
    auto value = [&]() {
      if (i + 1 >= argc) {
        *error = a + " needs a value";
        return false;
      }
      // Moves the loop's own index, so the argument is not parsed again as an option. It is taken
      // whatever it looks like: "--input --headless" names a file "--headless".
      v = argv[++i];
      return true;
    };
    // Writes the message and hands back the exit code 2, so that a branch can refuse its value
    // with a single return.
    auto bad = [&](const char* what) {
      *error = a + " " + v + ": " + what;
      return 2;
    };
    if (a == "--") {
      // Everything after "--" is passed on untouched, even what looks like an option of this
      // program, and parsing ends there.
      for (++i; i < argc; ++i) opt->gameArgs.push_back(argv[i]);
      break;
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      // Parsing stops here, so a mistake later on the line goes unreported; main turns this 1 into
      // exit code 0.
      return 1;
    } else if (a == "--headless") {
      opt->headless = true;
    } else if (a == "--frames") {
      if (!value()) return 2;
      if (!ParseCount(v, &opt->frames)) return bad("not a count of frames");
    } else if (a == "--step-ms") {
      if (!value()) return 2;
      if (!ParseCount(v, &opt->stepMs)) return bad("not a count of milliseconds");
    } else if (a == "--screen") {
      if (!value()) return 2;
      // The first 'x' splits the value: "1280x720" gives "1280" and "720". In "1x2x3" the second
      // part is "2x3", which ParseCount refuses because of what follows the digits.
      const char* x = std::strchr(v, 'x');
      if (!x || !ParseCount(std::string(v, x).c_str(), &opt->screenWidth) ||
          !ParseCount(x + 1, &opt->screenHeight) || opt->screenWidth < 1 || opt->screenHeight < 1 ||
          opt->screenWidth > 16384 || opt->screenHeight > 16384)
        return bad("not WIDTHxHEIGHT with each 1 to 16384");
    } else if (a == "--input") {
      if (!value()) return 2;
      opt->input = v;
    } else if (a == "--audio-out") {
      if (!value()) return 2;
      if (*v == 0) return bad("not a file name");
      opt->audioOut = v;
    } else if (a == "--popup-log") {
      if (!value()) return 2;
      if (*v == 0) return bad("not a file name");
      opt->popupLog = v;
    } else if (a == "--shot" || a == "--dialog-shot") {
      if (!value()) return 2;
      // Only the first colon splits, so the file name may hold more of them: "30:a:b.png" is frame
      // 30 and file "a:b.png". An empty frame number fails in ParseCount.
      const char* colon = std::strchr(v, ':');
      int32_t frame = 0;
      if (!colon || !ParseCount(std::string(v, colon).c_str(), &frame) || colon[1] == 0)
        return bad("not FRAME:FILE.png");
      bool added = a == "--shot" ? PlatRunnerAddShot(frame, colon + 1)
                                 : PlatRunnerAddDialogShot(frame, colon + 1);
      if (!added) return bad("one shot too many");
    } else if (a == "--name") {
      // A file name only: no folder and no drive in it.
      if (!value()) return 2;
      // The name is later joined to the game folder with a backslash, so a separator in it would
      // move the program out of that folder.
      if (*v == 0 || std::strpbrk(v, "\\/:")) return bad("not a file name");
      opt->name = v;
    } else if (a == "--registry") {
      if (!value()) return 2;
      opt->registry = v;
    } else if (a == "--cdrom") {
      char letter = 0;
      std::string dir;
      if (!value()) return 2;
      if (!ParseDrive(v, &letter, &dir))
        return bad("not L:FOLDER with a drive letter other than C");
      opt->discs.emplace_back(letter, dir);
    } else if (a == "--cdrom-tracks") {
      char letter = 0;
      std::string count;
      int32_t n = 0;
      if (!value()) return 2;
      if (!ParseDrive(v, &letter, &count) || !ParseCount(count.c_str(), &n))
        return bad("not L:COUNT with a drive letter other than C");
      opt->tracks.emplace_back(letter, n);
    } else if (a == "--dialog-test") {
      if (!value()) return 2;
      // Refusing a number without a template here is what lets main dereference the result of
      // ResDialogTemplate without testing it again.
      if (!ParseCount(v, &opt->dialogTest) || !ResDialogTemplate(opt->dialogTest))
        return bad("not a dialog of the program");
      // A second call takes the next argument, since this option has two values; from here v is
      // the picture's file name and no longer the dialog's number.
      if (!value()) return 2;
      opt->dialogTestPng = v;
    } else if (a == "--window-test") {
      if (!value()) return 2;
      opt->windowTest = v;
    } else if (a.size() > 1 && a[0] == '-') {
      *error = "unknown option " + a;
      return 2;
    } else if (opt->gameDir.empty()) {
      // The folder may stand before, between or after the options. A lone "-" also ends up here,
      // because the unknown-option test wants more than one character.
      opt->gameDir = a;
    } else {
      *error = "a second game folder " + a + " (the game's own arguments follow --)";
      return 2;
    }
  }
  // The two self-tests run without a game, so they are the only cases in which the folder may be
  // left out.
  if (opt->gameDir.empty() && opt->windowTest.empty() && !opt->dialogTest) {
    *error = "no game folder given";
    return 2;
  }
  return 0;
}

// Without a display the run is headless: say so, and why, since no window will show.
void ReportHeadless(const Options& opt, bool displayFailed) {
  // Headless was asked for, so it comes as no surprise and needs no message.
  if (opt.headless) return;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as not set, so the message does not blame a display
  // without a name.
  const bool named = (x && *x) || (w && *w);
  const char* until = opt.frames > 0 ? ""
                                     : " until the game ends or waits for input"
                                       " (--frames N ends it sooner)";
  if (named || displayFailed)
    std::fprintf(stderr, "marrowline: the display %s cannot be opened; running headless%s\n",
                 x && *x ? x : (w && *w ? w : ""), until);
  else
    std::fprintf(stderr, "marrowline: no display (DISPLAY is not set); running headless%s\n",
                 until);
}

// Why a folder given on the command line cannot be mounted: it "does not exist" or "is not a
// folder", with the system's reason.
std::string NoFolderWhy(const std::string& dir) {
  // With an error code passed in, exists() reports a failure there instead of throwing.
  std::error_code ec;
  const bool exists = std::filesystem::exists(dir, ec);
  // exists() gives false without an error when nothing is there, so the reason is filled in by
  // hand. An error it did report, such as a folder on the way that may not be searched, is kept as
  // the reason.
  if (!exists && !ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
  // Called after a mount has failed, so a path that does exist is put down as not being a folder.
  if (exists) ec = std::make_error_code(std::errc::not_a_directory);
  return dir + (exists ? " is not a folder (" : " does not exist (") + ec.message() + ")";
}

// Why a disc folder that exists cannot be mounted as its drive, as the mount table said it.
std::string DiscRefusal(PlatMountFault fault, char letter) {
  if (fault == PlatMountFault::Taken)
    return std::string("drive ") + letter + ": is given another folder already";
  // The game folder takes one place in the table, which leaves kPlatMountMax - 1 for discs.
  if (fault == PlatMountFault::TableFull)
    return "the limit of " + std::to_string(kPlatMountMax) +
           " mounts is reached: the game folder and " + std::to_string(kPlatMountMax - 1) +
           " discs";
  return "the folder cannot be mounted there";
}

}  // namespace

// Returns 2 when anything is refused before the game starts, and 0 or 1 from a self-test.
// Otherwise it returns the game's own code, or 1 in place of a 0 when a shot or the sound file
// could not be written.
int main(int argc, char** argv) {
  LifeInstall();
  Options opt;
  std::string error;
  if (int rc = ParseOptions(argc, argv, &opt, &error)) {
    if (rc == 2)
      std::fprintf(stderr, "marrowline: %s (marrowline --help lists the options)\n", error.c_str());
    // Help is a success for the shell, although ParseOptions needs a value other than 0 to stop
    // the start.
    return rc == 1 ? 0 : 2;
  }
  // From here a kill, Ctrl+C or a closed terminal ends the game the orderly way.
  PlatEndSignalsCatch();
  PlatBackend backend = PlatInit(opt.headless);
  const bool displayFailed = !PlatWindowStartup(backend);
  // A display was named but cannot be opened: no display found after all.
  if (displayFailed) PlatWindowStartup(PlatBackend::Headless);
  // A self-test brings up the window backend but needs no game, so it ends before the mounts. When
  // both tests are given, the dialog test is the one that runs.
  const bool selfTest = !opt.windowTest.empty() || opt.dialogTest;
  if (PlatWindowBackendInUse() == PlatBackend::Headless && !selfTest)
    ReportHeadless(opt, displayFailed);
  // Tests the backend in use and not the --headless option, so the size also holds when the run
  // fell back to headless. On a desktop --screen has no effect.
  if (opt.screenWidth > 0 && PlatWindowBackendInUse() == PlatBackend::Headless)
    PlatHostSetScreen(opt.screenWidth, opt.screenHeight);
  if (selfTest) {
    bool ok = opt.dialogTest ? PlatDialogSelfTest(*ResDialogTemplate(opt.dialogTest),
                                                  opt.dialogTestPng.c_str())
                             : PlatWindowSelfTest(opt.windowTest.c_str());
    PlatWindowShutdown();
    return ok ? 0 : 1;
  }
  if (!PlatMount(kGameFolder, opt.gameDir.c_str(), PlatDriveType::Fixed)) {
    std::fprintf(stderr, "marrowline: the game folder %s\n", NoFolderWhy(opt.gameDir).c_str());
    return 2;
  }
  if (PlatWindowBackendInUse() == PlatBackend::Desktop) PlatMountOpticalDiscs();
  for (const auto& [letter, dir] : opt.discs) {
    // The drive's root as a C string, for example "D:\" and its closing NUL, which fills the four
    // characters.
    const char root[4] = {letter, ':', '\\', 0};
    PlatMountFault fault = PlatMountFault::None;
    if (!PlatMount(root, dir.c_str(), PlatDriveType::CdRom, &fault)) {
      // Only this fault concerns the host folder itself, so NoFolderWhy looks at the path; the
      // other faults come from the mount table and are worded by DiscRefusal.
      if (fault == PlatMountFault::NoHostFolder)
        std::fprintf(stderr, "marrowline: the disc folder %s\n", NoFolderWhy(dir).c_str());
      else
        std::fprintf(stderr, "marrowline: %s cannot be drive %c: (%s)\n", dir.c_str(), letter,
                     DiscRefusal(fault, letter).c_str());
      return 2;
    }
  }
  for (const auto& [letter, count] : opt.tracks) PlatCdSetAudioTracks(letter, count);
  if (!opt.registry.empty()) {
    // Stays 0 unless a line is at fault, so after a failed load a number above 0 means a malformed
    // line to point at, and 0 means the file could not be read.
    int32_t bad = 0;
    if (!PlatRegLoadFile(opt.registry.c_str(), &bad)) {
      if (bad > 0)
        std::fprintf(stderr,
                     "marrowline: %s:%d: not a registry line: expected [KEY], NAME=\"TEXT\" or "
                     "NAME=dword:N (docs/headless.md)\n",
                     opt.registry.c_str(), bad);
      else
        std::fprintf(stderr, "marrowline: cannot read the registry file %s (%s)\n",
                     opt.registry.c_str(), std::strerror(errno));
      return 2;
    }
  }
  char name[kPlatPathSize];
  std::string utf8Name = opt.name.empty() ? DefaultName(argv[0]) : opt.name;
  // The conversion comes before the length test below because the path is measured in Shift-JIS
  // bytes, which can differ in number from the UTF-8 ones.
  if (PlatUtf8ToSjis(utf8Name.c_str(), name, sizeof name) < 0) {
    std::fprintf(stderr, "marrowline: the name %s has no Shift-JIS form\n", utf8Name.c_str());
    return 2;
  }
  std::string module = std::string(kGameFolder) + "\\" + name;
  // The >= keeps one byte for the closing NUL. The default name gives "C:\GAME\MARROWLINE.EXE", 22
  // bytes.
  if (module.size() >= static_cast<size_t>(kPlatPathSize)) {
    std::fputs("marrowline: the program name is too long\n", stderr);
    return 2;
  }
  PlatSetModulePath(module.c_str());
  PlatSetCurrentFolder(kGameFolder);
  std::vector<const char*> args;
  // These pointers borrow from opt.gameArgs, which must not change while args is in use.
  for (const std::string& a : opt.gameArgs) args.push_back(a.c_str());
  if (!PlatSetCommandLineArgs(static_cast<int32_t>(args.size()), args.data())) {
    std::fputs("marrowline: the game arguments do not fit the command line\n", stderr);
    return 2;
  }
  PlatRunnerSetFrames(opt.frames);
  PlatRunnerSetStep(opt.stepMs);
  if (!opt.input.empty()) {
    // bad, fault and word are read only after a failed load, to choose and fill in the message.
    int32_t bad = 0;
    PlatInputFault fault;
    std::string word;
    if (!PlatRunnerLoadInputFile(opt.input.c_str(), &bad, &fault, &word)) {
      const char* file = opt.input.c_str();
      // The word it could not read, or that the line ended before the event did.
      const std::string what =
          word.empty() ? "the line ends early" : "cannot read \"" + word + "\"";
      switch (fault) {
        case PlatInputFault::BadLine:
          std::fprintf(stderr,
                       "marrowline: %s:%d: not an input event (%s): expected a frame number and "
                       "an event (key down K, key up K, click X Y, press X Y, release X Y, move X "
                       "Y, wheel D, char C, menu ID, close, focus on, focus off, answer N, popup "
                       "ID or dialog VERB ...; docs/headless.md)\n",
                       file, bad, what.c_str());
          break;
        case PlatInputFault::NoCharacter:
          std::fprintf(stderr,
                       "marrowline: %s:%d: not a Shift-JIS character: %s (a char event types one "
                       "character; a lead byte needs its trail byte)\n",
                       file, bad, word.c_str());
          break;
        case PlatInputFault::TooManyEvents:
          std::fprintf(stderr,
                       "marrowline: %s:%d: more than %d input events (a run holds that many)\n",
                       file, bad, kPlatInputMax);
          break;
        case PlatInputFault::NulByte:
          std::fprintf(stderr, "marrowline: %s:%d: a NUL byte; an input file is text\n", file, bad);
          break;
        case PlatInputFault::TooLarge:
          std::fprintf(stderr, "marrowline: %s is larger than 16 MB\n", file);
          break;
        default:
          std::fprintf(stderr, "marrowline: cannot read %s (%s)\n", file, std::strerror(errno));
          break;
      }
      return 2;
    }
  }
  // Set up before the game starts, so that a path that cannot be written ends the run now and not
  // after it has been played.
  if (!opt.popupLog.empty() && !PlatRunnerSetPopupLog(opt.popupLog.c_str())) {
    std::fprintf(stderr, "marrowline: cannot write %s (%s)\n", opt.popupLog.c_str(),
                 std::strerror(errno));
    return 2;
  }
  if (!opt.audioOut.empty() && !PlatSoundCaptureStart(opt.audioOut.c_str())) {
    std::fprintf(stderr, "marrowline: cannot write %s (%s)\n", opt.audioOut.c_str(),
                 std::strerror(errno));
    return 2;
  }
  int32_t rc = WinMain(PlatGetCommandLine());
  PlatRunnerSayShotsNotReached();
  // A shot that failed does not stop the game; the failures are counted and settle the exit code
  // at the end.
  int32_t failures = PlatRunnerShotFailures();
  if (!PlatSoundCaptureFinish()) {
    std::fprintf(stderr, "marrowline: cannot write %s (%s)\n", opt.audioOut.c_str(),
                 std::strerror(errno));
    failures += 1;
  }
  PlatWindowShutdown();
  // The game's own code wins when it is not 0: one failure with rc 0 gives 1, two failures with rc
  // 3 give 3.
  return failures > 0 && rc == 0 ? 1 : rc;
}

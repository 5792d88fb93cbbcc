// marrowline: the program's entry point. It reads the host command line, chooses the backend,
// mounts the game folder as "C:\GAME" with the program inside it, sets up the headless runner and
// hands over to the game's WinMain.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/winmain.h"
#include "platform/common/png.h"
#include "platform/plat_file.h"
#include "platform/plat_runner.h"
#include "platform/plat_sys.h"
#include "platform/plat_text.h"
#include "platform/plat_window.h"
#include "platform/plat_window_host.h"

namespace {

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
    "  --name NAME          the program's file name as the game sees it\n"
    "                       (default: this program's name upper-cased, e.g. MARROWLINE.EXE)\n"
    "  --window-test FILE.png\n"
    "                       paint a test pattern in a window, compare what the display shows\n"
    "                       with it and write that screenshot; exit 0 when they match\n"
    "  --help               this text\n";

struct Options {
  bool headless = false;
  int32_t frames = 0;
  int32_t stepMs = 16;
  std::string input;
  std::string name;
  std::string gameDir;
  std::string windowTest;
  std::vector<std::string> gameArgs;
};

bool ParseCount(const char* text, int32_t* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || v < 0 || v > 0x7FFFFFFF)
    return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// The program's file name as a Windows file name: the last part of how it was started,
// upper-cased, with ".EXE" when it has no extension.
std::string DefaultName(const char* argv0) {
  std::string name = argv0 ? argv0 : "marrowline";
  size_t slash = name.find_last_of('/');
  if (slash != std::string::npos)
    name = name.substr(slash + 1);
  if (name.empty())
    name = "marrowline";
  for (char& c : name)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  if (name.find('.') == std::string::npos)
    name += ".EXE";
  return name;
}

// Returns 0 to go on, else the exit code (1 after --help, 2 for a bad command line).
int ParseOptions(int argc, char** argv, Options* opt) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char** out) {
      if (i + 1 >= argc)
        return false;
      *out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--") {
      for (++i; i < argc; ++i)
        opt->gameArgs.push_back(argv[i]);
      break;
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 1;
    } else if (a == "--headless") {
      opt->headless = true;
    } else if (a == "--frames") {
      if (!value(&v) || !ParseCount(v, &opt->frames))
        return 2;
    } else if (a == "--step-ms") {
      if (!value(&v) || !ParseCount(v, &opt->stepMs))
        return 2;
    } else if (a == "--input") {
      if (!value(&v))
        return 2;
      opt->input = v;
    } else if (a == "--shot") {
      if (!value(&v))
        return 2;
      const char* colon = std::strchr(v, ':');
      int32_t frame = 0;
      if (!colon || !ParseCount(std::string(v, colon).c_str(), &frame) || colon[1] == 0 ||
          !PlatRunnerAddShot(frame, colon + 1))
        return 2;
    } else if (a == "--name") {
      // A file name only: no folder and no drive in it.
      if (!value(&v) || *v == 0 || std::strpbrk(v, "\\/:"))
        return 2;
      opt->name = v;
    } else if (a == "--window-test") {
      if (!value(&v))
        return 2;
      opt->windowTest = v;
    } else if (a.size() > 1 && a[0] == '-') {
      return 2;
    } else if (opt->gameDir.empty()) {
      opt->gameDir = a;
    } else {
      return 2;
    }
  }
  return opt->gameDir.empty() && opt->windowTest.empty() ? 2 : 0;
}

// ---- the window test: a known pattern through the public window calls ----

std::vector<PlatMsg> gTestSeen; // the input messages the test window received

int32_t TestProc(const PlatMsg& m) {
  switch (m.kind) {
  case PlatMsgKind::KeyDown:
  case PlatMsgKind::KeyUp:
  case PlatMsgKind::ButtonDown:
  case PlatMsgKind::ButtonUp:
  case PlatMsgKind::Close: gTestSeen.push_back(m); break;
  default: break;
  }
  return PlatDefaultProc(m);
}

// 640 x 480: eight colour bars over the top half, a checkerboard of 16-pixel squares below.
std::vector<uint8_t> TestPattern() {
  static const uint8_t kBars[8][3] = {{255, 255, 255}, {0, 255, 255}, {255, 255, 0}, {0, 255, 0},
                                      {255, 0, 255},   {0, 0, 255},   {255, 0, 0},   {0, 0, 0}};
  std::vector<uint8_t> p(640 * 480 * 4);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      uint8_t* q = &p[(static_cast<size_t>(y) * 640 + x) * 4];
      if (y < 240) {
        const uint8_t* c = kBars[x / 80];
        q[0] = c[0];
        q[1] = c[1];
        q[2] = c[2];
      } else {
        uint8_t v = ((x / 16 + y / 16) & 1) ? 200 : 40;
        q[0] = v;
        q[1] = static_cast<uint8_t>(x / 3);
        q[2] = static_cast<uint8_t>(255 - v);
      }
      q[3] = 0;
    }
  return p;
}

// Two BGRA pictures of one size with the same three colour bytes everywhere.
bool SameColours(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); i += 4)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2])
      return false;
  return true;
}

// A screenshot scaled to fill the screen keeping its shape: the centre of every colour bar and
// of every square of the first checker row shows its colour.
bool ScaledMatches(const std::vector<uint8_t>& shot, int32_t w, int32_t h,
                   const std::vector<uint8_t>& pattern) {
  if (w < 640 || h < 480)
    return false;
  double s = std::min(w / 640.0, h / 480.0), ox = (w - 640 * s) / 2, oy = (h - 480 * s) / 2;
  for (int32_t px = 8; px < 640; px += 16)
    for (int32_t py : {120, 248}) {
      int32_t sx = static_cast<int32_t>(ox + (px + 0.5) * s),
              sy = static_cast<int32_t>(oy + (py + 0.5) * s);
      const uint8_t* a = &shot[(static_cast<size_t>(sy) * w + sx) * 4];
      const uint8_t* b = &pattern[(static_cast<size_t>(py) * 640 + px) * 4];
      if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2])
        return false;
    }
  return true;
}

// Runs the queue until the display shows what check wants; the display needs a moment to map,
// place and draw the window, so a bounded number of tries.
template <typename Check>
bool WaitForShot(PlatWindow win, std::vector<uint8_t>* shot, int32_t* w, int32_t* h, Check check) {
  for (int tries = 0; tries < 300; ++tries) {
    PlatMsg m;
    while (PlatPeekMessage(&m, true))
      PlatDispatchMessage(m);
    if (PlatWindowGrab(win, shot, w, h) && check())
      return true;
    PlatSleepMs(10);
  }
  return false;
}

// Keys, buttons and the close button used at the display come back as our messages: the virtual
// key of each key (the plain key for the left and right variants), buttons at their client
// positions, the close button as a Close that leaves the window in place.
bool CheckInput(PlatWindow win) {
  struct Key {
    int32_t made, reported;
  };
  static const Key kKeys[] = {{PlatVkLetterA + 23, PlatVkLetterA + 23},
                              {PlatVkEnter, PlatVkEnter},
                              {PlatVkEscape, PlatVkEscape},
                              {PlatVkSpace, PlatVkSpace},
                              {PlatVkUp, PlatVkUp},
                              {PlatVkLeft, PlatVkLeft},
                              {PlatVkPageDown, PlatVkPageDown},
                              {PlatVkF1 + 4, PlatVkF1 + 4},
                              {PlatVkLeftShift, PlatVkShift},
                              {PlatVkRightCtrl, PlatVkCtrl},
                              {PlatVkNumpad0 + 8, PlatVkNumpad0 + 8},
                              {PlatVkDigit0 + 7, PlatVkDigit0 + 7},
                              {PlatVkSemicolon, PlatVkSemicolon},
                              {PlatVkDelete, PlatVkDelete}};
  std::vector<PlatMsg> want;
  gTestSeen.clear();
  bool sent = true;
  for (const Key& k : kKeys) {
    sent =
        sent && PlatHostSimulateKey(win, k.made, true) && PlatHostSimulateKey(win, k.made, false);
    want.push_back(PlatMsg{win, PlatMsgKind::KeyDown, k.reported, 0, 0, 0});
    want.push_back(PlatMsg{win, PlatMsgKind::KeyUp, k.reported, 0, 0, 0});
  }
  sent = sent && PlatHostSimulateButton(win, PlatButtonRight, true, 100, 50) &&
         PlatHostSimulateButton(win, PlatButtonRight, false, 100, 50) &&
         PlatHostSimulateClose(win);
  want.push_back(PlatMsg{win, PlatMsgKind::ButtonDown, PlatButtonRight, 100, 50, 0});
  want.push_back(PlatMsg{win, PlatMsgKind::ButtonUp, PlatButtonRight, 100, 50, 0});
  // The close button only asks: the window stays until its owner lets it go.
  want.push_back(PlatMsg{win, PlatMsgKind::Close, 0, 0, 0, 0});
  std::vector<uint8_t> shot;
  int32_t w, h;
  WaitForShot(win, &shot, &w, &h, [&] { return gTestSeen.size() >= want.size(); });
  bool same = sent && gTestSeen.size() == want.size() && PlatWindowIsVisible(win);
  for (size_t i = 0; same && i < want.size(); ++i) {
    const PlatMsg& got = gTestSeen[i];
    bool button = got.kind == PlatMsgKind::ButtonDown || got.kind == PlatMsgKind::ButtonUp;
    same = got.kind == want[i].kind && got.value == want[i].value &&
           (!button || (got.x == want[i].x && got.y == want[i].y));
  }
  if (!same) {
    std::fprintf(stderr, "marrowline: input made at the display (%s) came back as:\n",
                 sent ? "sent" : "not all sent");
    for (const PlatMsg& m : gTestSeen)
      std::fprintf(stderr, "  kind %u value %d at %d,%d\n", static_cast<unsigned>(m.kind), m.value,
                   m.x, m.y);
  }
  return same;
}

// A popup menu answered from the keyboard: Down takes the first item, Enter chooses it.
bool CheckPopup(PlatWindow win) {
  static const PlatMenuTemplate kPopup[] = {{PlatMenuEntry::Item, 41001, "&First", 0},
                                            {PlatMenuEntry::Separator, 0, nullptr, 0},
                                            {PlatMenuEntry::Item, 41002, "Second", 0}};
  PlatMenu popup = PlatMenuCreate(kPopup, 3);
  int32_t px = 200, py = 100;
  PlatWindowClientToScreen(win, &px, &py);
  bool keys =
      PlatHostSimulateKey(win, PlatVkDown, true) && PlatHostSimulateKey(win, PlatVkDown, false) &&
      PlatHostSimulateKey(win, PlatVkEnter, true) && PlatHostSimulateKey(win, PlatVkEnter, false);
  if (PlatWindowBackendInUse() == PlatBackend::Headless)
    PlatHostQueuePopupAnswer(41001);
  int32_t chosen = PlatMenuTrackPopup(win, popup, px, py);
  PlatMenuDestroy(popup);
  if (!keys || chosen != 41001)
    std::fprintf(stderr, "marrowline: the popup menu gave %d\n", chosen);
  return keys && chosen == 41001;
}

int RunWindowTest(const std::string& outPng) {
  PlatRect r = {0, 0, 640, 480};
  uint32_t style = PlatStylePopup | PlatStyleCaption | PlatStyleSysMenu | PlatStyleVisible;
  PlatWindowAdjustRect(&r, style, false);
  PlatWindowDesc d = {"Marrowline_WindowTest", "marrowline window test", 0,       style, 0, 0,
                      r.right - r.left,        r.bottom - r.top,         TestProc};
  PlatWindow win = PlatWindowCreate(d);
  if (!win) {
    std::fputs("marrowline: cannot open the test window\n", stderr);
    return 1;
  }
  std::vector<uint8_t> pattern = TestPattern();
  PlatImage img = {pattern.data(), 640, 480, 640 * 4};
  // Drawn in two halves: the top unscaled, the bottom stretched from itself, so both paths show.
  PlatPaintCopy(win, img, 0, 0, 640, 240, 0, 0);
  PlatPaintStretch(win, img, 0, 240, 640, 240, 0, 240, 640, 240);
  std::vector<uint8_t> shot;
  int32_t w = 0, h = 0;
  bool same = WaitForShot(win, &shot, &w, &h,
                          [&] { return w == 640 && h == 480 && SameColours(shot, pattern); });
  if (!shot.empty() && !PlatPngWrite(outPng.c_str(), shot.data(), w, h, w * 4))
    std::fprintf(stderr, "marrowline: cannot write %s\n", outPng.c_str());
  if (!same) {
    std::fprintf(stderr, "marrowline: the window shows %dx%d, not the pattern\n", w, h);
    return 1;
  }
  if (!CheckInput(win) || !CheckPopup(win))
    return 1;
  // Full screen: the same picture fills the screen.
  PlatDisplaySwitch640(true);
  PlatWindowInvalidate(win, nullptr);
  PlatPaintCopy(win, img, 0, 0, 640, 480, 0, 0);
  bool scaled = WaitForShot(win, &shot, &w, &h, [&] { return ScaledMatches(shot, w, h, pattern); });
  PlatDisplaySwitch640(false);
  if (!scaled)
    std::fprintf(stderr, "marrowline: full screen shows %dx%d, not the pattern\n", w, h);
  return scaled ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  Options opt;
  if (int rc = ParseOptions(argc, argv, &opt)) {
    if (rc == 2)
      std::fputs(kUsage, stderr);
    return rc == 1 ? 0 : 2;
  }
  PlatBackend backend = PlatInit(opt.headless);
  if (!PlatWindowStartup(backend)) {
    // A display was named but cannot be opened: no display found after all.
    std::fputs("marrowline: the display cannot be opened; running without a window\n", stderr);
    PlatWindowStartup(PlatBackend::Headless);
  }
  if (!opt.windowTest.empty()) {
    int rc = RunWindowTest(opt.windowTest);
    PlatWindowShutdown();
    return rc;
  }
  if (!PlatMount(kGameFolder, opt.gameDir.c_str(), PlatDriveType::Fixed)) {
    std::fprintf(stderr, "marrowline: %s is not a folder\n", opt.gameDir.c_str());
    return 2;
  }
  char name[kPlatPathSize];
  std::string utf8Name = opt.name.empty() ? DefaultName(argv[0]) : opt.name;
  if (PlatUtf8ToSjis(utf8Name.c_str(), name, sizeof name) < 0) {
    std::fprintf(stderr, "marrowline: the name %s has no Shift-JIS form\n", utf8Name.c_str());
    return 2;
  }
  std::string module = std::string(kGameFolder) + "\\" + name;
  if (module.size() >= static_cast<size_t>(kPlatPathSize)) {
    std::fputs("marrowline: the program name is too long\n", stderr);
    return 2;
  }
  PlatSetModulePath(module.c_str());
  PlatSetCurrentFolder(kGameFolder);
  std::vector<const char*> args;
  for (const std::string& a : opt.gameArgs)
    args.push_back(a.c_str());
  if (!PlatSetCommandLineArgs(static_cast<int32_t>(args.size()), args.data())) {
    std::fputs("marrowline: the game arguments do not fit the command line\n", stderr);
    return 2;
  }
  PlatRunnerSetFrames(opt.frames);
  PlatRunnerSetStep(opt.stepMs);
  if (!opt.input.empty()) {
    int32_t bad = 0;
    if (!PlatRunnerLoadInputFile(opt.input.c_str(), &bad)) {
      if (bad > 0)
        std::fprintf(stderr, "marrowline: %s:%d: not an input event\n", opt.input.c_str(), bad);
      else
        std::fprintf(stderr, "marrowline: cannot read %s\n", opt.input.c_str());
      return 2;
    }
  }
  int32_t rc = WinMain(PlatGetCommandLine());
  int32_t failures = PlatRunnerShotFailures();
  if (failures > 0)
    std::fprintf(stderr, "marrowline: %d screenshot(s) not written\n", failures);
  PlatWindowShutdown();
  return failures > 0 && rc == 0 ? 1 : rc;
}

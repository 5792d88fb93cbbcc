// The window layer's self-check: a known pattern painted through the public calls, read back
// from what the display shows; input made at the display; a popup menu; a text entry and a
// pointer picture; the check boxes of a menu bar; full screen.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/common/png.h"
#include "platform/plat_sys.h"
#include "platform/plat_window.h"
#include "platform/plat_window_host.h"

namespace {

std::vector<PlatMsg> gTestSeen;  // the input messages the test window received

int32_t TestProc(const PlatMsg& m) {
  switch (m.kind) {
    case PlatMsgKind::KeyDown:
    case PlatMsgKind::KeyUp:
    case PlatMsgKind::ButtonDown:
    case PlatMsgKind::ButtonUp:
    case PlatMsgKind::Close:
      gTestSeen.push_back(m);
      break;
    default:
      break;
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
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i += 4)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) return false;
  return true;
}

// A screenshot scaled to fill the screen keeping its shape: the centre of every colour bar and
// of every square of the first checker row shows its colour.
bool ScaledMatches(const std::vector<uint8_t>& shot, int32_t w, int32_t h,
                   const std::vector<uint8_t>& pattern) {
  if (w < 640 || h < 480) return false;
  double s = std::min(w / 640.0, h / 480.0), ox = (w - 640 * s) / 2, oy = (h - 480 * s) / 2;
  for (int32_t px = 8; px < 640; px += 16)
    for (int32_t py : {120, 248}) {
      int32_t sx = static_cast<int32_t>(ox + (px + 0.5) * s),
              sy = static_cast<int32_t>(oy + (py + 0.5) * s);
      const uint8_t* a = &shot[(static_cast<size_t>(sy) * w + sx) * 4];
      const uint8_t* b = &pattern[(static_cast<size_t>(py) * 640 + px) * 4];
      if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) return false;
    }
  return true;
}

// Runs the queue until the display shows what check wants; the display needs a moment to map,
// place and draw the window, so a bounded number of tries.
template <typename Check>
bool WaitForShot(PlatWindow win, std::vector<uint8_t>* shot, int32_t* w, int32_t* h, Check check) {
  for (int tries = 0; tries < 300; ++tries) {
    PlatMsg m;
    while (PlatPeekMessage(&m, true)) PlatDispatchMessage(m);
    if (PlatWindowGrab(win, shot, w, h) && check()) return true;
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
         PlatHostSimulateButton(win, PlatButtonRight, false, 100, 50) && PlatHostSimulateClose(win);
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
  if (PlatWindowBackendInUse() == PlatBackend::Headless) PlatHostQueuePopupAnswer(41001);
  int32_t chosen = PlatMenuTrackPopup(win, popup, px, py);
  PlatMenuDestroy(popup);
  if (!keys || chosen != 41001)
    std::fprintf(stderr, "marrowline: the popup menu gave %d\n", chosen);
  return keys && chosen == 41001;
}

// A menu bar shows a check box on the items its template marks checkable, checked or not, and
// none on the others.
bool CheckMenuMarks(PlatWindow win) {
  static const PlatMenuTemplate kBar[] = {
      {PlatMenuEntry::Popup, 0, "&Menu", 0},
      {PlatMenuEntry::Item, 41011, "Plain", 0},
      {PlatMenuEntry::Item, 41012, "Marked", PlatMenuCheckable | PlatMenuChecked},
      {PlatMenuEntry::Item, 41013, "Unmarked", PlatMenuCheckable},
      {PlatMenuEntry::Item, 41014, "Plain checked", PlatMenuChecked},
      {PlatMenuEntry::End, 0, nullptr, 0}};
  const PlatMenu bar = PlatMenuCreate(kBar, static_cast<int32_t>(std::size(kBar)));
  PlatWindowSetMenu(win, bar);
  const bool shows[] = {
      PlatHostMenuItemShowsCheck(bar, 41011), PlatHostMenuItemShowsCheck(bar, 41012),
      PlatHostMenuItemShowsCheck(bar, 41013), PlatHostMenuItemShowsCheck(bar, 41014)};
  PlatWindowSetMenu(win, 0);
  PlatMenuDestroy(bar);
  const bool right = !shows[0] && shows[1] && shows[2] && !shows[3];
  if (!right)
    std::fprintf(stderr, "marrowline: the menu's check boxes show as %d %d %d %d, not 0 1 1 0\n",
                 shows[0], shows[1], shows[2], shows[3]);
  return right;
}

// A text entry over the picture takes the keys typed at the display into its text, Tab stays
// inside the entries, and a pointer picture of the game's own is shown over the window.
bool CheckEntryAndPointer(PlatWindow win) {
  static int32_t tabs;  // the entry's procedure takes no state: each check counts from 0
  tabs = 0;
  PlatEntryDesc d{};
  d.x = 20, d.y = 20, d.width = 160, d.height = 24;
  d.backRgb = 0xFFFFFF;
  d.face = "IPAGothic";
  d.fontPixels = 16;
  d.maxBytes = 32;
  d.proc = [](PlatEntry, PlatEntryEvent event, int32_t) {
    if (event == PlatEntryEvent::Tab) ++tabs;
  };
  const PlatEntry entry = PlatEntryCreate(win, d);
  PlatEntrySetFocus(entry);
  bool keys = true;
  for (int32_t vk : {PlatVkLetterA + 10, PlatVkLetterA + 4, PlatVkLetterA + 13, PlatVkTab}) {
    keys = keys && PlatHostSimulateKey(win, vk, true) && PlatHostSimulateKey(win, vk, false);
    if (PlatWindowBackendInUse() == PlatBackend::Headless && vk != PlatVkTab)
      PlatInputChar(vk - PlatVkLetterA + 'a');
  }
  char text[40] = "";
  std::vector<uint8_t> shot;
  int32_t w = 0, h = 0;
  const bool typed = WaitForShot(win, &shot, &w, &h, [&] {
    PlatEntryGetText(entry, text, sizeof text);
    return std::strcmp(text, "ken") == 0 && tabs == 1;
  });
  PlatEntryDestroy(entry);
  // The entry is seen over the picture: its white back covers most of its rectangle.
  int32_t white = 0;
  for (int32_t y = d.y; y < d.y + d.height && y < h; ++y)
    for (int32_t x = d.x; x < d.x + d.width && x < w; ++x) {
      const uint8_t* p = &shot[(size_t(y) * w + x) * 4];
      white += p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
  const bool seen =
      PlatWindowBackendInUse() == PlatBackend::Headless || white * 2 > d.width * d.height;
  std::vector<uint8_t> arrow(32 * 32 * 4, 0);
  for (int32_t i = 0; i < 16; ++i) std::memset(&arrow[(i * 32) * 4], 255, (i + 1) * 4);
  const PlatCursor pointer = PlatCursorCreate(arrow.data(), 32, 32, 0, 0);
  PlatCursorSetImage(pointer);
  const bool shown = pointer != 0 && PlatCursorGetImage() == pointer;
  PlatCursorSetImage(0);
  PlatCursorDestroy(pointer);
  if (!keys || !typed || !shown || !seen)
    std::fprintf(stderr, "marrowline: the text entry holds \"%s\" after %d tabs%s%s\n", text, tabs,
                 shown ? "" : "; the pointer picture was not taken",
                 seen ? "" : "; it was not seen over the picture");
  return keys && typed && shown && seen;
}

}  // namespace

bool PlatWindowSelfTest(const char* outPng) {
  PlatRect r = {0, 0, 640, 480};
  uint32_t style = PlatStylePopup | PlatStyleCaption | PlatStyleSysMenu | PlatStyleVisible;
  PlatWindowAdjustRect(&r, style, false);
  PlatWindowDesc d = {"Marrowline_WindowTest", "marrowline window test", 0,       style, 0, 0,
                      r.right - r.left,        r.bottom - r.top,         TestProc};
  PlatWindow win = PlatWindowCreate(d);
  if (!win) {
    std::fputs("marrowline: cannot open the test window\n", stderr);
    return false;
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
  std::string why;
  if (!shot.empty() && !PlatPngWrite(outPng, shot.data(), w, h, w * 4, &why))
    std::fprintf(stderr, "marrowline: cannot write %s (%s)\n", outPng, why.c_str());
  if (!same) {
    std::fprintf(stderr, "marrowline: the window shows %dx%d, not the pattern\n", w, h);
    return false;
  }
  if (!CheckInput(win) || !CheckPopup(win) || !CheckEntryAndPointer(win) || !CheckMenuMarks(win))
    return false;
  // Full screen: the same picture fills the screen.
  PlatDisplaySwitch640(true);
  PlatWindowInvalidate(win, nullptr);
  PlatPaintCopy(win, img, 0, 0, 640, 480, 0, 0);
  bool scaled = WaitForShot(win, &shot, &w, &h, [&] { return ScaledMatches(shot, w, h, pattern); });
  PlatDisplaySwitch640(false);
  if (!scaled) std::fprintf(stderr, "marrowline: full screen shows %dx%d, not the pattern\n", w, h);
  return scaled;
}

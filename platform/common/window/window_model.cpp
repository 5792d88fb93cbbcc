// The window model: windows, the message queue, invalid areas and window images, menus, key
// state and pointer. Headless runs on it alone; the desktop backend adds a presenter.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include "platform/common/dialog/dialog_model.h"
#include "platform/common/end_signals.h"
#include "platform/common/slots.h"
#include "platform/common/text/text.h"
#include "platform/common/window/window_clock.h"
#include "platform/common/window/window_model.h"
#include "platform/plat_runner.h"
#include "platform/plat_sys.h"
#include "platform/plat_window.h"
#include "platform/plat_window_host.h"

// Holds windows, menus, pointer pictures, key state and queued messages in fixed tables and
// file-level variables, and carries out the Plat calls on them. Input calls update the key table
// or pointer, offer keys, characters and clicks to a text entry, then post a message to the input
// window. PlatPeekMessage hands out posted messages, then the quit request, then paints, and
// PlatDispatchMessage passes them to the window's procedure. Drawing writes into the window's own
// BGRA image and tells the presenter, if one is set, which rectangle changed. A handle is the
// slot's index plus one, so 0 means none.
WinSlot gWinSlots[kWinSlots];
WinMenuSlot gWinMenus[kWinMenuSlots];
WinCursorSlot gWinCursors[kWinCursorSlots];

namespace {

constexpr size_t kQueueMax = 10000;       // posted messages kept before new ones are dropped
constexpr uint32_t kDoubleClickMs = 500;  // second press within this time ...
constexpr int32_t kDoubleClickDist = 4;   // ... and this many pixels makes a double click
constexpr int32_t kSeedMax = 16;          // foreign copies a test can seed
constexpr int32_t kClientMaxSide = 8192;  // larger client areas are cut to this

const WinPresenter* gPresenter = nullptr;
PlatBackend gBackend = PlatBackend::Headless;

std::mutex gQueueLock;  // the queue may be posted to from any thread
std::deque<PlatMsg> gQueue;
bool gQuitPending = false;
int32_t gQuitCode = 0;
bool gEndAsked = false;  // the main window was told to go away for a signal or the display

// ResetModel writes these same starting values, so a change here is needed there too.
PlatMetrics gMetrics = {1920, 1080, 19, 3, 3, 19};
bool gDisplay640 = false;
// How many coming PlatDisplaySwitch640 calls are to fail. A call asking for the mode already in
// use succeeds and uses none of them up.
int32_t gDisplayFailures = 0;

PlatWindow gFocus = 0;
// One byte per virtual key: bit 0x80 is set while the key is down, bit 0x01 flips at each new
// press. From 0x00, a press gives 0x81, the release 0x01, the next press 0x80 and its release
// 0x00.
uint8_t gKeys[256];

// The pointer is visible while this is 0 or more, so hides and shows must balance: after two hides
// it is -2, and one show brings it to -1, still hidden.
int32_t gCursorCount = 0;
PlatCursorShape gCursorShape = PlatCursorShape::Arrow;
PlatCursor gCursorImage = 0;

constexpr int32_t kPopupAnswerMax = 64;
// Item ids that PlatMenuTrackPopup takes in order, one for each menu, when no presenter tracks the
// menu.
std::deque<int32_t> gPopupAnswers;
int32_t gPopupCount = 0;
std::vector<WinPopupShown> gPopupsShown;  // answered headless, not yet taken
int32_t gCursorX = 0, gCursorY = 0;

// The last press that may become the first half of a double click; button 0 stands for no such
// press.
struct ClickTrack {
  int32_t button;
  uint32_t time;
  int32_t x, y;
};
ClickTrack gLastPress = {0, 0, 0, 0};

char gSeeded[kSeedMax][260];
int32_t gSeedCount = 0;
// Set by PlatInstanceRaise: the full class name when it was found in the model, but just the
// prefix asked for when the presenter did the raising.
char gLastRaised[260];

std::vector<PlatRect> gInvalidLog;
std::vector<PlatPaintRecord> gPaintLog;

// Calls one presenter hook, or does nothing when there is no presenter or it leaves that hook
// null. The hook's result is dropped, so calls that need the answer test and call the hook
// themselves.
template <typename Hook, typename... Args>
void Present(Hook hook, Args... args) {
  if (gPresenter && gPresenter->*hook) (gPresenter->*hook)(args...);
}

// A null source counts as empty text. With a size of 0 or less nothing is written, so callers must
// not read dst afterwards.
void CopyText(char* dst, int32_t size, const char* src) {
  if (size > 0) TextCopyWhole(src ? src : "", dst, static_cast<size_t>(size));
}

// True only when the overlap has an area: {0,0,10,10} and {10,0,20,10} merely touch (left 10,
// right 10) and give false. On false, out is left as it was.
bool Intersect(const PlatRect& a, const PlatRect& b, PlatRect* out) {
  PlatRect r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) return false;
  *out = r;
  return true;
}

PlatRect ClientRect(const WinSlot& w) { return PlatRect{0, 0, w.clientWidth, w.clientHeight}; }

// The sum is taken unsigned, where overflow wraps by definition; the same signed sum would be
// undefined. 2147483647 + 1 gives -2147483648.
int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// A rectangle from 64-bit edges, each kept far from the ends of int32 (far beyond any client
// area, so clipping to one gives the same answer) so that every later sum stays defined.
PlatRect FarRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  static constexpr int64_t kFar = 1 << 30;
  auto near = [](int64_t v) { return static_cast<int32_t>(std::clamp(v, -kFar, kFar)); };
  return PlatRect{near(left), near(top), near(right), near(bottom)};
}

// An outer rectangle from a place and a size, kept far from the ends of int32 so that every
// later sum stays defined.
PlatRect OuterRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  // The farthest edge is 2^24 + 2^24 = 33554432. A negative width or height counts as 0, so right
  // is never less than left nor bottom less than top.
  constexpr int32_t kFar = 1 << 24;
  x = std::clamp(x, -kFar, kFar);
  y = std::clamp(y, -kFar, kFar);
  return PlatRect{x, y, x + std::clamp(width, 0, kFar), y + std::clamp(height, 0, kFar)};
}

// Frame thickness around the client area of a style, without the menu bar.
void FrameOf(uint32_t style, int32_t* side, int32_t* top) {
  // The caption style is compared as a whole mask, so a style holding just some of its bits gets
  // no frame, as a child window gets none.
  if ((style & PlatStyleChild) || (style & PlatStyleCaption) != PlatStyleCaption) {
    *side = 0;
    *top = 0;
    return;
  }
  *side = gMetrics.frameWidth;
  *top = gMetrics.frameHeight + gMetrics.captionHeight;
}

// Replaces the image with one of exactly width * height * 4 bytes, the size the paint calls count
// on when they index it by clientWidth. At the 8192 limit on both sides that is 268435456 bytes.
void SetClientSize(WinSlot& w, int32_t width, int32_t height) {
  width = std::clamp(width, 0, kClientMaxSide);
  height = std::clamp(height, 0, kClientMaxSide);
  // An unchanged size keeps both the image and the areas still waiting for a paint.
  if (width == w.clientWidth && height == w.clientHeight) return;
  // The picture keeps its top-left part; new area starts black and the whole client repaints.
  std::vector<uint8_t> image(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  int32_t rows = std::min(height, w.clientHeight), cols = std::min(width, w.clientWidth);
  // With no columns to keep, one of the images may be empty and must not be indexed. Rows are
  // copied one by one because their lengths differ: from 640 to 320 columns, the source steps 2560
  // bytes and the target 1280.
  for (int32_t y = 0; cols > 0 && y < rows; ++y)
    std::memcpy(&image[static_cast<size_t>(y) * width * 4],
                &w.image[static_cast<size_t>(y) * w.clientWidth * 4],
                static_cast<size_t>(cols) * 4);
  w.image.swap(image);
  w.clientWidth = width;
  w.clientHeight = height;
  // Old rectangles may reach past the new area, and the full client rectangle covers what is left
  // of them. An empty client gets none, so no paint is reported for it.
  w.invalid.clear();
  if (width > 0 && height > 0) w.invalid.push_back(ClientRect(w));
}

// The client size an outer rectangle leaves.
void UpdateClientFromOuter(WinSlot& w) {
  int32_t side, top;
  FrameOf(w.style, &side, &top);
  // The bottom frame is as thick as a side, so the height loses top, side and menu bar.
  // PlatWindowAdjustRect adds the same parts, and the two must stay in step. An outer rectangle
  // smaller than its frame gives a negative size, which SetClientSize cuts to 0.
  int32_t menu = w.menu ? gMetrics.menuHeight : 0;
  SetClientSize(w, w.outer.right - w.outer.left - 2 * side,
                w.outer.bottom - w.outer.top - top - side - menu);
}

// The pointer must lead into gWinSlots, since the handle is its distance from the table's start
// plus one: the first slot is window 1.
PlatWindow HandleOf(const WinSlot* w) { return static_cast<PlatWindow>(w - gWinSlots) + 1; }

// The window user input goes to: the focused one, else the first window.
WinSlot* InputWindow() {
  if (WinSlot* w = WinModelSlot(gFocus)) return w;
  for (WinSlot& w : gWinSlots)
    if (w.used) return &w;
  return nullptr;
}

void Post(PlatWindow window, PlatMsgKind kind, int32_t value, int32_t x, int32_t y) {
  {
    std::lock_guard<std::mutex> lock(gQueueLock);
    // A full queue drops the new message without telling the caller and keeps the older ones.
    if (gQueue.size() >= kQueueMax) return;
    gQueue.push_back(PlatMsg{window, kind, value, x, y, WinClockNow()});
  }
  // Called after the lock is let go: std::mutex is not recursive, so a hook that came back to the
  // queue on this thread would otherwise block.
  if (gPresenter && gPresenter->wake) gPresenter->wake();
}

void RecordInvalidation(const PlatRect& r) {
  // Once full, the log keeps its first entries and drops later ones until PlatRecordsClear or a
  // reset empties it.
  if (gInvalidLog.size() < static_cast<size_t>(kPlatRecordMax)) gInvalidLog.push_back(r);
}

void RecordPaint(const PlatPaintRecord& r) {
  if (gPaintLog.size() < static_cast<size_t>(kPlatRecordMax)) gPaintLog.push_back(r);
}

// The rectangles a paint call may draw into: the clip while painting, else the whole client.
// The parts of r outside the window's child area (r itself without one).
void OutsideChild(const WinSlot& w, const PlatRect& r, std::vector<PlatRect>* out) {
  PlatRect c;
  if (!w.childShown || !Intersect(w.child, r, &c)) {
    out->push_back(r);
    return;
  }
  // Cuts r around the overlap c into up to four pieces that do not overlap: full-width bands above
  // and below, then what lies left and right of c. With r {0,0,100,100} and c {20,30,60,70} they
  // are {0,0,100,30}, {0,70,100,100}, {0,30,20,70} and {60,30,100,70}. When c covers r, nothing is
  // added.
  if (r.top < c.top) out->push_back(PlatRect{r.left, r.top, r.right, c.top});
  if (c.bottom < r.bottom) out->push_back(PlatRect{r.left, c.bottom, r.right, r.bottom});
  if (r.left < c.left) out->push_back(PlatRect{r.left, c.top, c.left, c.bottom});
  if (c.right < r.right) out->push_back(PlatRect{c.right, c.top, r.right, c.bottom});
}

// Gives the parts of dst that a draw may write: within the rectangles PlatPaintBegin took while
// painting, else within the client, and in both cases not under the shown child. An empty list
// means there is nothing to draw.
std::vector<PlatRect> PaintTargets(const WinSlot& w, const PlatRect& dst) {
  std::vector<PlatRect> out;
  PlatRect r;
  if (w.painting) {
    for (const PlatRect& c : w.paintClip)
      if (Intersect(c, dst, &r)) OutsideChild(w, r, &out);
  } else if (Intersect(ClientRect(w), dst, &r)) {
    OutsideChild(w, r, &out);
  }
  return out;
}

void ChangedImage(PlatWindow window, const PlatRect& r) {
  if (gPresenter && gPresenter->imageChanged) gPresenter->imageChanged(window, r);
}

// Finds the first Item with this id; separators and popups are passed over, as they carry id 0. A
// null slot gives -1, so callers can pass WinModelMenu's answer straight in and touch the slot
// only when the index is 0 or more.
int32_t FindMenuNode(const WinMenuSlot* m, int32_t id) {
  if (!m) return -1;
  for (size_t i = 0; i < m->nodes.size(); ++i)
    if (m->nodes[i].entry == PlatMenuEntry::Item && m->nodes[i].id == id)
      return static_cast<int32_t>(i);
  return -1;
}

// Returns all the item's flags as they were before the change, not just the one asked for, or -1
// when there is no such item. The presenter is told even when the bit already had the wanted
// value.
int32_t ChangeMenuFlag(PlatMenu menu, int32_t id, uint32_t flag, bool set) {
  WinMenuSlot* m = WinModelMenu(menu);
  int32_t i = FindMenuNode(m, id);
  if (i < 0) return -1;
  uint32_t before = m->nodes[static_cast<size_t>(i)].flags;
  m->nodes[static_cast<size_t>(i)].flags = set ? (before | flag) : (before & ~flag);
  if (gPresenter && gPresenter->menuChanged) gPresenter->menuChanged(menu);
  return static_cast<int32_t>(before);
}

// Searches the seeded names only. The buffer found must hold 260 bytes, and it is written just on
// a match.
bool ClassTaken(const char* prefix, char* found) {
  size_t n = std::strlen(prefix);
  for (int32_t i = 0; i < gSeedCount; ++i)
    if (std::strncmp(gSeeded[i], prefix, n) == 0) {
      CopyText(found, 260, gSeeded[i]);
      return true;
    }
  return false;
}

// Clears the tables without calling hooks or procedures, so PlatWindowShutdown releases the
// windows, menus and pointers one by one beforehand. State added to this model needs its reset
// here, or it lasts into the next start.
void ResetModel() {
  for (WinSlot& w : gWinSlots) w = WinSlot{};
  for (WinMenuSlot& m : gWinMenus) m = WinMenuSlot{};
  {
    std::lock_guard<std::mutex> lock(gQueueLock);
    gQueue.clear();
  }
  gQuitPending = false;
  gQuitCode = 0;
  gEndAsked = false;
  gMetrics = PlatMetrics{1920, 1080, 19, 3, 3, 19};
  gDisplay640 = false;
  gDisplayFailures = 0;
  gFocus = 0;
  std::memset(gKeys, 0, sizeof gKeys);
  gCursorCount = 0;
  gCursorShape = PlatCursorShape::Arrow;
  gCursorImage = 0;
  for (WinCursorSlot& c : gWinCursors) c = WinCursorSlot{};
  gPopupAnswers.clear();
  gPopupCount = 0;
  gPopupsShown.clear();
  gCursorX = gCursorY = 0;
  gLastPress = ClickTrack{0, 0, 0, 0};
  gSeedCount = 0;
  gLastRaised[0] = 0;
  gInvalidLog.clear();
  gPaintLog.clear();
}

}  // namespace

// ---- model access for the desktop presenter ----

void WinModelSetPresenter(const WinPresenter* presenter) { gPresenter = presenter; }
const WinPresenter* WinModelPresenter() { return gPresenter; }

// Turns a handle into its slot, or null when it is out of range or not in use. Look the slot up
// again after a window procedure has run, because the procedure may have released the window.
WinSlot* WinModelSlot(PlatWindow window) {
  if (window < 1 || window > kWinSlots) return nullptr;
  WinSlot* w = &gWinSlots[window - 1];
  return w->used ? w : nullptr;
}

WinMenuSlot* WinModelMenu(PlatMenu menu) {
  if (menu < 1 || menu > kWinMenuSlots) return nullptr;
  WinMenuSlot* m = &gWinMenus[menu - 1];
  return m->used ? m : nullptr;
}

bool WinModelCursorVisible() { return gCursorCount >= 0; }
PlatCursorShape WinModelCursorShape() { return gCursorShape; }

WinCursorSlot* WinModelCursor(PlatCursor cursor) {
  if (cursor < 1 || cursor > kWinCursorSlots) return nullptr;
  WinCursorSlot* c = &gWinCursors[cursor - 1];
  return c->used ? c : nullptr;
}

PlatCursor WinModelCursorImage() { return gCursorImage; }

// ---- start-up ----

bool PlatWindowStartup(PlatBackend backend) {
  // Makes a second start a clean restart. It also drops the presenter and resets the metrics, so
  // it has to run before the desktop start, not after.
  PlatWindowShutdown();
  // On failure the backend stays Headless, as the shutdown left it.
  if (backend == PlatBackend::Desktop && !WinDesktopStart()) return false;
  gBackend = backend;
  return true;
}

void PlatWindowShutdown() {
  WinEntryReset();
  // Windows, menus and pointers go while the presenter is still set, so that its release hooks are
  // called; its own shutdown hook and the clearing of gPresenter come after them.
  for (int32_t i = 1; i <= kWinSlots; ++i)
    if (WinModelSlot(i)) PlatWindowRelease(i);
  // The windows are gone by now. Destroying a menu that a window still had would resize its client
  // and send its procedure a Size message. Handles not in use are ignored.
  for (int32_t i = 1; i <= kWinMenuSlots; ++i) PlatMenuDestroy(i);
  for (int32_t i = 1; i <= kWinCursorSlots; ++i) PlatCursorDestroy(i);
  DlgModelReset();
  if (gPresenter && gPresenter->shutdown) gPresenter->shutdown();
  gPresenter = nullptr;
  gBackend = PlatBackend::Headless;
  ResetModel();
}

PlatBackend PlatWindowBackendInUse() { return gBackend; }

// ---- windows ----

PlatWindow PlatWindowCreate(const PlatWindowDesc& desc) {
  if (!desc.proc || !desc.className) return 0;
  WinSlot* w = PlatFreeSlot(gWinSlots);
  if (!w) return 0;
  *w = WinSlot{};
  w->used = true;
  CopyText(w->className, sizeof w->className, desc.className);
  CopyText(w->caption, sizeof w->caption, desc.title);
  w->classStyle = desc.classStyle;
  w->style = desc.style;
  w->proc = desc.proc;
  w->outer = OuterRect(desc.x, desc.y, desc.width, desc.height);
  UpdateClientFromOuter(*w);
  PlatWindow handle = HandleOf(w);
  if (gPresenter && gPresenter->claimClass) gPresenter->claimClass(w->className);
  Present(&WinPresenter::windowCreated, handle);
  // Create goes straight to the procedure, not through the queue, and by then the client size is
  // set and the presenter knows the window.
  w->proc(PlatMsg{handle, PlatMsgKind::Create, 0, 0, 0, WinClockNow()});
  // The procedure may have released the window during Create, so the handle is looked up again
  // before showing it and before returning; the caller gets 0 if it is gone.
  if (WinModelSlot(handle) && (desc.style & PlatStyleVisible)) PlatWindowShow(handle, true);
  return WinModelSlot(handle) ? handle : 0;
}

void PlatWindowRelease(PlatWindow window) {
  WinSlot* w = WinModelSlot(window);
  if (!w) return;
  WinEntryForgetWindow(window);
  // Both hooks run before the slot is cleared, since releaseClass is given the name stored in it.
  // The procedure gets no message about the release.
  Present(&WinPresenter::windowReleased, window);
  if (gPresenter && gPresenter->releaseClass) gPresenter->releaseClass(w->className);
  *w = WinSlot{};
  if (gFocus == window) gFocus = 0;
  // A window created later can get this same slot and handle, and would receive the old window's
  // messages if they stayed queued.
  std::lock_guard<std::mutex> lock(gQueueLock);
  gQueue.erase(std::remove_if(gQueue.begin(), gQueue.end(),
                              [window](const PlatMsg& m) { return m.window == window; }),
               gQueue.end());
}

bool PlatWindowExists(PlatWindow window) { return WinModelSlot(window) != nullptr; }

void PlatWindowShow(PlatWindow window, bool show) {
  WinSlot* w = WinModelSlot(window);
  if (!w || w->visible == show) return;
  w->visible = show;
  // A window shown first takes the focus, as a newly shown top-level window does.
  if (show && !WinModelSlot(gFocus) && !(w->style & PlatStyleChild)) {
    gFocus = window;
    // Posted, not sent: the procedure sees it once the message loop runs. The value is 1 when the
    // focus comes and 0 when it goes.
    Post(window, PlatMsgKind::Activate, 1, 0, 0);
  }
  if (show) PlatWindowInvalidate(window, nullptr);
  Present(&WinPresenter::windowChanged, window);
}

bool PlatWindowIsVisible(PlatWindow window) {
  WinSlot* w = WinModelSlot(window);
  return w && w->visible;
}

void PlatWindowSetPos(PlatWindow window, int32_t x, int32_t y, int32_t width, int32_t height,
                      PlatZOrder z, bool show) {
  WinSlot* w = WinModelSlot(window);
  if (!w) return;
  PlatRect before = w->outer;
  int32_t cw = w->clientWidth, ch = w->clientHeight;
  w->outer = OuterRect(x, y, width, height);
  // Keep leaves the topmost state alone; Topmost sets it, and other values clear it.
  if (z != PlatZOrder::Keep) w->topmost = z == PlatZOrder::Topmost;
  UpdateClientFromOuter(*w);
  bool moved = before.left != w->outer.left || before.top != w->outer.top;
  // Judged by the client area, not the outer rectangle: growth that the 8192 limit cuts off sends
  // no Size message.
  bool sized = cw != w->clientWidth || ch != w->clientHeight;
  // Move carries the screen place of the client's top-left corner, not that of the outer
  // rectangle.
  int32_t cx = 0, cy = 0;
  PlatWindowClientToScreen(window, &cx, &cy);
  Present(&WinPresenter::windowChanged, window);
  // Move and Size reach the procedure before the call returns, so what the game reads of its
  // window right after placing it is already the new state.
  if (moved) PlatSendMessage(window, PlatMsgKind::Move, 0, cx, cy);
  // The procedure may have released the window while handling Move, so the slot is looked up anew.
  if (sized && (w = WinModelSlot(window)) != nullptr)
    PlatSendMessage(window, PlatMsgKind::Size, 0, w->clientWidth, w->clientHeight);
  if (show) PlatWindowShow(window, true);
}

void PlatWindowGetRect(PlatWindow window, PlatRect* outer) {
  WinSlot* w = WinModelSlot(window);
  *outer = w ? w->outer : PlatRect{0, 0, 0, 0};
}

void PlatWindowGetClientSize(PlatWindow window, int32_t* width, int32_t* height) {
  WinSlot* w = WinModelSlot(window);
  *width = w ? w->clientWidth : 0;
  *height = w ? w->clientHeight : 0;
}

void PlatWindowAdjustRect(PlatRect* rect, uint32_t style, bool menu) {
  int32_t side, top;
  FrameOf(style, &side, &top);
  // Grows a client rectangle to the outer one that UpdateClientFromOuter would cut back to it.
  // With a side of 3, a top of 22 and a menu bar of 19, {0,0,640,480} becomes {-3,-41,643,483};
  // cutting back, 646 - 6 is 640 and 524 - 22 - 3 - 19 is 480.
  rect->left = WrapAdd(rect->left, -side);
  rect->right = WrapAdd(rect->right, side);
  rect->top = WrapAdd(rect->top, -(top + (menu ? gMetrics.menuHeight : 0)));
  rect->bottom = WrapAdd(rect->bottom, side);
}

void PlatWindowClientToScreen(PlatWindow window, int32_t* x, int32_t* y) {
  WinSlot* w = WinModelSlot(window);
  if (!w) return;
  int32_t side, top;
  FrameOf(w->style, &side, &top);
  // Points far off the screen wrap around as 32-bit sums, as the system's own do.
  *x = WrapAdd(*x, w->outer.left + side);
  *y = WrapAdd(*y, w->outer.top + top + (w->menu ? gMetrics.menuHeight : 0));
}

void PlatWindowScreenToClient(PlatWindow window, int32_t* x, int32_t* y) {
  int32_t ox = 0, oy = 0;
  if (!WinModelSlot(window)) return;
  // The screen place of client point 0,0 is the offset to take away, which makes this the exact
  // reverse of PlatWindowClientToScreen.
  PlatWindowClientToScreen(window, &ox, &oy);
  *x = WrapAdd(*x, -ox);
  *y = WrapAdd(*y, -oy);
}

void PlatWindowSetCaption(PlatWindow window, const char* sjis) {
  WinSlot* w = WinModelSlot(window);
  if (!w) return;
  CopyText(w->caption, sizeof w->caption, sjis);
  Present(&WinPresenter::windowChanged, window);
}

int32_t PlatWindowGetCaption(PlatWindow window, char* out, int32_t size) {
  WinSlot* w = WinModelSlot(window);
  CopyText(out, size, w ? w->caption : "");
  // With no room nothing was written to out, so it must not be measured. Otherwise the result is
  // the length in bytes of the copied text.
  return size > 0 ? static_cast<int32_t>(std::strlen(out)) : 0;
}

// A text entry of the window holding the keyboard takes it from the window itself: the game's key
// table then reads every key as up, on the desktop as headless.
bool PlatWindowHasFocus(PlatWindow window) {
  return window != 0 && gFocus == window && !WinEntryHoldsFocus(window);
}

void PlatWindowSetFocus(PlatWindow window) {
  if (!WinModelSlot(window) || gFocus == window) return;
  gFocus = window;
  Post(window, PlatMsgKind::Activate, 1, 0, 0);
}

void PlatWindowToFront(PlatWindow window) {
  if (!WinModelSlot(window)) return;
  Present(&WinPresenter::toFront, window);
  PlatWindowSetFocus(window);
}

void PlatGetMetrics(PlatMetrics* out) {
  *out = gMetrics;
  // Only the reported screen size changes; gMetrics keeps the desktop's own, so switching back
  // needs no saved copy.
  if (gDisplay640) {
    out->screenWidth = 640;
    out->screenHeight = 480;
  }
}

bool PlatDisplaySwitch640(bool on) {
  // The tests run in this order: mode already set, failure asked for by a test, refusal by the
  // presenter. The mode changes after all three, so a failed switch leaves the model as it was and
  // posts nothing.
  if (gDisplay640 == on) return true;
  if (gDisplayFailures > 0) {
    --gDisplayFailures;
    return false;
  }
  if (gPresenter && gPresenter->displaySwitch && !gPresenter->displaySwitch(on)) return false;
  gDisplay640 = on;
  PlatMetrics m;
  // The mode is already changed here, so the DisplayChange messages carry the new size: 640 x 480
  // after switching on, the desktop's own size after switching off.
  PlatGetMetrics(&m);
  for (int32_t i = 1; i <= kWinSlots; ++i)
    if (WinModelSlot(i)) Post(i, PlatMsgKind::DisplayChange, 0, m.screenWidth, m.screenHeight);
  return true;
}

bool PlatDisplayIs640() { return gDisplay640; }

bool PlatInstanceRaise(const char* classPrefix) {
  if (!classPrefix) return false;
  char found[260];
  size_t n = std::strlen(classPrefix);
  // Looks among the model's own windows first, then the seeded names, and asks the presenter last.
  // The first class name that begins with the prefix wins.
  for (int32_t i = 1; i <= kWinSlots; ++i) {
    WinSlot* w = WinModelSlot(i);
    if (w && std::strncmp(w->className, classPrefix, n) == 0) {
      CopyText(gLastRaised, sizeof gLastRaised, w->className);
      PlatWindowToFront(i);
      return true;
    }
  }
  if (ClassTaken(classPrefix, found)) {
    CopyText(gLastRaised, sizeof gLastRaised, found);
    return true;
  }
  if (gPresenter && gPresenter->raiseOther && gPresenter->raiseOther(classPrefix)) {
    CopyText(gLastRaised, sizeof gLastRaised, classPrefix);
    return true;
  }
  return false;
}

// ---- the queue ----

void PlatPostMessage(PlatWindow window, PlatMsgKind kind, int32_t value, int32_t x, int32_t y) {
  // Quit never enters the queue: it becomes the pending request, which keeps just the exit code
  // and comes out after the posted messages.
  if (kind == PlatMsgKind::Quit) {
    PlatPostQuit(value);
    return;
  }
  Post(window, kind, value, x, y);
}

void PlatPostQuit(int32_t exitCode) {
  {
    std::lock_guard<std::mutex> lock(gQueueLock);
    // There is one request, not a list: a second call before it is taken replaces the exit code.
    gQuitPending = true;
    gQuitCode = exitCode;
  }
  if (gPresenter && gPresenter->wake) gPresenter->wake();
}

void WinModelAskEnd(int32_t exitCode, const char* why) {
  PlatWindow main = 0;
  // Counting down leaves the lowest window in use as the main one.
  for (int32_t i = kWinSlots; i >= 1; --i)
    if (WinModelSlot(i)) main = i;
  // Without a window gEndAsked stays false, so a later call can still ask once a window exists.
  if (gEndAsked || !main) return;
  gEndAsked = true;
  std::fprintf(stderr, "marrowline: %s: the game ends (exit code %d)\n", why, exitCode);
  // The window is not released here; its procedure gets Destroy with the exit code as the value
  // and must act on it.
  Post(main, PlatMsgKind::Destroy, exitCode, 0, 0);
}

bool PlatPeekMessage(PlatMsg* out, bool remove) {
  // The presenter gets to post its input first, so that this same call can already return it.
  if (gPresenter && gPresenter->pump) gPresenter->pump(false);
  DlgModelPoll();
  // An end signal that came: the game ends the orderly way.
  if (const int32_t sig = PlatEndSignal(); sig != 0 && !gEndAsked) {
    char why[48];
    std::snprintf(why, sizeof why, "%s (signal %d)", EndSignalName(sig), sig);
    // 128 plus the signal number is the shells' usual exit code for a process ended by a signal:
    // signal 15 gives 143.
    WinModelAskEnd(128 + sig, why);
  }
  {
    std::lock_guard<std::mutex> lock(gQueueLock);
    if (!gQueue.empty()) {
      *out = gQueue.front();
      if (remove) gQueue.pop_front();
      return true;
    }
    // The quit request comes after every posted message and before any paint.
    if (gQuitPending) {
      *out = PlatMsg{0, PlatMsgKind::Quit, gQuitCode, 0, 0, WinClockNow()};
      if (remove) gQuitPending = false;
      return true;
    }
  }
  // Paint messages are made up from the invalid lists and never queued, so remove has no effect on
  // them. One comes back at each call until PlatPaintBegin, PlatDispatchMessage or a resize
  // empties the list. The lowest visible window goes first.
  for (int32_t i = 1; i <= kWinSlots; ++i) {
    WinSlot* w = WinModelSlot(i);
    if (w && w->visible && !w->invalid.empty()) {
      *out = PlatMsg{i, PlatMsgKind::Paint, 0, 0, 0, WinClockNow()};
      return true;
    }
  }
  return false;
}

bool PlatGetMessage(PlatMsg* out) {
  while (!PlatPeekMessage(out, true)) PlatWaitMessage();
  // False for Quit ends a loop of the form while (PlatGetMessage(&m)); the exit code is then in
  // the message's value.
  return out->kind != PlatMsgKind::Quit;
}

void PlatWaitMessage() {
  PlatMsg m;
  // Only looks: a message that is already there stays in the queue for the next PlatPeekMessage.
  if (PlatPeekMessage(&m, false)) return;
  if (gPresenter && gPresenter->pump) {
    gPresenter->pump(true);
    return;
  }
  if (PlatRunnerAwaitsNothing() && DlgModelCloseIdle()) return;
  PlatFrameEnd();
}

// Never true headless, as it needs a presenter with a rest hook. PlatRestUntilInput relies on this
// test when it calls that hook unchecked.
bool PlatRestPossible() { return gPresenter && gPresenter->rest && PlatRunnerAwaitsNothing(); }

void PlatRestUntilInput(uint32_t ms) {
  if (!PlatRestPossible()) return;
  // The toolkit wakes for events of its own too (a draw, a timer of a widget): the rest goes
  // on until one of them made a message or the time is up.
  const uint32_t start = WinClockNow();
  PlatMsg m;
  while (!PlatPeekMessage(&m, false)) {
    // The unsigned difference stays right when the tick wraps: from 0xFFFFFFF0 to 0x10 is 0x20, or
    // 32 ms. Each further rest gets just the time that remains, so the whole does not start over.
    const uint32_t spent = WinClockNow() - start;
    if (spent >= ms) return;
    gPresenter->rest(ms - spent);
  }
}

int32_t PlatDispatchMessage(const PlatMsg& msg) {
  // Dialog handles travel in the same message field as window handles and are asked about first.
  if (DlgModelIsHandle(msg.window)) return DlgModelDispatch(msg);
  WinSlot* w = WinModelSlot(msg.window);
  if (!w || msg.kind == PlatMsgKind::Quit) return 0;
  // PlatPaintBegin raises this count, so an equal count after the call means the procedure did not
  // begin the paint. The invalid list alone could not show it, since the procedure may have
  // invalidated something new.
  uint32_t taken = w->paintsTaken;
  int32_t result = w->proc(msg);
  // A paint the procedure did not take still counts as done, or it would come back forever;
  // one it took keeps what was invalidated after it began.
  if (msg.kind == PlatMsgKind::Paint && (w = WinModelSlot(msg.window)) != nullptr &&
      w->paintsTaken == taken) {
    w->invalid.clear();
  }
  return result;
}

int32_t PlatSendMessage(PlatWindow window, PlatMsgKind kind, int32_t value, int32_t x, int32_t y) {
  WinSlot* w = WinModelSlot(window);
  if (!w) return 0;
  // Calls the procedure at once, ahead of what is queued and possibly from inside another message;
  // PlatWindowSetPos relies on this.
  return w->proc(PlatMsg{window, kind, value, x, y, WinClockNow()});
}

int32_t PlatDefaultProc(const PlatMsg& msg) {
  // F1 + 3 is F4, so this is Alt+F4. The key table is read when the message is handled, so Alt
  // must still be down then. Close is only posted, leaving the decision to the window's procedure.
  if (msg.kind == PlatMsgKind::SysKeyDown && msg.value == PlatVkF1 + 3 && (gKeys[PlatVkAlt] & 0x80))
    Post(msg.window, PlatMsgKind::Close, 0, 0, 0);
  return 0;
}

// ---- painting ----

void PlatWindowInvalidate(PlatWindow window, const PlatRect* rect) {
  WinSlot* w = WinModelSlot(window);
  if (!w) return;
  PlatRect asked = rect ? *rect : ClientRect(*w);
  // Recorded as asked, before it is cut to the client and even if nothing of it is left.
  RecordInvalidation(asked);
  PlatRect r;
  if (!Intersect(ClientRect(*w), asked, &r)) return;
  // A rectangle lying wholly inside one already waiting adds nothing.
  for (const PlatRect& have : w->invalid)
    if (have.left <= r.left && have.top <= r.top && have.right >= r.right &&
        have.bottom >= r.bottom)
      return;
  if (w->invalid.size() >= static_cast<size_t>(kWinInvalidMax)) {
    // Too many pieces: one bounding rectangle does.
    PlatRect b = r;
    for (const PlatRect& have : w->invalid) {
      b.left = std::min(b.left, have.left);
      b.top = std::min(b.top, have.top);
      b.right = std::max(b.right, have.right);
      b.bottom = std::max(b.bottom, have.bottom);
    }
    // The single rectangle may cover more than was asked: {0,0,10,10} and {90,90,100,100} become
    // {0,0,100,100}.
    w->invalid.assign(1, b);
    return;
  }
  w->invalid.push_back(r);
}

void PlatPaintBegin(PlatWindow window, PlatRect* bounds) {
  WinSlot* w = WinModelSlot(window);
  PlatRect b = {0, 0, 0, 0};
  if (w) {
    // The waiting areas move to the clip, so what is invalidated from here on belongs to the next
    // paint. If none were waiting, the clip is empty and draws reach nothing until PlatPaintEnd;
    // bounds is then all zero.
    w->paintClip = w->invalid;
    w->invalid.clear();
    w->painting = true;
    ++w->paintsTaken;
    if (!w->paintClip.empty()) {
      b = w->paintClip[0];
      for (const PlatRect& r : w->paintClip) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
      }
    }
  }
  if (bounds) *bounds = b;
}

void PlatPaintEnd(PlatWindow window) {
  WinSlot* w = WinModelSlot(window);
  if (!w) return;
  // Draws made outside a paint reach the whole client again, apart from the shown child.
  w->painting = false;
  w->paintClip.clear();
}

// Whether an image's rows hold its width.
bool ImageUsable(const PlatImage& image) {
  // The product is taken in 64 bits so that a huge width cannot wrap and pass. Padding at the end
  // of rows is allowed; a negative stride is refused for any picture with a positive width.
  return image.pixels && int64_t{image.stride} >= int64_t{image.width} * 4;
}

void PlatPaintCopy(PlatWindow window, const PlatImage& image, int32_t srcX, int32_t srcY, int32_t w,
                   int32_t h, int32_t dstX, int32_t dstY) {
  WinSlot* win = WinModelSlot(window);
  if (!win || !ImageUsable(image) || w <= 0 || h <= 0) return;
  // Logged with the numbers asked for, before any cutting, so a copy that ends up drawing nothing
  // is recorded too.
  RecordPaint(PlatPaintRecord{window, 0, srcX, srcY, w, h, dstX, dstY, w, h});
  // Only the part of the rectangle that lies on the picture is drawn.
  PlatRect src;
  if (!Intersect(FarRect(srcX, srcY, int64_t{srcX} + w, int64_t{srcY} + h),
                 PlatRect{0, 0, image.width, image.height}, &src))
    return;
  // Picture position plus shift is the client position.
  int64_t shiftX = int64_t{dstX} - srcX, shiftY = int64_t{dstY} - srcY;
  // A copy from srcX -10, 100 wide, to dstX 50 has a shift of 60. The picture holds columns 0 to
  // 90 of it, which land on client columns 60 to 150; columns 50 to 60 stay untouched.
  PlatRect dst =
      FarRect(src.left + shiftX, src.top + shiftY, src.right + shiftX, src.bottom + shiftY);
  for (const PlatRect& r : PaintTargets(*win, dst)) {
    for (int32_t y = r.top; y < r.bottom; ++y) {
      const uint8_t* from = image.pixels + static_cast<size_t>(y - shiftY) * image.stride +
                            static_cast<size_t>(r.left - shiftX) * 4;
      std::memcpy(&win->image[(static_cast<size_t>(y) * win->clientWidth + r.left) * 4], from,
                  static_cast<size_t>(r.right - r.left) * 4);
    }
    ChangedImage(window, r);
  }
}

void PlatPaintStretch(PlatWindow window, const PlatImage& image, int32_t srcX, int32_t srcY,
                      int32_t srcW, int32_t srcH, int32_t dstX, int32_t dstY, int32_t dstW,
                      int32_t dstH) {
  WinSlot* win = WinModelSlot(window);
  if (!win || !ImageUsable(image) || srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) return;
  // The second field tells a stretch (1) from a plain copy (0).
  RecordPaint(PlatPaintRecord{window, 1, srcX, srcY, srcW, srcH, dstX, dstY, dstW, dstH});
  std::vector<int64_t> columns;  // source column of each destination column, -1 off the picture
  for (const PlatRect& r :
       PaintTargets(*win, FarRect(dstX, dstY, int64_t{dstX} + dstW, int64_t{dstY} + dstH))) {
    // Nearest pixel, taken from the start of each step as a plain stretch blit does.
    columns.resize(static_cast<size_t>(r.right - r.left));
    for (int32_t x = r.left; x < r.right; ++x) {
      // Counted from dstX and not from the clipped r.left, so a partial repaint picks the same
      // source pixels as a full one. Stretching 320 columns to 640, columns 4 and 5 both take 4 *
      // 320 / 640 = 5 * 320 / 640 = 2. The products are 64-bit so that large sizes do not
      // overflow.
      int64_t sx = srcX + (int64_t{x} - dstX) * srcW / dstW;
      columns[static_cast<size_t>(x - r.left)] = sx >= 0 && sx < image.width ? sx : -1;
    }
    for (int32_t y = r.top; y < r.bottom; ++y) {
      int64_t sy = srcY + (int64_t{y} - dstY) * srcH / dstH;
      uint8_t* to = &win->image[(static_cast<size_t>(y) * win->clientWidth + r.left) * 4];
      if (sy < 0 || sy >= image.height) {
        // Pixels that fall off the picture turn black here, whereas PlatPaintCopy leaves them as
        // they were.
        std::memset(to, 0, columns.size() * 4);
        continue;
      }
      const uint8_t* row = image.pixels + static_cast<size_t>(sy) * image.stride;
      for (int64_t sx : columns) {
        if (sx < 0)
          std::memset(to, 0, 4);
        else
          std::memcpy(to, row + static_cast<size_t>(sx) * 4, 4);
        to += 4;
      }
    }
    ChangedImage(window, r);
  }
}

void PlatWindowShowChild(PlatWindow window, const PlatRect& rect, const PlatImage& image) {
  WinSlot* w = WinModelSlot(window);
  if (!w || !ImageUsable(image)) return;
  // A child that moved or changed size is hidden first, which marks its old area for repaint;
  // otherwise its old pixels would stay in the window's image.
  if (w->childShown && (w->child.left != rect.left || w->child.top != rect.top ||
                        w->child.right != rect.right || w->child.bottom != rect.bottom))
    PlatWindowHideChild(window);
  PlatRect area;
  if (!Intersect(ClientRect(*w), rect, &area)) return;
  w->childShown = true;
  // The whole rectangle is kept, though only its part within the client is drawn. From now on
  // PaintTargets leaves it out of the window's own draws.
  w->child = rect;
  // Copying stops where the picture ends: a child at left 20 with a picture 100 wide ends at
  // column 120 even if its area runs to 200. The rest of the area keeps what the image held.
  int32_t cols = std::min(area.right, static_cast<int32_t>(int64_t{rect.left} + image.width));
  for (int32_t y = area.top; y < area.bottom && y - rect.top < image.height; ++y)
    if (cols > area.left)
      std::memcpy(&w->image[(static_cast<size_t>(y) * w->clientWidth + area.left) * 4],
                  image.pixels + static_cast<size_t>(y - rect.top) * image.stride +
                      static_cast<size_t>(area.left - rect.left) * 4,
                  static_cast<size_t>(cols - area.left) * 4);
  ChangedImage(window, area);
}

void PlatWindowHideChild(PlatWindow window) {
  WinSlot* w = WinModelSlot(window);
  if (!w || !w->childShown) return;
  w->childShown = false;
  // The child's pixels were written over the window's own picture, so the area must be painted
  // again. The rectangle is still in w->child, although the child no longer counts as shown.
  PlatWindowInvalidate(window, &w->child);
}

bool PlatWindowGetChild(PlatWindow window, PlatRect* rect) {
  WinSlot* w = WinModelSlot(window);
  if (!w || !w->childShown) return false;
  *rect = w->child;
  return true;
}

const uint8_t* PlatWindowImage(PlatWindow window, int32_t* width, int32_t* height) {
  WinSlot* w = WinModelSlot(window);
  *width = w ? w->clientWidth : 0;
  *height = w ? w->clientHeight : 0;
  // This points into the live image, so resizing or releasing the window ends its use.
  return w && !w->image.empty() ? w->image.data() : nullptr;
}

// ---- pointer ----

int32_t PlatCursorShowCount(bool show) {
  gCursorCount += show ? 1 : -1;
  Present(&WinPresenter::cursorChanged);
  return gCursorCount;
}

bool PlatCursorSetPos(int32_t screenX, int32_t screenY) {
  // If the presenter refuses, the stored position stays too. Otherwise the move is handled like
  // one made by the user, with its SetCursor and MouseMove messages.
  if (gPresenter && gPresenter->warpPointer && !gPresenter->warpPointer(screenX, screenY))
    return false;
  PlatInputMoveScreen(screenX, screenY);
  return true;
}

bool PlatCursorGetPos(int32_t* screenX, int32_t* screenY) {
  *screenX = gCursorX;
  *screenY = gCursorY;
  return true;
}

PlatCursor PlatCursorCreate(const uint8_t* bgra, int32_t width, int32_t height, int32_t hotX,
                            int32_t hotY) {
  if (!bgra || width < 1 || height < 1 || width > kWinCursorSide || height > kWinCursorSide ||
      hotX < 0 || hotY < 0 || hotX >= width || hotY >= height)
    return 0;
  for (int32_t i = 0; i < kWinCursorSlots; ++i) {
    WinCursorSlot& c = gWinCursors[i];
    if (c.used) continue;
    // The pixels are copied, so the caller may free its own. They are read as height rows of width
    // * 4 bytes with no padding between them.
    c = WinCursorSlot{
        true,   width, height,
        hotX,   hotY,  std::vector<uint8_t>(bgra, bgra + static_cast<size_t>(width) * height * 4),
        nullptr};
    return i + 1;
  }
  return 0;
}

void PlatCursorDestroy(PlatCursor cursor) {
  WinCursorSlot* c = WinModelCursor(cursor);
  if (!c) return;
  // The arrow comes back before the slot is cleared, so gCursorImage does not go on naming a
  // pointer that is gone.
  if (gCursorImage == cursor) PlatCursorSetImage(0);
  Present(&WinPresenter::cursorReleased, cursor);
  *c = WinCursorSlot{};
}

void PlatCursorSetImage(PlatCursor cursor) {
  // An unknown or released handle counts as 0, which brings back the arrow.
  if (!WinModelCursor(cursor)) cursor = 0;
  bool changed = cursor != gCursorImage;
  gCursorImage = cursor;
  PlatCursorShape shape = cursor ? PlatCursorShape::Image : PlatCursorShape::Arrow;
  // The shape is the same for any picture, so the handle is compared as well; without it, a change
  // from one picture to another would not reach the presenter.
  if (shape != gCursorShape || changed) {
    gCursorShape = shape;
    Present(&WinPresenter::cursorChanged);
  }
}

PlatCursor PlatCursorGetImage() { return gCursorImage; }

// ---- keys ----

bool PlatKeyIsDown(int32_t vk) { return (gKeys[vk & 0xFF] & 0x80) != 0; }

void PlatKeyGetState(uint8_t state[256]) { std::memcpy(state, gKeys, sizeof gKeys); }

// ---- menus ----

PlatMenu PlatMenuCreate(const PlatMenuTemplate* items, int32_t count) {
  if (!items || count < 0 || count > kWinMenuItems) return 0;
  WinMenuSlot* m = PlatFreeSlot(gWinMenus);
  if (!m) return 0;
  // Built apart from the slot, which is taken only after the whole template was accepted, so the
  // early returns leave nothing to undo.
  std::vector<WinMenuNode> nodes;
  std::vector<int32_t> open;  // indexes of the Popups not yet closed
  for (int32_t i = 0; i < count; ++i) {
    const PlatMenuTemplate& t = items[i];
    if (t.entry == PlatMenuEntry::End) {
      if (open.empty()) return 0;
      open.pop_back();
      continue;
    }
    if (t.entry != PlatMenuEntry::Item && t.entry != PlatMenuEntry::Separator &&
        t.entry != PlatMenuEntry::Popup)
      return 0;
    WinMenuNode n{};
    n.entry = t.entry;
    n.id = t.entry == PlatMenuEntry::Item ? t.id : 0;
    // The innermost open popup is the parent, and -1 marks the top level. Popup, Item, End, Item
    // gives three nodes with the parents -1, 0 and -1, as End makes no node.
    n.parent = open.empty() ? -1 : open.back();
    n.flags = t.flags & (PlatMenuChecked | PlatMenuGrayed | PlatMenuCheckable);
    CopyText(n.text, sizeof n.text, t.entry == PlatMenuEntry::Separator ? "" : t.text);
    nodes.push_back(n);
    if (t.entry == PlatMenuEntry::Popup) open.push_back(static_cast<int32_t>(nodes.size()) - 1);
  }
  // Each Popup needs its own End: one left open refuses the whole menu, just as an End with no
  // open popup does.
  if (!open.empty()) return 0;
  *m = WinMenuSlot{};
  m->used = true;
  m->nodes.swap(nodes);
  return static_cast<PlatMenu>(m - gWinMenus) + 1;
}

void PlatMenuDestroy(PlatMenu menu) {
  WinMenuSlot* m = WinModelMenu(menu);
  if (!m) return;
  // The menu is taken off its windows first, so none keeps a handle that a later menu may get.
  // Those windows gain the bar's height and may receive a Size message.
  for (int32_t i = 1; i <= kWinSlots; ++i) {
    WinSlot* w = WinModelSlot(i);
    if (w && w->menu == menu) PlatWindowSetMenu(i, 0);
  }
  Present(&WinPresenter::menuReleased, menu);
  *m = WinMenuSlot{};
}

void PlatWindowSetMenu(PlatWindow window, PlatMenu menu) {
  WinSlot* w = WinModelSlot(window);
  if (!w || (menu != 0 && !WinModelMenu(menu)) || w->menu == menu) return;
  int32_t cw = w->clientWidth, ch = w->clientHeight;
  w->menu = menu;
  // The outer rectangle stays, so the bar's height comes out of the client. Exchanging one menu
  // for another leaves the client size alone and sends no Size message.
  UpdateClientFromOuter(*w);
  Present(&WinPresenter::windowChanged, window);
  if (cw != w->clientWidth || ch != w->clientHeight)
    PlatSendMessage(window, PlatMsgKind::Size, 0, w->clientWidth, w->clientHeight);
}

PlatMenu PlatWindowGetMenu(PlatWindow window) {
  WinSlot* w = WinModelSlot(window);
  return w ? w->menu : 0;
}

int32_t PlatMenuCheck(PlatMenu menu, int32_t id, bool checked) {
  return ChangeMenuFlag(menu, id, PlatMenuChecked, checked);
}

int32_t PlatMenuEnable(PlatMenu menu, int32_t id, bool enabled) {
  // The stored bit is the opposite of the argument: enabling clears PlatMenuGrayed.
  return ChangeMenuFlag(menu, id, PlatMenuGrayed, !enabled);
}

int32_t PlatMenuGetFlags(PlatMenu menu, int32_t id) {
  WinMenuSlot* m = WinModelMenu(menu);
  int32_t i = FindMenuNode(m, id);
  return i < 0 ? -1 : static_cast<int32_t>(m->nodes[static_cast<size_t>(i)].flags);
}

int32_t PlatMenuGetText(PlatMenu menu, int32_t id, char* out, int32_t size) {
  WinMenuSlot* m = WinModelMenu(menu);
  int32_t i = FindMenuNode(m, id);
  if (i < 0) return -1;
  CopyText(out, size, m->nodes[static_cast<size_t>(i)].text);
  return size > 0 ? static_cast<int32_t>(std::strlen(out)) : 0;
}

bool PlatMenuSetText(PlatMenu menu, int32_t id, const char* sjis) {
  WinMenuSlot* m = WinModelMenu(menu);
  int32_t i = FindMenuNode(m, id);
  if (i < 0) return false;
  CopyText(m->nodes[static_cast<size_t>(i)].text, kWinTextSize, sjis);
  if (gPresenter && gPresenter->menuChanged) gPresenter->menuChanged(menu);
  return true;
}

int32_t PlatMenuTrackPopup(PlatWindow owner, PlatMenu menu, int32_t screenX, int32_t screenY) {
  if (!WinModelSlot(owner) || !WinModelMenu(menu)) return 0;
  ++gPopupCount;
  int32_t id = 0;
  if (gPresenter && gPresenter->trackPopup) {
    id = gPresenter->trackPopup(owner, menu, screenX, screenY);
  } else if (!gPopupAnswers.empty()) {
    id = gPopupAnswers.front();
    gPopupAnswers.pop_front();
    // Only an item the menu offers, enabled, can be chosen.
    const int32_t flags = PlatMenuGetFlags(menu, id);
    // A refused answer becomes 0, meaning no choice, and is still used up, so the next menu gets
    // the next answer.
    id = flags >= 0 && !(flags & PlatMenuGrayed) ? id : 0;
  }
  // Looked up again because the menu may have been destroyed while it was shown. The record takes
  // a copy of the nodes, which later changes to the menu do not touch.
  const WinMenuSlot* shown = WinModelMenu(menu);
  if (shown && static_cast<int32_t>(gPopupsShown.size()) < kPopupAnswerMax)
    gPopupsShown.push_back(WinPopupShown{shown->nodes, id});
  return id;
}

std::vector<WinPopupShown> WinModelTakePopups() {
  std::vector<WinPopupShown> taken;
  taken.swap(gPopupsShown);
  return taken;
}

// ---- input ----

namespace {

// The plain modifier a left or right variant also moves, as the keyboard state reports; else 0.
int32_t PlainModifier(int32_t vk) {
  if (vk == PlatVkLeftShift || vk == PlatVkRightShift) return PlatVkShift;
  if (vk == PlatVkLeftCtrl || vk == PlatVkRightCtrl) return PlatVkCtrl;
  if (vk == PlatVkLeftAlt || vk == PlatVkRightAlt) return PlatVkAlt;
  return 0;
}

}  // namespace

void WinKeyTableSet(int32_t vk, bool down) {
  vk &= 0xFF;
  if (vk == 0) return;
  // A left or right modifier moves its own byte and the plain one together, so a test of
  // PlatVkShift also sees PlatVkLeftShift.
  for (int32_t k : {vk, PlainModifier(vk)}) {
    if (k == 0) continue;
    // The toggle bit flips only when the key was up, so the repeated presses of a held key leave
    // it alone.
    if (down && !(gKeys[k] & 0x80)) gKeys[k] ^= 0x01;
    gKeys[k] = static_cast<uint8_t>(down ? (gKeys[k] | 0x80) : (gKeys[k] & 0x7F));
  }
}

void PlatInputKey(int32_t vk, bool down) {
  vk &= 0xFF;
  if (vk == 0) return;
  const int32_t plain = PlainModifier(vk);
  const int32_t message = plain ? plain : vk;
  const bool altHeld = (gKeys[PlatVkAlt] & 0x80) != 0;
  WinKeyTableSet(vk, down);
  // The table is already updated, so the key state stays true even for keys that an entry keeps
  // from the window.
  if (WinEntryTakeKey(message, down, (gKeys[PlatVkShift] & 0x80) != 0)) return;
  WinSlot* w = InputWindow();
  if (!w) return;
  // F1 + 9 is F10, a system key even without Alt. Other keys become system keys while Alt is held,
  // as judged before this key changed the table.
  bool sys = message == PlatVkAlt || message == PlatVkF1 + 9 || altHeld;
  PlatMsgKind kind = sys ? (down ? PlatMsgKind::SysKeyDown : PlatMsgKind::SysKeyUp)
                         : (down ? PlatMsgKind::KeyDown : PlatMsgKind::KeyUp);
  Post(HandleOf(w), kind, message, 0, 0);
}

void PlatInputChar(int32_t sjisChar) {
  if (WinEntryTakeChar(sjisChar)) return;
  if (WinSlot* w = InputWindow()) Post(HandleOf(w), PlatMsgKind::Char, sjisChar, 0, 0);
}

void PlatInputMoveScreen(int32_t screenX, int32_t screenY) {
  // Stored even when no message follows, because PlatCursorGetPos and PlatInputWheel read it
  // wherever the pointer is.
  gCursorX = screenX;
  gCursorY = screenY;
  WinSlot* w = InputWindow();
  if (!w) return;
  PlatWindow handle = HandleOf(w);
  int32_t x = screenX, y = screenY;
  PlatWindowScreenToClient(handle, &x, &y);
  if (x < 0 || y < 0 || x >= w->clientWidth || y >= w->clientHeight) return;
  Post(handle, PlatMsgKind::SetCursor, 1, 0, 0);
  Post(handle, PlatMsgKind::MouseMove, 0, x, y);
}

void PlatInputMove(int32_t clientX, int32_t clientY) {
  WinSlot* w = InputWindow();
  if (!w) return;
  PlatWindowClientToScreen(HandleOf(w), &clientX, &clientY);
  PlatInputMoveScreen(clientX, clientY);
}

void PlatInputButton(int32_t button, bool down, int32_t clientX, int32_t clientY) {
  static constexpr int32_t kButtonVk[4] = {0, PlatVkLeftButton, PlatVkRightButton,
                                           PlatVkMiddleButton};
  if (button < PlatButtonLeft || button > PlatButtonMiddle) return;
  WinSlot* w = InputWindow();
  if (!w) return;
  PlatWindow handle = HandleOf(w);
  int32_t sx = clientX, sy = clientY;
  PlatWindowClientToScreen(handle, &sx, &sy);
  // A button used at a new place first counts as a move there, so the window gets its MouseMove
  // before the button message.
  if (sx != gCursorX || sy != gCursorY) PlatInputMoveScreen(sx, sy);
  int32_t vk = kButtonVk[button];
  if (down && !(gKeys[vk] & 0x80)) gKeys[vk] ^= 0x01;
  gKeys[vk] = static_cast<uint8_t>(down ? (gKeys[vk] | 0x80) : (gKeys[vk] & 0x7F));
  // Comes after the key table is set: a button let go outside the client sends no message, yet
  // must not stay down in the table.
  if (clientX < 0 || clientY < 0 || clientX >= w->clientWidth || clientY >= w->clientHeight) return;
  if (WinEntryTakeClick(handle, clientX, clientY, down)) return;
  PlatMsgKind kind = down ? PlatMsgKind::ButtonDown : PlatMsgKind::ButtonUp;
  if (down) {
    uint32_t now = WinClockNow();
    // A press at tick 1000 on 100,50 and one at 1400 on 104,47 make a double click: 400 is under
    // 500, and the distances 4 and 3 are within 4 on each axis. At 105,47 it would be a plain
    // press that starts a new pair.
    bool twice = (w->classStyle & PlatClassDoubleClicks) && gLastPress.button == button &&
                 now - gLastPress.time < kDoubleClickMs &&
                 std::abs(clientX - gLastPress.x) <= kDoubleClickDist &&
                 std::abs(clientY - gLastPress.y) <= kDoubleClickDist;
    if (twice) {
      kind = PlatMsgKind::ButtonDouble;
      // Forgetting the press makes a quick third one a plain press and not a second double click.
      gLastPress = ClickTrack{0, 0, 0, 0};
    } else {
      gLastPress = ClickTrack{button, now, clientX, clientY};
    }
  }
  Post(handle, kind, button, clientX, clientY);
}

void PlatInputWheel(int32_t delta) {
  WinSlot* w = InputWindow();
  if (!w) return;
  int32_t x = gCursorX, y = gCursorY;
  PlatWindowScreenToClient(HandleOf(w), &x, &y);
  // The place is the last stored pointer position in client coordinates, and it may lie outside
  // the client.
  Post(HandleOf(w), PlatMsgKind::Wheel, delta, x, y);
}

bool PlatInputMenu(int32_t id) {
  WinSlot* w = InputWindow();
  if (!w) return false;
  // A window without a menu gives -1 here, so it is refused like an unknown or grayed item.
  int32_t flags = PlatMenuGetFlags(w->menu, id);
  if (flags < 0 || (flags & PlatMenuGrayed)) return false;
  Post(HandleOf(w), PlatMsgKind::Command, id, 0, 0);
  return true;
}

void PlatInputClose() {
  if (WinSlot* w = InputWindow()) Post(HandleOf(w), PlatMsgKind::Close, 0, 0, 0);
}

void PlatInputFocus(bool focused) {
  // After a loss gFocus is 0, so the focus returns to the first window in use. A loss is ignored
  // when no window holds the focus.
  WinSlot* w = focused ? InputWindow() : WinModelSlot(gFocus);
  if (!w) return;
  PlatWindow handle = HandleOf(w);
  if (focused) {
    PlatWindowSetFocus(handle);
    return;
  }
  // Keys let go while another program has the focus are never seen: all count as up.
  for (uint8_t& k : gKeys) k &= 0x01;
  gFocus = 0;
  Post(handle, PlatMsgKind::Activate, 0, 0, 0);
}

// ---- records and headless settings ----

int32_t PlatRecordInvalidationCount() { return static_cast<int32_t>(gInvalidLog.size()); }

PlatRect PlatRecordInvalidation(int32_t index) {
  if (index < 0 || index >= PlatRecordInvalidationCount()) return PlatRect{0, 0, 0, 0};
  return gInvalidLog[static_cast<size_t>(index)];
}

int32_t PlatRecordPaintCount() { return static_cast<int32_t>(gPaintLog.size()); }

PlatPaintRecord PlatRecordPaint(int32_t index) {
  if (index < 0 || index >= PlatRecordPaintCount()) return PlatPaintRecord{};
  return gPaintLog[static_cast<size_t>(index)];
}

void PlatRecordsClear() {
  gInvalidLog.clear();
  gPaintLog.clear();
}

void PlatHostSetScreen(int32_t width, int32_t height) {
  // At least 1, so the screen never has an empty size. In the 640 x 480 mode PlatGetMetrics goes
  // on reporting that size instead.
  gMetrics.screenWidth = std::max(width, 1);
  gMetrics.screenHeight = std::max(height, 1);
}

void PlatHostFailDisplaySwitches(int32_t n) { gDisplayFailures = std::max(n, 0); }

void PlatHostSeedInstance(const char* className) {
  if (!className || gSeedCount >= kSeedMax) return;
  CopyText(gSeeded[gSeedCount++], 260, className);
}

const char* PlatHostLastRaised() { return gLastRaised; }

bool PlatHostCursorVisible() { return WinModelCursorVisible(); }

bool PlatHostQueuePopupAnswer(int32_t id) {
  if (static_cast<int32_t>(gPopupAnswers.size()) >= kPopupAnswerMax) return false;
  gPopupAnswers.push_back(id);
  return true;
}

int32_t PlatHostPopupCount() { return gPopupCount; }

bool PlatHostMenuItemShowsCheck(PlatMenu menu, int32_t id) {
  bool shows = false;
  // With a presenter, the answer is what it reports for the item; headless, the checkable flag
  // alone decides, so an item that is merely marked checked shows no box.
  if (gPresenter && gPresenter->itemShowsCheck)
    return gPresenter->itemShowsCheck(menu, id, &shows) && shows;
  const int32_t flags = PlatMenuGetFlags(menu, id);
  return flags >= 0 && (flags & PlatMenuCheckable) != 0;
}

void WinModelSetMetrics(const PlatMetrics& metrics) { gMetrics = metrics; }

void WinModelForget(int32_t handle) {
  // The handle is not looked up, so this also works for one whose slot is already cleared or which
  // is not a window's.
  std::lock_guard<std::mutex> lock(gQueueLock);
  gQueue.erase(std::remove_if(gQueue.begin(), gQueue.end(),
                              [handle](const PlatMsg& m) { return m.window == handle; }),
               gQueue.end());
}

void WinModelPlaced(PlatWindow window, int32_t clientScreenX, int32_t clientScreenY) {
  WinSlot* w = WinModelSlot(window);
  if (!w) return;
  int32_t x = 0, y = 0;
  PlatWindowClientToScreen(window, &x, &y);
  // A report of the place the model already has posts no Move, so a placement made by
  // PlatWindowSetPos is not announced twice.
  if (x == clientScreenX && y == clientScreenY) return;
  int32_t dx = clientScreenX - x, dy = clientScreenY - y;
  // Both corners shift by the same distance, so the size stays: a client corner held at 103,122
  // and reported at 110,130 moves them by 7 and 8.
  w->outer =
      PlatRect{w->outer.left + dx, w->outer.top + dy, w->outer.right + dx, w->outer.bottom + dy};
  Post(window, PlatMsgKind::Move, 0, clientScreenX, clientScreenY);
}

bool PlatWindowGrab(PlatWindow window, std::vector<uint8_t>* bgra, int32_t* width,
                    int32_t* height) {
  WinSlot* w = WinModelSlot(window);
  if (!w || !w->visible || w->image.empty()) return false;
  // The presenter returns what its display shows, whose size can differ from the client's.
  // Headless, the caller gets a copy of the window's image.
  if (gPresenter && gPresenter->grab) return gPresenter->grab(window, bgra, width, height);
  *bgra = w->image;
  *width = w->clientWidth;
  *height = w->clientHeight;
  return true;
}

bool PlatHostSimulateKey(PlatWindow window, int32_t vk, bool down) {
  if (!WinModelSlot(window)) return false;
  // With a presenter the input must go through its display; a missing hook makes the call fail
  // instead of falling back to the direct path. The button and close calls below follow the same
  // rule.
  if (gPresenter) return gPresenter->simulateKey && gPresenter->simulateKey(window, vk, down);
  PlatInputKey(vk, down);
  return true;
}

bool PlatHostSimulateButton(PlatWindow window, int32_t button, bool down, int32_t clientX,
                            int32_t clientY) {
  if (!WinModelSlot(window)) return false;
  if (gPresenter)
    return gPresenter->simulateButton &&
           gPresenter->simulateButton(window, button, down, clientX, clientY);
  PlatInputButton(button, down, clientX, clientY);
  return true;
}

bool PlatHostSimulateClose(PlatWindow window) {
  if (!WinModelSlot(window)) return false;
  if (gPresenter) return gPresenter->simulateClose && gPresenter->simulateClose(window);
  PlatInputClose();
  return true;
}

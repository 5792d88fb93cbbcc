// The dialog model: dialogs from templates, their controls, the messages waiting for each
// procedure, the modal loop, the user's input and the input file's dialog events.
#include "platform/common/dialog/dialog_model.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/common/text/text.h"
#include "platform/common/text/ui_font.h"
#include "platform/common/window/window_clock.h"
#include "platform/common/window/window_model.h"
#include "platform/plat_dialog_host.h"

DlgSlot gDlgSlots[kDlgSlots];

namespace {

const DlgPresenter* gPresenter = nullptr;
int32_t gOpenCounter = 0;
std::vector<PlatDlgLogRecord> gLog;
std::deque<PlatDlgAction> gActions;
constexpr size_t kLogMax = 1024;
constexpr size_t kActionMax = 100000;

template <typename Hook, typename... Args>
void Present(Hook hook, Args... args) {
  if (gPresenter && gPresenter->*hook) (gPresenter->*hook)(args...);
}

bool Headless() { return PlatWindowBackendInUse() == PlatBackend::Headless; }

std::string CutText(const char* sjis) {
  std::string_view s = sjis ? sjis : "";
  return std::string(s.substr(0, TextWholePrefix(s, kDlgTextMax - 1)));
}

int32_t CopyOut(const std::string& text, char* out, int32_t size) {
  if (!out || size <= 0) return 0;
  return static_cast<int32_t>(TextCopyWhole(text, out, static_cast<size_t>(size)));
}

int32_t ControlIndex(const DlgSlot& s, const DlgControl* c) {
  return static_cast<int32_t>(c - s.controls.data());
}

void ControlChanged(DlgSlot& s, const DlgControl* c) {
  Present(&DlgPresenter::controlChanged, DlgModelHandle(&s), ControlIndex(s, c));
}

// Units to pixels the way dialog templates round: to the nearest pixel.
int32_t MapUnit(int32_t v, int32_t base, int32_t per) {
  int64_t p = int64_t{v} * base;
  return static_cast<int32_t>(p >= 0 ? (p + per / 2) / per : -((-p + per / 2) / per));
}

void FrameOf(const DlgSlot& s, int32_t* side, int32_t* top, int32_t* bottom) {
  PlatMetrics m;
  PlatGetMetrics(&m);
  *side = m.frameWidth;
  *bottom = m.frameHeight;
  *top = m.frameHeight + ((s.style & PlatDsCaption) ? m.captionHeight : 0);
}

void ClearImage(std::vector<uint8_t>& image, int32_t w, int32_t h, uint32_t rgb) {
  image.resize(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4);
  if (image.empty()) return;
  const uint8_t pixel[4] = {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
                            static_cast<uint8_t>(rgb >> 16), 255};
  std::memcpy(image.data(), pixel, 4);
  // The filled part doubled: a few block copies instead of a store for every byte.
  for (size_t done = 4; done < image.size(); done *= 2)
    std::memcpy(image.data() + done, image.data(), std::min(done, image.size() - done));
}

void ResetPicture(DlgControl& c) {
  c.imageWidth = std::clamp(c.rect.right - c.rect.left, 0, kDlgPictureMaxSide);
  c.imageHeight = std::clamp(c.rect.bottom - c.rect.top, 0, kDlgPictureMaxSide);
  ClearImage(c.image, c.imageWidth, c.imageHeight, kPlatFaceColour);
  DlgRenderPictureFrame(c);
}

void LayoutStatusBars(DlgSlot& s) {
  for (DlgControl& c : s.controls) {
    if (c.kind != PlatCtl::StatusBar) continue;
    c.rect = PlatRect{0, s.clientHeight - kDlgStatusHeight, s.clientWidth, s.clientHeight};
    ControlChanged(s, &c);
  }
}

void Post(DlgSlot& s, const DlgPending& p) {
  if (s.pending.size() >= 4096) return;
  s.pending.push_back(p);
  PlatPostMessage(DlgModelHandle(&s), PlatMsgKind::Dialog, 0);
}

void QueuePaint(DlgSlot& s) {
  if (s.paintQueued || !s.visible) return;
  s.paintQueued = true;
  Post(s, DlgPending{PlatDlgMsgKind::Paint, 0, 0, 0, 0, 0});
}

void Report(const DlgSlot& s, const char* what) {
  if (!Headless()) return;
  std::fprintf(stderr, "marrowline: dialog %d \"%s\" %s\n", s.templateId,
               TextSjisToUtf8Lossy(s.caption).c_str(), what);
}

void Release(DlgSlot& s) {
  PlatDialog handle = DlgModelHandle(&s);
  int32_t result = s.ended ? s.result : 0;
  if (s.logIndex >= 0 && static_cast<size_t>(s.logIndex) < gLog.size())
    gLog[static_cast<size_t>(s.logIndex)].result = result;
  if (Headless()) {
    std::fprintf(stderr, "marrowline: dialog %d ended -> %d\n", s.templateId, result);
  }
  Present(&DlgPresenter::released, handle);
  WinModelForget(handle);
  s = DlgSlot{};
}

// Calls the procedure; a modeless dialog ended meanwhile goes once the outermost call returns.
int32_t Send(DlgSlot& s, PlatDlgMsg msg) {
  PlatDialog handle = DlgModelHandle(&s);
  msg.dialog = handle;
  ++s.depth;
  int32_t r = s.proc(msg);
  DlgSlot* after = DlgModelSlot(handle);
  if (after && --after->depth == 0 && after->ended && !after->modal) Release(*after);
  return r;
}

int32_t SendSimple(DlgSlot& s, PlatDlgMsgKind kind, int32_t id, int32_t code, int32_t value,
                   int32_t x = 0, int32_t y = 0) {
  return Send(s, PlatDlgMsg{0, kind, id, code, value, x, y, nullptr});
}

void ApplyOuter(DlgSlot& s, const PlatRect& outer) {
  PlatDialog handle = DlgModelHandle(&s);
  int32_t side, top, bottom;
  FrameOf(s, &side, &top, &bottom);
  PlatRect before = s.outer;
  int32_t cw = s.clientWidth, ch = s.clientHeight;
  constexpr int32_t kFar = 1 << 24;
  int32_t x = std::clamp(outer.left, -kFar, kFar), y = std::clamp(outer.top, -kFar, kFar);
  int32_t w = std::clamp(outer.right - outer.left, 2 * side, kDlgPictureMaxSide);
  int32_t h = std::clamp(outer.bottom - outer.top, top + bottom, kDlgPictureMaxSide);
  s.outer = PlatRect{x, y, x + w, y + h};
  s.clientWidth = w - 2 * side;
  s.clientHeight = h - top - bottom;
  bool moved = before.left != s.outer.left || before.top != s.outer.top;
  bool sized = cw != s.clientWidth || ch != s.clientHeight;
  if (sized) {
    ClearImage(s.image, s.clientWidth, s.clientHeight, kPlatFaceColour);
    LayoutStatusBars(s);
  }
  Present(&DlgPresenter::changed, handle);
  if (moved) SendSimple(s, PlatDlgMsgKind::Move, 0, 0, 0, s.outer.left + side, s.outer.top + top);
  DlgSlot* again = DlgModelSlot(handle);
  if (sized && again) {
    SendSimple(*again, PlatDlgMsgKind::Size, 0, 0, 0, again->clientWidth, again->clientHeight);
    if ((again = DlgModelSlot(handle)) != nullptr) QueuePaint(*again);
  }
}

void MakeControls(DlgSlot& s, const PlatDialogTemplate& t) {
  int32_t n = std::clamp(t.count, 0, kDlgControlMax);
  s.controls.reserve(static_cast<size_t>(n) + 4);
  int32_t group = -1;
  for (int32_t i = 0; i < n && t.controls; ++i) {
    const PlatCtlTemplate& ct = t.controls[i];
    DlgControl c{};
    c.kind = ct.kind;
    c.id = ct.id;
    c.style = ct.style;
    c.text = CutText(ct.text);
    PlatRect r{ct.x, ct.y, ct.x + ct.w, ct.y + ct.h};
    c.rect = PlatRect{MapUnit(r.left, s.baseX, 4), MapUnit(r.top, s.baseY, 8),
                      MapUnit(r.right, s.baseX, 4), MapUnit(r.bottom, s.baseY, 8)};
    c.visible = !(ct.style & PlatCsHidden);
    c.enabled = !(ct.style & PlatCsDisabled);
    c.maximum = c.kind == PlatCtl::Trackbar ? 100 : 0;
    c.tickFreq = 1;
    c.selection = -1;
    c.fullRow = false;
    // Radio buttons next to each other form a group unless one starts a new one.
    bool radio = c.kind == PlatCtl::Radio;
    bool afterRadio = i > 0 && t.controls[i - 1].kind == PlatCtl::Radio;
    if (radio && (!afterRadio || (ct.style & PlatCsGroup))) group = i;
    c.radioGroup = radio ? group : -1;
    if (c.kind == PlatCtl::Picture) ResetPicture(c);
    s.controls.push_back(std::move(c));
  }
}

// The first control that takes the keyboard focus.
int32_t FirstFocus(const DlgSlot& s) {
  for (const DlgControl& c : s.controls) {
    bool takes = c.kind != PlatCtl::Static && c.kind != PlatCtl::Picture &&
                 c.kind != PlatCtl::Group && c.kind != PlatCtl::StatusBar;
    if (takes && c.visible && c.enabled && c.id > 0) return c.id;
  }
  return 0;
}

PlatDialog Make(const PlatDialogTemplate& t, PlatWindow owner, PlatDialogProc proc, bool modal) {
  if (!proc) return 0;
  DlgSlot* s = nullptr;
  for (DlgSlot& slot : gDlgSlots)
    if (!slot.used) {
      s = &slot;
      break;
    }
  if (!s) return 0;
  *s = DlgSlot{};
  s->used = true;
  s->templateId = t.id;
  s->style = t.style;
  s->caption = CutText(t.caption);
  s->proc = proc;
  s->owner = owner;
  s->modal = modal;
  s->result = -1;
  s->openOrder = ++gOpenCounter;
  s->fontFace = CutText(t.fontFace);
  DlgModelBaseUnits(t.fontFace, t.fontPoints, &s->baseX, &s->baseY, &s->fontPixels);
  MakeControls(*s, t);
  int32_t side, top, bottom;
  FrameOf(*s, &side, &top, &bottom);
  int32_t cw = std::clamp(MapUnit(t.w, s->baseX, 4), 0, kDlgPictureMaxSide);
  int32_t ch = std::clamp(MapUnit(t.h, s->baseY, 8), 0, kDlgPictureMaxSide);
  PlatMetrics m;
  PlatGetMetrics(&m);
  int32_t w = cw + 2 * side, h = ch + top + bottom;
  int32_t x = (m.screenWidth - w) / 2, y = (m.screenHeight - h) / 2;
  s->outer = PlatRect{x, y, x + w, y + h};
  s->clientWidth = cw;
  s->clientHeight = ch;
  ClearImage(s->image, cw, ch, kPlatFaceColour);
  s->focus = FirstFocus(*s);
  if (gLog.size() < kLogMax) {
    s->logIndex = static_cast<int32_t>(gLog.size());
    gLog.push_back(PlatDlgLogRecord{t.id, s->caption, -1});
  } else {
    s->logIndex = -1;
  }
  PlatDialog handle = DlgModelHandle(s);
  Present(&DlgPresenter::created, handle);
  return handle;
}

void SendInit(PlatDialog handle, int32_t param) {
  if (DlgSlot* s = DlgModelSlot(handle)) SendSimple(*s, PlatDlgMsgKind::Init, 0, 0, param);
}

// ---- list views ----

void SetRowState(DlgSlot& s, DlgControl& c, int32_t item, uint32_t state, uint32_t mask) {
  DlgRow& row = c.rows[static_cast<size_t>(item)];
  uint32_t before = row.state;
  uint32_t after = (before & ~mask) | (state & mask);
  if (after == before) return;
  row.state = after;
  ControlChanged(s, &c);
  SendSimple(s, PlatDlgMsgKind::Notify, c.id, kPlatLvnItemChanged, item,
             static_cast<int32_t>(before), static_cast<int32_t>(after));
}

// After a notification the procedure may have changed the list: the control is looked up again.
bool SetStateChecked(PlatDialog handle, int32_t id, int32_t item, uint32_t state, uint32_t mask) {
  DlgSlot* s = DlgModelSlot(handle);
  DlgControl* c = s ? DlgModelControl(s, id) : nullptr;
  if (!c || c->kind != PlatCtl::ListView || item < 0 ||
      item >= static_cast<int32_t>(c->rows.size()))
    return false;
  SetRowState(*s, *c, item, state, mask);
  return true;
}

// A list view's rows are as high as the display shows them, else the model's own height.
int32_t RowHeight(const DlgSlot& s, const DlgControl& c) {
  return c.shownRowHeight > 0 ? c.shownRowHeight : s.fontPixels + 4;
}

// Where a list's first row starts below the control's top.
int32_t HeaderHeight(const DlgControl& c) {
  if (c.shownRowHeight > 0) return c.shownOtherHeight;
  return (c.style & PlatCsNoHeader) ? 0 : kDlgHeaderHeight;
}

// The rows the list shows whole.
int32_t RowsPerPage(const DlgSlot& s, const DlgControl& c) {
  return std::max(0, (c.rect.bottom - c.rect.top - HeaderHeight(c)) / RowHeight(s, c));
}

int32_t MaxTop(const DlgSlot& s, const DlgControl& c) {
  return std::max(0, static_cast<int32_t>(c.rows.size()) - RowsPerPage(s, c));
}

// ---- focus ----

void MoveFocus(DlgSlot& s, int32_t id) {
  if (s.focus == id) return;
  PlatDialog handle = DlgModelHandle(&s);
  int32_t before = s.focus;
  s.focus = id;
  Present(&DlgPresenter::focusChanged, handle);
  DlgControl* old = DlgModelControl(&s, before);
  if (old && old->kind == PlatCtl::Edit)
    Post(s, DlgPending{PlatDlgMsgKind::Command, before, kPlatEnKillFocus, 0, 0, 0});
  DlgControl* now = DlgModelControl(&s, id);
  if (now && now->kind == PlatCtl::Edit)
    Post(s, DlgPending{PlatDlgMsgKind::Command, id, kPlatEnSetFocus, 0, 0, 0});
}

// A control the user can reach: it exists, is shown and enabled, and is of one of the kinds.
DlgControl* Usable(PlatDialog dialog, int32_t id, std::initializer_list<PlatCtl> kinds,
                   DlgSlot** slot) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->ended) return nullptr;
  DlgControl* c = DlgModelControl(s, id);
  if (!c || !c->visible || !c->enabled) return nullptr;
  if (std::find(kinds.begin(), kinds.end(), c->kind) == kinds.end()) return nullptr;
  *slot = s;
  return c;
}

bool ParseInt(const std::string& text, int32_t* out) {
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  const char* end = p + std::strlen(p);
  int64_t v = 0;
  auto [stop, ec] = std::from_chars(*p == '+' ? p + 1 : p, end, v);
  if (ec != std::errc() || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// ---- the input file's events ----

const char* VerbName(PlatDlgVerb verb) {
  static const char* const kNames[] = {
      "click", "check", "track", "type",  "select", "selectmore", "itemcheck", "key",  "scroll",
      "rows",  "spin",  "focus", "close", "escape", "enter",      "size",      "move", "drop"};
  static_assert(std::size(kNames) == static_cast<size_t>(PlatDlgVerb::Drop) + 1);
  return kNames[static_cast<size_t>(verb)];
}

PlatDialog Target(int32_t templateId) {
  return templateId == 0 ? PlatHostTopDialog() : PlatHostFindDialog(templateId);
}

bool Apply(PlatDialog d, const PlatDlgAction& a) {
  switch (a.verb) {
    case PlatDlgVerb::Click:
      return PlatDlgInputClick(d, a.id);
    case PlatDlgVerb::Check:
      return PlatDlgInputCheck(d, a.id, a.a);
    case PlatDlgVerb::Track:
      return PlatDlgInputTrack(d, a.id, a.a);
    case PlatDlgVerb::Type:
      return PlatDlgInputType(d, a.id, a.text.c_str());
    case PlatDlgVerb::Select:
      return PlatDlgInputSelect(d, a.id, a.a);
    case PlatDlgVerb::SelectMore:
      return PlatDlgInputSelectMore(d, a.id, a.a);
    case PlatDlgVerb::ItemCheck:
      return PlatDlgInputItemCheck(d, a.id, a.a, a.b);
    case PlatDlgVerb::Key:
      return PlatDlgInputKey(d, a.id, a.a, a.b != 0);
    case PlatDlgVerb::Scroll:
      return PlatDlgInputScroll(d, a.id, a.a, a.b);
    case PlatDlgVerb::ScrollRows:
      return PlatDlgInputScrollRows(d, a.id, a.a);
    case PlatDlgVerb::Spin:
      return PlatDlgInputSpin(d, a.id, a.a);
    case PlatDlgVerb::Focus:
      return PlatDlgInputFocus(d, a.id);
    case PlatDlgVerb::Close:
      return PlatDlgInputClose(d);
    case PlatDlgVerb::Escape:
      return PlatDlgInputEscape(d);
    case PlatDlgVerb::Enter:
      return PlatDlgInputEnter(d);
    case PlatDlgVerb::Size: {
      PlatRect r;
      PlatDialogGetRect(d, &r);
      PlatRect c;
      PlatDialogGetClientRect(d, &c);
      r.right += a.a - (c.right - c.left);
      r.bottom += a.b - (c.bottom - c.top);
      return PlatDlgInputResize(d, 8, r);
    }
    case PlatDlgVerb::Move:
      return PlatDlgInputMove(d, a.a, a.b);
    case PlatDlgVerb::Drop:
      return PlatDlgInputDropFiles(d, a.id, {a.text});
  }
  return false;
}

bool AnyPending() {
  for (const DlgSlot& s : gDlgSlots)
    if (s.used && !s.pending.empty()) return true;
  return false;
}

void PollTimers() {
  uint32_t now = WinClockNow();
  for (DlgSlot& s : gDlgSlots) {
    if (!s.used) continue;
    for (DlgTimer& t : s.timers) {
      if (t.queued || static_cast<int32_t>(now - t.due) < 0) continue;
      t.queued = true;
      t.due = now + static_cast<uint32_t>(t.interval);
      Post(s, DlgPending{PlatDlgMsgKind::Timer, t.id, 0, 0, 0, 0});
    }
  }
}

}  // namespace

// ---- model access ----

void DlgModelSetPresenter(const DlgPresenter* presenter) { gPresenter = presenter; }

bool DlgModelIsHandle(int32_t handle) {
  return handle > kDlgHandleBase && handle <= kDlgHandleBase + kDlgSlots;
}

DlgSlot* DlgModelSlot(PlatDialog dialog) {
  if (!DlgModelIsHandle(dialog)) return nullptr;
  DlgSlot* s = &gDlgSlots[dialog - kDlgHandleBase - 1];
  return s->used ? s : nullptr;
}

PlatDialog DlgModelHandle(const DlgSlot* slot) {
  return kDlgHandleBase + static_cast<int32_t>(slot - gDlgSlots) + 1;
}

DlgControl* DlgModelControl(DlgSlot* slot, int32_t id) {
  if (!slot || id == 0 || id == -1) return nullptr;
  for (DlgControl& c : slot->controls)
    if (c.id == id) return &c;
  return nullptr;
}

void DlgModelBaseUnits(const char* fontFace, int32_t points, int32_t* baseX, int32_t* baseY,
                       int32_t* fontPixels) {
  int32_t pixels = std::clamp((std::clamp(points, 1, 72) * 96 + 36) / 72, 6, 96);
  *fontPixels = pixels;
  // Without the face (a machine without Japanese fonts) the usual 9-point units stand in.
  *baseX = pixels / 2;
  *baseY = pixels;
  UiFont* font = UiFontGet(fontFace ? fontFace : "", pixels);
  if (!font) return;
  int32_t letters = UiFontTextWidth(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  if (letters > 0) *baseX = std::max(1, (letters / 26 + 1) / 2);
  *baseY = std::max(1, UiFontHeight(font));
}

int32_t DlgModelDispatch(const PlatMsg& msg) {
  DlgSlot* s = DlgModelSlot(msg.window);
  if (!s || s->pending.empty()) return 0;
  DlgPending p = s->pending.front();
  s->pending.pop_front();
  if (s->ended) return 0;
  if (p.kind == PlatDlgMsgKind::Paint) s->paintQueued = false;
  if (p.kind == PlatDlgMsgKind::Timer)
    for (DlgTimer& t : s->timers)
      if (t.id == p.id) t.queued = false;
  PlatDialog handle = msg.window;
  if (p.kind == PlatDlgMsgKind::DropFiles && !s->drops.empty()) {
    s->dropNow = std::move(s->drops.front());
    s->drops.pop_front();
  }
  int32_t r = SendSimple(*s, p.kind, p.id, p.code, p.value, p.x, p.y);
  if (DlgSlot* again = DlgModelSlot(handle); again && p.kind == PlatDlgMsgKind::DropFiles)
    again->dropNow.clear();
  // A close the procedure leaves alone is a Cancel.
  if (p.kind == PlatDlgMsgKind::Close && r == 0)
    if (DlgSlot* again = DlgModelSlot(handle); again && !again->ended)
      SendSimple(*again, PlatDlgMsgKind::Command, 2, kPlatBnClicked, 0);
  return r;
}

void DlgModelPoll() {
  static bool inside = false;
  if (inside) return;
  inside = true;
  PollTimers();
  // One event at a time, each once the messages of the one before have been taken.
  while (!gActions.empty() && !AnyPending()) {
    PlatDialog d = Target(gActions.front().dialogId);
    if (!d) break;
    PlatDlgAction taken = gActions.front();
    gActions.pop_front();
    if (!Apply(d, taken)) {
      std::fprintf(stderr, "marrowline: dialog %d: %s %d is not possible; skipped\n",
                   PlatDialogTemplateId(d), VerbName(taken.verb), taken.id);
    }
  }
  inside = false;
}

bool DlgModelCloseIdle() {
  PlatDialog d = PlatHostTopDialog();
  DlgSlot* s = DlgModelSlot(d);
  if (!s) return false;
  int32_t step = s->idleCloses++;
  std::fprintf(stderr, "marrowline: dialog %d waits with no input left: %s\n", s->templateId,
               step == 0   ? "closed"
               : step == 1 ? "default button"
                           : "ended");
  if (step == 0 && PlatDlgInputClose(d)) return true;
  if (step == 1 && PlatDlgInputEnter(d)) return true;
  PlatDialogEnd(d, 0);
  return true;
}

void DlgModelReset() {
  for (DlgSlot& s : gDlgSlots)
    if (s.used) {
      Present(&DlgPresenter::released, DlgModelHandle(&s));
      s = DlgSlot{};
    }
  gActions.clear();
  gLog.clear();
  gOpenCounter = 0;
}

// ---- dialogs ----

int32_t PlatDialogRun(const PlatDialogTemplate& tmpl, PlatWindow owner, PlatDialogProc proc,
                      int32_t param) {
  PlatDialog d = Make(tmpl, owner, proc, true);
  if (!d) return -1;
  SendInit(d, param);
  DlgSlot* s = DlgModelSlot(d);
  if (s && !s->ended) PlatDialogShow(d, true);
  while ((s = DlgModelSlot(d)) != nullptr && !s->ended) {
    PlatMsg m;
    if (!PlatPeekMessage(&m, false)) {
      PlatWaitMessage();
      continue;
    }
    // The caller's loop must see these: the dialog ends and leaves them in the queue.
    if (m.kind == PlatMsgKind::Quit ||
        (m.kind == PlatMsgKind::Destroy && !DlgModelIsHandle(m.window))) {
      PlatDialogEnd(d, 0);
      break;
    }
    PlatPeekMessage(&m, true);
    bool ownerInput = owner != 0 && m.window == owner &&
                      (m.kind == PlatMsgKind::KeyDown || m.kind == PlatMsgKind::KeyUp ||
                       m.kind == PlatMsgKind::SysKeyDown || m.kind == PlatMsgKind::SysKeyUp ||
                       m.kind == PlatMsgKind::Char || m.kind == PlatMsgKind::MouseMove ||
                       m.kind == PlatMsgKind::ButtonDown || m.kind == PlatMsgKind::ButtonUp ||
                       m.kind == PlatMsgKind::ButtonDouble || m.kind == PlatMsgKind::Wheel ||
                       m.kind == PlatMsgKind::Command || m.kind == PlatMsgKind::Close);
    if (!ownerInput) PlatDispatchMessage(m);
  }
  s = DlgModelSlot(d);
  if (!s) return 0;
  int32_t result = s->result;
  Release(*s);
  return result;
}

PlatDialog PlatDialogCreate(const PlatDialogTemplate& tmpl, PlatWindow owner, PlatDialogProc proc,
                            int32_t param) {
  PlatDialog d = Make(tmpl, owner, proc, false);
  if (!d) return 0;
  SendInit(d, param);
  DlgSlot* s = DlgModelSlot(d);
  if (!s || s->ended) return 0;
  if (tmpl.style & PlatDsVisible) PlatDialogShow(d, true);
  return d;
}

void PlatDialogEnd(PlatDialog dialog, int32_t result) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->ended) return;
  s->ended = true;
  s->result = result;
  s->pending.clear();
  s->drops.clear();
  WinModelForget(dialog);
  if (!s->modal && s->depth == 0) Release(*s);
}

void PlatDialogDestroy(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s) return;
  if (s->modal) {
    PlatDialogEnd(dialog, 0);
    return;
  }
  if (!s->ended) {
    s->ended = true;
    s->result = 0;
  }
  if (s->depth == 0) Release(*s);
}

bool PlatDialogExists(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  return s && !s->ended;
}

int32_t PlatDialogTemplateId(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  return s ? s->templateId : 0;
}

void PlatDialogShow(PlatDialog dialog, bool show) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->visible == show) return;
  if (show && !s->shown) Report(*s, "opened");
  s->shown = s->shown || show;
  s->visible = show;
  Present(&DlgPresenter::changed, dialog);
  if (show) QueuePaint(*s);
}

bool PlatDialogIsVisible(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  return s && s->visible;
}

void PlatDialogSetPos(PlatDialog dialog, int32_t x, int32_t y, int32_t width, int32_t height,
                      PlatZOrder z, bool show) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s) return;
  if (z != PlatZOrder::Keep) s->topmost = z == PlatZOrder::Topmost;
  ApplyOuter(*s, PlatRect{x, y, x + width, y + height});
  if (show) PlatDialogShow(dialog, true);
}

void PlatDialogGetRect(PlatDialog dialog, PlatRect* outer) {
  DlgSlot* s = DlgModelSlot(dialog);
  *outer = s ? s->outer : PlatRect{0, 0, 0, 0};
}

void PlatDialogGetClientRect(PlatDialog dialog, PlatRect* client) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s) {
    *client = PlatRect{0, 0, 0, 0};
    return;
  }
  int32_t side, top, bottom;
  FrameOf(*s, &side, &top, &bottom);
  int32_t x = s->outer.left + side, y = s->outer.top + top;
  *client = PlatRect{x, y, x + s->clientWidth, y + s->clientHeight};
}

void PlatDialogSetCaption(PlatDialog dialog, const char* sjis) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s) return;
  s->caption = CutText(sjis);
  if (s->logIndex >= 0 && static_cast<size_t>(s->logIndex) < gLog.size())
    gLog[static_cast<size_t>(s->logIndex)].caption = s->caption;
  Present(&DlgPresenter::changed, dialog);
}

int32_t PlatDialogGetCaption(PlatDialog dialog, char* out, int32_t size) {
  DlgSlot* s = DlgModelSlot(dialog);
  return CopyOut(s ? s->caption : std::string(), out, size);
}

void PlatDialogInvalidate(PlatDialog dialog) {
  if (DlgSlot* s = DlgModelSlot(dialog)) QueuePaint(*s);
}

void PlatDialogUpdate(PlatDialog dialog) {
  if (DlgModelSlot(dialog)) Present(&DlgPresenter::update, dialog);
}

void PlatDialogSetTimer(PlatDialog dialog, int32_t timerId, int32_t ms) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s) return;
  auto& timers = s->timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [timerId](const DlgTimer& t) { return t.id == timerId; }),
               timers.end());
  if (ms > 0 && timers.size() < 64)
    timers.push_back(DlgTimer{timerId, ms, WinClockNow() + static_cast<uint32_t>(ms), false});
  Present(&DlgPresenter::timersChanged, dialog);
}

bool PlatDialogAddStatusBar(PlatDialog dialog, int32_t id) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || DlgModelControl(s, id) || static_cast<int32_t>(s->controls.size()) >= kDlgControlMax)
    return false;
  DlgControl c{};
  c.kind = PlatCtl::StatusBar;
  c.id = id;
  c.visible = true;
  c.enabled = true;
  c.selection = -1;
  c.radioGroup = -1;
  s->controls.push_back(std::move(c));
  // The presenter builds a control it has not seen when it is told of it.
  LayoutStatusBars(*s);
  return true;
}

namespace {

// The pixels painting goes to: the dialog's area (index -1) or a picture control's.
bool PaintTarget(DlgSlot* s, int32_t id, std::vector<uint8_t>** image, int32_t* w, int32_t* h,
                 int32_t* index) {
  if (!s) return false;
  if (id == 0) {
    *image = &s->image;
    *w = s->clientWidth;
    *h = s->clientHeight;
    *index = -1;
    return true;
  }
  DlgControl* c = DlgModelControl(s, id);
  if (!c || c->kind != PlatCtl::Picture) return false;
  *image = &c->image;
  *w = c->imageWidth;
  *h = c->imageHeight;
  *index = ControlIndex(*s, c);
  return true;
}

}  // namespace

void PlatDialogPaintImage(PlatDialog dialog, int32_t id, const PlatImage& image, int32_t srcX,
                          int32_t srcY, int32_t srcW, int32_t srcH, int32_t dstX, int32_t dstY,
                          int32_t dstW, int32_t dstH) {
  DlgSlot* s = DlgModelSlot(dialog);
  std::vector<uint8_t>* target;
  int32_t w, h, index;
  if (!PaintTarget(s, id, &target, &w, &h, &index)) return;
  if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0 || !image.pixels || image.width < 0 ||
      image.height < 0 || image.stride < image.width * 4)
    return;
  int32_t x0 = std::max(dstX, 0), y0 = std::max(dstY, 0);
  int32_t x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{dstX} + dstW, w));
  int32_t y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{dstY} + dstH, h));
  for (int32_t y = y0; y < y1; ++y) {
    int64_t sy = int64_t{srcY} + (int64_t{y - dstY} * srcH) / dstH;
    uint8_t* row = target->data() + (static_cast<size_t>(y) * w) * 4;
    for (int32_t x = x0; x < x1; ++x) {
      int64_t sx = int64_t{srcX} + (int64_t{x - dstX} * srcW) / dstW;
      uint8_t* d = row + static_cast<size_t>(x) * 4;
      if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) {
        d[0] = d[1] = d[2] = 0;
      } else {
        const uint8_t* p = image.pixels + sy * image.stride + sx * 4;
        d[0] = p[0];
        d[1] = p[1];
        d[2] = p[2];
      }
      d[3] = 255;
    }
  }
  Present(&DlgPresenter::imageChanged, dialog, index);
}

void PlatDialogFillRect(PlatDialog dialog, int32_t id, const PlatRect& rect, uint32_t rgb) {
  DlgSlot* s = DlgModelSlot(dialog);
  std::vector<uint8_t>* target;
  int32_t w, h, index;
  if (!PaintTarget(s, id, &target, &w, &h, &index)) return;
  int32_t x0 = std::max(rect.left, 0), y0 = std::max(rect.top, 0);
  int32_t x1 = std::min(rect.right, w), y1 = std::min(rect.bottom, h);
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      uint8_t* d = target->data() + (static_cast<size_t>(y) * w + x) * 4;
      d[0] = static_cast<uint8_t>(rgb);
      d[1] = static_cast<uint8_t>(rgb >> 8);
      d[2] = static_cast<uint8_t>(rgb >> 16);
      d[3] = 255;
    }
  if (x0 < x1 && y0 < y1) Present(&DlgPresenter::imageChanged, dialog, index);
}

// ---- controls ----

namespace {

DlgControl* Find(PlatDialog dialog, int32_t id, DlgSlot** slot = nullptr) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (slot) *slot = s;
  return DlgModelControl(s, id);
}

DlgControl* FindKind(PlatDialog dialog, int32_t id, std::initializer_list<PlatCtl> kinds,
                     DlgSlot** slot = nullptr) {
  DlgControl* c = Find(dialog, id, slot);
  if (!c || std::find(kinds.begin(), kinds.end(), c->kind) == kinds.end()) return nullptr;
  return c;
}

void Changed(PlatDialog dialog, const DlgControl* c) {
  if (DlgSlot* s = DlgModelSlot(dialog)) ControlChanged(*s, c);
}

// A control's shown or enabled switch: set, telling the dialog only of a change; read, false for
// a control the dialog does not have.
void SetSwitch(PlatDialog dialog, int32_t id, bool DlgControl::*field, bool on) {
  if (DlgControl* c = Find(dialog, id); c && c->*field != on) {
    c->*field = on;
    Changed(dialog, c);
  }
}

bool Switch(PlatDialog dialog, int32_t id, bool DlgControl::*field) {
  const DlgControl* c = Find(dialog, id);
  return c && c->*field;
}

}  // namespace

bool PlatCtlExists(PlatDialog dialog, int32_t id) { return Find(dialog, id) != nullptr; }

void PlatCtlSetText(PlatDialog dialog, int32_t id, const char* sjis) {
  if (DlgControl* c = Find(dialog, id)) {
    c->text = CutText(sjis);
    Changed(dialog, c);
  }
}

int32_t PlatCtlGetText(PlatDialog dialog, int32_t id, char* out, int32_t size) {
  DlgControl* c = Find(dialog, id);
  return CopyOut(c ? c->text : std::string(), out, size);
}

void PlatCtlShow(PlatDialog dialog, int32_t id, bool show) {
  SetSwitch(dialog, id, &DlgControl::visible, show);
}

bool PlatCtlIsVisible(PlatDialog dialog, int32_t id) {
  return Switch(dialog, id, &DlgControl::visible);
}

void PlatCtlEnable(PlatDialog dialog, int32_t id, bool enable) {
  SetSwitch(dialog, id, &DlgControl::enabled, enable);
}

bool PlatCtlIsEnabled(PlatDialog dialog, int32_t id) {
  return Switch(dialog, id, &DlgControl::enabled);
}

void PlatCtlMove(PlatDialog dialog, int32_t id, int32_t x, int32_t y, int32_t width,
                 int32_t height) {
  DlgControl* c = Find(dialog, id);
  if (!c) return;
  constexpr int32_t kFar = 1 << 20;
  x = std::clamp(x, -kFar, kFar);
  y = std::clamp(y, -kFar, kFar);
  c->rect = PlatRect{x, y, x + std::clamp(width, 0, kFar), y + std::clamp(height, 0, kFar)};
  if (c->kind == PlatCtl::Picture) ResetPicture(*c);
  Changed(dialog, c);
}

bool PlatCtlGetRect(PlatDialog dialog, int32_t id, PlatRect* screen) {
  DlgControl* c = Find(dialog, id);
  if (!c) {
    *screen = PlatRect{0, 0, 0, 0};
    return false;
  }
  PlatRect client;
  PlatDialogGetClientRect(dialog, &client);
  *screen = PlatRect{client.left + c->rect.left, client.top + c->rect.top,
                     client.left + c->rect.right, client.top + c->rect.bottom};
  return true;
}

void PlatCtlSetFont(PlatDialog dialog, int32_t id, const char* sjisFace, int32_t pixels) {
  DlgControl* c = Find(dialog, id);
  if (!c) return;
  c->fontFace = sjisFace ? CutText(sjisFace) : std::string();
  c->fontPixels = sjisFace ? std::clamp(pixels, 4, 256) : 0;
  Changed(dialog, c);
}

void PlatCtlSetTextLimit(PlatDialog dialog, int32_t id, int32_t bytes) {
  if (DlgControl* c = Find(dialog, id); c && c->kind == PlatCtl::Edit)
    c->textLimit = std::clamp(bytes, 0, kDlgTextMax - 1);
}

void PlatCtlSetFocus(PlatDialog dialog, int32_t id) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (s && (id == 0 || DlgModelControl(s, id))) MoveFocus(*s, id);
}

int32_t PlatCtlGetFocus(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  return s ? s->focus : 0;
}

void PlatCtlSetCheck(PlatDialog dialog, int32_t id, int32_t state) {
  if (DlgControl* c = FindKind(dialog, id, {PlatCtl::Check, PlatCtl::Radio, PlatCtl::Button})) {
    c->check = state != 0 ? 1 : 0;
    Changed(dialog, c);
  }
}

int32_t PlatCtlGetCheck(PlatDialog dialog, int32_t id) {
  DlgControl* c = FindKind(dialog, id, {PlatCtl::Check, PlatCtl::Radio, PlatCtl::Button});
  return c ? c->check : 0;
}

namespace {

constexpr std::initializer_list<PlatCtl> kRanged = {PlatCtl::Trackbar, PlatCtl::ScrollBar,
                                                    PlatCtl::UpDown};

int32_t ClampPos(const DlgControl& c, int32_t pos) {
  int32_t lo = std::min(c.minimum, c.maximum), hi = std::max(c.minimum, c.maximum);
  if (c.kind == PlatCtl::ScrollBar && c.page > 1)
    hi = std::max(lo, static_cast<int32_t>(int64_t{hi} - c.page + 1));
  return std::clamp(pos, lo, hi);
}

}  // namespace

void PlatCtlSetRange(PlatDialog dialog, int32_t id, int32_t minimum, int32_t maximum) {
  if (DlgControl* c = FindKind(dialog, id, kRanged)) {
    c->minimum = minimum;
    c->maximum = maximum;
    c->pos = ClampPos(*c, c->pos);
    Changed(dialog, c);
  }
}

void PlatCtlGetRange(PlatDialog dialog, int32_t id, int32_t* minimum, int32_t* maximum) {
  DlgControl* c = FindKind(dialog, id, kRanged);
  *minimum = c ? c->minimum : 0;
  *maximum = c ? c->maximum : 0;
}

void PlatCtlSetPos(PlatDialog dialog, int32_t id, int32_t pos) {
  if (DlgControl* c = FindKind(dialog, id, kRanged)) {
    c->pos = ClampPos(*c, pos);
    c->trackPos = c->pos;
    Changed(dialog, c);
  }
}

int32_t PlatCtlGetPos(PlatDialog dialog, int32_t id) {
  DlgControl* c = FindKind(dialog, id, kRanged);
  return c ? c->pos : 0;
}

void PlatCtlSetTickFreq(PlatDialog dialog, int32_t id, int32_t every) {
  if (DlgControl* c = FindKind(dialog, id, {PlatCtl::Trackbar})) {
    c->tickFreq = std::max(every, 1);
    Changed(dialog, c);
  }
}

void PlatCtlSetPage(PlatDialog dialog, int32_t id, int32_t page) {
  if (DlgControl* c = FindKind(dialog, id, {PlatCtl::ScrollBar})) {
    c->page = std::max(page, 0);
    c->pos = ClampPos(*c, c->pos);
    Changed(dialog, c);
  }
}

int32_t PlatCtlGetTrackPos(PlatDialog dialog, int32_t id) {
  DlgControl* c = FindKind(dialog, id, {PlatCtl::ScrollBar});
  return c ? c->trackPos : 0;
}

void PlatCtlSetBuddy(PlatDialog dialog, int32_t id, int32_t editId) {
  if (DlgControl* c = FindKind(dialog, id, {PlatCtl::UpDown})) c->buddy = editId;
}

// ---- list boxes and combo boxes ----

namespace {
constexpr std::initializer_list<PlatCtl> kLists = {PlatCtl::ListBox, PlatCtl::ComboBox};
}

void PlatListReset(PlatDialog dialog, int32_t id) {
  if (DlgControl* c = FindKind(dialog, id, kLists)) {
    c->items.clear();
    c->itemData.clear();
    c->selection = -1;
    c->topRow = 0;
    Changed(dialog, c);
  }
}

int32_t PlatListAdd(PlatDialog dialog, int32_t id, const char* sjis) {
  DlgControl* c = FindKind(dialog, id, kLists);
  if (!c || static_cast<int32_t>(c->items.size()) >= kDlgListMax) return -1;
  c->items.push_back(CutText(sjis));
  c->itemData.push_back(0);
  Changed(dialog, c);
  return static_cast<int32_t>(c->items.size()) - 1;
}

int32_t PlatListCount(PlatDialog dialog, int32_t id) {
  DlgControl* c = FindKind(dialog, id, kLists);
  return c ? static_cast<int32_t>(c->items.size()) : 0;
}

void PlatListSetSel(PlatDialog dialog, int32_t id, int32_t index) {
  if (DlgControl* c = FindKind(dialog, id, kLists)) {
    c->selection = index >= 0 && index < static_cast<int32_t>(c->items.size()) ? index : -1;
    Changed(dialog, c);
  }
}

int32_t PlatListGetSel(PlatDialog dialog, int32_t id) {
  DlgControl* c = FindKind(dialog, id, kLists);
  return c ? c->selection : -1;
}

int32_t PlatListGetText(PlatDialog dialog, int32_t id, int32_t index, char* out, int32_t size) {
  DlgControl* c = FindKind(dialog, id, kLists);
  if (!c || index < 0 || index >= static_cast<int32_t>(c->items.size())) {
    CopyOut(std::string(), out, size);
    return -1;
  }
  return CopyOut(c->items[static_cast<size_t>(index)], out, size);
}

// ---- list views ----

namespace {

DlgControl* View(PlatDialog dialog, int32_t id, DlgSlot** slot = nullptr) {
  return FindKind(dialog, id, {PlatCtl::ListView}, slot);
}

bool ValidRow(const DlgControl* c, int32_t item) {
  return c && item >= 0 && item < static_cast<int32_t>(c->rows.size());
}

}  // namespace

void PlatListViewSetStyle(PlatDialog dialog, int32_t id, bool fullRow, bool checkBoxes) {
  DlgControl* c = View(dialog, id);
  if (!c) return;
  c->fullRow = fullRow;
  if (checkBoxes && !c->checkBoxes)
    for (DlgRow& r : c->rows)
      if ((r.state & kPlatLvStateImageMask) == 0) r.state |= kPlatLvUnchecked;
  c->checkBoxes = checkBoxes;
  Changed(dialog, c);
}

bool PlatListViewHasCheckBoxes(PlatDialog dialog, int32_t id) {
  DlgControl* c = View(dialog, id);
  return c && c->checkBoxes;
}

int32_t PlatListViewInsertColumn(PlatDialog dialog, int32_t id, int32_t index, const char* title,
                                 int32_t width) {
  DlgControl* c = View(dialog, id);
  if (!c || index < 0 || static_cast<int32_t>(c->columns.size()) >= kDlgColumnMax) return -1;
  index = std::min(index, static_cast<int32_t>(c->columns.size()));
  c->columns.insert(c->columns.begin() + index, DlgColumn{CutText(title), std::max(width, 0)});
  for (DlgRow& r : c->rows)
    if (static_cast<int32_t>(r.cells.size()) > index)
      r.cells.insert(r.cells.begin() + index, std::string());
  Changed(dialog, c);
  return index;
}

int32_t PlatListViewColumnWidth(PlatDialog dialog, int32_t id, int32_t column) {
  DlgControl* c = View(dialog, id);
  if (!c || column < 0 || column >= static_cast<int32_t>(c->columns.size())) return 0;
  return c->columns[static_cast<size_t>(column)].width;
}

void PlatListViewSetColumnWidth(PlatDialog dialog, int32_t id, int32_t column, int32_t width) {
  DlgControl* c = View(dialog, id);
  if (!c || column < 0 || column >= static_cast<int32_t>(c->columns.size())) return;
  c->columns[static_cast<size_t>(column)].width = std::max(width, 0);
  Changed(dialog, c);
}

int32_t PlatListViewStringWidth(PlatDialog dialog, int32_t id, const char* sjis) {
  DlgSlot* s;
  DlgControl* c = View(dialog, id, &s);
  if (!c || !sjis || !*sjis) return 0;
  const bool own = !c->fontFace.empty();
  UiFont* font = UiFontGet(own ? c->fontFace.c_str() : s->fontFace.c_str(),
                           own ? c->fontPixels : s->fontPixels);
  return font ? UiFontTextWidth(font, TextSjisToUtf8Lossy(sjis)) : 0;
}

int32_t PlatListViewColumnCount(PlatDialog dialog, int32_t id) {
  DlgControl* c = View(dialog, id);
  return c ? static_cast<int32_t>(c->columns.size()) : 0;
}

int32_t PlatListViewInsertItem(PlatDialog dialog, int32_t id, int32_t index, const char* sjis,
                               int32_t data) {
  DlgControl* c = View(dialog, id);
  if (!c || index < 0 || static_cast<int32_t>(c->rows.size()) >= kDlgListMax) return -1;
  index = std::min(index, static_cast<int32_t>(c->rows.size()));
  DlgRow row{{CutText(sjis)}, data, c->checkBoxes ? kPlatLvUnchecked : 0u};
  c->rows.insert(c->rows.begin() + index, std::move(row));
  Changed(dialog, c);
  return index;
}

bool PlatListViewSetText(PlatDialog dialog, int32_t id, int32_t item, int32_t column,
                         const char* sjis) {
  DlgControl* c = View(dialog, id);
  if (!ValidRow(c, item) || column < 0 || column >= kDlgColumnMax) return false;
  std::vector<std::string>& cells = c->rows[static_cast<size_t>(item)].cells;
  if (static_cast<int32_t>(cells.size()) <= column) cells.resize(static_cast<size_t>(column) + 1);
  cells[static_cast<size_t>(column)] = CutText(sjis);
  Changed(dialog, c);
  return true;
}

int32_t PlatListViewGetText(PlatDialog dialog, int32_t id, int32_t item, int32_t column, char* out,
                            int32_t size) {
  DlgControl* c = View(dialog, id);
  if (!ValidRow(c, item) || column < 0) return CopyOut(std::string(), out, size);
  const std::vector<std::string>& cells = c->rows[static_cast<size_t>(item)].cells;
  return CopyOut(column < static_cast<int32_t>(cells.size()) ? cells[static_cast<size_t>(column)]
                                                             : std::string(),
                 out, size);
}

bool PlatListViewDeleteItem(PlatDialog dialog, int32_t id, int32_t item) {
  DlgSlot* s;
  DlgControl* c = View(dialog, id, &s);
  if (!ValidRow(c, item)) return false;
  c->rows.erase(c->rows.begin() + item);
  c->topRow = std::min(c->topRow, MaxTop(*s, *c));
  Changed(dialog, c);
  return true;
}

void PlatListViewDeleteAll(PlatDialog dialog, int32_t id) {
  if (DlgControl* c = View(dialog, id)) {
    c->rows.clear();
    c->topRow = 0;
    Changed(dialog, c);
  }
}

int32_t PlatListViewCount(PlatDialog dialog, int32_t id) {
  DlgControl* c = View(dialog, id);
  return c ? static_cast<int32_t>(c->rows.size()) : 0;
}

int32_t PlatListViewGetData(PlatDialog dialog, int32_t id, int32_t item) {
  DlgControl* c = View(dialog, id);
  return ValidRow(c, item) ? c->rows[static_cast<size_t>(item)].data : 0;
}

bool PlatListViewSetState(PlatDialog dialog, int32_t id, int32_t item, uint32_t state,
                          uint32_t mask) {
  DlgControl* c = View(dialog, id);
  if (!c) return false;
  if (item != -1) return SetStateChecked(dialog, id, item, state, mask);
  // Every row, each looked up afresh since a notification may change the list.
  for (int32_t i = 0; i < PlatListViewCount(dialog, id); ++i)
    SetStateChecked(dialog, id, i, state, mask);
  return true;
}

uint32_t PlatListViewGetState(PlatDialog dialog, int32_t id, int32_t item, uint32_t mask) {
  DlgControl* c = View(dialog, id);
  return ValidRow(c, item) ? c->rows[static_cast<size_t>(item)].state & mask : 0;
}

int32_t PlatListViewNextWith(PlatDialog dialog, int32_t id, int32_t after, uint32_t state) {
  DlgControl* c = View(dialog, id);
  if (!c) return -1;
  for (int32_t i = std::max(after + 1, 0); i < static_cast<int32_t>(c->rows.size()); ++i)
    if ((c->rows[static_cast<size_t>(i)].state & state) == state) return i;
  return -1;
}

int32_t PlatListViewTopIndex(PlatDialog dialog, int32_t id) {
  DlgControl* c = View(dialog, id);
  return c ? c->topRow : 0;
}

int32_t PlatListViewRowsPerPage(PlatDialog dialog, int32_t id) {
  DlgSlot* s;
  DlgControl* c = View(dialog, id, &s);
  return c ? RowsPerPage(*s, *c) : 0;
}

bool PlatListViewScroll(PlatDialog dialog, int32_t id, int32_t dy) {
  DlgSlot* s;
  DlgControl* c = View(dialog, id, &s);
  if (!c) return false;
  int32_t h = RowHeight(*s, *c);
  int64_t rows = (std::abs(int64_t{dy}) + h / 2) / h;
  int64_t top = int64_t{c->topRow} + (dy < 0 ? -rows : rows);
  c->topRow = static_cast<int32_t>(std::clamp<int64_t>(top, 0, MaxTop(*s, *c)));
  Changed(dialog, c);
  return true;
}

bool PlatListViewItemPos(PlatDialog dialog, int32_t id, int32_t item, int32_t* x, int32_t* y) {
  DlgSlot* s;
  DlgControl* c = View(dialog, id, &s);
  if (!ValidRow(c, item)) return false;
  *x = 0;
  *y = HeaderHeight(*c) + (item - c->topRow) * RowHeight(*s, *c);
  return true;
}

bool PlatListViewItemRect(PlatDialog dialog, int32_t id, int32_t item, PlatRect* rect) {
  int32_t x, y;
  DlgControl* c = View(dialog, id);
  if (!PlatListViewItemPos(dialog, id, item, &x, &y)) return false;
  DlgSlot* s = DlgModelSlot(dialog);
  int32_t box = c->checkBoxes ? 16 : 0;
  int32_t width = c->columns.empty() ? 0 : c->columns[0].width;
  *rect = PlatRect{x + box, y, x + std::max(width, box), y + RowHeight(*s, *c)};
  return true;
}

// ---- input ----

namespace {

void Clicked(DlgSlot& s, int32_t id) {
  Post(s, DlgPending{PlatDlgMsgKind::Command, id, kPlatBnClicked, 0, 0, 0});
}

}  // namespace

bool PlatDlgInputClick(PlatDialog dialog, int32_t id) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::Button, PlatCtl::Check, PlatCtl::Radio}, &s);
  if (!c) return false;
  MoveFocus(*s, id);
  if (c->kind == PlatCtl::Check) c->check = c->check ? 0 : 1;
  if (c->kind == PlatCtl::Radio) {
    for (DlgControl& other : s->controls)
      if (other.kind == PlatCtl::Radio && other.radioGroup == c->radioGroup && &other != c &&
          other.check) {
        other.check = 0;
        ControlChanged(*s, &other);
      }
    c->check = 1;
  }
  ControlChanged(*s, c);
  Clicked(*s, id);
  return true;
}

bool PlatDlgInputCheck(PlatDialog dialog, int32_t id, int32_t state) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::Check, PlatCtl::Radio}, &s);
  if (!c) return false;
  if ((c->check != 0) == (state != 0)) return true;
  // A radio button cannot be cleared by a click on it.
  if (c->kind == PlatCtl::Radio && state == 0) return false;
  return PlatDlgInputClick(dialog, id);
}

bool PlatDlgInputTrack(PlatDialog dialog, int32_t id, int32_t pos) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::Trackbar}, &s);
  if (!c) return false;
  MoveFocus(*s, id);
  c->pos = ClampPos(*c, pos);
  ControlChanged(*s, c);
  int32_t vertical = (c->style & PlatCsVertical) ? 1 : 0;
  Post(*s, DlgPending{PlatDlgMsgKind::Scroll, id, kPlatScrollThumbTrack, c->pos, vertical, 0});
  Post(*s, DlgPending{PlatDlgMsgKind::Scroll, id, kPlatScrollEnd, c->pos, vertical, 0});
  return true;
}

bool PlatDlgInputType(PlatDialog dialog, int32_t id, const char* sjis) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::Edit}, &s);
  if (!c || (c->style & PlatCsReadOnly)) return false;
  MoveFocus(*s, id);
  c->text = CutText(sjis);
  if (c->textLimit > 0) c->text.resize(TextWholePrefix(c->text, static_cast<size_t>(c->textLimit)));
  ControlChanged(*s, c);
  Post(*s, DlgPending{PlatDlgMsgKind::Command, id, kPlatEnChange, 0, 0, 0});
  return true;
}

bool PlatDlgInputSelect(PlatDialog dialog, int32_t id, int32_t index) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::ListBox, PlatCtl::ComboBox, PlatCtl::ListView}, &s);
  if (!c) return false;
  if (c->kind != PlatCtl::ListView) {
    if (index < 0 || index >= static_cast<int32_t>(c->items.size())) return false;
    MoveFocus(*s, id);
    c->selection = index;
    ControlChanged(*s, c);
    Post(*s, DlgPending{PlatDlgMsgKind::Command, id, kPlatSelChange, 0, 0, 0});
    return true;
  }
  if (index < -1 || index >= static_cast<int32_t>(c->rows.size())) return false;
  MoveFocus(*s, id);
  // A click selects and focuses its row alone; one below the rows clears the selection.
  for (int32_t i = 0; i < PlatListViewCount(dialog, id); ++i)
    if (i != index) SetStateChecked(dialog, id, i, 0, kPlatLvSelected | kPlatLvFocused);
  if (index >= 0)
    SetStateChecked(dialog, id, index, kPlatLvSelected | kPlatLvFocused,
                    kPlatLvSelected | kPlatLvFocused);
  if (DlgSlot* again = DlgModelSlot(dialog))
    Post(*again, DlgPending{PlatDlgMsgKind::Notify, id, kPlatNmClick, index, 0, 0});
  return true;
}

bool PlatDlgInputSelectMore(PlatDialog dialog, int32_t id, int32_t index) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::ListView}, &s);
  if (!c || !ValidRow(c, index)) return false;
  MoveFocus(*s, id);
  uint32_t selected = c->rows[static_cast<size_t>(index)].state & kPlatLvSelected;
  for (int32_t i = 0; i < PlatListViewCount(dialog, id); ++i)
    if (i != index) SetStateChecked(dialog, id, i, 0, kPlatLvFocused);
  SetStateChecked(dialog, id, index, (selected ^ kPlatLvSelected) | kPlatLvFocused,
                  kPlatLvSelected | kPlatLvFocused);
  if (DlgSlot* again = DlgModelSlot(dialog))
    Post(*again, DlgPending{PlatDlgMsgKind::Notify, id, kPlatNmClick, index, 0, 0});
  return true;
}

bool PlatDlgInputItemCheck(PlatDialog dialog, int32_t id, int32_t index, int32_t state) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::ListView}, &s);
  if (!c || !c->checkBoxes || !ValidRow(c, index)) return false;
  MoveFocus(*s, id);
  SetStateChecked(dialog, id, index, state ? kPlatLvChecked : kPlatLvUnchecked,
                  kPlatLvStateImageMask);
  return true;
}

bool PlatDlgInputKey(PlatDialog dialog, int32_t id, int32_t vk, bool repeat) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::ListView}, &s);
  if (!c) return false;
  MoveFocus(*s, id);
  Post(*s,
       DlgPending{PlatDlgMsgKind::Notify, id, kPlatLvnKeyDown, -1, vk & 0xFF, repeat ? 0x4000 : 0});
  return true;
}

bool PlatDlgInputScroll(PlatDialog dialog, int32_t id, int32_t code, int32_t pos) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::ScrollBar}, &s);
  if (!c || code < kPlatScrollLineUp || code > kPlatScrollEnd) return false;
  bool thumb = code == kPlatScrollThumbPos || code == kPlatScrollThumbTrack;
  if (thumb) c->trackPos = ClampPos(*c, pos);
  int32_t vertical = (c->style & PlatCsVertical) ? 1 : 0;
  Post(*s, DlgPending{PlatDlgMsgKind::Scroll, id, code, thumb ? c->trackPos : c->pos, vertical, 0});
  return true;
}

bool PlatDlgInputScrollRows(PlatDialog dialog, int32_t id, int32_t top) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::ListView}, &s);
  if (!c) return false;
  c->topRow = std::clamp(top, 0, MaxTop(*s, *c));
  ControlChanged(*s, c);
  Post(*s, DlgPending{PlatDlgMsgKind::Notify, id, kPlatLvnEndScroll, -1, 0, 0});
  return true;
}

bool PlatDlgInputSpin(PlatDialog dialog, int32_t id, int32_t delta) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::UpDown}, &s);
  if (!c) return false;
  DlgControl* buddy = DlgModelControl(s, c->buddy);
  int32_t v = c->pos;
  if (buddy) ParseInt(buddy->text, &v);
  c->pos = ClampPos(
      *c, static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + delta, INT32_MIN, INT32_MAX)));
  ControlChanged(*s, c);
  if (buddy) {
    buddy->text = std::to_string(c->pos);
    ControlChanged(*s, buddy);
    Post(*s, DlgPending{PlatDlgMsgKind::Command, buddy->id, kPlatEnChange, 0, 0, 0});
  }
  Post(*s, DlgPending{PlatDlgMsgKind::Scroll, id, kPlatScrollThumbPos, c->pos, 1, 0});
  return true;
}

bool PlatDlgInputDropFiles(PlatDialog dialog, int32_t id, const std::vector<std::string>& paths) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::Edit}, &s);
  if (!c || !(c->style & PlatCsAcceptFiles) || paths.empty() || s->drops.size() >= 64) return false;
  s->drops.push_back(paths);
  Post(*s, DlgPending{PlatDlgMsgKind::DropFiles, id, 0, static_cast<int32_t>(paths.size()), 0, 0});
  return true;
}

int32_t PlatDialogDroppedFile(PlatDialog dialog, int32_t index, char* out, int32_t size) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || index < 0 || index >= static_cast<int32_t>(s->dropNow.size())) {
    CopyOut(std::string(), out, size);
    return -1;
  }
  return CopyOut(s->dropNow[static_cast<size_t>(index)], out, size);
}

bool PlatDlgInputFocus(PlatDialog dialog, int32_t id) {
  DlgSlot* s = DlgModelSlot(dialog);
  DlgControl* c = DlgModelControl(s, id);
  if (!c || !c->visible || !c->enabled) return false;
  MoveFocus(*s, id);
  return true;
}

bool PlatDlgInputClose(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->ended) return false;
  Post(*s, DlgPending{PlatDlgMsgKind::Close, 0, 0, 0, 0, 0});
  return true;
}

bool PlatDlgInputEscape(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->ended) return false;
  Clicked(*s, 2);
  return true;
}

bool PlatDlgInputEnter(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->ended) return false;
  for (DlgControl& c : s->controls)
    if (c.kind == PlatCtl::Button && (c.style & PlatCsDefault))
      return c.visible && c.enabled ? PlatDlgInputClick(dialog, c.id) : false;
  Clicked(*s, 1);
  return true;
}

bool PlatDlgInputResize(PlatDialog dialog, int32_t edge, const PlatRect& outer) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->ended || edge < 1 || edge > 8) return false;
  PlatRect r = outer;
  Send(*s, PlatDlgMsg{0, PlatDlgMsgKind::Sizing, 0, edge, 0, 0, 0, &r});
  if ((s = DlgModelSlot(dialog)) != nullptr && !s->ended) ApplyOuter(*s, r);
  return true;
}

bool PlatDlgInputListGeometry(PlatDialog dialog, int32_t id, int32_t rowHeight,
                              int32_t otherHeight) {
  DlgSlot* s;
  DlgControl* c = View(dialog, id, &s);
  if (!c || rowHeight <= 0 || otherHeight < 0) return false;
  if (c->shownRowHeight == rowHeight && c->shownOtherHeight == otherHeight) return true;
  c->shownRowHeight = rowHeight;
  c->shownOtherHeight = otherHeight;
  c->topRow = std::clamp(c->topRow, 0, MaxTop(*s, *c));
  Changed(dialog, c);
  return true;
}

bool PlatDlgInputMove(PlatDialog dialog, int32_t x, int32_t y) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->ended) return false;
  PlatRect r{x, y, x + (s->outer.right - s->outer.left), y + (s->outer.bottom - s->outer.top)};
  Send(*s, PlatDlgMsg{0, PlatDlgMsgKind::Moving, 0, 0, 0, 0, 0, &r});
  if ((s = DlgModelSlot(dialog)) != nullptr && !s->ended) ApplyOuter(*s, r);
  return true;
}

// ---- host view ----

bool PlatHostQueueDialogAction(const PlatDlgAction& action) {
  if (gActions.size() >= kActionMax) return false;
  gActions.push_back(action);
  return true;
}

int32_t PlatHostDialogActionsQueued() { return static_cast<int32_t>(gActions.size()); }

namespace {

std::vector<DlgSlot*> OpenInOrder() {
  std::vector<DlgSlot*> open;
  for (DlgSlot& s : gDlgSlots)
    if (s.used && !s.ended) open.push_back(&s);
  std::sort(open.begin(), open.end(),
            [](const DlgSlot* a, const DlgSlot* b) { return a->openOrder < b->openOrder; });
  return open;
}

}  // namespace

int32_t PlatHostDialogCount() { return static_cast<int32_t>(OpenInOrder().size()); }

PlatDialog PlatHostTopDialog() {
  std::vector<DlgSlot*> open = OpenInOrder();
  return open.empty() ? 0 : DlgModelHandle(open.back());
}

PlatDialog PlatHostFindDialog(int32_t templateId) {
  std::vector<DlgSlot*> open = OpenInOrder();
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if ((*it)->templateId == templateId) return DlgModelHandle(*it);
  return 0;
}

bool PlatHostDialogRender(PlatDialog dialog, std::vector<uint8_t>* bgra, int32_t* width,
                          int32_t* height) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s) return false;
  DlgRender(*s, bgra, width, height);
  return true;
}

bool PlatHostControlImage(PlatDialog dialog, int32_t id, std::vector<uint8_t>* bgra, int32_t* width,
                          int32_t* height) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (s && id == 0) {
    *bgra = s->image;
    *width = s->clientWidth;
    *height = s->clientHeight;
    return true;
  }
  DlgControl* c = DlgModelControl(s, id);
  if (!c || c->kind != PlatCtl::Picture) return false;
  *bgra = c->image;
  *width = c->imageWidth;
  *height = c->imageHeight;
  return true;
}

int32_t PlatHostDialogLogCount() { return static_cast<int32_t>(gLog.size()); }

const PlatDlgLogRecord* PlatHostDialogLogGet(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(gLog.size())) return nullptr;
  return &gLog[static_cast<size_t>(index)];
}

void PlatHostDialogLogClear() {
  gLog.clear();
  for (DlgSlot& s : gDlgSlots) s.logIndex = -1;
}

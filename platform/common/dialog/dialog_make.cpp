// Dialogs made from templates: the units of the template's font, the controls as the template
// lays them out, the first focus, the dialog placed in the middle of the screen.
#include "platform/common/dialog/dialog_parts.h"

#include <algorithm>

#include "platform/common/text/ui_font.h"

using namespace dlg_detail;

namespace {

// Units to pixels the way dialog templates round: to the nearest pixel.
int32_t MapUnit(int32_t v, int32_t base, int32_t per) {
  int64_t p = int64_t{v} * base;
  return static_cast<int32_t>(p >= 0 ? (p + per / 2) / per : -((-p + per / 2) / per));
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

}  // namespace

PlatDialog dlg_detail::Make(const PlatDialogTemplate& t, PlatWindow owner, PlatDialogProc proc,
                            bool modal) {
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
  s->openOrder = NextOpenOrder();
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
  LogOpened(*s);
  PlatDialog handle = DlgModelHandle(s);
  Present(&DlgPresenter::created, handle);
  return handle;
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

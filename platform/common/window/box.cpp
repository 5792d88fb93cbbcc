// The message box entry: settles the defaults, then lets the backend in use ask.
#include "platform/common/sys_backend.h"
#include "platform/common/window/box_backend.h"
#include "platform/plat_box.h"
#include "platform/plat_sys.h"

int32_t BoxButtonCount(PlatBoxButtons buttons) {
  switch (buttons) {
    case PlatBoxButtons::Ok:
      return 1;
    case PlatBoxButtons::OkCancel:
    case PlatBoxButtons::YesNo:
      return 2;
    case PlatBoxButtons::YesNoCancel:
      return 3;
  }
  return 1;
}

int32_t BoxButtonResult(PlatBoxButtons buttons, int32_t index) {
  static constexpr int32_t kOk[] = {kPlatBoxOk};
  static constexpr int32_t kOkCancel[] = {kPlatBoxOk, kPlatBoxCancel};
  static constexpr int32_t kYesNo[] = {kPlatBoxYes, kPlatBoxNo};
  static constexpr int32_t kYesNoCancel[] = {kPlatBoxYes, kPlatBoxNo, kPlatBoxCancel};
  if (index < 0 || index >= BoxButtonCount(buttons)) index = 0;
  switch (buttons) {
    case PlatBoxButtons::Ok:
      return kOk[index];
    case PlatBoxButtons::OkCancel:
      return kOkCancel[index];
    case PlatBoxButtons::YesNo:
      return kYesNo[index];
    case PlatBoxButtons::YesNoCancel:
      return kYesNoCancel[index];
  }
  return kPlatBoxOk;
}

bool BoxOffers(PlatBoxButtons buttons, int32_t result) {
  for (int32_t i = 0; i < BoxButtonCount(buttons); ++i) {
    if (BoxButtonResult(buttons, i) == result) return true;
  }
  return false;
}

int32_t BoxDismissResult(PlatBoxButtons buttons) {
  if (BoxOffers(buttons, kPlatBoxCancel)) return kPlatBoxCancel;
  if (BoxOffers(buttons, kPlatBoxNo)) return kPlatBoxNo;
  return kPlatBoxOk;
}

int32_t PlatBoxShow(const char* text, const char* caption, PlatBoxButtons buttons, PlatBoxIcon icon,
                    int32_t defaultButton) {
  BoxRequest req;
  req.text = text ? text : "";
  req.caption = caption ? caption : "";
  // An unknown button set (a number cast in) is shown as a plain OK box.
  req.buttons = BoxButtonCount(buttons) == 1 ? PlatBoxButtons::Ok : buttons;
  req.icon = icon;
  req.defaultButton =
      (defaultButton >= 0 && defaultButton < BoxButtonCount(req.buttons)) ? defaultButton : 0;
  if (PlatBackendInUse() == PlatBackend::Desktop) {
    int32_t result = gDtFrontEnd.boxAsk(req);
    if (result != 0) return result;
    // No display after all: answer as headless does, so the game goes on.
  }
  return HlBoxAsk(req);
}

// The desktop's check of its dialogs: a dialog made from a template shows every control with the
// template's text, and clicks made through the display reach the dialog's procedure.
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/png.h"
#include "platform/common/text/text.h"
#include "platform/desktop/dialog_gtk.h"
#include "platform/plat_dialog_host.h"

namespace {

std::vector<int32_t> gCommands;

int32_t CheckProc(const PlatDlgMsg& m) {
  if (m.kind == PlatDlgMsgKind::Command) gCommands.push_back(m.id);
  return 1;
}

// The text a person reads on a control: the template's, without its access-key marks.
std::string Shown(const char* sjis) {
  std::string utf8 = TextSjisToUtf8Lossy(sjis ? sjis : ""), out;
  for (size_t i = 0; i < utf8.size(); ++i)
    if (utf8[i] != '&' || (i + 1 < utf8.size() && utf8[++i] == '&')) out += utf8[i];
  return out;
}

bool HasText(PlatCtl kind) {
  return kind == PlatCtl::Static || kind == PlatCtl::Button || kind == PlatCtl::Check ||
         kind == PlatCtl::Radio || kind == PlatCtl::Group;
}

// Takes messages until the condition holds or ten seconds have gone.
template <class Done>
bool PumpUntil(Done done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    PlatMsg m;
    while (PlatPeekMessage(&m, true)) PlatDispatchMessage(m);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

bool PlatDialogSelfTest(const PlatDialogTemplate& tmpl, const char* outPng) {
  if (PlatWindowBackendInUse() != PlatBackend::Desktop) {
    std::fputs("marrowline: the dialog test needs a display\n", stderr);
    return false;
  }
  gCommands.clear();
  PlatDialog d = PlatDialogCreate(tmpl, 0, CheckProc, 0);
  if (!d) {
    std::fputs("marrowline: cannot open the test dialog\n", stderr);
    return false;
  }
  PlatDialogShow(d, true);
  bool ok = true;
  // Every control with a text is on the screen and shows the template's text.
  auto allShown = [&] {
    for (int32_t i = 0; i < tmpl.count; ++i) {
      std::string text;
      bool shown = false;
      int32_t check;
      const PlatCtlTemplate& c = tmpl.controls[i];
      if (c.id > 0 && HasText(c.kind) && !(c.style & PlatCsHidden) &&
          (!DtDialogInspect(d, c.id, &text, &shown, &check) || !shown))
        return false;
    }
    return true;
  };
  if (!PumpUntil(allShown)) {
    std::fputs("marrowline: the dialog's controls did not come on the screen\n", stderr);
    ok = false;
  }
  int32_t radio = 0, button = 0;
  for (int32_t i = 0; i < tmpl.count; ++i) {
    const PlatCtlTemplate& c = tmpl.controls[i];
    if (c.id <= 0 || !HasText(c.kind)) continue;
    std::string text;
    bool shown = false;
    int32_t check;
    DtDialogInspect(d, c.id, &text, &shown, &check);
    if (text != Shown(c.text)) {
      std::fprintf(stderr, "marrowline: control %d shows \"%s\", not \"%s\"\n", c.id, text.c_str(),
                   Shown(c.text).c_str());
      ok = false;
    }
    if (c.kind == PlatCtl::Radio && !radio) radio = c.id;
    if (c.kind == PlatCtl::Button && !button) button = c.id;
  }
  // A radio button and a push button clicked at the display reach the procedure.
  for (int32_t id : {radio, button}) {
    if (!id) continue;
    size_t before = gCommands.size();
    if (!DtDialogClick(d, id) || !PumpUntil([&] { return gCommands.size() > before; }) ||
        gCommands.back() != id) {
      std::fprintf(stderr, "marrowline: a click on control %d did not reach the dialog\n", id);
      ok = false;
    }
  }
  // The check is the model's, and the widget shows it; a check the game sets shows too.
  std::string text;
  bool shown;
  int32_t check = -1;
  if (radio && (PlatCtlGetCheck(d, radio) != 1 ||
                !DtDialogInspect(d, radio, &text, &shown, &check) || check != 1)) {
    std::fprintf(stderr, "marrowline: radio button %d is not checked after its click\n", radio);
    ok = false;
  }
  for (int32_t i = 0; i < tmpl.count; ++i) {
    const PlatCtlTemplate& c = tmpl.controls[i];
    if (c.kind != PlatCtl::Radio || c.id == radio) continue;
    PlatCtlSetCheck(d, c.id, 1);
    if (!DtDialogInspect(d, c.id, &text, &shown, &check) || check != 1) {
      std::fprintf(stderr, "marrowline: radio button %d does not show the check it was given\n",
                   c.id);
      ok = false;
    }
    break;
  }
  // What was drawn reaches the screen before the picture is taken.
  auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  PumpUntil([&] { return std::chrono::steady_clock::now() > settle; });
  std::vector<uint8_t> shot;
  int32_t w = 0, h = 0;
  if (!DtDialogGrab(d, &shot, &w, &h)) {
    std::fputs("marrowline: the dialog's picture cannot be read back from the display\n", stderr);
    ok = false;
  } else if (std::string why; !PlatPngWrite(outPng, shot.data(), w, h, w * 4, &why)) {
    std::fprintf(stderr, "marrowline: cannot write %s (%s)\n", outPng, why.c_str());
    ok = false;
  }
  PlatDialogDestroy(d);
  return ok;
}

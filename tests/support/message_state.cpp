#include "tests/support/message_state.h"

#include <cstdio>
#include <string>
#include <vector>

#include "blit/tables.h"
#include "core/config/frame.h"
#include "core/config/window.h"
#include "core/window/display.h"
#include "graphics/font.h"
#include "message/message.h"
#include "platform/plat_dialog_host.h"
#include "platform/plat_glyph_host.h"
#include "sound/koe.h"

namespace {

// The Windows face names the game asks for: ＭＳ ゴシック, ＭＳ 明朝, ＭＳ Ｐゴシック.
const char* const kFaces[] = {"\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e",
                              "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9",
                              "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e"};
const PlatGlyphBox kBox[] = {{.code = -1,
                              .cellHeight = 0,
                              .width = 4,
                              .height = 4,
                              .originX = 1,
                              .originY = 5,
                              .advance = 8,
                              .rows = nullptr,
                              .failing = 0}};
const PlatGlyphBoxes kBoxes{kFaces, 3, 1, kBox, 1};
std::vector<std::string> gFaces(std::begin(kFaces), std::end(kFaces));

}  // namespace

int32_t gSupportMwColumns = kSupportMwColumns;

void SupportMessageRelease() {
  for (int32_t n = 0; n < kMwWindowCount; ++n) MwRelease(n);
  FontRelease();
  BltFreeTables();  // as the main window's destruction does
  PlatHostUseGlyphBoxes(nullptr);
  PlatHostSeedFontFaces(nullptr);
}

void SupportMessageReset() {
  SupportMessageRelease();
  gScreenWidth = kDispWidth;
  gScreenHeight = kDispHeight;
  BltBuildTables();
  PlatHostSeedFontFaces(&gFaces);
  PlatHostUseGlyphBoxes(&kBoxes);
  FontInit();
  // The faces as at start-up (a test may have asked for another).
  std::snprintf(gFontFace, sizeof gFontFace, "%s", kFaces[0]);
  std::snprintf(gFontUserFace, sizeof gFontUserFace, "%s", kFaces[0]);
  IniWindowDefaults(640, 480);
  IniFrameDefaults();
  for (MwConfig& c : gMwConfig) {
    c.mojiSize = 8;
    c.mojiRepX = c.mojiRepY = 0;
    c.mojiCntX = gSupportMwColumns;
    c.mojiCntY = kSupportMwRows;
  }
  for (int32_t n = 0; n < kMwWindowCount; ++n) {
    MwInit(n);
    MwRuntime& r = gMwRuntime[n];
    // Shown as far as the text is concerned, but not drawn: the composition leaves the screen to
    // the tests of the graphics.
    r.open = r.showTarget = r.shown = r.inUse = 1;
  }
  gMsgTextState = kMsgTextPrinting;
  // Input and skip state as a fresh start leaves it, with text printed at the instant speed, so
  // the per-frame update keeps the no-wait flag on.
  gMsgSkipMode = gMsgReadSkip = gMsgSkipping = gCtrlSkip = gMwBoxHover = gSysComBlocked = 0;
  gSkipCancelArmed = gMwHideRequest = gMsgVoiceOnly = gMsgContinueRequest = 0;
  gMsgCharsSinceWait = gMsgAutoPhase = gMsgAutoStart = 0;
  gBackView = gBackFastPaging = gBackOutsidePress = gBackPanelShown = 0;
  gMwHidden = gMsgClickState = 0;
  for (int32_t& h : gBackPanelHover) h = 0;
  gBackPanelAtOldest = gBackPanelAtLive = 0;
  gBackDrag = BackDragStart{};
  gSelSession = SelSession{};
  gMsgSpeed = 5;
  gMsgNoWait = 1;
  gLastMessage[0] = '\0';
  gLastMessageLen = 1;
}

std::string SupportPrinted() {
  return std::string(gLastMessage,
                     static_cast<size_t>(gLastMessageLen > 0 ? gLastMessageLen - 1 : 0));
}

void SupportMwTransitionPending(int32_t n, int32_t pending) {
  // A window that holds no text: the save points hide it and never show it again.
  MwRuntime& r = gMwRuntime[n];
  r.inUse = 0;
  r.showTarget = r.open = 0;
  r.shown = pending ? 1 : 0;
  r.obj.shown = r.shown;
}

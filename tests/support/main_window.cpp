/*
 * Starts the headless window backend before creating and focusing a window, and keeps its handle
 * in gMainWnd until the close resets it to 0.
 */
#include "tests/support/main_window.h"

#include "core/window/window.h"
#include "platform/plat_window.h"

void SupportMainWindowOpen() {
  PlatWindowStartup(PlatBackend::Headless);
  PlatWindowDesc desc{"ML_TEST", "test", 0,   PlatStylePopup | PlatStyleVisible, 0,
                      0,         640,    480, [](const PlatMsg&) { return 0; }};
  gMainWnd = PlatWindowCreate(desc);
  PlatWindowSetFocus(gMainWnd);
}

void SupportMainWindowClose() {
  PlatWindowShutdown();
  gMainWnd = 0;
}

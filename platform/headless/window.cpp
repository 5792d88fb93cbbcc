// The window model (first cut: every call answers "no window").
#include "platform/plat_window.h"

// Answers each windowing, input, painting and menu call with a constant and keeps no state, so no
// call affects a later one and their order does not matter. Creation yields handle 0, and whatever
// is posted, sent or painted is dropped. A message loop finds nothing when it peeks and gets Quit
// as soon as it asks for a message.
bool PlatWindowStartup(PlatWindowBackend) { return true; }
void PlatWindowShutdown() {}
PlatWindowBackend PlatWindowBackendInUse() { return PlatWindowBackend::Headless; }
PlatWindow PlatWindowCreate(const PlatWindowDesc&) { return 0; }
void PlatWindowRelease(PlatWindow) {}
bool PlatWindowExists(PlatWindow) { return false; }
void PlatWindowShow(PlatWindow, bool) {}
bool PlatWindowIsVisible(PlatWindow) { return false; }
void PlatWindowSetPos(PlatWindow, int32_t, int32_t, int32_t, int32_t, PlatZOrder, bool) {}
void PlatWindowGetRect(PlatWindow, PlatRect* outer) { *outer = PlatRect{0, 0, 0, 0}; }
void PlatWindowGetClientSize(PlatWindow, int32_t* w, int32_t* h) { *w = 0; *h = 0; }
// The rectangle stays as passed, so the outer size equals the client size asked for.
void PlatWindowAdjustRect(PlatRect*, uint32_t, bool) {}
void PlatWindowClientToScreen(PlatWindow, int32_t*, int32_t*) {}
void PlatWindowScreenToClient(PlatWindow, int32_t*, int32_t*) {}
void PlatWindowSetCaption(PlatWindow, const char*) {}
// A size of 0 or less writes nothing; otherwise the caller gets an empty, terminated string.
int32_t PlatWindowGetCaption(PlatWindow, char* out, int32_t size) {
  if (size > 0) out[0] = 0;
  return 0;
}
bool PlatWindowHasFocus(PlatWindow) { return false; }
void PlatWindowSetFocus(PlatWindow) {}
void PlatWindowToFront(PlatWindow) {}
void PlatGetMetrics(PlatMetrics* out) { *out = PlatMetrics{1920, 1080, 19, 3, 3, 19}; }
bool PlatDisplaySwitch640(bool) { return false; }
bool PlatDisplayIs640() { return false; }
bool PlatInstanceRaise(const char*) { return false; }
void PlatPostMessage(PlatWindow, PlatMsgKind, int32_t, int32_t, int32_t) {}
void PlatPostQuit(int32_t) {}
bool PlatPeekMessage(PlatMsg*, bool) { return false; }
// Returning false ends a loop that runs while this is true on its first pass. The value given to
// PlatPostQuit is not carried here.
bool PlatGetMessage(PlatMsg* out) {
  *out = PlatMsg{0, PlatMsgKind::Quit, 0, 0, 0, 0};
  return false;
}
// Returns at once, so a loop that peeks and then waits spins instead of blocking.
void PlatWaitMessage() {}
int32_t PlatDispatchMessage(const PlatMsg&) { return 0; }
int32_t PlatSendMessage(PlatWindow, PlatMsgKind, int32_t, int32_t, int32_t) { return 0; }
int32_t PlatDefaultProc(const PlatMsg&) { return 0; }
void PlatWindowInvalidate(PlatWindow, const PlatRect*) {}
void PlatPaintBegin(PlatWindow, PlatRect* bounds) {
  if (bounds) *bounds = PlatRect{0, 0, 0, 0};
}
void PlatPaintEnd(PlatWindow) {}
void PlatPaintCopy(PlatWindow, const PlatImage&, int32_t, int32_t, int32_t, int32_t, int32_t,
                   int32_t) {}
void PlatPaintStretch(PlatWindow, const PlatImage&, int32_t, int32_t, int32_t, int32_t, int32_t,
                      int32_t, int32_t, int32_t) {}
// Both size pointers must be valid, unlike the optional bounds of PlatPaintBegin.
const uint8_t* PlatWindowImage(PlatWindow, int32_t* w, int32_t* h) {
  *w = 0;
  *h = 0;
  return nullptr;
}
// No count is kept: showing gives 0 and hiding gives -1, so a loop that repeats until the sign
// changes ends after one call.
int32_t PlatCursorShowCount(bool show) { return show ? 0 : -1; }
bool PlatCursorSetPos(int32_t, int32_t) { return false; }
// The outputs are left unwritten, so callers must check the result before reading them.
bool PlatCursorGetPos(int32_t*, int32_t*) { return false; }
void PlatCursorSetShape(PlatCursorShape) {}
bool PlatKeyIsDown(int32_t) { return false; }
void PlatKeyGetState(uint8_t state[256]) {
  for (int i = 0; i < 256; ++i) state[i] = 0;
}
PlatMenu PlatMenuCreate(const PlatMenuTemplate*, int32_t) { return 0; }
void PlatMenuDestroy(PlatMenu) {}
void PlatWindowSetMenu(PlatWindow, PlatMenu) {}
PlatMenu PlatWindowGetMenu(PlatWindow) { return 0; }
int32_t PlatMenuCheck(PlatMenu, int32_t, bool) { return -1; }
int32_t PlatMenuEnable(PlatMenu, int32_t, bool) { return -1; }
int32_t PlatMenuGetFlags(PlatMenu, int32_t) { return -1; }
// The buffer is not touched, not even terminated, unlike in PlatWindowGetCaption.
int32_t PlatMenuGetText(PlatMenu, int32_t, char*, int32_t) { return -1; }
bool PlatMenuSetText(PlatMenu, int32_t, const char*) { return false; }
void PlatFrameEnd() {}

#include "platform/desktop/gtk_app.h"

#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// After GTK: the X11 headers' macros (None, Bool, Status...) would clash with the toolkit's names.
#include <gdk/gdkx.h>

namespace {
std::atomic<bool> gStarted{false};
std::atomic<bool> gDisplayLost{false};

// The connection to the X server broke (the server went away, or a program killed the window's
// connection, as xkill does). The toolkit's own handler ends the process there and then, with
// nothing saved: ours notes it and returns, and so does the exit handler, so that the program
// goes on to its orderly end; calls on the dead connection then do nothing.
int OnConnectionLost(Display*) {
  gDisplayLost = true;
  return 0;
}
void KeepRunning(Display*, void*) {}

void WatchConnection() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  XSetIOErrorHandler(OnConnectionLost);
  XSetIOErrorExitHandler(GDK_DISPLAY_XDISPLAY(display), KeepRunning, nullptr);
}
}  // namespace

bool DtGtkReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    ready = gtk_init_check(nullptr, nullptr) != FALSE;
    gStarted = ready;
    if (ready) WatchConnection();
  });
  return ready && !gDisplayLost;
}

bool DtDisplayLost() { return gDisplayLost; }

bool DtGtkStarted() { return gStarted; }

void DtGtkWaitEvent(unsigned ms) {
  if (!DtGtkReady() || !g_main_context_acquire(nullptr)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  bool fired = false;
  const guint timer = g_timeout_add(
      ms,
      [](gpointer data) {
        *static_cast<bool*>(data) = true;
        return G_SOURCE_REMOVE;
      },
      &fired);
  g_main_context_iteration(nullptr, TRUE);
  if (!fired) g_source_remove(timer);
  g_main_context_release(nullptr);
}

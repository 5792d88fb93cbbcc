#include "platform/desktop/gtk_app.h"

#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {
std::atomic<bool> gStarted{false};
}  // namespace

bool DtGtkReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    ready = gtk_init_check(nullptr, nullptr) != FALSE;
    gStarted = ready;
  });
  return ready;
}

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

#include "platform/desktop/gtk_app.h"

#include <gtk/gtk.h>

#include <mutex>

bool DtGtkReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = gtk_init_check(nullptr, nullptr) != FALSE; });
  return ready;
}

// Saying a fault of the configuration or of the start-up.
#include "core/config/say.h"

#include <cstdio>

#include "platform/plat_sys.h"

namespace {

constexpr int32_t kSayLineSize = 1024;
constexpr int32_t kSayOwnSize = 2048;  // the system's longest box texts, with their paths

}  // namespace

void ConfigSayFault(const char* form, const char* path, const char* own, const char* caption,
                    PlatBoxIcon icon) {
  PlatErrorLineFile(form, path);
  if (!own) return;
  char line[kSayLineSize];
  PlatErrorLineText(line, sizeof line, form, path);
  char text[kSayOwnSize + kSayLineSize];
  std::snprintf(text, sizeof text, "%s\n\n%s", own, line);
  PlatBoxShow(text, caption, PlatBoxButtons::Ok, icon);
}

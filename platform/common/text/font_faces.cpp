// The usable faces: what fontconfig reports, or the list a test seeded.
#include <optional>
#include <string>
#include <vector>

#include "platform/common/text/text.h"
#include "platform/common/text/ui_font.h"
#include "platform/plat_dialog_host.h"
#include "platform/plat_font.h"
#include "platform/plat_window.h"

namespace {

// Lists the font faces the game may use and answers whether one exists, both from Faces, which is
// built anew on each call. A seeded list replaces the installed faces and skips their filter; an
// empty seeded list therefore means no faces, while an unset one means asking the system.
std::optional<std::vector<std::string>> gSeeded;

std::vector<std::string> Faces() {
  if (gSeeded) return *gSeeded;
  std::vector<std::string> out;
  bool all = PlatWindowBackendInUse() == PlatBackend::Desktop;
  for (const std::string& utf8 : UiJapaneseFaces(all)) {
    std::string sjis;
    // Drops names that Shift-JIS cannot express, that exceed 31 bytes, or that start with '@'.
    if (!TextUtf8ToSjis(utf8, &sjis) || sjis.empty() || sjis.size() > 31 || sjis[0] == '@')
      continue;
    out.push_back(sjis);
  }
  return out;
}

}  // namespace

int32_t PlatFontEnumFaces(bool (*each)(const char* sjisFace, void* user), void* user) {
  int32_t n = 0;
  for (const std::string& face : Faces()) {
    // Counted before the callback, so the face at which it stops is included.
    ++n;
    if (each && !each(face.c_str(), user)) break;
  }
  return n;
}

bool PlatFontFaceExists(const char* sjisFace) {
  if (!sjisFace) return false;
  for (const std::string& face : Faces())
    if (face == sjisFace) return true;
  return false;
}

void PlatHostSeedFontFaces(const std::vector<std::string>* sjisFaces) {
  if (sjisFaces)
    gSeeded = *sjisFaces;
  else
    gSeeded.reset();
}

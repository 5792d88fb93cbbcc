// Fontconfig and FreeType for the whole process. Fontconfig's start-up allocations and
// FreeType's library are given back at the end of the process: the platform's own faces are
// freed first, then the library (with any face still made from it), then fontconfig, so that no
// pattern or configuration outlives it. On the desktop the toolkit keeps fontconfig's state
// itself to the end, so fontconfig is left to it wherever GTK was started (a test may start the
// desktop and end on the headless backend).
#include "platform/common/text/font_library.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>

#include "platform/common/text/ui_font.h"
#include "platform/desktop/gtk_app.h"

namespace {

std::mutex gLock;
bool gFontconfig = false;
bool gFontconfigTried = false;
FT_Library gFreeType = nullptr;
bool gReleaseArranged = false;

void Release() {
  std::lock_guard hold(gLock);
  UiFontReleaseAll();
  if (gFreeType) FT_Done_FreeType(gFreeType);
  gFreeType = nullptr;
  if (gFontconfig && !DtGtkStarted()) FcFini();
  gFontconfig = false;
  gFontconfigTried = false;
}

void ArrangeRelease() {
  if (gReleaseArranged) return;
  gReleaseArranged = true;
  std::atexit(Release);
}

}  // namespace

std::mutex& FontLibraryLock() { return gLock; }

bool FontconfigReady() {
  if (!gFontconfigTried) {
    gFontconfigTried = true;
    gFontconfig = FcInit() == FcTrue;
    ArrangeRelease();
  }
  return gFontconfig;
}

FT_LibraryRec_* FontFreeType() {
  if (!gFreeType) {
    if (FT_Init_FreeType(&gFreeType) != 0) gFreeType = nullptr;
    ArrangeRelease();
  }
  return gFreeType;
}

bool FontMatchFile(const std::string& family, std::string* file, int* index) {
  if (!FontconfigReady()) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* path = nullptr;
  bool found = false;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
    *file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    found = true;
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}

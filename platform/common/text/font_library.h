// The font library of the process: fontconfig started once and one FreeType library, shared by
// the game's glyphs (glyph.cpp) and the platform's own text (ui_font.cpp), with the one matching
// of a family to an installed face file. Both are released when the process ends, after every
// face made from them.
#pragma once

#include <mutex>
#include <string>

struct FT_LibraryRec_;

// Held around every use of the shared state: matching, and making or freeing faces.
std::mutex& FontLibraryLock();
// Starts fontconfig on the first call (and arranges the release at the end of the process);
// false when it cannot be started. The caller holds FontLibraryLock.
bool FontconfigReady();
// FreeType's library, made on the first call; null when it cannot be made. The caller holds
// FontLibraryLock.
FT_LibraryRec_* FontFreeType();
// The installed outline face nearest to a family, preferring faces that cover Japanese: its
// file and its index in the file. The caller holds FontLibraryLock.
bool FontMatchFile(const std::string& family, std::string* file, int* index);

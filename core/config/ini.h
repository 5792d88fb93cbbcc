// The Gameexe.ini reader: defaults, reading the file, stripping comments and blanks outside
// quotes, the scan that tries the keys at every byte position in one fixed order, and the three
// fix-ups after the scan. The key families fill the records of core/config*.h.
#pragma once
#include <cstdint>
#include "core/config/frame.h"
#include "core/config/graphics.h"
#include "core/config/sound.h"
#include "core/config/system.h"
#include "core/config/vars.h"
#include "core/config/window.h"
#include "core/services/mem.h"
#include "platform/plat_window.h"

constexpr int32_t kIniStringBufferSize = 4096;
constexpr int32_t kIniListMax = 100;

// Gives every configuration field its default and takes the "/SEEN" option from the command
// line (the text after the program name, as the process received it; null counts as empty).
// The screen size of the default rectangles is the graphics layer's at this moment.
void IniSetDefaults(const char* commandLine);

// Reads and scans the configuration file from the program folder, then applies the fix-ups
// (also after a failure). 1 when the file was read and scanned to its end without an error.
int32_t IniLoad(PlatWindow owner, const char* fileName);

// What stripping a text gave: the stripped text, or why it was refused.
enum class IniStripResult : int32_t {
  kOk,
  kReturnInQuote,
  kOpenQuote,
  kOpenComment,
  kEmpty,
  kNoMemory
};

// Strips comments and blanks outside quotes from size bytes of source (a NUL ends it earlier).
// kOk with the stripped text and its NUL (counted in strippedSize) in a new tagged block; any
// other result leaves no block, with line the line of the error.
IniStripResult IniStripText(const uint8_t* source, int32_t size, MemHandle* handle, char** data,
                            int32_t* strippedSize, int32_t* line);

// Reads the file and strips it. 1 with the stripped text (NUL included in size) in a new tagged
// block, 0 after a reported failure with no block left.
int32_t IniLoadText(MemHandle* handle, char** data, int32_t* size, PlatWindow owner,
                    const char* fileName);

// Scans a stripped, NUL-terminated text for keys. 1 when it reached the end, 0 when it stopped at
// an error.
int32_t IniParseKeys(const char* text, PlatWindow owner, const char* fileName);

// 0 when the text begins with a variable key (consumed: next is set, error is 1 when its value
// was malformed, else 0); 1 when no variable key begins there (nothing consumed).
int32_t IniParseVarInit(const char* text, const char** next, int32_t* error);

// 0 when the text begins with the key's bytes; then next (when given) points after the key.
// Any other result is no match and leaves next alone.
int32_t IniMatchKey(const char* text, const char** next, const char* key);

// Frees the initial strings the #S[ keys created.
void IniFreeStrings();

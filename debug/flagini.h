// flag.ini and the ten flag windows: the variables and name slots a game author watches, each
// with a window number and a comment, read once at start-up in debug mode; and the windows that
// list them with their live values.
//
// flag.ini is Shift-JIS. Blanks and tabs are removed everywhere; ";" and "//" start a comment to
// the end of the line, "/*" one to the next "*/". Its lines:
//   #TITLE_FLAGn=title          the title of flag window n (0 to 9)
//   X[idx]:win:comment          X a bank letter A-G, S or Z; Xb, X2b, X4b, X8b its bit views
//   ＊Ｌ:win:comment, ＊ＬＬ:win:comment   name slot i, or 26 + 26 x i + j
#pragma once
#include <cstdint>

#include "core/services/mem.h"
#include "platform/plat_dialog.h"

constexpr int32_t kFlagWindowCount = 10;
constexpr int32_t kFlagKindName = -99;

struct FlagIniEntry {
  int32_t kind;  // variable kind code, or kFlagKindName
  int32_t index;
  int32_t window;       // shown when 0 to 9
  int32_t cachedValue;  // last integer written
  MemBlock cachedText;  // last string written ("QUV_FLAG_DLG_STR"); none when empty
  MemBlock comment;     // "QUV_FLAG_INI_COM"; none without a comment
};

extern MemBlock gFlagIniEntries;  // gFlagIniCount entries in file order ("QUV_FLAG_INI")
extern int32_t gFlagIniCount;
extern MemBlock gFlagIniTitles[kFlagWindowCount];  // "QUV_FLAG_INI_TITLE" each

void DbgFlagIniLoad();
void DbgFlagIniFree();
// The stripped text of a file of the program folder in a new block (its size, NUL included):
// 1, or 0 when the file is missing or a block comment is not closed. A NUL byte in the file is
// skipped (the lines after it stay), and counted for DbgFlagIniReport.
int32_t DbgFlagIniStrip(MemBlock* out, char** text, int32_t* size, const char* fileName);
// The first frame's report: a line in the debug messages (and log) when the last strip skipped
// NUL bytes, with the line of the first. flag.ini is read before the log has its name.
void DbgFlagIniReport();
// The length of the line at text (without its line end); *next points past the line end.
int32_t DbgFlagIniLineEnd(const char* text, const char** next);
// The number of variable and name lines; with fill, also stores the titles and the entries
// (gFlagIniEntries must then hold that many).
int32_t DbgFlagIniParse(const char* text, int32_t fill);
void DbgFlagIniInvalidate(int32_t window);
void DbgRefreshFlagWindows(int32_t force);
void DbgFlagWindowFill(int32_t window, PlatDialog dialog);
void DbgFlagWindowRefresh(int32_t window);
// The initialisation of flag window slot - 1.
void DbgFlagWindowInit(int32_t slot, PlatDialog window);
// The title of flag window n (its default when flag.ini gives none); null outside 0..9 or
// before the titles were set.
const char* DbgFlagWindowTitle(int32_t n);

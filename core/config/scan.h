// The scan's state and the value readers shared by the key families of the Gameexe.ini reader.
// Internal to the reader and its key families in core/config/.
#pragma once
#include <climits>
#include <cstdint>
#include "core/config/ini.h"

// The state of one scan: the cursor into the stripped text, the error flag, the line number and
// the buffers the values are read into.
struct IniScan {
  const char* cursor;
  int32_t error;
  int32_t line;
  PlatWindow owner;
  const char* fileName;  // as the reader was given it
  const char* key;       // where the key being read starts
  char why[256];         // what is wrong, once an error is marked
  int32_t keyCurNotice;  // the error is said in the box that announces KEYCUR_MOD's ":x,y" part
  char text[kIniStringBufferSize];
  char text2[kIniStringBufferSize];  // second string of #DSTRACK=
  int32_t list[kIniListMax];
  int32_t listCount;
};

// What a key does with a value outside lo..hi: keep it, replace it by belowValue or aboveValue,
// or drop it (the field keeps its value).
enum class IniRangeMode : uint8_t { kNone, kReplace, kInsideOnly };

struct IniRule {
  IniRangeMode mode;
  int32_t lo;
  int32_t hi;
  int32_t belowValue;
  int32_t aboveValue;
};

constexpr IniRule kIniAny{IniRangeMode::kNone, 0, 0, 0, 0};
constexpr IniRule IniClamp(int32_t lo, int32_t hi) {
  return {IniRangeMode::kReplace, lo, hi, lo, hi};
}
constexpr IniRule IniAtLeast(int32_t lo) {
  return {IniRangeMode::kReplace, lo, INT32_MAX, lo, INT32_MAX};
}
constexpr IniRule IniAtMost(int32_t hi) {
  return {IniRangeMode::kReplace, INT32_MIN, hi, INT32_MIN, hi};
}
constexpr IniRule IniOutside(int32_t lo, int32_t hi, int32_t value) {
  return {IniRangeMode::kReplace, lo, hi, value, value};
}
constexpr IniRule IniInsideOnly(int32_t lo, int32_t hi) {
  return {IniRangeMode::kInsideOnly, lo, hi, 0, 0};
}

// A key that stores integers: into a global field, or into a record at an int32 index. count 1
// reads one integer; more reads a list and stores its first count values, each by the rule.
struct IniValueKey {
  const char* key;
  int32_t* field;  // null: the field is record[offset]
  int32_t offset;
  int32_t count;
  IniRule rule;
};

// A key that stores a quoted string (the key ends with the opening quote).
struct IniTextKey {
  const char* key;
  char* field;
  int32_t size;
};

// 1 when the rule keeps v (the stored value, possibly replaced, is in *out); 0 when v is dropped.
int32_t IniApplyRule(const IniRule& rule, int32_t v, int32_t* out);

// A key whose value the game cannot use is left out and the scan reads on: one line on the
// error stream names the file, the key's line and why.
void IniDropEntry(const IniScan* s, const char* why);
// Starts a scan of text (null reads as empty) at its first line, with no error; the key starts
// at the text's start until the scan finds one.
void IniScanStart(IniScan* s, const char* text, PlatWindow owner, const char* fileName);
// Marks a syntax error and says why in s->why (printf form). A later reason replaces an earlier
// one, so a key may name its whole form after a reader inside it failed. Always returns 0 so
// handlers can `return IniFail(s, ...);`.
int32_t IniFail(IniScan* s, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A syntax error where from stands in the key being read: the reason names the key as written up
// to there, what must come there and what is written instead. After "=" or ":" that is the key's
// value ("#WINDOW.000.MOJI_SIZE takes a number, not big"), elsewhere a part of the key
// ("#WAKU.001. must go on with a number, not X").
int32_t IniFailWants(IniScan* s, const char* from, const char* what);
// A syntax error at a sub-key its family does not list ("#WINDOW.000.COLOR is not a setting").
int32_t IniFailUnknown(IniScan* s);
// Consumes the punctuation (or sub-key) when the cursor is on it: 1 when taken, 0 otherwise.
int32_t IniTake(IniScan* s, const char* text);
// Consumes text that must come here: 1 when taken, else an error is marked and 0 returned.
int32_t IniExpect(IniScan* s, const char* text);
// Reads an integer value; 1 on success, else an error is marked and 0 returned. A fraction
// ("24.3") is an error, not the number before its point.
int32_t IniReadInt(IniScan* s, int32_t* value);
// Reads a number inside a key (an index, where a full stop may follow); 1 on success, else error.
int32_t IniReadIndex(IniScan* s, int32_t* value);
// Reads an integer list into s->list (slots past the list are 0); 1 on success, else error (a
// fraction among the values too).
int32_t IniReadList(IniScan* s);
// Reads mode:list (the mode into *mode, the list into s->list); 1 on success, else error.
int32_t IniReadModeList(IniScan* s, int32_t* mode);
// Reads a string after its opening quote up to the closing quote into s->text; 1 on success.
int32_t IniReadString(IniScan* s);
// Reads an integer and the punctuation that must follow it; 1 on success, else error.
int32_t IniReadIndexThen(IniScan* s, int32_t* index, const char* text);
// Reads n="text" (n into *index, the text into s->text); 1 on success, else error.
int32_t IniReadIndexedString(IniScan* s, int32_t* index);
// Reads n=list (n into *index, the list into s->list); 1 on success, else error.
int32_t IniReadIndexList(IniScan* s, int32_t* index);
// Reads a record index that must lie in 0..count-1: the index, or -1 after an error (an index
// outside the table is one, and says so in s->why).
int32_t IniReadSlot(IniScan* s, int32_t count);
// The same, then the punctuation that must follow it.
int32_t IniReadSlotThen(IniScan* s, int32_t count, const char* text);
// Reads the string and copies it into a field of the given size (cut, never splitting a
// character); 1 on success.
int32_t IniReadStringTo(IniScan* s, char* field, int32_t size);
// Tries each key of the table at the cursor; reads and stores the first that matches. 1 when one
// matched (check s->error for its value), 0 when none did.
int32_t IniTryValueKeys(IniScan* s, const IniValueKey* keys, int32_t count, int32_t* record);
int32_t IniTryTextKeys(IniScan* s, const IniTextKey* keys, int32_t count);

// Key handlers of the families, called with the cursor after the key.
void IniKeySeen(IniScan* s);
void IniKeyFoldName(IniScan* s);
void IniKeySave(IniScan* s);
void IniKeySeenStart(IniScan* s);
void IniKeyKoeOnOff(IniScan* s);
void IniKeyBgmKoeFadeTime(IniScan* s);
void IniKeyWindowShared(IniScan* s);
void IniKeyWindow(IniScan* s);
void IniKeyWaku(IniScan* s);
void IniKeyMsgBkWindow(IniScan* s);
void IniKeyEmoji(IniScan* s);
void IniKeyCursor(IniScan* s);
void IniKeyMouseCursor(IniScan* s);
void IniKeyColorTable(IniScan* s);
void IniKeySysCom(IniScan* s);
void IniKeyMask(IniScan* s);
void IniKeySel(IniScan* s);
void IniKeySelR(IniScan* s);
void IniKeyObject(IniScan* s);
void IniKeyDsTrack(IniScan* s);
void IniKeyCdTrack(IniScan* s);
void IniKeySe(IniScan* s);
void IniKeyShake(IniScan* s);
void IniKeyShakeZoom(IniScan* s);
void IniKeyName(IniScan* s);
// The variable keys; 1 when one was at the cursor (consumed), 0 when none.
int32_t IniTryVarKeys(IniScan* s);

// The value readers and the table-driven keys shared by every key family.
#include "core/config/scan.h"

#include <cstdarg>
#include <cstdio>

#include "core/services/sjis.h"

int32_t IniApplyRule(const IniRule& rule, int32_t v, int32_t* out) {
  const bool inside = v >= rule.lo && v <= rule.hi;
  switch (rule.mode) {
    case IniRangeMode::kNone:
      *out = v;
      return 1;
    case IniRangeMode::kReplace:
      *out = inside ? v : (v < rule.lo ? rule.belowValue : rule.aboveValue);
      return 1;
    case IniRangeMode::kInsideOnly:
      if (!inside) return 0;
      *out = v;
      return 1;
  }
  return 0;
}

void IniScanStart(IniScan* s, const char* text, PlatWindow owner, const char* fileName) {
  s->cursor = text ? text : "";
  s->error = 0;
  s->line = 1;
  s->owner = owner;
  s->fileName = fileName;
  s->key = s->cursor;
  s->why[0] = '\0';
  s->keyCurNotice = 0;
}

namespace {

constexpr int32_t kKeyShown = 64;    // bytes of the key a reason names
constexpr int32_t kValueShown = 40;  // bytes of the text written instead

// Copies the whole characters from from up to end into out, at most limit bytes of them and "..."
// when that cut them short; out holds limit + 4 bytes. Without end, up to the line's end or the
// next key: the text written where a value was wanted.
void CopyShown(const char* from, const char* end, int32_t limit, char* out) {
  int32_t n = 0;
  const char* p = from;
  while ((end ? p < end : *p != '#') && *p && *p != '\r' && *p != '\n') {
    const int32_t step = StrIsLead(static_cast<uint8_t>(*p)) && p[1] ? 2 : 1;
    if (n + step > limit) {
      MemCopy(out + n, "...", 3);
      n += 3;
      break;
    }
    MemCopy(out + n, p, step);
    n += step;
    p += step;
  }
  out[n] = '\0';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number just read that goes on with a decimal point and a digit.
bool AtFraction(const IniScan* s) { return s->cursor[0] == '.' && IsDigit(s->cursor[1]); }

bool IsNameByte(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

int32_t IniFail(IniScan* s, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(s->why, sizeof s->why, format, args);
  va_end(args);
  s->error = 1;
  return 0;
}

int32_t IniFailWants(IniScan* s, const char* from, const char* what) {
  const char* key = s->key <= from ? s->key : from;
  // The key's own punctuation before its value is left out of its name: #SE.000 for #SE.000=".
  const char* end = from;
  if (end - key >= 2 && end[-1] == '"' && (end[-2] == '=' || end[-2] == ':')) --end;
  const bool value = end > key && (end[-1] == '=' || end[-1] == ':');
  if (value) --end;
  char name[kKeyShown + 4];
  char written[kValueShown + 4];
  CopyShown(key, end, kKeyShown, name);
  CopyShown(from, nullptr, kValueShown, written);
  const char* verb = value ? "takes" : "must go on with";
  if (written[0]) return IniFail(s, "%s %s %s, not %s", name, verb, what, written);
  return IniFail(s, "%s %s %s, and nothing is written there", name, verb, what);
}

int32_t IniFailUnknown(IniScan* s) {
  const char* end = s->cursor;
  while (IsNameByte(*end)) ++end;
  if (end == s->cursor) return IniFailWants(s, s->cursor, "the name of a setting");
  char name[kKeyShown + 4];
  CopyShown(s->key, end, kKeyShown, name);
  return IniFail(s, "%s is not a setting", name);
}

int32_t IniTake(IniScan* s, const char* text) {
  return IniMatchKey(s->cursor, &s->cursor, text) == 0 ? 1 : 0;
}

int32_t IniExpect(IniScan* s, const char* text) {
  if (IniTake(s, text)) return 1;
  // Punctuation that opens a quoted text: when only the quote is missing, the text is.
  const int32_t n = StrSize(text) - 1;
  if (n > 0 && text[n - 1] == '"') {
    if (StrCompareN(s->cursor, text, n - 1) == 0)
      return IniFailWants(s, s->cursor + n - 1, "a text in quotes");
    char what[32];
    std::snprintf(what, sizeof what, "\"%.*s\" and a text in quotes", n - 1, text);
    return IniFailWants(s, s->cursor, what);
  }
  char what[32];
  std::snprintf(what, sizeof what, "\"%s\"", text);
  return IniFailWants(s, s->cursor, what);
}

int32_t IniReadIndex(IniScan* s, int32_t* value) {
  if (StrParseInt(s->cursor, &s->cursor, value) != 0) return IniFailWants(s, s->cursor, "a number");
  return 1;
}

int32_t IniReadInt(IniScan* s, int32_t* value) {
  const char* from = s->cursor;
  if (!IniReadIndex(s, value)) return 0;
  // Read as the number before its point, a fraction would be a value the author never wrote.
  if (AtFraction(s)) return IniFailWants(s, from, "a whole number");
  return 1;
}

int32_t IniReadList(IniScan* s) {
  // Every slot a short list leaves out reads as 0, never as a value of an earlier key.
  MemFill(s->list, sizeof(s->list), 0);
  s->listCount = 0;
  const char* from = s->cursor;
  if (StrParseIntList(s->cursor, &s->cursor, s->list, kIniListMax, &s->listCount) != 0)
    return IniFailWants(s, from, "a list of numbers");
  if (AtFraction(s)) return IniFailWants(s, from, "whole numbers");
  return 1;
}

int32_t IniReadModeList(IniScan* s, int32_t* mode) {
  const char* from = s->cursor;
  if (IniReadInt(s, mode) && IniTake(s, ":") && IniReadList(s)) return 1;
  return IniFailWants(s, from, "a mode, a colon and a list of numbers (0:1,2)");
}

int32_t IniReadString(IniScan* s) {
  const char* from = s->cursor;
  if (StrCopyToken(s->cursor, &s->cursor, s->text, kIniStringBufferSize, '"') == 0) return 1;
  if (StrFindChar(from, '"') < 0) return IniFailWants(s, from, "a text closed by a quote");
  return IniFailWants(s, from, "a text of at most 4095 bytes");
}

int32_t IniReadIndexThen(IniScan* s, int32_t* index, const char* text) {
  if (!IniReadIndex(s, index)) return 0;
  return IniExpect(s, text);
}

int32_t IniReadIndexedString(IniScan* s, int32_t* index) {
  return IniReadIndexThen(s, index, "=\"") ? IniReadString(s) : 0;
}

int32_t IniReadIndexList(IniScan* s, int32_t* index) {
  return IniReadIndexThen(s, index, "=") ? IniReadList(s) : 0;
}

int32_t IniReadSlot(IniScan* s, int32_t count) {
  int32_t n;
  if (!IniReadIndex(s, &n)) return -1;
  if (n >= 0 && n < count) return n;
  char name[kKeyShown + 4];
  CopyShown(s->key, s->cursor, kKeyShown, name);  // e.g. "#WINDOW.100"
  IniFail(s, "%s: the number %d is out of range (0 to %d)", name, n, count - 1);
  return -1;
}

int32_t IniReadSlotThen(IniScan* s, int32_t count, const char* text) {
  const int32_t n = IniReadSlot(s, count);
  return n >= 0 && IniExpect(s, text) ? n : -1;
}

int32_t IniReadStringTo(IniScan* s, char* field, int32_t size) {
  if (!IniReadString(s)) return 0;
  StrCopyLimit(field, s->text, size);
  return 1;
}

namespace {

void StoreValue(const IniValueKey& k, int32_t index, int32_t v, int32_t* record) {
  int32_t* field = k.field ? k.field + index : record + k.offset + index;
  IniApplyRule(k.rule, v, field);
}

}  // namespace

int32_t IniTryValueKeys(IniScan* s, const IniValueKey* keys, int32_t count, int32_t* record) {
  for (int32_t i = 0; i < count; ++i) {
    const IniValueKey& k = keys[i];
    if (!IniTake(s, k.key)) continue;
    if (k.count == 1) {
      int32_t v;
      if (IniReadInt(s, &v)) StoreValue(k, 0, v, record);
    } else if (IniReadList(s)) {
      for (int32_t j = 0; j < k.count; ++j) StoreValue(k, j, s->list[j], record);
    }
    return 1;
  }
  return 0;
}

int32_t IniTryTextKeys(IniScan* s, const IniTextKey* keys, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (!IniTake(s, keys[i].key)) continue;
    IniReadStringTo(s, keys[i].field, keys[i].size);
    return 1;
  }
  return 0;
}

// The value readers and the table-driven keys shared by every key family.
#include "core/config/scan.h"

#include <algorithm>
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
  s->key = nullptr;
  s->why[0] = '\0';
}

int32_t IniFail(IniScan* s) {
  s->error = 1;
  return 0;
}

int32_t IniTake(IniScan* s, const char* text) {
  return IniMatchKey(s->cursor, &s->cursor, text) == 0 ? 1 : 0;
}

int32_t IniExpect(IniScan* s, const char* text) { return IniTake(s, text) ? 1 : IniFail(s); }

int32_t IniReadInt(IniScan* s, int32_t* value) {
  if (StrParseInt(s->cursor, &s->cursor, value) != 0) return IniFail(s);
  return 1;
}

int32_t IniReadList(IniScan* s) {
  // Every slot a short list leaves out reads as 0, never as a value of an earlier key.
  MemFill(s->list, sizeof(s->list), 0);
  s->listCount = 0;
  if (StrParseIntList(s->cursor, &s->cursor, s->list, kIniListMax, &s->listCount) != 0)
    return IniFail(s);
  return 1;
}

int32_t IniReadModeList(IniScan* s, int32_t* mode) {
  if (!IniReadInt(s, mode)) return 0;
  if (!IniExpect(s, ":")) return 0;
  return IniReadList(s);
}

int32_t IniReadString(IniScan* s) {
  if (StrCopyToken(s->cursor, &s->cursor, s->text, kIniStringBufferSize, '"') != 0)
    return IniFail(s);
  return 1;
}

int32_t IniReadIndexThen(IniScan* s, int32_t* index, const char* text) {
  if (!IniReadInt(s, index)) return 0;
  return IniExpect(s, text);
}

int32_t IniReadIndexedString(IniScan* s, int32_t* index) {
  return IniReadIndexThen(s, index, "=\"") ? IniReadString(s) : 0;
}

int32_t IniReadIndexList(IniScan* s, int32_t* index) {
  return IniReadIndexThen(s, index, "=") ? IniReadList(s) : 0;
}

int32_t IniReadSlotThen(IniScan* s, int32_t count, const char* text) {
  int32_t n;
  if (!IniReadInt(s, &n)) return -1;
  if (n < 0 || n >= count) {
    // The key as written up to its number, e.g. "#WINDOW.100".
    const int32_t written =
        s->key && s->key < s->cursor ? static_cast<int32_t>(s->cursor - s->key) : 0;
    std::snprintf(s->why, sizeof s->why, "%.*s: the number %d is out of range (0 to %d)",
                  std::min(written, 64), s->key ? s->key : "", n, count - 1);
    IniFail(s);
    return -1;
  }
  if (!IniTake(s, text)) {
    IniFail(s);
    return -1;
  }
  return n;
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

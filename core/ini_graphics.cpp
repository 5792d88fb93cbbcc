// The graphics keys: #MASK., #SEL., #SELR., #OBJECT., #SHAKE. and #SHAKEZOOM.
#include "core/ini_scan.h"
#include "core/sjis.h"

namespace {

// n, then "=" (missing: error); -2 after an error, else n.
int32_t ReadIndexEquals(IniScan* s) {
  int32_t n;
  if (!IniReadInt(s, &n)) return -2;
  if (!IniExpect(s, "=")) return -2;
  return n;
}

int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }

void ReadSel(IniScan* s, int32_t form) {
  const int32_t n = ReadIndexEquals(s);
  if (s->error || !IniReadList(s)) return;
  if (n < 0 || n >= kSelCount) return;
  const int32_t* v = s->list;
  SelConfig& c = gSelConfigs[n];
  c.x1 = v[0];
  c.y1 = v[1];
  c.x2 = v[2];
  c.y2 = v[3];
  c.dx = v[4];
  c.dy = v[5];
  c.duration = v[6] < 0 ? 0 : v[6];
  c.effect = v[7];
  c.subKind = v[8];
  for (int32_t k = 0; k < 5; ++k) c.p[k] = v[9 + k];
  c.rate = (v[14] <= 0 || v[14] > 255) ? 255 : v[14];
  IniApplyRule(IniClamp(0, 5), v[15], &c.layerLimit);
  c.form = form;
  if (form == 1) {
    // #SELR. gives a width and a height.
    c.x2 = Wrap(static_cast<uint32_t>(v[0]) + static_cast<uint32_t>(v[2]) - 1u);
    c.y2 = Wrap(static_cast<uint32_t>(v[1]) + static_cast<uint32_t>(v[3]) - 1u);
  }
}

// Tuples "(a,b,...)" written one after the other; each gives one step of up to `width` values,
// at most kShakeStepMax stored. steps is null when the table index is outside the tables.
void ReadTuples(IniScan* s, int32_t* count, int32_t* steps, int32_t width) {
  int32_t stored = 0;
  while (IniTake(s, "(")) {
    if (!IniReadList(s)) return;
    if (!IniTake(s, ")")) {
      IniFail(s);
      return;
    }
    if (steps && stored < kShakeStepMax) {
      for (int32_t k = 0; k < width; ++k) steps[stored * width + k] = s->list[k];
      ++stored;
    }
  }
  if (steps) *count = stored;
}

}  // namespace

void IniKeyMask(IniScan* s) {
  int32_t n;
  if (!IniReadIndexedString(s, &n)) return;
  if (n >= 0 && n < kMaskCount) StrCopyLimit(gMaskNames[n], s->text, kGraphicNameSize);
}

void IniKeySel(IniScan* s) { ReadSel(s, 0); }

void IniKeySelR(IniScan* s) { ReadSel(s, 1); }

void IniKeyObject(IniScan* s) {
  const int32_t n = ReadIndexEquals(s);
  if (s->error || !IniReadList(s)) return;
  if (n >= 0 && n < kObjectCount) IniApplyRule(IniClamp(0, 5), s->list[0], &gObjectLayers[n]);
}

void IniKeyShake(IniScan* s) {
  const int32_t n = ReadIndexEquals(s);
  if (s->error) return;
  ShakeConfig* c = (n >= 0 && n < kShakeCount) ? &gShakeConfigs[n] : nullptr;
  static_assert(sizeof(ShakeStep) == 3 * sizeof(int32_t));
  ReadTuples(s, c ? &c->count : nullptr, c ? &c->steps[0].x : nullptr, 3);
}

void IniKeyShakeZoom(IniScan* s) {
  const int32_t n = ReadIndexEquals(s);
  if (s->error) return;
  ShakeZoomConfig* c = (n >= 0 && n < kShakeCount) ? &gShakeZoomConfigs[n] : nullptr;
  static_assert(sizeof(ShakeZoomStep) == 2 * sizeof(int32_t));
  ReadTuples(s, c ? &c->count : nullptr, c ? &c->steps[0].zoom : nullptr, 2);
}

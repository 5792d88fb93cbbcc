// Screen-transition, mask, object and shake settings from Gameexe.ini: 256 transition presets
// (#SEL. and #SELR.), 64 mask files, the layer of each of the 256 graphic objects, 32 shake and
// 32 shake-zoom tables and the CG table's file name.
#include "core/config/graphics.h"

#include "core/config/scan.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"

SelConfig gSelConfigs[kSelCount];
char gMaskNames[kMaskCount][kGraphicNameSize];
int32_t gObjectLayers[kObjectCount];
ShakeConfig gShakeConfigs[kShakeCount];
ShakeZoomConfig gShakeZoomConfigs[kShakeCount];
char gIniCgTableFileName[kGraphicNameSize];

void IniGraphicsDefaults(int32_t screenWidth, int32_t screenHeight) {
  for (SelConfig& s : gSelConfigs) {
    s = SelConfig{};
    s.duration = 500;
    s.form = 1;
    s.x2 = screenWidth;  // the corners are (0, 0) and the full size, not size - 1
    s.y2 = screenHeight;
    s.rate = 255;
  }
  MemFill(gMaskNames, sizeof(gMaskNames), 0);
  for (int32_t& l : gObjectLayers) l = 0;
  MemFill(gShakeConfigs, sizeof(gShakeConfigs), 0);
  MemFill(gShakeZoomConfigs, sizeof(gShakeZoomConfigs), 0);
  MemFill(gIniCgTableFileName, sizeof(gIniCgTableFileName), 0);
}

// The graphics keys: #MASK., #SEL., #SELR., #OBJECT., #SHAKE. and #SHAKEZOOM.
namespace {

int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }

void ReadSel(IniScan* s, int32_t form) {
  int32_t n;
  if (!IniReadIndexList(s, &n)) return;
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

// n=(a,b,...)(...): tuples written one after the other, each giving one step of the table n;
// at most kShakeStepMax are stored, and none when n is outside the tables. The step record is
// a run of int32 values, the first of the tuple's values.
template <class Config>
void ReadShakeTable(IniScan* s, Config (&tables)[kShakeCount]) {
  constexpr int32_t kStepSize = static_cast<int32_t>(sizeof(Config::steps[0]));
  static_assert(kStepSize % sizeof(int32_t) == 0 && kStepSize <= sizeof(IniScan::list));
  int32_t n;
  if (!IniReadIndexThen(s, &n, "=")) return;
  Config* c = (n >= 0 && n < kShakeCount) ? &tables[n] : nullptr;
  int32_t stored = 0;
  while (IniTake(s, "(")) {
    if (!IniReadList(s)) return;
    if (!IniExpect(s, ")")) return;
    if (c && stored < kShakeStepMax) {
      MemCopy(&c->steps[stored], s->list, kStepSize);
      ++stored;
    }
  }
  if (c) c->count = stored;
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
  int32_t n;
  if (!IniReadIndexList(s, &n)) return;
  if (n >= 0 && n < kObjectCount) IniApplyRule(IniClamp(0, 5), s->list[0], &gObjectLayers[n]);
}

void IniKeyShake(IniScan* s) { ReadShakeTable(s, gShakeConfigs); }

void IniKeyShakeZoom(IniScan* s) { ReadShakeTable(s, gShakeZoomConfigs); }

// Message-window settings from Gameexe.ini: the 64 window layouts (#WINDOW.n), the settings all
// windows share (#WINDOW_), the 256-entry colour table and the picture characters.
#include "core/config/window.h"

#include <cstddef>

#include "core/config/scan.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"

// TryKeys writes to each element as a flat run of int32 values, so MwConfig has to stay made of
// int32 fields without padding.
MwConfig gMwConfig[kMwCount];

// Red, green, blue, transparency and filter mode, the same order as attrR to attrFilter in
// MwConfig.
int32_t gIniWindowAttr[5];
int32_t gIniWindowMoveUse;
int32_t gIniWindowClearUse;
int32_t gIniWindowMsgBkUse;
int32_t gIniWindowMsgBkBackup;
int32_t gIniWindowBoxHitMode;
int32_t gIniWindowMoveMode;

ColorTableEntry gColorTable[kColorTableSize];

char gEmojiNames[kEmojiCount][kEmojiNameSize];
int32_t gIniEmojiKinsoku;

namespace {

// Fields not named below start at zero through the value-initialisation, so a second call also
// wipes what earlier keys stored.
void MwConfigDefault(MwConfig* c, int32_t screenWidth, int32_t screenHeight) {
  *c = MwConfig{};
  c->mojiSize = 28;
  c->mojiRepX = -1;
  c->mojiRepY = 0;
  c->mojiCntX = 1;
  c->mojiCntY = 1;
  c->mojiMinX = 8;
  c->mojiMinY = 1;
  c->mojiMaxX = 20;
  c->mojiMaxY = 20;
  c->mojiPosTop = 8;
  c->mojiPosBottom = 8;
  c->mojiPosLeft = 8;
  c->mojiPosRight = 8;
  c->textColor = 0;
  c->shadowColor = 255;
  c->nameMojiSize = 24;
  c->nameMojiMin = 6;
  c->nameMojiPosX = 8;
  c->nameMojiPosY = 4;
  // The same -1 that NAME_WAKU_SETNO= stores for a number outside 0 to 63.
  c->nameWakuSetNo = -1;
  // Also the value that ANM_TIME= falls back to outside 0 to 10000.
  c->anmTime = 500;
  // The right and bottom edges are inclusive: a width of 640 gives 639. The subtraction is
  // unsigned so that the smallest int32 wraps instead of overflowing, which would be undefined for
  // signed values.
  c->novelBackRight = static_cast<int32_t>(static_cast<uint32_t>(screenWidth) - 1u);
  c->novelBackBottom = static_cast<int32_t>(static_cast<uint32_t>(screenHeight) - 1u);
  c->attrR = 100;
  c->attrG = 100;
  c->attrB = 150;
  c->attrAlpha = 255;
  c->attrFilter = 0;
  c->posX = 8;
  c->posY = 8;
  c->moveUse = 1;
  c->clearUse = 1;
  c->msgBkUse = 1;
  c->msgBkBackup = 1;
  // The one face field that does not start at zero, so it needs its own pass after the reset.
  for (MwFaceConfig& f : c->faces) f.backlog = 1;
}

}  // namespace

// Has to run before the keys are read: a key overwrites just its own fields, and calling this
// afterwards would discard them.
void IniWindowDefaults(int32_t screenWidth, int32_t screenHeight) {
  for (MwConfig& c : gMwConfig) MwConfigDefault(&c, screenWidth, screenHeight);

  // These match the per-window ATTR= defaults in MwConfigDefault; change both together if they are
  // to stay equal.
  gIniWindowAttr[0] = 100;
  gIniWindowAttr[1] = 100;
  gIniWindowAttr[2] = 150;
  gIniWindowAttr[3] = 255;
  gIniWindowAttr[4] = 0;
  gIniWindowMoveUse = 1;
  gIniWindowClearUse = 1;
  gIniWindowMsgBkUse = 1;
  gIniWindowMsgBkBackup = 1;
  gIniWindowBoxHitMode = 1;
  gIniWindowMoveMode = 1;

  // A grey ramp: entry i is (i, i, i). The default textColor 0 is therefore black and the default
  // shadowColor 255 is white until #COLOR_TABLE. changes those entries.
  for (int32_t i = 0; i < kColorTableSize; ++i) {
    const uint8_t grey = static_cast<uint8_t>(i);
    gColorTable[i] = ColorTableEntry{grey, grey, grey, 255};
  }

  MemFill(gEmojiNames, sizeof(gEmojiNames), 0);
  gIniEmojiKinsoku = 1;
}

// The message-window keys: #WINDOW_, #WINDOW.n, #COLOR_TABLE.n and #E_MOJI.n.
namespace {

// The int32 index of a field inside MwConfig.
#define MW_AT(field) static_cast<int32_t>(offsetof(MwConfig, field) / sizeof(int32_t))

// After NAME_; any other text ends the key quietly.
const IniValueKey kMwNameKeys[] = {
    {"MOD=", nullptr, MW_AT(nameMod), 1, kIniAny},
    {"CENTERING=", nullptr, MW_AT(nameCentering), 1, kIniAny},
    {"POS=", nullptr, MW_AT(namePosX), 2, kIniAny},
    {"MOJI_SIZE=", nullptr, MW_AT(nameMojiSize), 1, kIniAny},
    {"MOJI_REP=", nullptr, MW_AT(nameMojiRep), 1, kIniAny},
    {"MOJI_POS=", nullptr, MW_AT(nameMojiPosX), 2, IniClamp(0, kMwMojiPosMax)},
    {"MOJI_MIN=", nullptr, MW_AT(nameMojiMin), 1, IniAtLeast(1)},
    {"WAKU_DIR=", nullptr, MW_AT(nameWakuDir), 1, kIniAny},
    {"WAKU_SETNO=", nullptr, MW_AT(nameWakuSetNo), 1, IniOutside(0, kMwCount - 1, -1)},
};

// After MOJI_; any other text ends the key quietly.
const IniValueKey kMwMojiKeys[] = {
    {"SIZE=", nullptr, MW_AT(mojiSize), 1, kIniAny},
    {"REP=", nullptr, MW_AT(mojiRepX), 2, kIniAny},
    {"CNT=", nullptr, MW_AT(mojiCntX), 2, IniAtLeast(1)},
    {"MIN=", nullptr, MW_AT(mojiMinX), 2, IniAtLeast(1)},
    {"MAX=", nullptr, MW_AT(mojiMaxX), 2, kIniAny},
    {"POS=", nullptr, MW_AT(mojiPosTop), 4, IniClamp(0, kMwMojiPosMax)},
};

// After ANM_; anything else is an error.
const IniValueKey kMwAnmKeys[] = {
    {"MOD=", nullptr, MW_AT(anmMod), 1, kIniAny},
    {"TIME=", nullptr, MW_AT(anmTime), 1, IniOutside(0, 10000, 500)},
};

// After WAKU_; anything else is an error.
const IniValueKey kMwWakuKeys[] = {
    // Below 0 means no frame; 64 and above fall back to set 0.
    {"SETNO=", nullptr, MW_AT(wakuSetNo), 1, {IniRangeMode::kReplace, 0, kMwCount - 1, -1, 0}},
    {"NO=", nullptr, MW_AT(wakuNo), 1, {IniRangeMode::kReplace, INT32_MIN, 7, INT32_MIN, 0}},
    {"MOD=", nullptr, MW_AT(wakuMod), 1, kIniAny},
};

// The remaining sub-keys, tried before FACE.
const IniValueKey kMwOtherKeys[] = {
    {"NOVELBACK=", nullptr, MW_AT(novelBackLeft), 4, kIniAny},
    {"ATTR=", nullptr, MW_AT(attrR), 5, kIniAny},
    {"ATTR_MOD=", nullptr, MW_AT(attrMod), 1, kIniAny},
    {"MOVE_USE=", nullptr, MW_AT(moveUse), 1, kIniAny},
    {"CLEAR_USE=", nullptr, MW_AT(clearUse), 1, kIniAny},
    {"MSGBK_USE=", nullptr, MW_AT(msgBkUse), 1, kIniAny},
    {"MSGBK_BACKUP=", nullptr, MW_AT(msgBkBackup), 1, kIniAny},
    {"MESSAGE_MOD=", nullptr, MW_AT(messageMod), 1, kIniAny},
    {"SELCOM_USE=", nullptr, MW_AT(selComUse), 1, kIniAny},
    {"R_COMMAND_MOD=", nullptr, MW_AT(rCommandMod), 1, kIniAny},
};

#undef MW_AT

// The array length is deduced, so a key added to one of the tables above is picked up without a
// count to update.
template <size_t N>
int32_t TryKeys(IniScan* s, const IniValueKey (&keys)[N], MwConfig* c) {
  // Treats the window as an int32 array, which the indices from MW_AT count into. For example,
  // mojiRepX is the second field, so REP= starts at index 1 and its two values fill mojiRepX and
  // mojiRepY.
  return IniTryValueKeys(s, keys, static_cast<int32_t>(N), reinterpret_cast<int32_t*>(c));
}

// POS=mode:x,y; the mode says which edges x and y are measured from.
void WindowPos(IniScan* s, MwConfig* c) {
  // Mode 0 measures from the left and top, 1 from the right and top, 2 from the left and bottom,
  // and any other mode from the right and bottom. Mode 3, for instance, sets both flags, and so
  // does a negative mode.
  int32_t mode;
  if (!IniReadModeList(s, &mode)) return;
  c->posX = s->list[0];
  c->posY = s->list[1];
  c->posFromRight = (mode == 1 || (mode != 0 && mode != 2)) ? 1 : 0;
  c->posFromBottom = (mode == 2 || (mode != 0 && mode != 1)) ? 1 : 0;
}

// KEYCUR_MOD=mode:x,y. A file written before the ":x,y" part existed gets a notice.
void WindowKeyCur(IniScan* s, MwConfig* c) {
  int32_t mode;
  if (!IniTake(s, "MOD=")) {
    IniFailUnknown(s);
    return;
  }
  // Remembers where the value starts, since reading the mode moves the cursor and the message
  // below should point at the whole value.
  const char* from = s->cursor;
  if (!IniReadInt(s, &mode)) return;
  if (!IniTake(s, ":")) {
    s->keyCurNotice = 1;
    IniFailWants(s, from, "a mode, a colon and the cursor's place (0:0,0)");
    return;
  }
  // Nothing is stored until the mode and the list have both been read, so a broken key leaves the
  // window's earlier cursor settings in place.
  if (!IniReadList(s)) return;
  c->keyCurMod = mode;
  c->keyCurX = s->list[0];
  c->keyCurY = s->list[1];
}

// FACE.k=x,y,layer,keep,backlog
void WindowFace(IniScan* s, MwConfig* c) {
  // A negative k means no usable slot was read; testing it first keeps the list from being read
  // and the faces array from being indexed with it.
  const int32_t k = IniReadSlotThen(s, kMwFaceCount, "=");
  if (k < 0 || !IniReadList(s)) return;
  MwFaceConfig& f = c->faces[k];
  // All five fields are replaced at once, so the default backlog of 1 lasts only until a FACE. key
  // is stored for this slot.
  f = MwFaceConfig{s->list[0], s->list[1], s->list[2], s->list[3], s->list[4]};
}

}  // namespace

// Each table entry carries the address of its own global, so no base pointer is passed. The result
// is ignored, which means an unlisted sub-key raises no error here, unlike in IniKeyWindow.
void IniKeyWindowShared(IniScan* s) {
  static const IniValueKey kKeys[] = {
      {"ATTR=", gIniWindowAttr, 0, 5, kIniAny},
      {"MOVE_USE=", &gIniWindowMoveUse, 0, 1, kIniAny},
      {"CLEAR_USE=", &gIniWindowClearUse, 0, 1, kIniAny},
      {"MSGBK_USE=", &gIniWindowMsgBkUse, 0, 1, kIniAny},
      {"MSGBK_BACKUP=", &gIniWindowMsgBkBackup, 0, 1, kIniAny},
      {"BOX_HIT_MODE=", &gIniWindowBoxHitMode, 0, 1, kIniAny},
      {"MOVE_MODE=", &gIniWindowMoveMode, 0, 1, kIniAny},
  };
  // The count is written by hand and has to follow the number of entries in kKeys.
  IniTryValueKeys(s, kKeys, 7, nullptr);
}

// Picks the handler by sub-key prefix. A matched prefix is consumed, so the group tables hold only
// the rest of the name: for NAME_MOJI_SIZE=24, NAME_ is taken here and MOJI_SIZE= is found in
// kMwNameKeys, not in the MOJI_ group.
void IniKeyWindow(IniScan* s) {
  const int32_t n = IniReadSlotThen(s, kMwCount, ".");
  if (n < 0) return;
  MwConfig* c = &gMwConfig[n];
  if (IniTake(s, "POS=")) return WindowPos(s, c);
  // The NAME_ and MOJI_ groups end quietly on a sub-key they do not list; ANM_ and WAKU_ do not.
  if (IniTake(s, "NAME_")) {
    TryKeys(s, kMwNameKeys, c);
    return;
  }
  if (IniTake(s, "MOJI_")) {
    TryKeys(s, kMwMojiKeys, c);
    return;
  }
  if (IniTake(s, "KEYCUR_")) return WindowKeyCur(s, c);
  if (IniTake(s, "ANM_")) {
    // TryKeys gives zero when no entry matched, and only then is the sub-key reported as unknown.
    if (!TryKeys(s, kMwAnmKeys, c)) IniFailUnknown(s);
    return;
  }
  if (IniTake(s, "WAKU_")) {
    if (!TryKeys(s, kMwWakuKeys, c)) IniFailUnknown(s);
    return;
  }
  // These names have no shared prefix, so they are tried whole against the text right after the
  // window number.
  if (TryKeys(s, kMwOtherKeys, c)) return;
  if (IniTake(s, "FACE.")) return WindowFace(s, c);
  IniFailUnknown(s);
}

// The list is read before the index is checked, so an entry outside 0 to 255 is skipped without an
// error. Each component keeps only its low 8 bits: 256 is stored as 0.
void IniKeyColorTable(IniScan* s) {
  int32_t n;
  if (!IniReadIndexList(s, &n)) return;
  if (n < 0 || n >= kColorTableSize) return;
  gColorTable[n] =
      ColorTableEntry{static_cast<uint8_t>(s->list[0]), static_cast<uint8_t>(s->list[1]),
                      static_cast<uint8_t>(s->list[2]), 255};
}

// The opening quote is matched together with the equals sign, so the string read starts at the
// first character of the name. A negative n stores nothing.
void IniKeyEmoji(IniScan* s) {
  const int32_t n = IniReadSlotThen(s, kEmojiCount, "=\"");
  if (n >= 0) IniReadStringTo(s, gEmojiNames[n], kEmojiNameSize);
}

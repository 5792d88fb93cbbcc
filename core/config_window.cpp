/*
 * Holds the message window layouts, the shared window settings, the colour table and the picture
 * character names, and gives them their starting values. IniWindowDefaults runs MwConfigDefault
 * over every window and then sets the shared globals, so a repeated call discards all earlier
 * settings.
 */
#include "core/config_window.h"

#include "core/mem.h"

MwConfig gMwConfig[kMwCount];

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

// Fields not set below stay at zero from the value-initialisation.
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
  c->nameWakuSetNo = -1;
  c->anmTime = 500;
  // The edges are inclusive, so 640 by 480 gives 639 and 479; unsigned arithmetic keeps the
  // subtraction defined for every int32.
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
  for (MwFaceConfig& f : c->faces) f.backlog = 1;
}

}  // namespace

void IniWindowDefaults(int32_t screenWidth, int32_t screenHeight) {
  for (MwConfig& c : gMwConfig) MwConfigDefault(&c, screenWidth, screenHeight);

  // Same five numbers as attrR to attrFilter in each window.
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

  // Builds a grey ramp in which entry 0 is black and entry 255 is white, the default text and
  // shadow colours.
  for (int32_t i = 0; i < kColorTableSize; ++i) {
    const uint8_t grey = static_cast<uint8_t>(i);
    gColorTable[i] = ColorTableEntry{grey, grey, grey, 255};
  }

  MemFill(gEmojiNames, sizeof(gEmojiNames), 0);
  gIniEmojiKinsoku = 1;
}

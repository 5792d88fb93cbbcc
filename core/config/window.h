// Message-window settings from Gameexe.ini: the 64 window layouts (#WINDOW.n), the settings all
// windows share (#WINDOW_), the 256-entry colour table and the picture characters.
#pragma once
#include <cstdint>

constexpr int32_t kMwCount = 64;
constexpr int32_t kMwFaceCount = 8;
constexpr int32_t kColorTableSize = 256;
constexpr int32_t kEmojiCount = 8;
constexpr int32_t kEmojiNameSize = 20;

// One face slot of a window: FACE.k=x,y,layer,keep,backlog.
struct MwFaceConfig {
  int32_t x;
  int32_t y;
  int32_t layer;
  int32_t keep;
  int32_t backlog;
};

// The largest text margin: the window's sides add it to the text buffer's (itself at most 32767).
constexpr int32_t kMwMojiPosMax = 32767;

// One message window's configuration: 95 int32 fields in this order.
struct MwConfig {
  int32_t mojiSize;            // MOJI_SIZE= (the window set-up writes back the clamped size)
  int32_t mojiRepX, mojiRepY;  // MOJI_REP=
  int32_t mojiCntX, mojiCntY;  // MOJI_CNT=, each at least 1
  int32_t mojiMinX, mojiMinY;  // MOJI_MIN=, each at least 1
  int32_t mojiMaxX, mojiMaxY;  // MOJI_MAX=
  int32_t mojiPosTop, mojiPosBottom, mojiPosLeft, mojiPosRight;  // MOJI_POS=, each 0..32767
  int32_t textColor;                                             // colour-table index, no key
  int32_t shadowColor;                                           // colour-table index, no key
  int32_t keyCurMod;                                             // KEYCUR_MOD= mode
  int32_t keyCurX, keyCurY;                                      // KEYCUR_MOD= :x,y
  int32_t rCommandMod;                                           // R_COMMAND_MOD=
  int32_t nameMod;                                               // NAME_MOD=
  int32_t nameCentering;                                         // NAME_CENTERING=
  int32_t namePosX, namePosY;                                    // NAME_POS=
  int32_t nameMojiSize;                                          // NAME_MOJI_SIZE=
  int32_t nameMojiRep;                                           // NAME_MOJI_REP=
  int32_t nameMojiMin;                                           // NAME_MOJI_MIN=, at least 1
  int32_t nameMojiPosX, nameMojiPosY;                            // NAME_MOJI_POS=, each 0..32767
  int32_t nameWakuDir;                                           // NAME_WAKU_DIR=
  int32_t nameWakuSetNo;                                         // NAME_WAKU_SETNO=, 0..63 or -1
  int32_t anmMod;                                                // ANM_MOD=
  int32_t anmTime;                                               // ANM_TIME=, 0..10000
  int32_t wakuSetNo;                                             // WAKU_SETNO=, 0..63 or -1
  int32_t wakuNo;                                                // WAKU_NO=
  int32_t wakuMod;                                               // WAKU_MOD=
  int32_t novelBackLeft, novelBackTop, novelBackRight, novelBackBottom;  // NOVELBACK=
  int32_t attrMod;                                                       // ATTR_MOD=
  int32_t attrR, attrG, attrB, attrAlpha, attrFilter;                    // ATTR=
  int32_t posX, posY;                                                    // POS= x, y
  int32_t posFromRight, posFromBottom;                                   // POS= mode
  int32_t moveUse;                                                       // MOVE_USE=
  int32_t clearUse;                                                      // CLEAR_USE=
  int32_t msgBkUse;                                                      // MSGBK_USE=
  int32_t msgBkBackup;                                                   // MSGBK_BACKUP=
  int32_t messageMod;                                                    // MESSAGE_MOD=
  int32_t selComUse;                                                     // SELCOM_USE=
  MwFaceConfig faces[kMwFaceCount];                                      // FACE.k=
};
static_assert(sizeof(MwConfig) == 95 * 4);

// One colour-table entry: red, green, blue, then 255.
struct ColorTableEntry {
  uint8_t r;
  uint8_t g;
  uint8_t b;
  uint8_t a;
};
static_assert(sizeof(ColorTableEntry) == 4);

extern MwConfig gMwConfig[kMwCount];

// #WINDOW_ settings shared by all windows.
extern int32_t gIniWindowAttr[5];  // ATTR= red, green, blue, transparency, filter mode
extern int32_t gIniWindowMoveUse;
extern int32_t gIniWindowClearUse;
extern int32_t gIniWindowMsgBkUse;
extern int32_t gIniWindowMsgBkBackup;
extern int32_t gIniWindowBoxHitMode;
extern int32_t gIniWindowMoveMode;

extern ColorTableEntry gColorTable[kColorTableSize];

extern char gEmojiNames[kEmojiCount][kEmojiNameSize];  // #E_MOJI.n
extern int32_t gIniEmojiKinsoku;                       // #E_MOJI_KINSOKU=

// Gives every field above its default; the window rectangle default is the given screen size.
void IniWindowDefaults(int32_t screenWidth, int32_t screenHeight);

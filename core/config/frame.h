// Window-frame, backlog-panel, cursor and system-command settings from Gameexe.ini: 64 sets of 8
// window frames (#WAKU.), the backlog panel (#MSGBK_WINDOW.), 32 key-wait and choice cursors
// (#CURSOR.), 64 mouse cursors (#MOUSE_CURSOR.) and the 32 system-command entries (#SYSCOM.).
#pragma once
#include <cstdint>

constexpr int32_t kWakuSetCount = 64;
constexpr int32_t kWakuPerSet = 8;
constexpr int32_t kCursorCount = 32;
constexpr int32_t kMouseCursorCount = 64;
constexpr int32_t kSysComCount = 32;
constexpr int32_t kSysComSubCount = 10;
constexpr int32_t kSysComTextSize = 40;
constexpr int32_t kFrameNameSize = 20;

// A box on a frame or the backlog panel: the corner the offsets are measured from (0 top-left,
// 1 top-right, 2 bottom-left, 3 bottom-right), then x, y, width, height.
struct WakuBox {
  int32_t mode;
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// One window frame.
struct WakuConfig {
  char name[kFrameNameSize];                         // NAME=
  char back[kFrameNameSize];                         // BACK=
  int32_t areaLeft, areaRight, areaTop, areaBottom;  // AREA= (given top, bottom, left, right)
  WakuBox moveBox;                                   // MOVE_BOX=
  WakuBox clearBox;                                  // CLEAR_BOX=
  WakuBox msgBkBox;                                  // MSGBK_BOX=
};
static_assert(sizeof(WakuConfig) == 40 + 16 + 60);

// The backlog browsing panel.
struct MsgBkWindowConfig {
  char name[kFrameNameSize];       // NAME=
  int32_t posX, posY;              // POS=
  int32_t sizeW, sizeH;            // SIZE=
  int32_t baseSizeW, baseSizeH;    // BASE_SIZE=
  int32_t spareSizeW, spareSizeH;  // no key
  int32_t leftSizeW, leftSizeH;    // LEFT_SIZE=
  int32_t rightSizeW, rightSizeH;  // RIGHT_SIZE=
  int32_t kagePosX, kagePosY;      // KAGE_POS=
  int32_t leftPosX, leftPosY;      // LEFT_POS=
  int32_t rightPosX, rightPosY;    // RIGHT_POS=
  WakuBox moveBox;                 // MOVE_BOX= (mode always 0)
  WakuBox leftBox;                 // LEFT_BOX=
  WakuBox rightBox;                // RIGHT_BOX=
};
static_assert(sizeof(MsgBkWindowConfig) == 20 + 18 * 4 + 60);

// One key-wait or choice cursor.
struct CursorConfig {
  char name[kFrameNameSize];  // NAME=
  int32_t cont;               // CONT=, frame count, at most 32
  int32_t speed;              // SPEED=, at least 0
  int32_t width, height;      // SIZE=, each at most 64
};
static_assert(sizeof(CursorConfig) == 36);

// One mouse cursor.
struct MouseCursorConfig {
  char name[kFrameNameSize];  // NAME=
  int32_t cont;               // CONT=, at most 32
  int32_t speed;              // SPEED=, at least 0
};
static_assert(sizeof(MouseCursorConfig) == 28);

// One entry of the right-click system-command menu.
struct SysComConfig {
  int32_t mode;  // 0 hidden, 1 enabled, 2 greyed
  char text[kSysComTextSize];
  char subTexts[kSysComSubCount][kSysComTextSize];
};
static_assert(sizeof(SysComConfig) == 4 + 40 * 11);

// Indexes of the four volume-dialog switches (#SYSCOM.n.BGM= and the others).
enum VolumeMenuLine : int32_t {
  kVolumeLineBgm = 0,
  kVolumeLineKoe,
  kVolumeLinePcm,
  kVolumeLineSe,
  kVolumeLineCount
};

// System-command entry whose handling #KOEONOFF_MENU_MOD= decides (the character voices).
constexpr int32_t kSysComKoeOnOff = 15;

extern WakuConfig gWakuConfigs[kWakuSetCount][kWakuPerSet];
extern int32_t gWakuType[kWakuSetCount];  // 0..5
extern MsgBkWindowConfig gMsgBkWindowConfig;
extern CursorConfig gCursorConfigs[kCursorCount];
extern MouseCursorConfig gMouseCursorConfigs[kMouseCursorCount];
extern SysComConfig gSysComConfigs[kSysComCount];
extern int32_t gIniSysComUse;  // #SYSCOM_USE=
extern int32_t gIniSysComMod;  // #SYSCOM_MOD=
extern int32_t gVolumeMenuLines[kVolumeLineCount];

// Gives every field above its default.
void IniFrameDefaults();

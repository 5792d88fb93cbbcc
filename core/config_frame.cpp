/*
 * Holds the frame, backlog window, cursor and system command settings and gives them their
 * starting values. IniFrameDefaults overwrites every table here, so it belongs before any step
 * that fills them.
 */
#include "core/config_frame.h"

#include "core/mem.h"

WakuConfig gWakuConfigs[kWakuSetCount][kWakuPerSet];
int32_t gWakuType[kWakuSetCount];
MsgBkWindowConfig gMsgBkWindowConfig;
CursorConfig gCursorConfigs[kCursorCount];
MouseCursorConfig gMouseCursorConfigs[kMouseCursorCount];
SysComConfig gSysComConfigs[kSysComCount];
int32_t gIniSysComUse;
int32_t gIniSysComMod;
int32_t gVolumeMenuLines[kVolumeLineCount];

void IniFrameDefaults() {
  for (auto& set : gWakuConfigs) {
    for (WakuConfig& w : set) {
      // The reset comes first because it would wipe the three boxes set after it.
      w = WakuConfig{};
      w.moveBox = WakuBox{0, 0, 0, 16, 8};
      w.clearBox = WakuBox{1, 0, 0, 16, 8};
      w.msgBkBox = WakuBox{3, 0, 0, 16, 8};
    }
  }
  for (int32_t& t : gWakuType) t = 0;

  MsgBkWindowConfig& b = gMsgBkWindowConfig;
  b = MsgBkWindowConfig{};
  // One chained assignment keeps the window and its four parts at the same width, 112; the heights
  // below do the same with 80.
  b.sizeW = b.baseSizeW = b.spareSizeW = b.leftSizeW = b.rightSizeW = 112;
  b.sizeH = b.baseSizeH = b.spareSizeH = b.leftSizeH = b.rightSizeH = 80;
  b.moveBox = WakuBox{0, 0, 0, 64, 8};
  b.leftBox = WakuBox{0, 8, 8, 64, 32};
  b.rightBox = WakuBox{0, 8, 72, 64, 32};

  for (CursorConfig& c : gCursorConfigs) c = CursorConfig{{}, 8, 1000, 16, 16};
  for (MouseCursorConfig& c : gMouseCursorConfigs) c = MouseCursorConfig{{}, 8, 1000};

  MemFill(gSysComConfigs, sizeof(gSysComConfigs), 0);
  gIniSysComUse = 0;
  gIniSysComMod = 0;
  // Every volume menu line starts at 1, not zero.
  for (int32_t& v : gVolumeMenuLines) v = 1;
}

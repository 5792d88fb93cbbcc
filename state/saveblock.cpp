/*
 * Gives the live settings in the save block their starting values, most of them from the
 * configuration and the rest from constants. Because these are copies inside the block, a save
 * point captures them along with the rest of the game state. SaveInitTitle can also be called
 * alone to put back just the title.
 */
#include "state/saveblock.h"

#include "core/config/frame.h"
#include "core/config/system.h"
#include "core/config/window.h"
#include "core/services/sjis.h"

SaveBlock gSaveBlock;

void SaveInitPlaySettings() {
  PlaySettings& p = gPlaySettings;
  p.mouseMove = gIniMouseMove;
  p.mouseDisp = gIniMouseDisp;
  p.syscomUse = gIniSysComUse;
  // The saved array has 32 places, so kSysComCount must not exceed that.
  for (int32_t i = 0; i < kSysComCount; ++i) p.syscomModes[i] = gSysComConfigs[i].mode;
  p.graphicDispMode = gIniGraphicDispMode;
  p.ctrlUse = gIniCtrlUse;
  p.messageKeyWaitUse = gIniMessageKeyWaitUse;
  p.messageKeyWaitTime = gIniMessageKeyWaitTime;
  p.returnCursorDisp = gIniReturnCursorDisp;
  p.wipeWindowClose = gIniWaipWindowClose;
  p.grpcomWindowClose = gIniGrpComWindowClose;
  p.selWindowClose = gIniSelWindowClose;
  p.selWindowClear = gIniSelWindowClear;
  p.selMouseSet = gIniSelMouseSet;
  p.selFlushUse = gIniSelFlushUse;
  p.selWaitUse = gIniSelWaitUse;
  p.windowMoveUse = gIniWindowMoveUse;
  p.windowClearUse = gIniWindowClearUse;
  p.windowMsgbkUse = gIniWindowMsgBkUse;
  p.windowMsgbkBackup = gIniWindowMsgBkBackup;
  p.keywaitRCursor = gIniKeyWaitRCursor;
  p.keywaitPCursor = gIniKeyWaitPCursor;
  p.selCursor = gIniSelCursor;
  p.mouseCursor = gIniMouseCursor;
  gSaveBlock.textInstant = 0;
  gSaveBlock.msgSkipLock = 0;
  // This name and the other globals set below are references into gSaveBlock, so these writes
  // change the saved state too.
  gMsgTextRead = 0;
  gSaveBlock.grpKeepCount = -1;
  gSaveBlock.directDisplay = 0;
  gAutoSavePoints = 1;
  gSaveBlock.choiceSnapshotUse = gIniInitSelPointUse;
  gCgAutoMark = 1;
  // Ending the string at its first byte is enough to empty it; the remaining bytes keep their old
  // content.
  gLastBgName[0] = '\0';
  SaveInitTitle();
}

void SaveInitTitle() { StrCopyLimit(gSaveBlock.title, gIniSaveTitle, sizeof gSaveBlock.title); }

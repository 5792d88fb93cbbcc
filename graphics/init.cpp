/*
 * Groups the graphics modules' set-up and release calls into steps that a caller can order among
 * its own. Each free function visits its modules in the same order as the matching init function.
 */
#include "graphics/init.h"

#include "core/window/display.h"
#include "graphics/area.h"
#include "graphics/bank.h"
#include "graphics/frame.h"
#include "graphics/grpcmd.h"
#include "graphics/imgcache.h"
#include "graphics/maskbank.h"
#include "graphics/object/anm.h"
#include "graphics/object/object.h"
#include "graphics/object/spdt.h"
#include "graphics/wipe/wipe.h"

void GrpInitScreenSize() {
  gGrpScreenWidth = gScreenWidth;
  gGrpScreenHeight = gScreenHeight;
}

void GrpClearDrawState() {
  gDrawMode = kDrawNormal;
  gGrpTakeScreen = 0;
  gWipeSameBg = 0;  // a same-background shortcut not yet taken is no longer the screen's
}

void GrpInitSlots() {
  ObjInitAll();
  AnmClearSlots();
  // This forgets picture handles without freeing them, so when pictures are loaded, GrpFreeSlots
  // must run before GrpInitSlots.
  ImgCacheClear();
  SpdtClearCache();
  SpdtClearPlayers();
  AreaReset();
}

void GrpInitBanks() {
  WipeInitWork();
  BankInitTable();
  MaskInitBanks();
}

void GrpFreeBanks() {
  WipeFreeWork();
  BankFreeTable();
  MaskFreeBanks();
}

void GrpFreeSlots() {
  ObjFreeAll();
  AnmFreeSlots();
  ImgCacheFree();
  SpdtFreeCache();
  SpdtFreePlayers();
  AreaFree();
}

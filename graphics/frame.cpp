/*
 * Builds the picture of a frame from bank 0 and what lies over it, redrawing only the update
 * rectangles. GrpComposeFrame steps the moving parts, decides between showing bank 0 itself, a
 * normal composition and a transition, and leaves the drawing to GrpComposeRects, which computes,
 * draws and commits one range of layers. The passes share gDrawTarget, gDrawClip and gUpdateRects,
 * so they run strictly in turn. The buffer must be chosen before the rectangles are, because a
 * change of buffer forces a full redraw.
 */
#include "graphics/frame.h"

#include <cstdint>

#include "blit/compose.h"
#include "core/config/settings.h"
#include "core/config/system.h"
#include "core/window/display.h"
#include "core/window/window.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/dispobj.h"
#include "graphics/hooks.h"
#include "graphics/object/object.h"
#include "graphics/object/particle.h"
#include "graphics/object/spdt.h"
#include "graphics/wipe/wipe.h"
#include "graphics/wipe/wipe_draw.h"
#include "sound/movie.h"
#include "state/proc.h"

int32_t gDrawMode;
uint8_t* gComposeSurface;
uint8_t* gPrevScreenBuffer;

namespace {

constexpr int32_t kLayerCount = 6;

// The address of the bank-0 buffer last presented directly, kept as a number: the buffer may
// have been freed since.
uintptr_t gDirectShown;

uint8_t* Surface() {
  return gComposeSurface ? gComposeSurface : static_cast<uint8_t*>(gScreenImage.data);
}

bool InTransition() { return gProc.code == ProcWipePrepare || gProc.code == ProcWipeRun; }

// Bank 0 can be shown as it is only at exactly the window's picture size.
bool ScreenBankShowable() {
  const GrpBank& b = gBankTable[kBankScreen];
  return b.pixels.data && b.width == kDispWidth && b.height == kDispHeight;
}

void ShowScreenBank() {
  auto* pixels = static_cast<uint8_t*>(gBankTable[kBankScreen].pixels.data);
  gDirectShown = reinterpret_cast<uintptr_t>(pixels);
  ProcSetScreenBuffer(pixels);
}

// Each condition stands for something that would be missing from the window if bank 0 were shown
// without composing.
bool NothingOverScreen() {
  return gProc.code != ProcBackBrowse && gProc.code != ProcBackDrag && !PartAnyActive() &&
         !(gGrpMsgHooks.anyShown && gGrpMsgHooks.anyShown()) && !ObjAnyShown() &&
         gProc.code != ProcMovieStart && gMovDevice == -1;
}

// Filter 1 leaves only layer 0 visible, 2 hides only layer 0, and 3 hides all layers.
bool LayerFiltered(int32_t layer) {
  switch (gDbgObjectFilter) {
    case 1:
      return layer != 0;
    case 2:
      return layer == 0;
    case 3:
      return true;
    default:
      return false;
  }
}

void SetTarget(int32_t target) {
  if (target == kPassDisplay) {
    gDrawTarget = DrawTarget{gBackBuffer, kDispWidth, kDispHeight};
    return;
  }
  GrpBank& b = gBankTable[target == kPassWipeOld ? kBankWipeOld : kBankWipeNew];
  gDrawTarget = DrawTarget{static_cast<uint8_t*>(b.pixels.data), b.width, b.height};
}

int32_t BankOr(int32_t bank, int32_t otherwise) {
  return bank >= 0 && bank < kGrpBankCount ? bank : otherwise;
}

void CopyBackground(int32_t bank, int32_t x, int32_t y) {
  const GrpBank& b = gBankTable[bank];
  BltCopy(BltCopyOf(DrawOnto(b.pixels.data, b.width, b.height, x, y, 0, 0, gDrawClip)));
}

// Four passes: the new scene into its wipe bank, the old scene into the other, the display outside
// the wipe's rectangle, and last the rectangle itself with the wipe frame. The two banks must be
// complete before the wipe frame is drawn.
void ComposeTransition() {
  const int32_t limit = gWipeParams.layerLimit;
  gDrawMode = kDrawTransition;
  SpdtDrawBank(kBankNext, 1);
  GrpComposeRects(kBackWipeSource, 1, kRangeUpToLimit, limit, kPassWipeNew, kNoLayer, 0,
                  kRectsDirtyMap);
  // These rectangles belong to the new scene's bank and must not leak into the next pass.
  gUpdateRects.count = 0;
  SpdtDrawBank(kBankScreen, 1);
  GrpComposeRects(kBackScreen, 0, kRangeUpToLimit, limit, kPassWipeOld, kNoLayer, 0,
                  kRectsDirtyMap);
  // What changed in the old scene is marked again, so the display pass can redraw it there as
  // well.
  DispMapMarkList(&gUpdateRects);
  gUpdateRects.count = 0;
  GrpComposeRects(kBackWipeOld, 0, kRangeAboveLimit, limit, kPassDisplay, kNoLayer, 1,
                  kRectsOutsideWipe);
  // Each display pass's rectangles are set aside, since the next pass needs the list for itself;
  // together they form the frame's final update list.
  DirtyRectList outside, inside;
  DispMapTakeRects(&outside);
  GrpComposeRects(kBackNone, 0, kRangeAboveLimitDrawOnly, limit, kPassDisplay, limit, 0,
                  kRectsWipeDestination);
  DispMapTakeRects(&inside);
  if (gFullRedraw) {
    DispMapFullScreen();
  } else {
    DispMapMarkList(&outside);
    DispMapMarkList(&inside);
    DispMapMerge();
  }
  DispRectListFree(&outside);
  DispRectListFree(&inside);
}

}  // namespace

uint8_t* GrpShownPixels(uint8_t* presented) {
  if (gDrawMode != kDrawDirect || gDirectShown == 0 ||
      reinterpret_cast<uintptr_t>(presented) != gDirectShown)
    return presented;
  return ScreenBankShowable() ? static_cast<uint8_t*>(gBankTable[kBankScreen].pixels.data)
                              : Surface();
}

void GrpForgetShown(const void* pixels) {
  // The picture may be remembered while another (a fade's) is presented over it.
  ProcForgetScreenBuffer(pixels);
  if (pixels != nullptr && pixels == gBackBuffer) ProcSetScreenBuffer(Surface());
}

void GrpDrawBackground(int32_t which) {
  switch (which) {
    case kBackWipeOld:
      CopyBackground(kBankWipeOld, 0, 0);
      break;
    case kBackScreen:
      // During a transition the screen background comes from the wipe's destination bank, with
      // bank 0 standing in for a number out of range.
      CopyBackground(InTransition() ? BankOr(gWipeParams.dstBank, kBankScreen) : kBankScreen, 0, 0);
      break;
    case kBackWipeSource:
      CopyBackground(BankOr(gWipeParams.srcBank, kBankNext), gWipeParams.x1, gWipeParams.y1);
      break;
    default:
      break;
  }
}

void GrpComposeRects(int32_t background, int32_t instance, int32_t range, int32_t limit,
                     int32_t target, int32_t transitionLayer, int32_t windows, int32_t source) {
  SetTarget(target);
  // The defaults serve kRangeUpToLimit. With a limit of 2 that is layers 0 to 2, and the ranges
  // above the limit are 3 to 5.
  int32_t lowest = 0, top = limit, keep = 0;
  if (range == kRangeAll) top = kLayerCount - 1;
  if (range == kRangeAboveLimit || range == kRangeAboveLimitDrawOnly)
    lowest = limit + 1, top = kLayerCount - 1, keep = 1;
  // The draw-only range neither computes nor commits, because the pass before it has already done
  // both for the same layers.
  if (range != kRangeAboveLimitDrawOnly) ObjComputeAll(instance, lowest, top, keep);
  if (windows) {
    PartComputeAll();
    if (gGrpMsgHooks.prepareDraw) gGrpMsgHooks.prepareDraw();
  }
  if (source == kRectsWipeDestination) {
    int32_t x1 = gWipeParams.dx1, y1 = gWipeParams.dy1, x2 = gWipeParams.dx2, y2 = gWipeParams.dy2;
    DispMapAddRect(&x1, &y1, &x2, &y2);
  } else {
    if (gFullRedraw) DispMapFill(1);
    // This has to follow the fill, which would otherwise mark the wipe's rectangle again on a full
    // redraw.
    if (source == kRectsOutsideWipe) WipeUnmarkRect();
    DispMapMerge();
  }
  const int32_t drawn = ObjLayersDrawn(instance, lowest, top, keep);
  for (int32_t i = 0; i < gUpdateRects.count; ++i) {
    gDrawClip = gUpdateRects.items[i];
    GrpDrawBackground(background);
    for (int32_t layer = 0; layer < kLayerCount; ++layer) {
      // Drawn before its layer and outside the filter test, so the wipe appears even when the
      // debug filter hides that layer.
      if (layer == transitionLayer) WipeDrawFrame();
      if (!LayerFiltered(layer) && (drawn >> layer & 1))
        ObjDrawLayer(instance, layer, lowest, top, keep);
    }
    if (target != kPassDisplay) continue;
    PartDrawAll();
    if (gGrpMsgHooks.draw) gGrpMsgHooks.draw();
  }
  // Committed only after the last rectangle, so that the rectangles are all drawn from the same
  // state.
  if (range != kRangeAboveLimitDrawOnly) ObjCommitAll(instance, lowest, top, keep);
  if (windows) {
    PartCommitAll();
    if (gGrpMsgHooks.commitDraw) gGrpMsgHooks.commitDraw();
  }
}

void GrpComposeFrame(int32_t force) {
  PartStepAll();
  ObjStepAll(0);
  ObjStepAll(1);
  const bool transition = InTransition();
  if (ScreenBankShowable() && !transition && !(gDebugMode && gDbgRedrawMask) &&
      NothingOverScreen()) {
    gDrawMode = kDrawDirect;
    ShowScreenBank();
  } else {
    gDrawMode = kDrawNormal;
    ProcSetScreenBuffer(Surface());
  }
  // Partial updates assume the buffer still holds the previous frame, so a different buffer is
  // redrawn whole.
  if (gPrevScreenBuffer != gBackBuffer) gFullRedraw = 1;
  // Leaving here keeps gFullRedraw set, so a pending full redraw is carried over to the next
  // composed frame; the stepping above has already taken place.
  if (!force && gGrpRefreshMode == 2) return;
  gUpdateRects.count = 0;
  if (gGrpMsgHooks.sortStack) gGrpMsgHooks.sortStack();
  if (transition) {
    ComposeTransition();
  } else {
    SpdtDrawBank(kBankNext, 0);
    SpdtDrawBank(kBankScreen, 1);
    if (gDrawMode == kDrawNormal) {
      GrpComposeRects(kBackScreen, 0, kRangeAll, 0, kPassDisplay, kNoLayer, 1, kRectsDirtyMap);
    } else if (gFullRedraw) {
      // In direct mode nothing is composed: the map is cleared and the whole screen listed for
      // presenting.
      DispMapFill(0);
      DispMapFullScreen();
    } else {
      DispMapMerge();
    }
    // The serial-PDT step may have given bank 0 a new buffer.
    if (gDrawMode == kDrawDirect) {
      if (ScreenBankShowable()) {
        ShowScreenBank();
      } else {
        gDrawMode = kDrawNormal;
        ProcSetScreenBuffer(Surface());
      }
    }
  }
  if (gDebugMode && gDbgRedrawMask) {
    if (gGrpDbgHooks.tintRedrawMask) gGrpDbgHooks.tintRedrawMask();
    DispMapFullScreen();
  }
  gWindowDirty = 1;
  gFullRedraw = 0;
}

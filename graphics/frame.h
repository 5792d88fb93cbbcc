// Frame composition: once per frame the picture the window shows is built from bank 0, the six
// object layers (with a running transition at its layer), the particles, the message windows in
// stacking order and the backlog panel, inside the update rectangles only. When nothing is drawn
// over bank 0 the window shows bank 0 itself. Main thread, once per frame.
//
// Layer hooks, called for each composition pass in this order:
//   ObjComputeAll, PartComputeAll, MwPrepareDraw (0..63), BackPrepPanel: mark what changed;
//   per update rectangle (gDrawClip; gDrawTarget is the pass's picture): the background,
//   WipeDrawFrame at the transition layer, ObjDrawLayer for layers 0..5, then on the display
//   only PartDrawAll, MwDraw in gMwDrawOrder and BackDrawPanel;
//   ObjCommitAll, PartCommitAll, MwCommitDraw (0..63), BackCommitPanel.
#pragma once
#include <cstdint>

extern int32_t gDrawMode;  // 0 normal, 1 bank 0 shown directly, 2 transition
constexpr int32_t kDrawNormal = 0;
constexpr int32_t kDrawDirect = 1;
constexpr int32_t kDrawTransition = 2;
// The window's own screen-size picture the normal mode composes into (null: the screen image).
extern uint8_t* gComposeSurface;
// The buffer presented at the end of the previous frame (the frame runner records it).
extern uint8_t* gPrevScreenBuffer;

// Pass targets, layer ranges, backgrounds and rectangle sources of GrpComposeRects.
constexpr int32_t kPassDisplay = 0;
constexpr int32_t kPassWipeOld = 1;  // bank 26
constexpr int32_t kPassWipeNew = 2;  // bank 27
constexpr int32_t kRangeUpToLimit = 0;
constexpr int32_t kRangeAll = -1;
constexpr int32_t kRangeAboveLimit = -2;
constexpr int32_t kRangeAboveLimitDrawOnly = -3;
constexpr int32_t kBackWipeOld = -1;
constexpr int32_t kBackScreen = 0;
constexpr int32_t kBackWipeSource = 1;
constexpr int32_t kBackNone = 2;
constexpr int32_t kRectsDirtyMap = 0;
constexpr int32_t kRectsOutsideWipe = 1;
constexpr int32_t kRectsWipeDestination = 2;
constexpr int32_t kNoLayer = -1;

void GrpComposeFrame(int32_t force);
void GrpComposeRects(int32_t background, int32_t instance, int32_t range, int32_t limit,
                     int32_t target, int32_t transitionLayer, int32_t windows, int32_t source);
void GrpDrawBackground(int32_t which);
// The picture the painter shows for the presented buffer: bank 0's pixels as they are now when
// bank 0 is shown directly (it may have been reallocated since the composition chose it).
uint8_t* GrpShownPixels(uint8_t* presented);
// Called before a bank picture is freed: when it is the presented buffer, the window is pointed
// at the composition surface, and when it is the remembered one, the next frame does not come
// back to it, so no frame paints from a freed picture.
void GrpForgetShown(const void* pixels);

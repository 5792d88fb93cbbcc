// The backlog panel: a small draggable panel with the older-page and newer-page buttons drawn over
// the screen while the player browses the backlog from a window's MSGBK_BOX. Its picture,
// #MSGBK_WINDOW.NAME, is cut at load into eight strips: 0 the panel, 1 its under-layer, 2 and 3
// the buttons, 4 and 5 the buttons hovered, 6 and 7 the buttons disabled.
#pragma once
#include <cstdint>

#include "core/config/frame.h"
#include "core/config/settings.h"
#include "graphics/dispobj.h"
#include "graphics/g00.h"

constexpr int32_t kBackPanelStrips = 8;

// Hover flags of the panel's boxes.
constexpr int32_t kBackPanelMove = 0;
constexpr int32_t kBackPanelLeft = 1;
constexpr int32_t kBackPanelRight = 2;

// Where a drag of the panel started.
struct BackDragStart {
  int32_t mouseX, mouseY;
  int32_t panelX, panelY;
};

extern GrpImage gBackPanelImage;  // after cutting, eight strips ("QUV_MSGBKWIN")
extern DispObj gBackPanelObj, gBackPanelPrev;
extern DispPartRects gBackPanelRects, gBackPanelPrevRects;
extern int32_t gBackPanelShown;     // the panel is in use while this backlog view lasts
extern int32_t gBackPanelHover[3];  // the pointer over MOVE_BOX, LEFT_BOX, RIGHT_BOX
extern int32_t gBackPanelAtOldest, gBackPanelAtLive;
extern int32_t gBackPanelChanges;  // raised on every change of what the panel shows
extern BackDragStart gBackDrag;

// 2 when NAME is empty, else 1 when the picture exists and 0 when not (the name copied out).
int32_t BackCheckPanelFile(char* outName);
void BackLoadPanel();
void BackFreePanel();
void BackCutPanel(const MsgBkWindowConfig& config, GrpImage* image);
// The frame composition's three passes.
void BackPrepPanel();
void BackDrawPanel();
void BackCommitPanel();
// Hover and drag of the panel, every frame of processes 102 and 103.
void BackRunPanelMouse();

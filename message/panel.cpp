/*
 * Loads the backlog panel's picture, cuts it into strips and shows it with its two page buttons
 * while the backlog is browsed or the panel dragged. BackRunPanelMouse works out position and
 * hover; BackPrepPanel then turns them into a rectangle and marks changes against the previous
 * state, BackDrawPanel draws, and BackCommitPanel makes the present state the previous one. That
 * order matters, since a commit before the comparison would hide the change. Without a picture, or
 * with gBackPanelShown at 0, these steps do nothing.
 */
#include "message/panel.h"

#include <algorithm>

#include "core/config/system.h"
#include "core/services/sjis.h"
#include "core/window/display.h"
#include "core/window/window.h"
#include "graphics/image.h"
#include "message/backlog.h"
#include "message/input.h"
#include "message/waku.h"
#include "state/proc.h"

GrpImage gBackPanelImage;
DispObj gBackPanelObj, gBackPanelPrev;
DispPartRects gBackPanelRects, gBackPanelPrevRects;
int32_t gBackPanelShown;
int32_t gBackPanelHover[3];
int32_t gBackPanelAtOldest, gBackPanelAtLive;
int32_t gBackPanelChanges;
BackDragStart gBackDrag;

namespace {

const MsgBkWindowConfig& Config() { return gMsgBkWindowConfig; }

bool Active() { return gBackPanelImage.data.data != nullptr && gBackPanelShown; }

// The sums are made in 64 bits so that large configured offsets cannot overflow. The far edges are
// exclusive: a box at 10 with width 20 covers 10 to 29.
bool InBox(const WakuBox& b) {
  const int64_t x = int64_t{gBackPanelPos[0]} + b.x, y = int64_t{gBackPanelPos[1]} + b.y;
  return gMouseX >= x && gMouseX < x + b.width && gMouseY >= y && gMouseY < y + b.height;
}

// Draws through a copy, so the blend mode of one strip does not get into gBackPanelObj, which is
// compared with the previous frame.
void DrawStrip(int32_t strip, int32_t blendMode, int32_t dx, int32_t dy) {
  DispObj d = gBackPanelObj;
  d.blendMode = blendMode;
  DispObjDraw(&gBackPanelImage, &d, 0, strip, dx, dy);
}

}  // namespace

int32_t BackCheckPanelFile(char* outName) {
  const char* name = Config().name;
  if (name[0] == '\0') return 2;
  if (ImgFileExists(name)) return 1;
  if (outName != nullptr) StrCopyLimit(outName, name, kFrameNameSize);
  return 0;
}

// Position, hover and rectangles are reset before the name is looked at, so they hold start values
// even for a panel without a picture.
void BackLoadPanel() {
  DispObjInit(&gBackPanelObj, 0, 0, 0, 1, nullptr);
  DispObjInit(&gBackPanelPrev, 0, 0, 0, 0, nullptr);
  gBackPanelRects.count = gBackPanelPrevRects.count = 0;
  gBackPanelPos[0] = Config().posX;
  gBackPanelPos[1] = Config().posY;
  for (int32_t& h : gBackPanelHover) h = 0;
  if (Config().name[0] == '\0' || (gDebugMode && BackCheckPanelFile(nullptr) != 1)) return;
  ImgFree(&gBackPanelImage);
  gBackPanelImage = GrpImage{};
  ImgLoad(&gBackPanelImage, Config().name);
  if (gBackPanelImage.data.data != nullptr) BackCutPanel(Config(), &gBackPanelImage);
}

void BackFreePanel() {
  ImgFree(&gBackPanelImage);
  gBackPanelImage = GrpImage{};
}

void BackCutPanel(const MsgBkWindowConfig& config, GrpImage* image) {
  // A picture already made of parts is left as it is, so a second call does not cut the strips
  // again.
  if (image->data.data == nullptr || image->kind == kImgParts) return;
  WakuColorKey(image);
  const int32_t w = std::min(image->width, config.sizeW);
  // #MSGBK_WINDOW.SIZE takes any number: a height below 1 gives empty strips.
  const int32_t h = std::max(config.sizeH, 0);
  GrpImage link{};
  for (int32_t k = 0; k < kBackPanelStrips; ++k) {
    // A strip is cut to the rows the picture has; one wholly below it stays empty.
    const int64_t top = int64_t{k} * h;
    // With a picture 100 rows high and strips of 30, strip 3 starts at 90 and gets 10 rows; strip
    // 4 starts at 120, and its -20 is held to 0.
    const int64_t rows = std::clamp<int64_t>(image->height - top, 0, h);
    WakuAddPartSprite(&link, kBackPanelStrips, *image, 0, static_cast<int32_t>(top), w,
                      static_cast<int32_t>(rows), "GRDAT_MSGBKWIN_TMP");
  }
  WakuTakeLink(image, &link, "QUV_MSGBKWIN");
}

void BackPrepPanel() {
  if (!Active()) return;
  const MsgBkWindowConfig& c = Config();
  DispObj& d = gBackPanelObj;
  d.brightness = gBackPanelHover[kBackPanelMove] ? 64 : 0;
  // The counter carries changes that leave the rectangle as it was, such as a button becoming
  // hovered, into the comparison below.
  d.changeCounter = gBackPanelChanges;
  const int32_t x = gBackPanelPos[0], y = gBackPanelPos[1];
  gBackPanelRects.count = 1;
  gBackPanelRects.x1[0] = x;
  gBackPanelRects.y1[0] = y;
  // These corners are inclusive: a panel at 10 with width 100 ends at 109.
  gBackPanelRects.x2[0] = x + c.sizeW - 1;
  gBackPanelRects.y2[0] = y + c.sizeH - 1;
  DispObjMarkChanged(&gBackPanelObj, &gBackPanelPrev, &gBackPanelRects, &gBackPanelPrevRects);
}

void BackDrawPanel() {
  if (!Active() || (gProc.code != ProcBackBrowse && gProc.code != ProcBackDrag)) return;
  const MsgBkWindowConfig& c = Config();
  const int32_t x = gBackPanelPos[0], y = gBackPanelPos[1];
  // The under-layer goes first with its own blend mode, since the panel and the buttons are drawn
  // over it.
  DrawStrip(1, 2, x, y);
  DrawStrip(0, 0, x, y);
  // The disabled strip wins over the hovered one, so at the oldest page the button does not light
  // up under the pointer. The newer button does the same at view 0.
  const int32_t older = gBackView == gBackCount ? 6 : gBackPanelHover[kBackPanelLeft] ? 4 : 2;
  DrawStrip(older, 0, x + c.leftPosX, y + c.leftPosY);
  const int32_t newer = gBackView == 0 ? 7 : gBackPanelHover[kBackPanelRight] ? 5 : 3;
  DrawStrip(newer, 0, x + c.rightPosX, y + c.rightPosY);
}

void BackCommitPanel() {
  if (!Active()) return;
  DispObjCommit(&gBackPanelPrev, &gBackPanelObj, &gBackPanelPrevRects, &gBackPanelRects);
}

void BackRunPanelMouse() {
  if (!Active()) return;
  const MsgBkWindowConfig& c = Config();
  const int32_t before[5] = {gBackPanelHover[0], gBackPanelHover[1], gBackPanelHover[2],
                             gBackPanelAtOldest, gBackPanelAtLive};
  // Hover is worked out afresh each frame; the values saved above serve only to notice a change.
  for (int32_t& h : gBackPanelHover) h = 0;
  gBackPanelAtOldest = gBackPanelAtLive = 0;
  if (gProc.code == ProcBackDrag) {
    // Measured from where the drag began, not from the last frame: with the mouse taken at 100 and
    // the panel at 40, a mouse at 130 puts the panel at 70, and rounding or clamping cannot add
    // up.
    const int32_t x = gMouseX - gBackDrag.mouseX + gBackDrag.panelX;
    const int32_t y = gMouseY - gBackDrag.mouseY + gBackDrag.panelY;
    // The inner max keeps the upper limit from falling below 0 for a panel larger than the screen,
    // as std::clamp needs its limits in order.
    gBackPanelPos[0] = std::clamp(x, 0, std::max(gScreenWidth - c.sizeW - 1, 0));
    gBackPanelPos[1] = std::clamp(y, 0, std::max(gScreenHeight - c.sizeH - 1, 0));
  }
  if (gProc.code == ProcBackBrowse) {
    // Only one box may have the pointer in a frame. If another has claimed it, the panel stays
    // unhovered; otherwise the first match claims it. The buttons are tested before the move box,
    // so they win where they lie on it.
    if (!gMwBoxHover) {
      const struct {
        int32_t flag;
        const WakuBox& box;
      } tests[] = {
          {kBackPanelLeft, c.leftBox}, {kBackPanelRight, c.rightBox}, {kBackPanelMove, c.moveBox}};
      for (const auto& t : tests) {
        if (!InBox(t.box)) continue;
        gBackPanelHover[t.flag] = 1;
        gMwBoxHover = 1;
        break;
      }
    }
    gBackPanelAtOldest = gBackView == gBackCount ? 1 : 0;
    gBackPanelAtLive = gBackView == 0 ? 1 : 0;
  }
  const int32_t after[5] = {gBackPanelHover[0], gBackPanelHover[1], gBackPanelHover[2],
                            gBackPanelAtOldest, gBackPanelAtLive};
  if (!std::equal(before, before + 5, after)) ++gBackPanelChanges;
}

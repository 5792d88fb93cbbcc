// The 64 message windows' records: the saved MwState (inside the SaveBlock) and the run-time
// MwRuntime rebuilt from it and the window's configuration; the set-up, the character size,
// pitch and colour state, the text buffer, the script-visible setters and getters, the window's
// placement on the screen and the room tests of the text output. Every operation takes a window
// number first and does nothing for one outside 0..63 (getters write nothing, tests answer 0).
#pragma once
#include <cstdint>

#include "core/config/window.h"
#include "core/services/math.h"
#include "graphics/dispobj.h"
#include "message/backpage.h"
#include "state/saveblock.h"
#include "state/saved/message.h"

inline MwState* const gMwState = gSaveBlock.mwState;

// Fade codes of the show and hide transitions.
constexpr int32_t kMwFadeNone = -1;
constexpr int32_t kMwFadeShowNow = 0;
constexpr int32_t kMwFadeIn = 1;
constexpr int32_t kMwFadeHideNow = 1000;
constexpr int32_t kMwFadeOut = 1001;

// Clear modes and pending clears of a page.
constexpr int32_t kMwClearNone = 0;
constexpr int32_t kMwClearFull = 1;
constexpr int32_t kMwClearKeep = 2;
constexpr int32_t kMwPendingKeep = 1;
constexpr int32_t kMwPendingFull = 2;

// Indent states of the hanging indent.
constexpr int32_t kMwIndentNone = 0;
constexpr int32_t kMwIndentAfterName = 1;  // after a speaker name typed into the text
constexpr int32_t kMwIndentPageStart = 2;  // at a page start, after a name in the name window

// One choice of a window's choice list ("QUV_SEL"); the choices fill and use it.
struct SelItem {
  int32_t x1, y1, x2, y2;  // relative to the text origin, inclusive
  int32_t colour;
  int32_t state;  // 0 selectable, 1 shown, 3 an empty row, others not shown
  int32_t value;
  MemBlock text;
  int32_t displayLength;
};

// One face picture of a window as it is drawn.
struct MwFace {
  GrpImage image;
  DispObj obj, prev;
  int32_t x, y;
  int32_t removePending;
};

struct MwRuntime {
  int32_t width, height;  // the window's size from the text layout
  int32_t columns, rows;  // its text size in characters
  MemBlock text;          // the text buffer, 32-bit pixels ("QUV_MW")
  MemBlock nameWin;       // the name-window pixels ("QUV_NAMEWIN")
  int32_t nameWinWidth, nameWinHeight;
  int32_t open, showTarget, shown;
  DispObj obj, objPrev;          // the window (back and text)
  DispObj nameObj, nameObjPrev;  // the name window
  int32_t fadeCode;
  TimedCounter fade;
  int32_t originX, originY;  // text origin on the screen
  int32_t bufWidth, bufHeight;
  // Frame geometry (MwCalcFrame).
  int32_t edgeCountX, edgeCountY;
  int32_t frameX, frameY, frameW, frameH;
  int32_t backX, backY, backW, backH;
  // Name-window geometry (MwCalcNameWin).
  int32_t namePixX, namePixY;
  int32_t nameEdgeX, nameEdgeY;
  int32_t nameFrameX, nameFrameY, nameFrameW, nameFrameH;
  int32_t nameMinW, nameMinH;
  int32_t nameBackX, nameBackY, nameBackW, nameBackH;
  int32_t hoverAny, hoverMove, hoverClear, hoverMsgBk;
  int32_t keyCurMod, keyCurX, keyCurY;
  int32_t marginLeft, marginTop;
  int32_t cfgSize, cfgPitchX, cfgPitchY, cfgTextColor, cfgShadowColor;
  int32_t extentX, extentY;
  int32_t advance, lineAdvance, rightMargin;
  // Page state.
  int32_t clearMode, clearPending, inUse, savepointMark;
  int32_t newPageRequest, lineBreakRequest, waited, indentState;
  uint32_t timingStart;  // game clock
  int32_t printed;       // characters since the timing start
  int32_t nameLine, firstClass, pausedClass;
  int32_t areaX1, areaY1, areaX2, areaY2;  // written area of the page
  int32_t clearedX1, clearedY1, clearedX2, clearedY2, clearedValid;
  // Speaker name: the block, the position being typed into the text (-1 none), its keep flag.
  MemBlock speaker;  // "QUV_NAME" or "NULLNAME"
  int32_t speakerPos;
  int32_t speakerKeep;
  // Choice list.
  MemBlock selList;  // "QUV_SEL"
  int32_t selCount, selHighlight, selPressed, selDrawn;
  int32_t selRememberValid, selRememberX1, selRememberY1, selRememberX2, selRememberY2;
  BackPage live;
  int32_t dragging;  // 0 no, 1 first frame, 2 later frames
  int32_t dragMouseX, dragMouseY, dragWinX, dragWinY;
  MwFace faces[kMwFaceSlots];
  char pendingFaces[kMwFaceSlots][kMwFaceNameSize];
  int32_t pendingSet[kMwFaceSlots];  // a pending name (possibly empty: removal) was recorded
};

extern MwRuntime gMwRuntime[kMwWindowCount];

inline bool MwValid(int32_t n) { return n >= 0 && n < kMwWindowCount; }
// The window's speaker name is being typed (its text stands before the script's own).
inline bool MwTypingSpeaker(int32_t n) {
  return MwValid(n) && gMwRuntime[n].speakerPos >= 0 && gMwRuntime[n].speaker.data != nullptr;
}
// Window positions and face offsets from scripts, saves and the configuration are held to this
// range (far beyond any screen), so the frame layout's sums stay within 32 bits.
constexpr int32_t kMwPosLimit = 1 << 20;
inline int32_t MwHoldPos(int32_t v) {
  return v < -kMwPosLimit ? -kMwPosLimit : v > kMwPosLimit ? kMwPosLimit : v;
}
// The text cursor likewise, within a text buffer's largest side either side of its corner.
constexpr int32_t kMwCursorLimit = 32767;
inline int32_t MwHoldCursor(int64_t v) {
  return static_cast<int32_t>(v < -kMwCursorLimit  ? -kMwCursorLimit
                              : v > kMwCursorLimit ? kMwCursorLimit
                                                   : v);
}

void MwInit(int32_t n);
void MwRelease(int32_t n);
void MwSetTextSize(int32_t n, int32_t columns, int32_t rows);
void MwApplyConfigTextSize(int32_t n);
void MwSetTextBufferRaw(int32_t n, int32_t windowWidth, int32_t windowHeight, int32_t bufferWidth,
                        int32_t bufferHeight, int32_t extentX, int32_t extentY);
void MwHomeCursor(int32_t n);
void MwResetIndent(int32_t n);
void MwClearName(int32_t n);
void MwCalcAdvance(int32_t n);
void MwSetCharSize(int32_t n, int32_t size, int32_t pitchX, int32_t pitchY);
void MwSetTextColour(int32_t n, int32_t colour, int32_t shadow);
void MwSetWakuMod(int32_t n, int32_t value);
int32_t MwGetWakuMod(int32_t n);
void MwSetWakuNo(int32_t n, int32_t value);
void MwGetWakuNo(int32_t n, int32_t* out);
void MwSetAttrMod(int32_t n, int32_t value);
int32_t MwGetAttrMod(int32_t n);
void MwSetAttr(int32_t n, int32_t r, int32_t g, int32_t b, int32_t a, int32_t filter);
void MwGetAttr(int32_t n, int32_t* r, int32_t* g, int32_t* b, int32_t* a, int32_t* filter);
void MwSetPos(int32_t n, int32_t mode, int32_t x, int32_t y);
void MwGetPos(int32_t n, int32_t* mode, int32_t* x, int32_t* y);
void MwResetPos(int32_t n);
void MwPlace(int32_t n, int32_t mode, int32_t x, int32_t y);
void MwGetPlace(int32_t n, int32_t* mode, int32_t* x, int32_t* y);
void MwPlaceAtPos(int32_t n);
void MwLayout(int32_t n, int32_t applyPos);
void MwLayoutAll();
void MwMove(int32_t n, int32_t dx, int32_t dy, int32_t clamped);
void MwRequestNewPage(int32_t n);
void MwNewLine(int32_t n);
int32_t MwHasCharRoom(int32_t n, int32_t kind);
int32_t MwHasLineRoom(int32_t n);
int32_t MwHasRoom(int32_t n);
int32_t MwHasKeyCursorRoom(int32_t n, int32_t pause);
void MwAllocSelList(int32_t n, int32_t count);
void MwFreeSelList(int32_t n);
void MwClearSelList(int32_t n);
void MwResetSelPressAll();
void MwInitLiveLog(int32_t n);
void MwFreeLiveLog(int32_t n, int32_t keepName);
// After a load: every saved state put in range (stacking orders a permutation, sizes, colours,
// frames and modes in their ranges, names terminated), then the advances recomputed.
void MwNormalizeStates();

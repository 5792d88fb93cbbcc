/*
 * Keeps the message windows: their text buffers and sizes, the cursor, the place on screen, the
 * choice list and the live log page. A position goes through three stages: the requested one (req
 * fields), the placement rectangle (place fields) and the frame's real corner, which MwLayout
 * brings toward the placement and back inside the screen. The frame's size comes from MwCalcFrame,
 * so that runs before a placement is worked out. MwInit overwrites the runtime without freeing its
 * blocks, so a window that holds some goes through MwRelease first. Public functions that take a
 * window number check it with MwValid; the local helpers leave that to them.
 */
#include "message/window.h"

#include <algorithm>

#include "core/config/frame.h"
#include "core/config/system.h"
#include "core/services/sjis.h"
#include "core/window/display.h"
#include "core/window/keys.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "message/cursor.h"
#include "message/draw.h"
#include "message/message.h"
#include "message/text.h"

MwRuntime gMwRuntime[kMwWindowCount];

namespace {

constexpr int32_t kMinSize = 8;
constexpr int32_t kMaxSize = 64;
constexpr int32_t kMaxPitch = 64;
// Logged positions are 16-bit and line advances 8-bit: no buffer side or advance goes past them.
constexpr int32_t kMaxBufferSide = 32767;
constexpr int32_t kMaxAdvance = 255;
constexpr int32_t kFullScreenTop = 20;  // the menu bar's strip in full screen

MwRuntime& R(int32_t n) { return gMwRuntime[n]; }
MwState& S(int32_t n) { return gMwState[n]; }

void FreeBlock(MemBlock* b) { MemFree(&b->handle, &b->data); }

// Placement from a mode: 0 left and top, 1 x from the right, 2 y from the bottom, else both.
void ModeFlags(int32_t mode, int32_t* fromRight, int32_t* fromBottom) {
  *fromRight = mode == 1 || (mode != 0 && mode != 2) ? 1 : 0;
  *fromBottom = mode == 2 || (mode != 0 && mode != 1) ? 1 : 0;
}

// One axis of a placement: the first and last pixel of `size` pixels at `offset` from the start
// of the screen's `extent`, or from its end.
void PlaceAxis(int32_t fromEnd, int32_t offset, int32_t size, int32_t extent, int32_t* first,
               int32_t* last) {
  // With an extent of 640, an offset of 10 and a size of 100, the pixels are 530..629 from the end
  // and 10..109 from the start.
  if (fromEnd) {
    *last = extent - offset - 1;
    *first = extent - offset - size;
  } else {
    *first = offset;
    *last = offset + size - 1;
  }
}

// The placement rectangle for the flags and position with the current frame size.
void PlaceRect(int32_t n) {
  // Uses the frame size as it stands, so MwCalcFrame must have run since the last change of text
  // size or frame.
  MwState& s = S(n);
  const MwRuntime& r = R(n);
  PlaceAxis(s.placeFromRight, s.placeX, r.frameW, gScreenWidth, &s.placeLeft, &s.placeRight);
  PlaceAxis(s.placeFromBottom, s.placeY, r.frameH, gScreenHeight, &s.placeTop, &s.placeBottom);
}

// The last pixel inside the frame, hence the - 1; it is on screen while it is less than the
// screen's width.
int32_t FrameRight(const MwRuntime& r) { return r.frameX + r.frameW - 1; }
int32_t FrameBottom(const MwRuntime& r) { return r.frameY + r.frameH - 1; }

// Moves (clamped) the frame toward the placement rectangle; each axis counts only while the frame
// lies inside the screen on it.
void MoveToPlacement(int32_t n) {
  const MwState& s = S(n);
  const MwRuntime& r = R(n);
  // The distance is taken at the edge the placement is anchored to, so a window placed from the
  // right keeps its right edge when its width changes.
  const int32_t dx = s.placeFromRight ? s.placeRight - FrameRight(r) : s.placeLeft - r.frameX;
  const int32_t dy = s.placeFromBottom ? s.placeBottom - FrameBottom(r) : s.placeTop - r.frameY;
  const bool insideX = r.frameX >= 0 && FrameRight(r) < gScreenWidth;
  const bool insideY = r.frameY >= 0 && FrameBottom(r) < gScreenHeight;
  if ((dx != 0 && insideX) || (dy != 0 && insideY))
    MwMove(n, insideX ? dx : 0, insideY ? dy : 0, 1);
}

// Ends a saved name within its field and never after half a character.
void TerminateWhole(char* name, int32_t size) {
  name[size - 1] = '\0';
  for (int32_t i = 0; name[i] != '\0'; ++i)
    if (StrIsLead(static_cast<uint8_t>(name[i]))) {
      // A lead byte right before the end has lost its second half and is cut off with it.
      if (name[i + 1] == '\0') {
        name[i] = '\0';
        break;
      }
      // The second byte is stepped over, because its value can look like a lead byte.
      ++i;
    }
}

// The text size that a buffer of these advances can hold: positions in the buffer are logged in
// 16 bits.
void HeldTextSize(int32_t advance, int32_t lineAdvance, int32_t* columns, int32_t* rows) {
  *columns = std::min(*columns, (kMaxBufferSide - advance / 2 - 2) / advance - 1);
  *rows = std::min(*rows, (kMaxBufferSide - 2) / lineAdvance);
}

void FreeSelItems(MwRuntime& r) {
  auto* items = static_cast<SelItem*>(r.selList.data);
  // The texts belong to the items, so they are freed before the list that holds their handles.
  for (int32_t i = 0; items != nullptr && i < r.selCount; ++i) FreeBlock(&items[i].text);
  FreeBlock(&r.selList);
}

}  // namespace

// Puts a window in its configured start state. The order matters: margins, pitches and size must
// be in the runtime before MwSetTextSize computes from them, and the requested position before
// MwLayout applies it.
void MwInit(int32_t n) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  MwState& s = S(n);
  MwConfig& c = gMwConfig[n];
  // Every field as at start-up (the character timing, the hover, choice and drag state among
  // them), then the configured ones.
  r = MwRuntime{};
  for (DispObj* d : {&r.obj, &r.objPrev, &r.nameObj, &r.nameObjPrev})
    DispObjInit(d, 0, 0, 0, 0, nullptr);
  r.fadeCode = kMwFadeNone;
  s.stackOrder = n;
  s.anmMod = c.anmMod;
  s.wakuSetNo = c.wakuSetNo;
  s.wakuMod = c.wakuMod;
  s.wakuNo = c.wakuNo;
  s.attrMod = c.attrMod;
  const int32_t attr[5] = {c.attrR, c.attrG, c.attrB, c.attrAlpha, c.attrFilter};
  std::copy(attr, attr + 5, s.attr);
  s.moveUse = c.moveUse;
  s.clearUse = c.clearUse;
  s.msgBkUse = c.msgBkUse;
  s.msgBkBackup = c.msgBkBackup;
  s.messageMod = c.messageMod;
  s.keep = 0;
  r.indentState = kMwIndentPageStart;
  r.speakerPos = -1;
  MwClearSelList(n);
  // Set here separately, because MwClearSelList leaves the highlight alone.
  r.selHighlight = -1;
  MwInitLiveLog(n);
  for (int32_t k = 0; k < kMwFaceSlots; ++k) MwInitFace(n, k);
  r.marginLeft = c.mojiPosLeft;
  r.marginTop = c.mojiPosTop;
  MwHomeCursor(n);
  r.cfgPitchX = c.mojiRepX;
  r.cfgPitchY = c.mojiRepY;
  // The clamped size is written back to the configuration, so that both places hold the same
  // value.
  c.mojiSize = std::clamp(c.mojiSize, kMinSize, kMaxSize);
  r.cfgSize = c.mojiSize;
  // -1 picks the cfg fields, which therefore have to be filled by now.
  MwSetCharSize(n, -1, -1, -1);
  r.cfgTextColor = c.textColor;
  r.cfgShadowColor = c.shadowColor;
  s.textColor = c.textColor;
  s.shadowColor = c.shadowColor;
  r.keyCurMod = c.keyCurMod;
  r.keyCurX = c.keyCurX;
  r.keyCurY = c.keyCurY;
  MwSetTextSize(n, c.mojiCntX, c.mojiCntY);
  MwResetPos(n);
  // The old placement is wiped; MwLayout with applyPos 1 below then takes a new one from the
  // requested position.
  s.x = s.y = 0;
  s.placeLeft = s.placeTop = s.placeRight = s.placeBottom = 0;
  s.placeFromRight = s.placeFromBottom = s.placeX = s.placeY = 0;
  MwInitNameWin(n);
  MwLayout(n, 1);
}

void MwRelease(int32_t n) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  MwFreeSelList(n);
  // 0 means that the page's name block is freed along with the log.
  MwFreeLiveLog(n, 0);
  MwClearName(n);
  FreeBlock(&r.text);
  for (int32_t k = 0; k < kMwFaceSlots; ++k) MwFreeFace(n, k);
}

// Ends the hanging indent too; otherwise the next MwNewLine would return to the old lineStartX.
void MwHomeCursor(int32_t n) {
  if (!MwValid(n)) return;
  S(n).cursorX = S(n).cursorY = 0;
  MwResetIndent(n);
}

void MwResetIndent(int32_t n) {
  if (!MwValid(n)) return;
  S(n).lineStartX = 0;
  R(n).indentState = kMwIndentPageStart;
}

void MwClearName(int32_t n) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  FreeBlock(&r.speaker);
  r.speakerPos = -1;
  // The counter has to be raised before the free, while it can still be seen that a name window
  // existed.
  if (r.nameWin.data != nullptr) ++r.nameObj.changeCounter;
  FreeBlock(&r.nameWin);
  r.nameWinWidth = r.nameWinHeight = 0;
}

void MwCalcAdvance(int32_t n) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  const MwState& s = S(n);
  // At least 1, because HeldTextSize divides by the advances.
  r.advance = std::clamp(s.charSize + s.pitchX, 1, kMaxAdvance);
  r.lineAdvance = std::clamp(s.charSize + s.pitchY, 1, kMaxAdvance);
  // Adds one and a half advances to the configured margin: size 24 with pitch 2 gives an advance
  // of 26 and adds 13 + 26 = 39.
  r.rightMargin = gMwConfig[n].mojiPosRight + r.advance / 2 + r.advance;
}

// For each value -1 means the configured one, and others are held in range: size 100 becomes 64,
// pitch -5 becomes 0. The advances are renewed at once, but the buffer keeps its size.
void MwSetCharSize(int32_t n, int32_t size, int32_t pitchX, int32_t pitchY) {
  if (!MwValid(n)) return;
  MwState& s = S(n);
  const MwRuntime& r = R(n);
  s.charSize = size == -1 ? r.cfgSize : std::clamp(size, kMinSize, kMaxSize);
  s.pitchX = pitchX == -1 ? r.cfgPitchX : std::clamp(pitchX, 0, kMaxPitch);
  s.pitchY = pitchY == -1 ? r.cfgPitchY : std::clamp(pitchY, 0, kMaxPitch);
  MwCalcAdvance(n);
}

void MwSetTextColour(int32_t n, int32_t colour, int32_t shadow) {
  if (!MwValid(n)) return;
  // Three cases: -1 restores the configured colour, an index inside the colour table is taken, and
  // any other value leaves the field unchanged.
  auto apply = [](int32_t value, int32_t configured, int32_t* field) {
    if (value == -1)
      *field = configured;
    else if (value >= 0 && value < kColorTableSize)
      *field = value;
  };
  apply(colour, R(n).cfgTextColor, &S(n).textColor);
  apply(shadow, R(n).cfgShadowColor, &S(n).shadowColor);
}

// Replaces the text buffer, so the text drawn so far is lost and the cursor goes home. A count of
// 0 or less changes nothing.
void MwSetTextSize(int32_t n, int32_t columns, int32_t rows) {
  if (!MwValid(n) || columns <= 0 || rows <= 0) return;
  MwRuntime& r = R(n);
  const MwConfig& c = gMwConfig[n];
  FreeBlock(&r.text);
  MwHomeCursor(n);
  // The grid is measured with the configured character size, whatever size the script had set
  // before.
  MwSetCharSize(n, -1, -1, -1);
  HeldTextSize(r.advance, r.lineAdvance, &columns, &rows);
  r.extentX = columns * r.advance;
  r.extentY = (rows - 1) * r.lineAdvance;
  // One spare column and a half, plus 2 pixels. With an advance of 26, a line advance of 30, 20
  // columns and 3 rows, the buffer is 26 * 21 + 13 + 2 = 561 by 3 * 30 + 2 = 92 pixels.
  r.bufWidth = r.advance * (columns + 1) + r.advance / 2 + 2;
  r.bufHeight = rows * r.lineAdvance + 2;
  const int64_t bytes = int64_t{r.bufWidth} * r.bufHeight * 4;
  // Without memory the window has no buffer, but the sizes below are still set, so the layout can
  // go on.
  if (bytes > kMemMaxBlock ||
      !MemAlloc(&r.text.handle, &r.text.data, static_cast<int32_t>(bytes), "QUV_MW"))
    r.text = MemBlock{};
  r.width = columns * r.advance + r.rightMargin + r.marginLeft;
  r.height = rows * r.lineAdvance + c.mojiPosBottom + r.marginTop;
  r.columns = columns;
  r.rows = rows;
}

void MwApplyConfigTextSize(int32_t n) {
  if (!MwValid(n)) return;
  const MwConfig& c = gMwConfig[n];
  const MwRuntime& r = R(n);
  int32_t columns = c.mojiCntX, rows = c.mojiCntY;
  // r.columns and r.rows were cut to what a buffer can hold, so the configured counts are cut in
  // the same way first; otherwise an oversized configuration would look changed on each call.
  HeldTextSize(std::clamp(r.cfgSize + r.cfgPitchX, 1, kMaxAdvance),
               std::clamp(r.cfgSize + r.cfgPitchY, 1, kMaxAdvance), &columns, &rows);
  if (r.columns == columns && r.rows == rows) return;
  MwSetTextSize(n, c.mojiCntX, c.mojiCntY);
  MwHomeCursor(n);
  MwSetCharSize(n, -1, -1, -1);
  MwLayout(n, 0);
}

// Takes the sizes as given instead of deriving them from a text grid. The columns, rows and cursor
// stay as they were.
void MwSetTextBufferRaw(int32_t n, int32_t windowWidth, int32_t windowHeight, int32_t bufferWidth,
                        int32_t bufferHeight, int32_t extentX, int32_t extentY) {
  if (!MwValid(n) || windowWidth == 0 || windowHeight == 0) return;
  MwRuntime& r = R(n);
  FreeBlock(&r.text);
  bufferWidth = std::clamp(bufferWidth, 1, kMaxBufferSide);
  bufferHeight = std::clamp(bufferHeight, 1, kMaxBufferSide);
  if (!MemAlloc(&r.text.handle, &r.text.data, bufferWidth * bufferHeight * 4, "QUV_MW"))
    r.text = MemBlock{};
  r.width = windowWidth;
  r.height = windowHeight;
  r.bufWidth = bufferWidth;
  r.bufHeight = bufferHeight;
  r.extentX = extentX;
  r.extentY = extentY;
}

void MwSetWakuMod(int32_t n, int32_t value) {
  if (MwValid(n)) S(n).wakuMod = value;
}
int32_t MwGetWakuMod(int32_t n) { return MwValid(n) ? S(n).wakuMod : 0; }
void MwSetWakuNo(int32_t n, int32_t value) {
  // A number past the end of the set is ignored, and the old one stays.
  if (MwValid(n) && value < kWakuPerSet) S(n).wakuNo = value;
}
void MwGetWakuNo(int32_t n, int32_t* out) {
  if (MwValid(n)) *out = S(n).wakuNo;
}
void MwSetAttrMod(int32_t n, int32_t value) {
  if (MwValid(n)) S(n).attrMod = value;
}
int32_t MwGetAttrMod(int32_t n) { return MwValid(n) ? S(n).attrMod : 0; }

void MwSetAttr(int32_t n, int32_t r, int32_t g, int32_t b, int32_t a, int32_t filter) {
  if (!MwValid(n)) return;
  // The colour parts and alpha wrap to 8 bits instead of being clamped (300 becomes 44); the
  // filter is stored whole.
  const int32_t values[5] = {r & 0xFF, g & 0xFF, b & 0xFF, a & 0xFF, filter};
  std::copy(values, values + 5, S(n).attr);
}

void MwGetAttr(int32_t n, int32_t* r, int32_t* g, int32_t* b, int32_t* a, int32_t* filter) {
  if (!MwValid(n)) return;
  const int32_t* v = S(n).attr;
  *r = v[0], *g = v[1], *b = v[2], *a = v[3], *filter = v[4];
}

// Only records the request; the window moves when MwLayout is called with applyPos or MwPlaceAtPos
// hands the request on. The mode is kept as two flags, so any mode outside 0..2 reads back as 3.
void MwSetPos(int32_t n, int32_t mode, int32_t x, int32_t y) {
  if (!MwValid(n)) return;
  ModeFlags(mode, &S(n).reqFromRight, &S(n).reqFromBottom);
  S(n).reqX = MwHoldPos(x);
  S(n).reqY = MwHoldPos(y);
}

void MwGetPos(int32_t n, int32_t* mode, int32_t* x, int32_t* y) {
  if (!MwValid(n)) return;
  *mode = S(n).reqFromBottom * 2 + S(n).reqFromRight;
  *x = S(n).reqX;
  *y = S(n).reqY;
}

void MwResetPos(int32_t n) {
  if (!MwValid(n)) return;
  const MwConfig& c = gMwConfig[n];
  S(n).reqX = MwHoldPos(c.posX);
  S(n).reqY = MwHoldPos(c.posY);
  S(n).reqFromRight = c.posFromRight ? 1 : 0;
  S(n).reqFromBottom = c.posFromBottom ? 1 : 0;
}

void MwPlace(int32_t n, int32_t mode, int32_t x, int32_t y) {
  if (!MwValid(n)) return;
  // The frame size must be current, because PlaceRect measures with it.
  MwCalcFrame(n);
  ModeFlags(mode, &S(n).placeFromRight, &S(n).placeFromBottom);
  S(n).placeX = MwHoldPos(x);
  S(n).placeY = MwHoldPos(y);
  PlaceRect(n);
}

void MwGetPlace(int32_t n, int32_t* mode, int32_t* x, int32_t* y) {
  if (!MwValid(n)) return;
  *mode = S(n).placeFromBottom * 2 + S(n).placeFromRight;
  *x = S(n).placeX;
  *y = S(n).placeY;
}

void MwPlaceAtPos(int32_t n) {
  if (!MwValid(n)) return;
  const MwState& s = S(n);
  // Rebuilds the mode from the flags: bottom counts 2 and right 1, which ModeFlags splits again in
  // the same way.
  MwPlace(n, s.reqFromBottom * 2 + s.reqFromRight, s.reqX, s.reqY);
}

void MwMove(int32_t n, int32_t dx, int32_t dy, int32_t clamped) {
  if (!MwValid(n)) return;
  MwState& s = S(n);
  MwRuntime& r = R(n);
  // Without a frame set the window sits at its configured place, so the distances are ignored.
  if (s.wakuSetNo == -1) {
    s.x = gMwConfig[n].novelBackLeft;
    s.y = gMwConfig[n].novelBackTop;
    return;
  }
  if (clamped) {
    const int32_t left = r.frameX + dx, right = FrameRight(r) + dx;
    const int32_t top = r.frameY + dy, bottom = FrameBottom(r) + dy;
    // A move that would leave the screen is dropped whole on that axis and not shortened: with a
    // width of 640 and a right edge at 630, dx 20 becomes 0.
    if (left < 0 || right >= gScreenWidth) dx = 0;
    if (top < (gFullScreen ? kFullScreenTop : 0) || bottom >= gScreenHeight) dy = 0;
  }
  // Text, frame and back shift by the same amount, so their relative places hold until the next
  // MwCalcFrame.
  s.x += dx, s.y += dy;
  r.frameX += dx, r.frameY += dy;
  r.backX += dx, r.backY += dy;
}

// Settles where the window is for this frame: size, drag, requested position, screen edges,
// placement, and then what depends on the result. applyPos makes the requested position the
// placement first.
void MwLayout(int32_t n, int32_t applyPos) {
  if (!MwValid(n)) return;
  MwState& s = S(n);
  MwRuntime& r = R(n);
  MwCalcFrame(n);
  if (r.dragging) {
    if (gKeyState.records[kKeyLeftButton].down) {
      if (gMouseFocus >= 1 && gMouseFocus <= 3) {
        // With the mouse focus at 1 to 3 a drag falls back to the requested position instead of
        // following the mouse.
        applyPos = 1;
      } else {
        // The target is counted from the start of the drag, so rounding or blocked moves do not
        // add up. Window start 100, mouse from 300 to 320 and s.x 110 give a step of 10.
        MwMove(n, r.dragWinX + (gMouseX - r.dragMouseX) - s.x,
               r.dragWinY + (gMouseY - r.dragMouseY) - s.y, 0);
      }
    } else {
      r.dragging = 0;
      ++r.obj.changeCounter;
    }
  }
  if (applyPos) {
    s.placeFromRight = s.reqFromRight;
    s.placeFromBottom = s.reqFromBottom;
    s.placeX = s.reqX;
    s.placeY = s.reqY;
    PlaceRect(n);
    MoveToPlacement(n);
  }
  // The right edge is corrected before the left and the bottom before the top, so a frame larger
  // than the screen ends with its top-left corner visible. These moves are unclamped, since a
  // clamped one could be dropped.
  if (FrameRight(r) >= gScreenWidth) MwMove(n, gScreenWidth - 1 - FrameRight(r), 0, 0);
  if (r.frameX < 0) MwMove(n, -r.frameX, 0, 0);
  if (FrameBottom(r) >= gScreenHeight) MwMove(n, 0, gScreenHeight - 1 - FrameBottom(r), 0);
  if (r.frameY < 0) MwMove(n, 0, -r.frameY, 0);
  // During a drag the placement follows the frame, instead of pulling the frame back to it.
  if (r.dragging) {
    s.placeLeft = r.frameX;
    s.placeTop = r.frameY;
    s.placeRight = FrameRight(r);
    s.placeBottom = FrameBottom(r);
    const int32_t gapRight = gScreenWidth - 1 - s.placeRight;
    const int32_t gapBottom = gScreenHeight - 1 - s.placeBottom;
    // The window is anchored to the nearer side: with a width of 640 and a frame at 400..599 the
    // right gap is 40, so it is placed 40 from the right. Equal gaps count as left.
    s.placeFromRight = s.placeRight < gScreenWidth && s.placeLeft > gapRight ? 1 : 0;
    s.placeX = s.placeFromRight ? gapRight : s.placeLeft;
    s.placeFromBottom = s.placeBottom < gScreenHeight && s.placeTop > gapBottom ? 1 : 0;
    s.placeY = s.placeFromBottom ? gapBottom : s.placeTop;
  } else {
    MoveToPlacement(n);
  }
  // The live page gets a copy of the geometry, so it has to be filled after the placement is
  // final.
  BackPage& live = r.live;
  live.open = r.open;
  live.stackOrder = s.stackOrder;
  live.fromRight = s.placeFromRight;
  live.fromBottom = s.placeFromBottom;
  live.x = s.placeX;
  live.y = s.placeY;
  live.windowWidth = r.width;
  live.windowHeight = r.height;
  live.bufferWidth = r.bufWidth;
  live.bufferHeight = r.bufHeight;
  live.extentX = r.extentX;
  live.extentY = r.extentY;
  // The text origin depends on the final s.x and s.y, so it comes after the last move.
  r.originX = r.marginLeft + s.x;
  r.originY = r.marginTop + s.y;
  if (r.nameWin.data != nullptr) MwCalcNameWin(n);
}

void MwLayoutAll() {
  for (int32_t n = 0; n < kMwWindowCount; ++n) MwLayout(n, 0);
}

void MwRequestNewPage(int32_t n) {
  if (MwValid(n)) R(n).newPageRequest = 1;
}

void MwNewLine(int32_t n) {
  if (!MwValid(n)) return;
  MwState& s = S(n);
  // Returns to the hanging indent and not to column 0. Room is not checked here; MwHasLineRoom
  // answers that.
  s.cursorX = s.lineStartX;
  s.cursorY += R(n).lineAdvance;
  if (gDebugMode) {
    MsgEchoAppend('\n');
    MwLogChar(n, s.cursorX, s.cursorY, 0, 0, 0, 0, kMojiLineBreak, 0, 0);
  }
}

int32_t MwHasCharRoom(int32_t n, int32_t kind) {
  if (!MwValid(n)) return 0;
  // Kind 0 needs two advances, 1 needs one and 2 needs three; other kinds always fit. In a
  // 561-pixel buffer with an advance of 26, kind 0 fits up to x 509, which is exactly 20
  // characters from x 0.
  const int32_t k = kind == 0 ? 2 : kind == 1 ? 1 : kind == 2 ? 3 : 0;
  if (k == 0) return 1;
  return int64_t{S(n).cursorX} + int64_t{k} * R(n).advance <= R(n).bufWidth ? 1 : 0;
}

int32_t MwHasLineRoom(int32_t n) {
  if (!MwValid(n)) return 0;
  // Room means a whole further line below the current one: with height 92 and a line advance of
  // 30, y 0 and 30 pass and y 60 does not.
  return int64_t{S(n).cursorY} + 2 * int64_t{R(n).lineAdvance} <= R(n).bufHeight ? 1 : 0;
}

int32_t MwHasRoom(int32_t n) {
  // A requested new page counts as no room, even when the buffer still has some.
  if (!MwValid(n) || R(n).newPageRequest) return 0;
  return MwHasCharRoom(n, 0) ? 1 : MwHasLineRoom(n);
}

int32_t MwHasKeyCursorRoom(int32_t n, int32_t pause) {
  if (!MwValid(n)) return 0;
  const int32_t c = pause ? gPlaySettings.keywaitPCursor : gPlaySettings.keywaitRCursor;
  // A number outside the cursor table counts as no room.
  if (c < 0 || c >= kCursorCount) return 0;
  return int64_t{S(n).cursorX} + gKeyCursors[c].frameWidth <= R(n).bufWidth ? 1 : 0;
}

void MwAllocSelList(int32_t n, int32_t count) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  const int64_t bytes = int64_t{count} * static_cast<int64_t>(sizeof(SelItem));
  // Zeroed before the allocation, so that a failure leaves no count without a list.
  r.selCount = 0;
  if (count <= 0 || bytes > kMemMaxBlock ||
      !MemAlloc(&r.selList.handle, &r.selList.data, static_cast<int32_t>(bytes), "QUV_SEL"))
    return;
  r.selCount = count;
}

void MwFreeSelList(int32_t n) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  if (r.selList.data == nullptr) return;
  // The highlighted row's rectangle is saved before the items are freed, as it can't be read
  // afterwards.
  if (r.selHighlight >= 0 && r.selHighlight < r.selCount) {
    const SelItem& item = static_cast<const SelItem*>(r.selList.data)[r.selHighlight];
    r.selRememberValid = 1;
    r.selRememberX1 = item.x1, r.selRememberY1 = item.y1;
    r.selRememberX2 = item.x2, r.selRememberY2 = item.y2;
  }
  FreeSelItems(r);
  MwClearSelList(n);
}

// Drops the list without freeing it; MwFreeSelList frees the items first and then comes here.
void MwClearSelList(int32_t n) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  r.selList = MemBlock{};
  r.selCount = 0;
  // The highlight stays: the frame after a freed list redraws the row it marked.
  r.selPressed = r.selDrawn = -1;
}

void MwResetSelPressAll() {
  for (MwRuntime& r : gMwRuntime) r.selPressed = -1;
}

// Forgets the blocks without freeing them, as suits a start; MwFreeLiveLog is the one that
// releases them.
void MwInitLiveLog(int32_t n) {
  if (!MwValid(n)) return;
  BackPage& live = R(n).live;
  live.log = MemBlock{};
  live.count = live.capacity = 0;
  live.name = MemBlock{};
}

void MwFreeLiveLog(int32_t n, int32_t keepName) {
  if (!MwValid(n)) return;
  BackPage& live = R(n).live;
  FreeBlock(&live.log);
  live.count = live.capacity = 0;
  if (!keepName) FreeBlock(&live.name);
}

// Brings the saved state of the windows back into the ranges that the other functions rely on. It
// falls back on configured colours in the runtime, so MwInit must have run.
void MwNormalizeStates() {
  // Stacking orders: windows keep their relative order, ties by number, and take 0..63.
  int32_t byOrder[kMwWindowCount];
  for (int32_t n = 0; n < kMwWindowCount; ++n) byOrder[n] = n;
  std::stable_sort(byOrder, byOrder + kMwWindowCount,
                   [](int32_t a, int32_t b) { return S(a).stackOrder < S(b).stackOrder; });
  // With orders 5, 5 and 2 for windows 0, 1 and 2 and higher ones elsewhere, window 2 gets 0,
  // window 0 gets 1 and window 1 gets 2.
  for (int32_t i = 0; i < kMwWindowCount; ++i) S(byOrder[i]).stackOrder = i;
  for (int32_t n = 0; n < kMwWindowCount; ++n) {
    MwState& s = S(n);
    auto flag = [](int32_t* v) { *v = *v ? 1 : 0; };
    for (int32_t* v : {&s.reqFromRight, &s.reqFromBottom, &s.placeFromRight, &s.placeFromBottom})
      flag(v);
    // -1 is the value for no frame set, which MwMove handles separately.
    if (s.wakuSetNo < -1 || s.wakuSetNo >= kWakuSetCount) s.wakuSetNo = -1;
    s.wakuNo = std::clamp(s.wakuNo, 0, kWakuPerSet - 1);
    for (int32_t i = 0; i < 4; ++i) s.attr[i] &= 0xFF;
    // The size must be corrected first, because the pitch limits below depend on it.
    s.charSize = std::clamp(s.charSize, kMinSize, kMaxSize);
    // Keeps size plus pitch within 1..255: size 24 allows pitches from -23 to 231.
    s.pitchX = std::clamp(s.pitchX, -s.charSize + 1, kMaxAdvance - s.charSize);
    s.pitchY = std::clamp(s.pitchY, -s.charSize + 1, kMaxAdvance - s.charSize);
    if (s.textColor < 0 || s.textColor >= kColorTableSize) s.textColor = R(n).cfgTextColor;
    if (s.shadowColor < 0 || s.shadowColor >= kColorTableSize) s.shadowColor = R(n).cfgShadowColor;
    // The cursor commands may put the cursor left of or above the buffer's corner: a saved
    // cursor keeps the same range.
    s.cursorX = MwHoldCursor(s.cursorX);
    s.cursorY = MwHoldCursor(s.cursorY);
    s.lineStartX = MwHoldCursor(s.lineStartX);
    for (int32_t* v : {&s.reqX, &s.reqY, &s.placeX, &s.placeY, &s.placeLeft, &s.placeTop,
                       &s.placeRight, &s.placeBottom, &s.x, &s.y})
      *v = MwHoldPos(*v);
    for (MwFaceSlot& f : s.faces) {
      TerminateWhole(f.name, kMwFaceNameSize);
      f.x = MwHoldPos(f.x);
      f.y = MwHoldPos(f.y);
    }
    // The advances and the right margin are derived values and must follow the corrected size and
    // pitches.
    MwCalcAdvance(n);
  }
}

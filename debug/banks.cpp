/*
 * Shows the graphic banks in a resizable tool dialog. The dialog's messages change one shared
 * state, gBv, and DbgBankRedraw paints from it. The redraw first shows or hides the scroll bars;
 * if that changed their visibility, it asks for another paint instead of drawing. Draw then picks
 * the placeholder, the bank's own pixels or a composed copy, and Show puts the picture on the
 * dialog. The placeholder is allocated when the dialog opens and freed by DbgBankClose once it has
 * ended.
 */
#include "debug/banks.h"

#include <algorithm>

#include "blit/compose.h"
#include "core/services/mem.h"
#include "core/window/dialog.h"
#include "debug/tooldlg.h"
#include "effect/paint.h"
#include "graphics/bank.h"
#include "resources/tool_dialog.h"

namespace {

constexpr int32_t kPageFirst = 1003;  // 1003..1006: banks 0-3 .. 12-15
constexpr int32_t kBankZero = 1262;   // bank 0; banks 1..15 are 1264..1278
constexpr int32_t kModeFirst = 1505;  // 1505..1507: fit, stretch, unscaled
constexpr int32_t kHBar = 1508;
constexpr int32_t kVBar = 1509;
constexpr int32_t kSingle = 1000;  // selection 1000 + n: the single bank n
constexpr int32_t kMargin = 8;

struct BankView {
  int32_t selection;  // 0, 4, 8, 12 a page; 1000 + n a single bank
  int32_t mode;
  int32_t hScroll, vScroll;
  // The visible width and height at the last erasing PlaceBars; Scroll uses them as its page step.
  int32_t hPage, vPage;
  // Set by a size change and used up by the next DbgBankRedraw.
  int32_t eraseRequest;
  int32_t alphaKind[kGrpBankCount];  // 0 not yet looked at, 1 opaque, 2 some alpha below 255
  MemBlock placeholder;              // "QUV_GRP_STATUS_TMP2", screen size
  int32_t placeWidth, placeHeight;
  DbgToolFrame frame;
};
BankView gBv;

int32_t BankButton(int32_t n) { return n == 0 ? kBankZero : 1263 + n; }

// True only when the visibility really changed. Callers repaint on true, so reporting an unchanged
// bar would make them repaint without end.
bool ShowBar(PlatDialog d, int32_t id, bool show) {
  if (PlatCtlIsVisible(d, id) == show) return false;
  PlatCtlShow(d, id, show);
  return true;
}

void EnableModes(PlatDialog d, bool enable) {
  for (int32_t i = 0; i < 3; ++i) PlatCtlEnable(d, kModeFirst + i, enable);
}

// The placeholder: black, alpha 0, a red cross 17 pixels thick over 640 x 480.
void MakePlaceholder() {
  gBv.placeWidth = gGrpScreenWidth > 0 ? gGrpScreenWidth : 640;
  gBv.placeHeight = gGrpScreenHeight > 0 ? gGrpScreenHeight : 480;
  if (!MemAlloc(&gBv.placeholder.handle, &gBv.placeholder.data,
                gBv.placeWidth * gBv.placeHeight * 4, "QUV_GRP_STATUS_TMP2"))
    return;
  // Seventeen offsets, each drawn as two mirrored diagonals. The outer lines run from x -8 up to
  // 647, so keeping inside the picture is left to EffPaintLine.
  for (int32_t i = -8; i <= 8; ++i)
    for (int32_t flip = 0; flip < 2; ++flip)
      EffPaintLine(EffPaintParams{.area = EffArea{.dst = gBv.placeholder.data,
                                                  .width = gBv.placeWidth,
                                                  .height = gBv.placeHeight,
                                                  .x1 = flip ? i + 639 : i,
                                                  .y1 = 0,
                                                  .x2 = flip ? i : i + 639,
                                                  .y2 = 479},
                                  .red = 255});
}

int32_t AlphaKind(int32_t n, const GrpBank& b) {
  // Each bank is scanned once per opening of the dialog. The result may be kept because the game
  // stands still meanwhile; InitDialog's reset of gBv drops it.
  if (gBv.alphaKind[n] == 0) {
    const uint8_t* p = static_cast<const uint8_t*>(b.pixels.data);
    gBv.alphaKind[n] = 1;
    // The fourth byte of a pixel is its alpha; the first one below 255 settles the answer.
    for (int64_t i = 0; i < int64_t{b.width} * b.height; ++i)
      if (p[i * 4 + 3] != 255) {
        gBv.alphaKind[n] = 2;
        break;
      }
  }
  return gBv.alphaKind[n];
}

bool Allocated(const GrpBank& b) { return b.pixels.data && b.width > 0 && b.height > 0; }

// Shows one picture into the area: unscaled from the scroll position, or stretched whole.
void Show(PlatDialog d, const uint8_t* pixels, int32_t pw, int32_t ph, int32_t x, int32_t y,
          int32_t w, int32_t h, bool unscaled) {
  if (!pixels || w <= 0 || h <= 0) return;
  PlatImage image{pixels, pw, ph, pw * 4};
  if (unscaled) {
    // Only rows and columns the picture has, from the scroll position on.
    int32_t cw = std::min(w, pw - gBv.hScroll), ch = std::min(h, ph - gBv.vScroll);
    // A picture 800 wide scrolled to 300 has 500 columns left, so an area 600 wide shows 500 of
    // them. Zero or less means the scroll position is past the picture.
    if (cw > 0 && ch > 0)
      PlatDialogPaintImage(d, 0, image, gBv.hScroll, gBv.vScroll, cw, ch, x, y, cw, ch);
  } else {
    PlatDialogPaintImage(d, 0, image, 0, 0, pw, ph, x, y, w, h);
  }
}

void Draw(PlatDialog d, int32_t n, int32_t x, int32_t y, int32_t w, int32_t h, bool unscaled) {
  if (n < 0 || n >= kGrpBankCount) return;
  const GrpBank& b = gBankTable[n];
  if (!Allocated(b)) {
    Show(d, static_cast<const uint8_t*>(gBv.placeholder.data), gBv.placeWidth, gBv.placeHeight, x,
         y, w, h, unscaled);
    return;
  }
  // An opaque picture hides any background, so it is painted straight from the bank without a
  // copy.
  if (AlphaKind(n, b) == 1) {
    Show(d, static_cast<const uint8_t*>(b.pixels.data), b.width, b.height, x, y, w, h, unscaled);
    return;
  }
  // The checkerboard and the picture are put together in a temporary block of the bank's size,
  // because the bank itself must stay unchanged. If the block cannot be had, this bank is not
  // drawn.
  MemBlock board{};
  if (!MemAlloc(&board.handle, &board.data, b.width * b.height * 4, "QUV_GRP_STATUS_TMP1")) return;
  uint8_t* p = static_cast<uint8_t*>(board.data);
  // Grey squares of 8 x 8. The term by & 8 shifts every other band by one square: the band at row
  // 0 starts its squares at x 0, 16, 32, the band at row 8 at x 8, 24, 40.
  for (int32_t by = 0; by < b.height; by += 8)
    for (int32_t bx = by & 8; bx < b.width; bx += 16)
      for (int32_t yy = by; yy < std::min(by + 8, b.height); ++yy)
        for (int32_t xx = bx; xx < std::min(bx + 8, b.width); ++xx) {
          uint8_t* q = p + (int64_t{yy} * b.width + xx) * 4;
          q[0] = q[1] = q[2] = 64;
          q[3] = 255;
        }
  BltCompose(BltParams{.dst = p,
                       .dstWidth = b.width,
                       .dstHeight = b.height,
                       .src = b.pixels.data,
                       .srcWidth = b.width,
                       .srcHeight = b.height,
                       .useSrcAlpha = 1});
  Show(d, p, b.width, b.height, x, y, w, h, unscaled);
  MemFree(&board.handle, &board.data);
}

// The unscaled view: which bars it needs and the area left beside them. False when a bar's
// visibility changed (the repaint that follows draws again).
bool PlaceBars(PlatDialog d, int32_t bw, int32_t bh, int32_t* W, int32_t* H, int32_t erase) {
  PlatRect r;
  bool changed = false, hNeeded = false, vNeeded = false;
  auto hOn = [&] {
    changed |= ShowBar(d, kHBar, true);
    hNeeded = true;
    DlgGetItemRect(d, kHBar, &r, 1);
    *H = r.top - kMargin;
  };
  auto vOn = [&] {
    changed |= ShowBar(d, kVBar, true);
    vNeeded = true;
    DlgGetItemRect(d, kVBar, &r, 1);
    *W = r.left - kMargin;
  };
  // Showing one bar takes room from the other direction, so the second test comes after the first
  // bar has shrunk the area. A picture of 700 x 395 in an area of 600 x 400 needs the horizontal
  // bar; if that cuts the height to 380, it needs the vertical one too.
  if (bw > *W) {
    hOn();
    if (bh > *H)
      vOn();
    else
      changed |= ShowBar(d, kVBar, false);
  } else if (bh <= *H) {
    changed |= ShowBar(d, kHBar, false);
    changed |= ShowBar(d, kVBar, false);
  } else {
    vOn();
    if (bw > *W)
      hOn();
    else
      changed |= ShowBar(d, kHBar, false);
  }
  // Done after both bars are settled, since the second one still changes W or H. A picture 700
  // wide in 600 gets the range 0 to 100. Without erase the bars keep their positions, which
  // scrolling depends on.
  if (erase) {
    if (hNeeded) {
      PlatCtlSetRange(d, kHBar, 0, std::max(bw - *W, 0));
      PlatCtlSetPos(d, kHBar, 0);
      gBv.hScroll = 0;  // the picture follows the bar back to its start
      gBv.hPage = *W;
    }
    if (vNeeded) {
      PlatCtlSetRange(d, kVBar, 0, std::max(bh - *H, 0));
      PlatCtlSetPos(d, kVBar, 0);
      gBv.vScroll = 0;
      gBv.vPage = *H;
    }
  }
  // Without its bar a direction must start at 0, or part of the picture would be out of reach.
  if (!hNeeded) gBv.hScroll = 0;
  if (!vNeeded) gBv.vScroll = 0;
  return !changed;
}

// Hides both bars; false when that changed either.
bool HideBars(PlatDialog d) {
  // Both calls are made before the test; joined directly by &&, a change of the first bar would
  // skip hiding the second.
  bool h = ShowBar(d, kHBar, false);
  bool v = ShowBar(d, kVBar, false);
  gBv.hScroll = gBv.vScroll = 0;
  return !h && !v;
}

void Scroll(PlatDialog d, int32_t bar, int32_t code, int32_t track) {
  // Codes within 0 to 7 that have no case below are taken as thumb moves and use the tracked
  // position.
  if (code < 0 || code > 7) return;
  int32_t lo = 0, hi = 0;
  PlatCtlGetRange(d, bar, &lo, &hi);
  int32_t pos = PlatCtlGetPos(d, bar);
  int32_t page = bar == kHBar ? gBv.hPage : gBv.vPage;
  int32_t next = pos;
  switch (code) {
    case kPlatScrollLineUp:
      next = pos - 1;
      break;
    case kPlatScrollLineDown:
      next = pos + 1;
      break;
    case kPlatScrollPageUp:
      next = pos - page;
      break;
    case kPlatScrollPageDown:
      next = pos + page;
      break;
    case kPlatScrollTop:
      next = lo;
      break;
    case kPlatScrollBottom:
      next = hi;
      break;
    default:
      next = track;
      break;  // the thumb
  }
  // A request past the end it moves toward does nothing.
  if ((next < pos && pos <= lo) || (next > pos && pos >= hi)) return;
  // A page step may overshoot: from 50 with a page of 600 and a range of 0 to 100, the request for
  // 650 ends at 100.
  next = std::clamp(next, lo, hi);
  PlatCtlSetPos(d, bar, next);
  (bar == kHBar ? gBv.hScroll : gBv.vScroll) = next;
  // Erase has to be 0 here, because an erasing PlaceBars would set the bar just moved back to 0.
  DbgBankRedraw(d, 0);
}

void InitDialog(PlatDialog d) {
  // Forgets the old placeholder's handle, so DbgBankClose must have run since the last opening.
  gBv = BankView{};
  MakePlaceholder();
  // Takes 26 entries: OK, 4 pages, 16 banks, 3 modes and 2 bars. kDbgToolAnchorMax must be at
  // least that.
  DbgAnchorSpec anchors[kDbgToolAnchorMax];
  int32_t n = 0;
  anchors[n++] = {kDbgOk, kDlgAnchorBottomRight};
  for (int32_t i = 0; i < 4; ++i) anchors[n++] = {kPageFirst + i, kDlgAnchorBottomLeft};
  for (int32_t i = 0; i < 16; ++i) anchors[n++] = {BankButton(i), kDlgAnchorBottomLeft};
  for (int32_t i = 0; i < 3; ++i) anchors[n++] = {kModeFirst + i, kDlgAnchorBottomLeft};
  anchors[n++] = {kHBar, kDlgAnchorBottomWide};
  anchors[n++] = {kVBar, kDlgAnchorRightTall};
  DbgToolInit(&gBv.frame, d, anchors, n, true);
  gBv.selection = 0;
  DlgSetCheck(d, kPageFirst, 1);
  gBv.mode = 0;
  DlgSetCheck(d, kModeFirst, 1);
  // The modes apply to a single bank only; the dialog starts on a page of four.
  EnableModes(d, false);
  gBv.hScroll = gBv.vScroll = 0;
  gBv.eraseRequest = 0;
  WinCenterWindow(d, 0, 0);
}

}  // namespace

void DbgBankRedraw(PlatDialog d, int32_t erase) {
  PlatRect client;
  PlatDialogGetClientRect(d, &client);
  int32_t W = client.right - client.left, H = client.bottom - client.top;
  if (erase || gBv.eraseRequest) {
    PlatDialogFillRect(d, 0, PlatRect{0, 0, W, H}, kPlatLightGrey);
    gBv.eraseRequest = 0;
  }
  PlatRect ok;
  DlgGetItemRect(d, kDbgOk, &ok, 1);
  // The pictures end above the row of the OK button.
  H = ok.top - 2;
  if (gBv.selection < kSingle) {
    // The bars are hidden by now, so the paint asked for here finds nothing to change and draws.
    if (!HideBars(d)) return PlatDialogInvalidate(d);
    // The 24 is three margins of 8: a width of 624 gives cells of 300, at x 8 and x 316.
    int32_t w = (W - 24) / 2, h = (H - 24) / 2;
    for (int32_t i = 0; i < 4; ++i)
      Draw(d, gBv.selection + i, i % 2 ? w + 16 : kMargin, i / 2 ? h + 16 : kMargin, w, h, false);
    return;
  }
  int32_t n = gBv.selection - kSingle;
  const GrpBank& b = gBankTable[n];
  int32_t bw = Allocated(b) ? b.width : gBv.placeWidth;
  int32_t bh = Allocated(b) ? b.height : gBv.placeHeight;
  W -= 2 * kMargin;
  H -= 2 * kMargin;
  if (W <= 0 || H <= 0 || bw <= 0 || bh <= 0) return;
  if (gBv.mode == 0) {
    if (!HideBars(d)) return PlatDialogInvalidate(d);
    // Fits the width first and turns to the height if the result is too tall. For a 640 x 480 bank
    // in 600 x 400, fitH is 450, so the height becomes 400 and the width 400 * 640 / 480 = 533.
    // The products are taken in 64 bits.
    int64_t fitH = int64_t{bh} * W / bw;
    int32_t fitW = W;
    if (fitH >= H) {
      fitW = static_cast<int32_t>(int64_t{H} * bw / bh);
      fitH = H;
    }
    Draw(d, n, kMargin, kMargin, fitW, static_cast<int32_t>(fitH), false);
  } else if (gBv.mode == 1) {
    if (!HideBars(d)) return PlatDialogInvalidate(d);
    Draw(d, n, kMargin, kMargin, W, H, false);
  } else if (gBv.mode == 2) {
    if (!PlaceBars(d, bw, bh, &W, &H, erase)) return PlatDialogInvalidate(d);
    Draw(d, n, kMargin, kMargin, W, H, true);
  }
}

namespace {

void Command(const PlatDlgMsg& msg) {
  const PlatDialog d = msg.dialog;
  if (msg.id >= kPageFirst && msg.id < kPageFirst + 4) {
    // Button 1004 gives 4, the page of banks 4 to 7.
    gBv.selection = (msg.id - kPageFirst) * 4;
    EnableModes(d, false);
    DbgBankRedraw(d, 1);
  } else if (msg.id == kBankZero || (msg.id >= 1264 && msg.id <= 1278)) {
    // The reverse of BankButton: button 1264 gives bank 1, stored as 1001 to tell it from a page.
    gBv.selection = kSingle + (msg.id == kBankZero ? 0 : msg.id - 1263);
    gBv.hScroll = gBv.vScroll = 0;
    EnableModes(d, true);
    DbgBankRedraw(d, 1);
  } else if (msg.id >= kModeFirst && msg.id < kModeFirst + 3) {
    gBv.mode = msg.id - kModeFirst;
    DbgBankRedraw(d, 1);
  } else if (msg.id == kDbgOk) {
    PlatDialogEnd(d, 1);
  }
}

void Size(const PlatDlgMsg& msg) {
  DbgToolSize(gBv.frame, msg.x, msg.y);
  // A new size gives the bars new ranges, so a single bank starts again at its top left corner.
  if (gBv.selection >= kSingle) gBv.hScroll = gBv.vScroll = 0;
  gBv.eraseRequest = 1;
}

}  // namespace

int32_t DbgBankDlgProc(const PlatDlgMsg& msg) {
  static constexpr DlgHandlers kHandlers{
      .init = [](const PlatDlgMsg& m) { InitDialog(m.dialog); },
      .command = Command,
      .paint = [](const PlatDlgMsg& m) { DbgBankRedraw(m.dialog, 1); },
      .size = Size,
      .sizing =
          [](const PlatDlgMsg& m) {
            if (m.rect) DbgToolSizing(gBv.frame, m.code, m.rect);
          },
      .scroll =
          [](const PlatDlgMsg& m) {
            if (m.id == kHBar || m.id == kVBar) Scroll(m.dialog, m.id, m.code, m.value);
          },
      .close = [](const PlatDlgMsg&) {},  // answered, so no Cancel follows
  };
  return DlgDispatch(msg, kHandlers);
}

void DbgBankClose() { MemFree(&gBv.placeholder.handle, &gBv.placeholder.data); }

void DbgBankDialog() {
  // The placeholder is freed only after the run, as painting an empty bank reads it.
  DbgToolRun(kResDlgDbgBanks, DbgBankDlgProc);
  DbgBankClose();
}

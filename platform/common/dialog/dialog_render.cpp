// A picture of a dialog as the model holds it: a plain flat look, the same on every machine
// that has the dialog's face (headless screenshots, tests).
#include <algorithm>
#include <cstring>

#include "platform/common/dialog/dialog_model.h"
#include "platform/common/text/text.h"
#include "platform/common/text/ui_font.h"

namespace {

// Draws a dialog into a BGRA buffer in software, back to front. DlgRender paints the frame,
// caption and client pixels, then gives each visible control a copy of the canvas with the clip
// narrowed to that control, and DrawControl picks the drawing by kind. Shapes end in Fill, which
// applies the clip; text goes to UiFontDraw with a clip of its own, and picture pixels are copied
// in a clipped loop. DlgRenderPictureFrame uses the same primitives on a picture control's stored
// image. Colours are written 0xRRGGBB.
constexpr uint32_t kText = 0x000000;
constexpr uint32_t kGreyText = 0x6D6D6D;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kShadow = 0xA0A0A0;
constexpr uint32_t kBorder = 0x7A7A7A;
constexpr uint32_t kButton = 0xE1E1E1;
constexpr uint32_t kButtonEdge = 0xADADAD;
constexpr uint32_t kSelect = 0x0078D7;
constexpr uint32_t kCaption = 0x3C6EB4;
constexpr uint32_t kThumb = 0xC2C2C2;

// A BGRA picture being drawn into, with the clip every primitive keeps to.
struct Canvas {
  // Borrowed: copies of a canvas draw into the same picture, while their clip and font can differ.
  std::vector<uint8_t>* pixels;
  int32_t width, height;
  // Must lie inside the picture, since Fill checks against this and not against width and height.
  PlatRect clip;
  // May be null; Text then draws nothing.
  UiFont* font;
  int32_t fontPixels;
};

// Takes the rectangle by value to cut it to the clip. One that is empty or inverted after that
// draws nothing, which lets callers pass rectangles without checking them.
void Fill(Canvas& c, PlatRect r, uint32_t rgb) {
  r.left = std::max(r.left, c.clip.left);
  r.top = std::max(r.top, c.clip.top);
  r.right = std::min(r.right, c.clip.right);
  r.bottom = std::min(r.bottom, c.clip.bottom);
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      uint8_t* d = c.pixels->data() + (static_cast<size_t>(y) * c.width + x) * 4;
      d[0] = static_cast<uint8_t>(rgb);
      d[1] = static_cast<uint8_t>(rgb >> 8);
      d[2] = static_cast<uint8_t>(rgb >> 16);
      d[3] = 255;
    }
}

void Pixel(Canvas& c, int32_t x, int32_t y, uint32_t rgb) {
  Fill(c, PlatRect{x, y, x + 1, y + 1}, rgb);
}

// One pixel wide and inside the rectangle. The bottom and right edges come last, so in a 10 by 10
// frame the corners (9,0) and (0,9) take bottomRight.
void Frame(Canvas& c, const PlatRect& r, uint32_t topLeft, uint32_t bottomRight) {
  Fill(c, PlatRect{r.left, r.top, r.right, r.top + 1}, topLeft);
  Fill(c, PlatRect{r.left, r.top, r.left + 1, r.bottom}, topLeft);
  Fill(c, PlatRect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  Fill(c, PlatRect{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void Box(Canvas& c, const PlatRect& r, uint32_t fill, uint32_t edge) {
  Fill(c, r, fill);
  Frame(c, r, edge, edge);
}

// A rectangle smaller than 2 * d comes out inverted, which Fill treats as empty.
PlatRect Inset(const PlatRect& r, int32_t d) {
  return PlatRect{r.left + d, r.top + d, r.right - d, r.bottom - d};
}

// Without an overlap the result has left >= right or top >= bottom, so loops over it do not run.
PlatRect Meet(const PlatRect& a, const PlatRect& b) {
  return PlatRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

// A control's text for the screen: "&" marks an access key and "&&" stands for "&".
std::string Label(const std::string& sjis) {
  std::string out;
  for (size_t i = 0; i < sjis.size(); ++i) {
    unsigned char ch = static_cast<unsigned char>(sjis[i]);
    // A double-byte character is copied as a pair, because its second byte can look like a lead
    // byte itself.
    if (TextIsLead(ch) && i + 1 < sjis.size()) {
      out += sjis[i];
      out += sjis[++i];
    } else if (ch == '&') {
      // The marker is dropped and a doubled one kept once: "&Open" gives "Open" and "A&&B" gives
      // "A&B".
      if (i + 1 < sjis.size() && sjis[i + 1] == '&') out += sjis[++i];
    } else {
      out += sjis[i];
    }
  }
  // Converted last, as the scan above depends on Shift-JIS bytes.
  return TextSjisToUtf8Lossy(out);
}

// Length of a UTF-8 character from its first byte. A stray continuation byte counts as 1, so a
// scan moves on even in malformed text.
size_t CodePointLength(unsigned char c) {
  return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

// The lines of a text in a width: at line ends, and where the next character would not fit.
std::vector<std::string> Lines(Canvas& c, const std::string& utf8, int32_t width, bool wrap) {
  // Starts with one empty line, so lines.back() is valid from the first character.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < utf8.size();) {
    // A character cut off at the end of the text is taken as far as it goes.
    size_t n = std::min(CodePointLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::string ch = utf8.substr(i, n);
    i += n;
    // Dropped so that "\r\n" breaks the line once.
    if (ch == "\r") continue;
    if (ch == "\n") {
      lines.emplace_back();
      continue;
    }
    // The whole line is measured with the new character: at 8 pixels each in a width of 20, the
    // third makes 24 and starts a new line. A character wider than the width still goes on an
    // empty line, without a blank one before it.
    if (wrap && !lines.back().empty() && UiFontTextWidth(c.font, lines.back() + ch) > width)
      lines.emplace_back();
    lines.back() += ch;
  }
  return lines;
}

enum class Align { Left, Centre, Right };

// Text in a rectangle: lines from the top (or centred vertically when asked).
void Text(Canvas& c, const PlatRect& r, const std::string& utf8, uint32_t rgb, Align align,
          bool wrap, bool middle) {
  if (!c.font || utf8.empty()) return;
  std::vector<std::string> lines = Lines(c, utf8, r.right - r.left, wrap);
  int32_t lineHeight = UiFontHeight(c.font);
  int32_t total = lineHeight * static_cast<int32_t>(lines.size());
  // Text taller than the rectangle starts above it and loses both ends: two lines of 12 in a
  // height of 20 start at r.top - 2.
  int32_t y = middle ? r.top + (r.bottom - r.top - total) / 2 : r.top;
  // Text keeps to its own rectangle as well as to the canvas clip, so long lines cannot run into a
  // neighbour.
  PlatRect clip = Meet(c.clip, r);
  for (const std::string& line : lines) {
    int32_t w = UiFontTextWidth(c.font, line);
    // Worked out for each line by its own width. A centred line that is too wide starts left of
    // the rectangle and is cut on both sides.
    int32_t x = align == Align::Left     ? r.left
                : align == Align::Centre ? r.left + (r.right - r.left - w) / 2
                                         : r.right - w;
    UiFontDraw(c.font, c.pixels->data(), c.width, c.height, x, y, line, rgb, clip);
    y += lineHeight;
  }
}

// Drawn as size strips, each 2 * row + 1 pixels long. With horizontal set, left chooses the
// direction and up is ignored; otherwise up chooses it.
void Triangle(Canvas& c, int32_t cx, int32_t cy, int32_t size, bool up, bool left, bool horizontal,
              uint32_t rgb) {
  for (int32_t k = 0; k < size; ++k) {
    // The strips grow towards the base or shrink towards the tip: size 4 pointing down gives
    // lengths 7, 5, 3, 1.
    int32_t row = (horizontal ? !left : !up) ? size - 1 - k : k;
    for (int32_t j = -row; j <= row; ++j) {
      if (horizontal)
        Pixel(c, cx - size / 2 + k, cy + j, rgb);
      else
        Pixel(c, cx + j, cy - size / 2 + k, rgb);
    }
  }
}

void DrawButtonMark(Canvas& c, const DlgControl& ctl, const PlatRect& r, uint32_t ink) {
  // The mark is at most 13 pixels and shrinks with a lower control.
  int32_t side = std::min(13, r.bottom - r.top);
  int32_t top = r.top + (r.bottom - r.top - side) / 2;
  PlatRect box{r.left, top, r.left + side, top + side};
  if (ctl.kind == PlatCtl::Check) {
    // The ink tells whether the control is enabled, since DrawControl passes kText for that case.
    Box(c, box, kWhite, ink == kText ? 0x333333 : kGreyText);
    if (ctl.check) Fill(c, Inset(box, 3), ink);
  } else {
    // Doubled coordinates keep the centre a whole number even when the side is even.
    int32_t cx2 = box.left + box.right - 1, cy2 = box.top + box.bottom - 1;  // twice the centre
    for (int32_t y = box.top; y < box.bottom; ++y)
      for (int32_t x = box.left; x < box.right; ++x) {
        int32_t dx = 2 * x - cx2, dy = 2 * y - cy2, d2 = dx * dx + dy * dy;
        // Squared diameters, to match the doubled distances. Side 13 gives 169, 100 and 36: on the
        // middle row the first pixel has d2 = 144 and is ring, the next has 100 and is white, and
        // the dot is seven pixels wide.
        int32_t outer = side * side, inner = (side - 3) * (side - 3), dot = (side - 7) * (side - 7);
        if (d2 <= outer)
          Pixel(c, x, y, d2 > inner ? 0x333333 : (ctl.check && d2 <= dot ? ink : kWhite));
      }
  }
  Text(c, PlatRect{r.left + side + 4, r.top, r.right, r.bottom}, Label(ctl.text), ink, Align::Left,
       true, true);
}

void DrawTrackbar(Canvas& c, const DlgControl& ctl, const PlatRect& r) {
  bool vertical = (ctl.style & PlatCsVertical) != 0;
  // The two ends may be given in either order; std::clamp below needs them sorted.
  int32_t lo = std::min(ctl.minimum, ctl.maximum), hi = std::max(ctl.minimum, ctl.maximum);
  // Eight pixels stay free at each end, so the thumb fits at the extremes.
  int32_t length = (vertical ? r.bottom - r.top : r.right - r.left) - 16;
  // Maps a value to a pixel along the bar. With a range of 0 to 10 and a width of 116, length is
  // 100 and value 3 lands at 30 + 8 = 38 from the left. An empty range maps to the start.
  auto at = [&](int32_t v) {
    int64_t span = int64_t{hi} - lo;
    int64_t off = span > 0 ? (int64_t{v} - lo) * std::max(length, 0) / span : 0;
    return static_cast<int32_t>(off) + 8 + (vertical ? r.top : r.left);
  };
  int32_t mid = vertical ? (r.left + r.right) / 2 : (r.top + r.bottom) / 2;
  if (vertical)
    Box(c, PlatRect{mid - 2, r.top + 8, mid + 2, r.bottom - 8}, kWhite, kBorder);
  else
    Box(c, PlatRect{r.left + 8, mid - 2, r.right - 8, mid + 2}, kWhite, kBorder);
  // Ticks go below or to the right by default; PlatCsTicksTop moves them to the other side and
  // PlatCsTicksBoth draws both.
  bool before = (ctl.style & (PlatCsTicksBoth | PlatCsTicksTop)) != 0;
  bool after = (ctl.style & PlatCsTicksBoth) || !(ctl.style & PlatCsTicksTop);
  // At least 1, or the loop below would not advance and the division would fail.
  int64_t every = std::max(ctl.tickFreq, 1);
  // Counted in 64 bits so that stepping past hi cannot overflow, and stopped after 1000 ticks to
  // bound the work for huge ranges. The far end gets a tick if a step lands on it: 0 to 10 by 3
  // marks 0, 3, 6, 9.
  for (int64_t v = lo; v <= hi && (v - lo) / every < 1000; v += every) {
    int32_t p = at(static_cast<int32_t>(v));
    if (vertical) {
      if (before) Fill(c, PlatRect{mid - 11, p, mid - 8, p + 1}, kText);
      if (after) Fill(c, PlatRect{mid + 8, p, mid + 11, p + 1}, kText);
    } else {
      if (before) Fill(c, PlatRect{p, mid - 11, p + 1, mid - 8}, kText);
      if (after) Fill(c, PlatRect{p, mid + 8, p + 1, mid + 11}, kText);
    }
  }
  // A position outside the range is drawn at the nearer end.
  int32_t p = at(std::clamp(ctl.pos, lo, hi));
  PlatRect thumb = vertical ? PlatRect{mid - 7, p - 4, mid + 8, p + 5}
                            : PlatRect{p - 4, mid - 7, p + 5, mid + 8};
  Box(c, thumb, ctl.enabled ? kSelect : kThumb, kBorder);
}

// Shared by list boxes, list views and the combo box field, so a change here moves all three.
int32_t RowHeight(const Canvas& c) { return c.fontPixels + 4; }

void DrawList(Canvas& c, const DlgControl& ctl, const PlatRect& r) {
  Box(c, r, kWhite, kBorder);
  int32_t h = RowHeight(c);
  PlatRect inner = Inset(r, 1);
  // A second canvas clipped inside the border, so that row highlights do not paint over it.
  Canvas rows = c;
  rows.clip = Meet(c.clip, inner);
  for (size_t i = static_cast<size_t>(std::max(ctl.topRow, 0)); i < ctl.items.size(); ++i) {
    int32_t y = inner.top + static_cast<int32_t>(i - static_cast<size_t>(ctl.topRow)) * h;
    // A row that starts inside is still drawn and cut by the clip; the first one wholly below ends
    // the loop.
    if (y >= inner.bottom) break;
    PlatRect row{inner.left, y, inner.right, y + h};
    // A negative selection matches no row.
    bool selected = static_cast<int32_t>(i) == ctl.selection;
    if (selected) Fill(rows, row, kSelect);
    Text(rows, PlatRect{row.left + 2, row.top, row.right, row.bottom}, Label(ctl.items[i]),
         selected ? kWhite : kText, Align::Left, false, true);
  }
}

void DrawListView(Canvas& c, const DlgControl& ctl, const PlatRect& r) {
  Box(c, r, kWhite, kBorder);
  int32_t h = RowHeight(c);
  int32_t header = (ctl.style & PlatCsNoHeader) ? 0 : kDlgHeaderHeight;
  Canvas in = c;
  in.clip = Meet(c.clip, Inset(r, 1));
  int32_t x = r.left;
  for (const DlgColumn& col : ctl.columns) {
    if (header) {
      PlatRect cell{x, r.top, x + col.width, r.top + header};
      Box(in, cell, kPlatFaceColour, kButtonEdge);
      Text(in, PlatRect{cell.left + 4, cell.top, cell.right - 2, cell.bottom}, Label(col.title),
           kText, Align::Left, false, true);
    }
    // Advanced even without a header, because the sum is the right end of the columns that
    // full-row highlighting uses below.
    x += col.width;
  }
  for (size_t i = static_cast<size_t>(std::max(ctl.topRow, 0)); i < ctl.rows.size(); ++i) {
    int32_t y = r.top + header + static_cast<int32_t>(i - static_cast<size_t>(ctl.topRow)) * h;
    if (y >= r.bottom) break;
    const DlgRow& row = ctl.rows[i];
    bool selected = (row.state & kPlatLvSelected) != 0;
    int32_t box = ctl.checkBoxes ? 16 : 0;
    int32_t width0 = ctl.columns.empty() ? 0 : ctl.columns[0].width;
    // The highlight spans all columns in full-row mode, otherwise the first column.
    int32_t right = ctl.fullRow ? x : r.left + width0;
    // The highlight leaves out the check box. The max keeps it from inverting when the first
    // column is narrower than the box.
    if (selected)
      Fill(in, PlatRect{r.left + box, y, std::max(right, r.left + box), y + h}, kSelect);
    if (ctl.checkBoxes) {
      PlatRect b{r.left + 2, y + (h - 12) / 2, r.left + 14, y + (h - 12) / 2 + 12};
      Box(in, b, kWhite, 0x333333);
      if ((row.state & kPlatLvStateImageMask) == kPlatLvChecked) Fill(in, Inset(b, 3), kText);
    }
    int32_t cx = r.left;
    for (size_t k = 0; k < ctl.columns.size(); ++k) {
      int32_t w = ctl.columns[k].width;
      // A row may have fewer cells than there are columns; the missing ones stay blank while cx
      // still moves on.
      if (k < row.cells.size()) {
        // White text goes just where the highlight lies behind it.
        bool light = selected && (ctl.fullRow || k == 0);
        PlatRect cell{cx + 4 + (k == 0 ? box : 0), y, cx + w - 2, y + h};
        Text(in, cell, Label(row.cells[k]), light ? kWhite : kText, Align::Left, false, true);
      }
      cx += w;
    }
  }
}

void DrawScrollBar(Canvas& c, const DlgControl& ctl, const PlatRect& r) {
  bool vertical = (ctl.style & PlatCsVertical) != 0;
  Box(c, r, kPlatFaceColour, kButtonEdge);
  // Both ends count, so 0 to 99 is a span of 100.
  int64_t span = int64_t{ctl.maximum} - ctl.minimum + 1;
  int32_t length = vertical ? r.bottom - r.top : r.right - r.left;
  if (span <= 0 || length <= 4) return;
  // An unset page counts as 1, and one larger than the span fills the bar.
  int64_t page = std::clamp<int64_t>(ctl.page > 0 ? ctl.page : 1, 1, span);
  // Proportional to the page, but never under 8 pixels. A bar of 200 with span 100 and page 10
  // gives a thumb of 20.
  int32_t thumb = static_cast<int32_t>(std::max<int64_t>(8, length * page / span));
  int64_t room = std::max(length - thumb, 0);
  // The last reachable position is a page short of the end. In the same bar room is 180 and steps
  // is 90, so position 45 sits at 90 and position 90 at the far end. The minimum of 1 avoids
  // dividing by zero when the page covers the span.
  int64_t steps = std::max<int64_t>(span - page, 1);
  int32_t off = static_cast<int32_t>(room * (int64_t{ctl.pos} - ctl.minimum) / steps);
  // Positions beyond the last step would otherwise push the thumb off the bar.
  off = std::clamp(off, 0, static_cast<int32_t>(room));
  PlatRect t = vertical ? PlatRect{r.left + 1, r.top + off, r.right - 1, r.top + off + thumb}
                        : PlatRect{r.left + off, r.top + 1, r.left + off + thumb, r.bottom - 1};
  Fill(c, t, kThumb);
}

void DrawControl(Canvas& c, const DlgControl& ctl, const PlatRect& r) {
  uint32_t ink = ctl.enabled ? kText : kGreyText;
  switch (ctl.kind) {
    case PlatCtl::Static: {
      if (ctl.style & PlatCsBlackFrame) Frame(c, r, kText, kText);
      if (ctl.style & PlatCsWhiteFrame) Frame(c, r, kWhite, kWhite);
      if (ctl.style & PlatCsSunken) Frame(c, r, kShadow, kWhite);
      if (ctl.style & PlatCsEtchedHorz) {
        // A dark line with a light one beside it gives the engraved look.
        Fill(c, PlatRect{r.left, r.top, r.right, r.top + 1}, kShadow);
        Fill(c, PlatRect{r.left, r.top + 1, r.right, r.top + 2}, kWhite);
      }
      if (ctl.style & PlatCsEtchedVert) {
        Fill(c, PlatRect{r.left, r.top, r.left + 1, r.bottom}, kShadow);
        Fill(c, PlatRect{r.left + 1, r.top, r.left + 2, r.bottom}, kWhite);
      }
      Align a = (ctl.style & PlatCsCenter)  ? Align::Centre
                : (ctl.style & PlatCsRight) ? Align::Right
                                            : Align::Left;
      bool sunken = (ctl.style & PlatCsSunken) != 0;
      // Sunken text is moved in past the edge and centred vertically; other labels start at the
      // top.
      Text(c, sunken ? Inset(r, 2) : r, Label(ctl.text), ink, a, true, sunken);
      break;
    }
    case PlatCtl::Picture: {
      PlatRect clip = Meet(c.clip, r);
      for (int32_t y = clip.top; y < clip.bottom; ++y)
        for (int32_t x = clip.left; x < clip.right; ++x) {
          int32_t px = x - r.left, py = y - r.top;
          // The stored image can be smaller than the control, as its sides are capped; what it
          // does not cover keeps the background.
          if (px >= ctl.imageWidth || py >= ctl.imageHeight) continue;
          std::memcpy(c.pixels->data() + (static_cast<size_t>(y) * c.width + x) * 4,
                      ctl.image.data() + (static_cast<size_t>(py) * ctl.imageWidth + px) * 4, 4);
        }
      break;
    }
    case PlatCtl::Button:
      Box(c, r, kButton, (ctl.style & PlatCsDefault) ? kSelect : kButtonEdge);
      Text(c, r, Label(ctl.text), ink, Align::Centre, false, true);
      break;
    case PlatCtl::Check:
    case PlatCtl::Radio:
      DrawButtonMark(c, ctl, r, ink);
      break;
    case PlatCtl::Group: {
      // The top line runs through the middle of the title's height, and the title is then drawn
      // over it.
      int32_t mid = r.top + c.fontPixels / 2;
      Frame(c, PlatRect{r.left, mid, r.right, r.bottom}, kShadow, kShadow);
      std::string title = Label(ctl.text);
      if (title.empty() || !c.font) break;
      int32_t w = UiFontTextWidth(c.font, title) + 4;
      int32_t x = (ctl.style & PlatCsCenter) ? r.left + (r.right - r.left - w) / 2 : r.left + 6;
      PlatRect t{x, r.top, x + w, r.top + UiFontHeight(c.font)};
      // Erases the part of the frame line behind the title, so it must come after Frame and before
      // Text.
      Fill(c, t, kPlatFaceColour);
      Text(c, t, title, ink, Align::Centre, false, false);
      break;
    }
    case PlatCtl::Edit: {
      // White marks a field that can be typed in; a disabled or read-only one takes the face
      // colour.
      Box(c, r, ctl.enabled && !(ctl.style & PlatCsReadOnly) ? kWhite : kPlatFaceColour, kBorder);
      bool multi = (ctl.style & PlatCsMultiLine) != 0;
      // Converted directly instead of through Label, so an "&" in the contents is shown. Several
      // lines wrap from the top, while a single one is centred vertically.
      Text(c, Inset(r, 3), TextSjisToUtf8Lossy(ctl.text), ink, Align::Left, multi, !multi);
      break;
    }
    case PlatCtl::Trackbar:
      DrawTrackbar(c, ctl, r);
      break;
    case PlatCtl::ListBox:
      DrawList(c, ctl, r);
      break;
    case PlatCtl::ComboBox: {
      // Just the closed field is drawn; a taller rectangle leaves its lower part untouched.
      int32_t h = std::min(r.bottom - r.top, RowHeight(c) + 6);
      PlatRect field{r.left, r.top, r.right, r.top + h};
      Box(c, field, kWhite, kBorder);
      // A selection out of range shows an empty field.
      std::string shown =
          ctl.selection >= 0 && static_cast<size_t>(ctl.selection) < ctl.items.size()
              ? Label(ctl.items[static_cast<size_t>(ctl.selection)])
              : std::string();
      // Stops h short of the right edge, which leaves a square for the arrow.
      Text(c, PlatRect{field.left + 3, field.top, field.right - h, field.bottom}, shown, ink,
           Align::Left, false, true);
      Triangle(c, field.right - h / 2, field.top + h / 2, 4, false, false, false, ink);
      break;
    }
    case PlatCtl::ListView:
      DrawListView(c, ctl, r);
      break;
    case PlatCtl::StatusBar:
      Fill(c, r, kPlatFaceColour);
      Fill(c, PlatRect{r.left, r.top, r.right, r.top + 1}, kShadow);
      Text(c, PlatRect{r.left + 4, r.top, r.right, r.bottom}, Label(ctl.text), ink, Align::Left,
           false, true);
      break;
    case PlatCtl::UpDown: {
      // A coordinate in the picture, not a height: it is where the upper button ends and the lower
      // begins.
      int32_t half = (r.top + r.bottom) / 2;
      Box(c, PlatRect{r.left, r.top, r.right, half}, kButton, kButtonEdge);
      Box(c, PlatRect{r.left, half, r.right, r.bottom}, kButton, kButtonEdge);
      Triangle(c, (r.left + r.right) / 2, (r.top + half) / 2, 3, true, false, false, ink);
      Triangle(c, (r.left + r.right) / 2, (half + r.bottom) / 2, 3, false, false, false, ink);
      break;
    }
    case PlatCtl::ScrollBar:
      DrawScrollBar(c, ctl, r);
      break;
  }
}

}  // namespace

// The frame becomes part of the stored pixels, so later painting into the image can cover it. No
// text is drawn, hence the null font.
void DlgRenderPictureFrame(DlgControl& control) {
  if (control.imageWidth <= 0 || control.imageHeight <= 0) return;
  Canvas c{&control.image,
           control.imageWidth,
           control.imageHeight,
           PlatRect{0, 0, control.imageWidth, control.imageHeight},
           nullptr,
           0};
  PlatRect r = c.clip;
  if (control.style & PlatCsBlackFrame) Frame(c, r, kText, kText);
  if (control.style & PlatCsWhiteFrame) Frame(c, r, kWhite, kWhite);
  if (control.style & PlatCsSunken) Frame(c, r, kShadow, kWhite);
}

void DlgRender(const DlgSlot& slot, std::vector<uint8_t>* bgra, int32_t* width, int32_t* height) {
  // Capped so that an extreme outer rectangle cannot ask for a huge buffer.
  int32_t w = std::clamp(slot.outer.right - slot.outer.left, 0, kDlgPictureMaxSide);
  int32_t h = std::clamp(slot.outer.bottom - slot.outer.top, 0, kDlgPictureMaxSide);
  *width = w;
  *height = h;
  bgra->assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  UiFont* font = UiFontGet(slot.fontFace.c_str(), slot.fontPixels);
  // The clip starts as the whole picture, and the narrower ones below are cut from it.
  Canvas c{bgra, w, h, PlatRect{0, 0, w, h}, font, slot.fontPixels};
  Fill(c, c.clip, kPlatFaceColour);
  PlatRect client;
  PlatDialogGetClientRect(DlgModelHandle(&slot), &client);
  // Offset of the client area inside the picture; client pixels and control rectangles are
  // relative to it.
  int32_t ox = client.left - slot.outer.left, oy = client.top - slot.outer.top;
  Frame(c, c.clip, kBorder, kBorder);
  if (slot.style & PlatDsCaption) {
    PlatRect bar{1, 1, w - 1, oy - 1};
    Fill(c, bar, kCaption);
    // Keeps 24 pixels free on the right for the close mark.
    Text(c, PlatRect{bar.left + 6, bar.top, bar.right - 24, bar.bottom},
         TextSjisToUtf8Lossy(slot.caption), kWhite, Align::Left, false, true);
    if (slot.style & PlatDsCloseBox) {
      // With oy = 26 the bar is 24 high, so the cross is 18 wide and starts 22 from the bar's
      // right end, clear of the caption text. A very low bar makes s negative and draws no cross.
      int32_t s = bar.bottom - bar.top - 6, x = bar.right - s - 4, y = bar.top + 3;
      for (int32_t k = 0; k < s; ++k) {
        Pixel(c, x + k, y + k, kWhite);
        Pixel(c, x + s - 1 - k, y + k, kWhite);
      }
    }
  }
  // The dialog's own area, then the controls over it.
  for (int32_t y = 0; y < slot.clientHeight; ++y)
    for (int32_t x = 0; x < slot.clientWidth; ++x) {
      int32_t px = ox + x, py = oy + y;
      // The client area can reach past the picture when the size was capped.
      if (px < 0 || py < 0 || px >= w || py >= h) continue;
      // The image must hold clientWidth by clientHeight pixels, since the check above covers the
      // target alone.
      std::memcpy(bgra->data() + (static_cast<size_t>(py) * w + px) * 4,
                  slot.image.data() + (static_cast<size_t>(y) * slot.clientWidth + x) * 4, 4);
    }
  Canvas inside = c;
  // Keeps controls from drawing over the frame and caption.
  inside.clip = Meet(c.clip, PlatRect{ox, oy, ox + slot.clientWidth, oy + slot.clientHeight});
  // Later controls cover earlier ones where they overlap.
  for (const DlgControl& ctl : slot.controls) {
    if (!ctl.visible) continue;
    PlatRect r{ctl.rect.left + ox, ctl.rect.top + oy, ctl.rect.right + ox, ctl.rect.bottom + oy};
    // A fresh copy for each control, so its clip and font do not carry over to the next.
    Canvas own = inside;
    own.clip = Meet(inside.clip, r);
    if (!ctl.fontFace.empty()) {
      own.font = UiFontGet(ctl.fontFace.c_str(), ctl.fontPixels, true);
    }
    // A control wholly outside the client area is skipped.
    if (own.clip.left < own.clip.right && own.clip.top < own.clip.bottom) DrawControl(own, ctl, r);
  }
}

/*
 * Computes the demo's pictures, the lantern's animation and the tune from formulas and small
 * tables. Most scenes are painted straight into a BGRA PicImage from back to front: Put replaces a
 * pixel and Over blends with what is already there, so the order of the drawing calls decides what
 * stays visible. The character goes through Layer instead, which gathers smooth-edged shapes with
 * their alpha and becomes a picture at the end. Random sequences start from fixed seeds and
 * nothing changeable is kept between calls.
 */
#include "tools/lib/demoart.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Channels run from 0 to 255 but stay fractional, and may leave that range, until Byte rounds them
// on the way into a picture.
struct Colour {
  double r, g, b;
};

// The clamp lets callers pass a plain ratio that runs past its end: a hill pixel 150 rows below
// the crest asks for 150 / 120 and simply gets the bottom colour.
Colour Mix(Colour a, Colour b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// All zero bytes mean transparent black, so whatever a painter does not touch stays see-through.
PicImage Blank(int32_t width, int32_t height) {
  PicImage p;
  p.width = width;
  p.height = height;
  p.bgra.assign(static_cast<size_t>(width) * height * 4, 0);
  return p;
}

// Replaces the whole pixel, alpha included, with the bytes in blue, green, red, alpha order.
// Positions outside the picture are dropped, so shapes may hang over an edge.
void Put(PicImage* p, int32_t x, int32_t y, Colour c, double alpha = 255) {
  if (x < 0 || y < 0 || x >= p->width || y >= p->height) return;
  uint8_t* px = &p->bgra[(static_cast<size_t>(y) * p->width + x) * 4];
  px[0] = Byte(c.b), px[1] = Byte(c.g), px[2] = Byte(c.r), px[3] = Byte(alpha);
}

// Has no range check of its own: the caller must pass a position inside the picture.
Colour Get(const PicImage& p, int32_t x, int32_t y) {
  const uint8_t* px = &p.bgra[(static_cast<size_t>(y) * p.width + x) * 4];
  return {double(px[2]), double(px[1]), double(px[0])};
}

// Blends a colour over an opaque picture's pixel with coverage 0..1.
void Over(PicImage* p, int32_t x, int32_t y, Colour c, double coverage) {
  // The range test has to come before Get, which would read outside the buffer. Put then stores
  // alpha 255, so this must not be used where transparency has to survive.
  if (x < 0 || y < 0 || x >= p->width || y >= p->height || coverage <= 0) return;
  Put(p, x, y, Mix(Get(*p, x, y), c, coverage));
}

// A small deterministic random sequence (stars, sparkles).
struct Random {
  uint32_t state;
  uint32_t Next() {
    // The state wraps modulo 2^32. The low eight bits are dropped because in such a generator they
    // repeat after short periods.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  // Gives 0 to n - 1, and n must be above 0. Next returns at most 24 bits, so the result fits the
  // signed type.
  int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }
};

// A soft round light: full within the radius, fading over the glow beyond it.
void Glow(PicImage* p, double cx, double cy, double radius, double glow, Colour c, double peak) {
  // The extra pixel makes up for the fraction lost when the centre and the reach are cut to
  // integers.
  const int32_t reach = static_cast<int32_t>(radius + glow) + 1;
  for (int32_t y = int32_t(cy) - reach; y <= int32_t(cy) + reach; ++y)
    for (int32_t x = int32_t(cx) - reach; x <= int32_t(cx) + reach; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      // The strength falls linearly beyond the radius and is squared below for a softer tail. With
      // radius 34, glow 60 and peak 0.95, a pixel 64 away has t = 0.5 and coverage 0.95 * 0.25,
      // about 0.24.
      const double t = d <= radius ? 1.0 : 1.0 - (d - radius) / glow;
      if (t > 0) Over(p, x, y, c, peak * t * t);
    }
}

// Each star takes its x, y, brightness and ray choice from one sequence, so an added or removed
// draw moves every star after it. maxY must be above 0.
void Stars(PicImage* p, uint32_t seed, int32_t count, int32_t maxY) {
  Random rnd{seed};
  for (int32_t i = 0; i < count; ++i) {
    const int32_t x = rnd.Below(p->width), y = rnd.Below(maxY);
    // Brightness runs from 0.35 to 0.99.
    const double light = 0.35 + rnd.Below(65) / 100.0;
    Over(p, x, y, {255, 250, 235}, light);
    if (rnd.Below(6) == 0) {  // a brighter star with four short rays
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        Over(p, x + dx, y + dy, {255, 250, 235}, light * 0.45);
    }
  }
}

// A vertical sky: colours at fractions of the height, mixed between them.
Colour Sky(const std::vector<std::pair<double, Colour>>& stops, double t) {
  // The stops must be in rising order, since the first one at or beyond t closes the interval. In
  // the title's sky t = 0.3 lies halfway between the stops at 0 and 0.6, giving {33, 24, 66}.
  for (size_t i = 1; i < stops.size(); ++i)
    if (t <= stops[i].first)
      return Mix(stops[i - 1].second, stops[i].second,
                 (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first));
  // Reached when t lies beyond the last stop; the list must hold at least one.
  return stops.back().second;
}

// The title's letters: 5 x 7 cells a letter, '#' lit.
const char* const kLetters[26][7] = {
    {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},
    {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "},
    {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"},
    {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "},
    {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"},
    {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "},
    {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"},
    {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},
    {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"},
    {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "},
    {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"},
    {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"},
    {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"},
    {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"},
    {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},
    {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "},
    {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"},
    {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"},
    {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "},
    {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "},
    {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},
    {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "},
    {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "},
    {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"},
    {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "},
    {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"},
};

// Upper-case letters and blanks in cells of `scale` pixels, centred on cx, with a drop shadow;
// the colour runs from `top` to `bottom` down each letter.
void Letters(PicImage* p, const char* text, int32_t cx, int32_t y, int32_t scale, Colour top,
             Colour bottom) {
  const int32_t n = static_cast<int32_t>(std::strlen(text));
  const int32_t advance = 6 * scale;
  // A letter takes five cells and one blank, but the last has no blank after it, hence the
  // subtracted scale. Ten letters at scale 9 are 10 * 54 - 9 = 531 pixels wide and start 265 left
  // of cx.
  const int32_t x0 = cx - (n * advance - scale) / 2;
  const int32_t shadow = std::max(1, scale / 2);
  // All shadows are laid down first; in a single pass the shadow of one cell would darken
  // neighbouring cells already painted.
  for (int32_t pass = 0; pass < 2; ++pass)
    for (int32_t i = 0; i < n; ++i) {
      // A blank, or any other character without a glyph, draws nothing but still uses up its
      // advance.
      if (text[i] < 'A' || text[i] > 'Z') continue;
      const char* const* rows = kLetters[text[i] - 'A'];
      for (int32_t row = 0; row < 7; ++row)
        for (int32_t col = 0; col < 5; ++col) {
          if (rows[row][col] != '#') continue;
          for (int32_t v = 0; v < scale; ++v)
            for (int32_t u = 0; u < scale; ++u) {
              const int32_t x = x0 + i * advance + col * scale + u, yy = y + row * scale + v;
              if (pass == 0)
                Over(p, x + shadow, yy + shadow, {10, 5, 20}, 0.7);
              else
                Put(p, x, yy, Mix(top, bottom, (row * scale + v) / (7.0 * scale)));
            }
        }
    }
}

// Fractions of a pixel covered by a shape, from 4 x 4 samples.
template <typename Inside>
double Coverage(int32_t x, int32_t y, Inside inside) {
  // The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel in both directions. A shape that takes
  // in 4 of the 16 gives 0.25.
  int32_t hits = 0;
  for (int32_t j = 0; j < 4; ++j)
    for (int32_t i = 0; i < 4; ++i) hits += inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) ? 1 : 0;
  return hits / 16.0;
}

// A picture with straight alpha built by painting shapes over each other (kept premultiplied
// while painting).
struct Layer {
  int32_t width, height;
  // Colour is stored already multiplied by alpha, so overlapping half-covered edges add up without
  // the empty background's black bleeding in.
  std::vector<double> px;  // r, g, b premultiplied, a; 0..1

  Layer(int32_t w, int32_t h) : width(w), height(h), px(static_cast<size_t>(w) * h * 4, 0.0) {}

  // The rectangle is inclusive and clipped to the layer. It only limits which pixels are sampled,
  // so it must enclose the shape or the shape is cut off at its border.
  template <typename Inside>
  void Fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour c, double alpha, Inside inside) {
    for (int32_t y = std::max(0, y1); y <= std::min(height - 1, y2); ++y)
      for (int32_t x = std::max(0, x1); x <= std::min(width - 1, x2); ++x) {
        const double a = alpha * Coverage(x, y, inside);
        if (a <= 0) continue;
        double* d = &px[(static_cast<size_t>(y) * width + x) * 4];
        // The new shape goes over the old content, which keeps the share 1 - a. A cheek of red 240
        // at alpha 0.35 on opaque skin of red 246 gives 84 + 159.9, about 244, and alpha stays 1.
        d[0] = c.r / 255 * a + d[0] * (1 - a);
        d[1] = c.g / 255 * a + d[1] * (1 - a);
        d[2] = c.b / 255 * a + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
      }
  }

  PicImage Picture() const {
    PicImage p = Blank(width, height);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        const double* s = &px[(static_cast<size_t>(y) * width + x) * 4];
        // Alpha is rounded before the test, so coverage too faint for one step of 255 is dropped.
        // The test also keeps the division below away from an alpha of 0.
        const uint8_t alpha = Byte(s[3] * 255);
        if (alpha == 0) continue;  // fully transparent pixels stay 0, 0, 0, 0
        // Dividing by alpha brings the straight colour back: red 200 at half coverage is held as
        // 0.392, and 0.392 / 0.5 * 255 is 200 again.
        Put(&p, x, y, {s[0] / s[3] * 255, s[1] / s[3] * 255, s[2] / s[3] * 255}, alpha);
      }
    return p;
  }
};

// The returned test holds copies of its numbers, so it may outlive this call. Points on the
// outline count as inside, and neither radius may be 0.
auto Ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1;
  };
}

// The ornamental frame: a rounded line `line` pixels wide along the outer edge (dark at both
// sides, gold between, a light stripe in the middle), a small gem inside each corner when `gem`
// is above 0, the rest transparent.
PicImage Frame(int32_t width, int32_t height, int32_t radius, int32_t line, int32_t gem) {
  const Colour dark{28, 24, 36}, gold{196, 156, 84}, light{250, 224, 150}, gemColour{120, 200, 235};
  PicImage p = Blank(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      // Distance in from the rounded outline (pixel centres).
      const double px = x + 0.5, py = y + 0.5;
      // Clamping gives the nearest point of the rectangle spanned by the corner arcs' centres.
      // Width and height must be at least twice the radius, or the clamp's limits would cross.
      const double cx = std::clamp(px, double(radius), double(width - radius));
      const double cy = std::clamp(py, double(radius), double(height - radius));
      // Only a pixel moved in both directions lies in a corner square, where the distance is
      // measured to the arc rather than to a straight side.
      const bool corner = cx != px && cy != py;
      // With radius 8 the very first pixel lies 10.6 from the arc's centre, so d is -2.6 and it
      // stays transparent. A pixel in the top row away from the corners has d = 0.5, which is band
      // 0.
      const double d = corner ? radius - std::hypot(px - cx, py - cy)
                              : std::min({px, py, width - px, height - py});
      if (d < 0 || d >= line) continue;
      const int32_t band = static_cast<int32_t>(d);
      // The dark edges are tested first and win on very thin lines. A line of 5 would run dark,
      // gold, light, gold, dark.
      const Colour c = band == 0 || band == line - 1 ? dark : band == line / 2 ? light : gold;
      Put(&p, x, y, c);
    }
  if (gem == 0) return p;
  // The gems: diamonds just inside the line at the four corners.
  const int32_t at = line + gem + 1;
  // The centres lie line + gem + 1 pixels in, which leaves one empty pixel between a gem's point
  // and the line.
  for (const auto& [gx, gy] : {std::pair{at, at},
                               {width - 1 - at, at},
                               {at, height - 1 - at},
                               {width - 1 - at, height - 1 - at}})
    for (int32_t dy = -gem; dy <= gem; ++dy)
      for (int32_t dx = -gem; dx <= gem; ++dx) {
        // Steps across plus steps down make the diamond: the outermost ring is dark, the centre
        // light and the rest coloured.
        const int32_t r = std::abs(dx) + std::abs(dy);
        if (r > gem) continue;
        Put(&p, gx + dx, gy + dy, r == gem ? dark : r == 0 ? light : gemColour);
      }
  return p;
}

}  // namespace

PicImage DemoTitle() {
  PicImage p = Blank(kDemoScreenWidth, kDemoScreenHeight);
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x)
      Put(&p, x, y,
          Sky({{0, {14, 14, 44}}, {0.6, {52, 34, 88}}, {1, {96, 52, 96}}}, (y + 0.5) / p.height));
  // Stars are scattered over the full height; those that fall low are covered by the hills painted
  // later.
  Stars(&p, 7, 260, p.height);
  Glow(&p, 520, 96, 34, 60, {255, 246, 220}, 0.95);
  // A line of low hills along the bottom.
  for (int32_t x = 0; x < p.width; ++x) {
    // The two waves keep the crest between rows 393 and 447.
    const double h = 420 + 18 * std::sin(x / 70.0) + 9 * std::sin(x / 23.0 + 1.3);
    for (int32_t y = static_cast<int32_t>(h); y < p.height; ++y) Put(&p, x, y, {24, 18, 40});
  }
  Letters(&p, "MARROWLINE", kDemoScreenWidth / 2, 150, 9, {255, 232, 140}, {214, 150, 60});
  Letters(&p, "A SMALL DEMO", kDemoScreenWidth / 2, 242, 4, {220, 220, 245}, {170, 170, 215});
  Letters(&p, "PRESS ENTER", kDemoScreenWidth / 2, 440, 2, {200, 196, 230}, {200, 196, 230});
  return p;
}

PicImage DemoHills() {
  PicImage p = Blank(kDemoScreenWidth, kDemoScreenHeight);
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x)
      Put(&p, x, y,
          Sky({{0, {38, 56, 128}},
               {0.4, {150, 110, 150}},
               {0.62, {246, 170, 112}},
               {1, {255, 214, 150}}},
              (y + 0.5) / p.height));
  // The sun must come before the hills so that they hide the lower part of its glow.
  Glow(&p, 452, 262, 38, 90, {255, 236, 180}, 1.0);
  struct Hill {
    double base, a1, f1, ph1, a2, f2, ph2;
    Colour top, bottom;
  };
  // Listed from far to near, because each hill is painted down to the bottom edge over the one
  // before it.
  const Hill hills[] = {
      {300, 26, 1 / 90.0, 0.4, 10, 1 / 31.0, 2.0, {118, 128, 150}, {96, 112, 128}},
      {352, 30, 1 / 120.0, 2.2, 12, 1 / 40.0, 0.3, {82, 126, 86}, {58, 100, 64}},
      {410, 22, 1 / 150.0, 4.0, 8, 1 / 47.0, 1.1, {56, 104, 52}, {34, 74, 36}},
  };
  for (const Hill& h : hills)
    for (int32_t x = 0; x < p.width; ++x) {
      const double top =
          h.base + h.a1 * std::sin(x * h.f1 + h.ph1) + h.a2 * std::sin(x * h.f2 + h.ph2);
      for (int32_t y = static_cast<int32_t>(top); y < p.height; ++y) {
        // The crest's first row is blended by the part of the pixel below the curve: a top of
        // 300.25 covers 0.75 of row 300. This smooths the outline.
        const double edge = y == static_cast<int32_t>(top) ? 1 - (top - y) : 1;
        Over(&p, x, y, Mix(h.top, h.bottom, (y - top) / 120), edge);
      }
    }
  // A path winding down the nearest hill.
  for (int32_t y = 400; y < p.height; ++y) {
    const double t = (y - 400) / 80.0;
    // The half width grows with the square of t, from 4 at row 400 to 11.5 at row 440, which makes
    // the path seem to come nearer.
    const double cx = 250 + 60 * std::sin(t * 2.2), half = 4 + 30 * t * t;
    for (int32_t x = static_cast<int32_t>(cx - half); x <= static_cast<int32_t>(cx + half); ++x)
      Over(&p, x, y, {196, 170, 120}, 0.8);
  }
  return p;
}

PicImage DemoLake() {
  PicImage p = Blank(kDemoScreenWidth, kDemoScreenHeight);
  constexpr int32_t horizon = 250;
  for (int32_t y = 0; y < horizon; ++y)
    for (int32_t x = 0; x < p.width; ++x)
      Put(&p, x, y, Sky({{0, {84, 140, 214}}, {1, {196, 222, 244}}}, (y + 0.5) / horizon));
  // Clouds: clusters of soft ellipses.
  const double clouds[][3] = {{120, 70, 1.0}, {360, 110, 0.8}, {540, 60, 1.2}};
  // Each cloud is five puffs 26 pixels apart with every second one raised by 10, all times the
  // cloud's scale. Overlapping puffs blend repeatedly and so grow denser.
  for (const auto& c : clouds)
    for (int32_t k = 0; k < 5; ++k) {
      const double cx = c[0] + (k - 2) * 26 * c[2], cy = c[1] - (k % 2) * 10 * c[2];
      const double rx = 34 * c[2], ry = 16 * c[2];
      for (int32_t y = int32_t(cy - ry); y <= int32_t(cy + ry); ++y)
        for (int32_t x = int32_t(cx - rx); x <= int32_t(cx + rx); ++x) {
          const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry, d = u * u + v * v;
          if (d < 1) Over(&p, x, y, {252, 252, 255}, 0.6 * (1 - d));
        }
    }
  // Mountains on the far shore.
  for (int32_t x = 0; x < p.width; ++x) {
    // The absolute sines give pointed valleys and round peaks, with the top between rows 142 and
    // 230.
    const double top = horizon - 20 - 70 * std::fabs(std::sin(x / 140.0 + 0.6)) -
                       18 * std::fabs(std::sin(x / 37.0));
    for (int32_t y = static_cast<int32_t>(top); y < horizon; ++y)
      Put(&p, x, y, Mix({104, 124, 160}, {72, 96, 120}, (y - top) / 90));
  }
  // The water mirrors what is above the horizon, darker and bluer, with ripple lines.
  constexpr int32_t shore = 400;
  // Sky, clouds and mountains must be finished by now, since the water reads its colours back from
  // them.
  for (int32_t y = horizon; y < shore; ++y) {
    // Row 250 copies row 249, and row 399 copies row 100.
    const int32_t mirrored = std::max(0, 2 * horizon - 1 - y);
    for (int32_t x = 0; x < p.width; ++x) {
      // The sideways shift changes with the row and makes the reflection waver. The clamp keeps
      // Get inside the picture.
      const int32_t sx = std::clamp(x + int32_t(3 * std::sin(y * 0.9)), 0, p.width - 1);
      Colour c = Mix(Get(p, sx, mirrored), {30, 70, 120}, 0.35 + 0.3 * (y - horizon) / 150.0);
      // Within a block of 40 columns one row in 11 is lightened, and the next block uses another
      // row: 253 for the first 40 columns, 256 for the following 40.
      if ((y * 7 + x / 40) % 11 == 0) c = Mix(c, {230, 240, 255}, 0.25);
      Put(&p, x, y, c);
    }
  }
  // The near shore: grass with a pebble edge.
  Random rnd{99};
  for (int32_t x = 0; x < p.width; ++x) {
    const double edge = shore + 6 * std::sin(x / 50.0);
    for (int32_t y = static_cast<int32_t>(edge); y < p.height; ++y)
      Put(&p, x, y, Mix({108, 150, 76}, {62, 104, 50}, (y - edge) / 80));
    // Pebbles go on after the grass, on its top five rows, with a one in three chance for each
    // pixel.
    for (int32_t y = static_cast<int32_t>(edge); y < static_cast<int32_t>(edge) + 5; ++y)
      if (rnd.Below(3) == 0) Put(&p, x, y, {170, 160, 140});
  }
  return p;
}

PicImage DemoNight() {
  PicImage p = Blank(kDemoScreenWidth, kDemoScreenHeight);
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x)
      Put(&p, x, y,
          Sky({{0, {8, 10, 30}}, {0.8, {36, 40, 86}}, {1, {52, 52, 96}}}, (y + 0.5) / p.height));
  Stars(&p, 2024, 420, 380);
  // A crescent moon: a bright disc with a darker one cut away.
  Glow(&p, 470, 100, 40, 70, {180, 190, 255}, 0.35);
  // The box leaves a margin around the disc. Coverage by the second disc is taken away from the
  // first instead of being painted, so the sky and glow stay visible in the bite, with smooth
  // edges.
  for (int32_t y = 56; y < 146; ++y)
    for (int32_t x = 426; x < 516; ++x) {
      const double lit = Coverage(x, y, Ellipse(470, 100, 36, 36));
      const double cut = Coverage(x, y, Ellipse(486, 90, 32, 32));
      Over(&p, x, y, {250, 246, 220}, lit * (1 - cut));
    }
  // Pines along the bottom, the farther ones paler.
  Random rnd{5};
  // Row 0 holds the paler, smaller trees, and row 1 is painted over it. The fireflies below
  // continue the same random sequence, so a change in the number of trees moves them too.
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t k = 0; k < 14; ++k) {
      const double cx = k * 48 + rnd.Below(30) + (row ? 20 : 0);
      const double baseY = row ? 480 : 440, h = (row ? 170 : 110) + rnd.Below(50);
      const Colour c = row ? Colour{8, 12, 16} : Colour{22, 28, 44};
      for (int32_t y = int32_t(baseY - h); y < int32_t(baseY); ++y) {
        const double t = (y - (baseY - h)) / h;  // 0 at the tip
        // The width grows from the tip down, and the sine swings it between half and full, which
        // gives the tree its tiers of branches.
        const double half = 4 + t * (row ? 44 : 30) * (0.75 + 0.25 * std::sin(t * 18));
        for (int32_t x = int32_t(cx - half); x <= int32_t(cx + half); ++x) Put(&p, x, y, c);
      }
    }
  // Blended rather than replaced, so the feet of the near trees still show faintly in the dark
  // ground.
  for (int32_t y = 450; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) Over(&p, x, y, {6, 10, 12}, 0.85);
  // Fireflies.
  for (int32_t k = 0; k < 12; ++k)
    Glow(&p, 40 + rnd.Below(560), 380 + rnd.Below(80), 1, 5, {230, 240, 120}, 0.9);
  return p;
}

// Inclusive bounds that enclose everything DemoCharacter paints: the fringe starts near row 94 and
// the dress at the bottom row spans about columns 206 to 434. Keep them in step when the figure
// changes.
PicRegion DemoCharacterRegion() { return {196, 88, 444, kDemoScreenHeight - 1}; }

// Shapes are painted from back to front, so hair, dress, neck, collar, bow, face and fringe each
// cover what came before.
PicImage DemoCharacter() {
  Layer l(kDemoScreenWidth, kDemoScreenHeight);
  const Colour hair{72, 42, 38}, hairLight{112, 68, 56}, skin{246, 214, 190}, dress{40, 118, 132},
      dressDark{26, 82, 96}, collar{236, 236, 226}, eye{44, 34, 64}, cheek{240, 150, 150},
      mouth{190, 96, 96}, ribbon{220, 70, 80};
  constexpr double cx = 320;
  // Long hair behind everything.
  l.Fill(250, 100, 390, 320, hair, 1, [](double x, double y) {
    return Ellipse(cx, 178, 66, 74)(x, y) ||
           (y >= 178 && y <= 312 && std::fabs(x - cx) <= 62 - (y - 178) * 0.06);
  });
  // The dress: a flared shape from the shoulders to the bottom edge, with pleats.
  const auto body = [](double x, double y) {
    return (y >= 252 && std::fabs(x - cx) <= 50 + (y - 252) * 0.28) ||
           Ellipse(cx, 268, 62, 22)(x, y);
  };
  l.Fill(196, 240, 444, 479, dress, 1, body);
  // The added 400 keeps fmod's argument positive across the dress, so pleats are spaced evenly on
  // both sides: 3 pixels wide, at 20, 60 and 100 from the middle. Testing body again stops them at
  // the dress's outline.
  l.Fill(196, 250, 444, 479, dressDark, 1, [&](double x, double y) {
    return y > 330 && body(x, y) && std::fabs(std::fmod(x - cx + 400, 40.0) - 20) < 1.5;
  });
  // Neck and the white collar.
  l.Fill(300, 215, 340, 262, skin, 1,
         [](double x, double y) { return std::fabs(x - cx) <= 15 && y >= 215 && y <= 262; });
  // Each side lies between an outer line moving in and an inner line moving out. They meet at row
  // 280, 19 pixels from the middle, which gives two points.
  l.Fill(270, 246, 370, 292, collar, 1, [](double x, double y) {
    return y >= 250 && std::fabs(x - cx) <= 46 - (y - 250) * 0.9 &&
           std::fabs(x - cx) >= 10 + (y - 250) * 0.3;
  });
  l.Fill(300, 260, 340, 300, ribbon, 1, [](double x, double y) {
    return Ellipse(cx - 10, 272, 11, 7)(x, y) || Ellipse(cx + 10, 272, 11, 7)(x, y) ||
           Ellipse(cx, 272, 5, 5)(x, y);
  });
  // The face, the fringe and the features.
  l.Fill(260, 100, 380, 240, skin, 1, Ellipse(cx, 172, 48, 56));
  // The sine cuts scallops into the lower edge, between rows 142 and 150. The fringe must follow
  // the face to lie over the forehead.
  l.Fill(250, 90, 390, 160, hair, 1, [](double x, double y) {
    return Ellipse(cx, 128, 56, 34)(x, y) && y < 150 - 8 * std::fabs(std::sin((x - cx) / 9));
  });
  l.Fill(280, 100, 330, 130, hairLight, 0.7, Ellipse(cx - 16, 112, 16, 6));
  // The side mirrors the features about the middle. Both highlights sit 2 pixels towards the nose,
  // at 304 and 336, while the cheeks move 6 outward.
  for (const double side : {-1.0, 1.0}) {
    const double ex = cx + side * 18;
    l.Fill(int32_t(ex) - 8, 164, int32_t(ex) + 8, 190, eye, 1, Ellipse(ex, 177, 6, 9));
    l.Fill(int32_t(ex) - 4, 168, int32_t(ex) + 4, 178, {255, 255, 255}, 1,
           Ellipse(ex - 2 * side, 172, 2.2, 2.6));
    l.Fill(int32_t(ex) - 12, 192, int32_t(ex) + 12, 204, cheek, 0.35,
           Ellipse(ex + side * 6, 197, 9, 5));
  }
  // Taking a slightly higher ellipse away from the first leaves a thin curve with raised ends.
  l.Fill(310, 204, 330, 214, mouth, 1, [](double x, double y) {
    return Ellipse(cx, 206, 8, 5)(x, y) && !Ellipse(cx, 203, 9, 5)(x, y);
  });
  return l.Picture();
}

PicImage DemoWindowFrame() { return Frame(112, 80, 8, kDemoWindowFrameLine, 3); }

PicImage DemoNameFrame() { return Frame(112, 34, 6, kDemoNameFrameLine, 0); }

PicImage DemoKeyCursor() {
  constexpr int32_t frames = 8, size = 16;
  const Colour dark{28, 24, 36}, gold{250, 214, 120};
  PicImage p = Blank(frames * size, size);
  for (int32_t k = 0; k < frames; ++k) {
    // The eight frames move by 0, 1, 2, 1, 0, -1, -2, -1 pixels, so the last leads smoothly back
    // to the first.
    const int32_t bob = static_cast<int32_t>(std::lround(2 * std::sin(k * 2 * kPi / frames)));
    // A downward arrow: rows of a triangle 11 wide, its tip 6 rows down.
    for (int32_t row = -1; row <= 7; ++row)
      for (int32_t col = -1; col <= 11; ++col) {
        // Row r runs from column r to 10 - r: 11 pixels in row 0 and a single one in row 5.
        const auto inside = [](int32_t r, int32_t c) {
          return r >= 0 && r <= 5 && c >= r && c <= 10 - r;
        };
        // With the bob and the outline the arrow covers at most columns 1 to 13 and rows 1 to 12
        // of its cell, so no frame spills into the next.
        const int32_t x = k * size + 2 + col, y = 4 + bob + row;
        if (inside(row, col))
          Put(&p, x, y, gold);
        else if (inside(row - 1, col) || inside(row + 1, col) || inside(row, col - 1) ||
                 inside(row, col + 1))
          Put(&p, x, y, dark);
      }
  }
  return p;
}

PicImage DemoMouseCursor() {
  constexpr int32_t cell = 32;
  const Colour dark{28, 24, 36};
  // Two rows of 32-pixel cells with an 8-pixel margin before each: the arrows begin at row 8, the
  // hotspot cell at row 48.
  PicImage p = Blank(8 + kDemoMouseCursorFrames * cell, 8 + cell + 8 + cell);
  // An arrow with its tip at the cell's top-left corner, 16 rows tall; its fill brightens and
  // dims from frame to frame.
  const auto inside = [](int32_t r, int32_t c) {
    return (r >= 0 && r < 12 && c >= 0 && c <= r / 2 + r / 4) ||
           (r >= 12 && r < 16 && c >= (r - 12) + 2 && c <= (r - 12) + 4);
  };
  for (int32_t k = 0; k < kDemoMouseCursorFrames; ++k) {
    const double glow = 0.5 + 0.5 * std::sin(k * 2 * kPi / kDemoMouseCursorFrames);
    const Colour fill = Mix(Colour{230, 180, 90}, Colour{255, 244, 200}, glow);
    for (int32_t r = -1; r <= 16; ++r)
      for (int32_t c = -1; c <= 10; ++c) {
        const int32_t x = 8 + k * cell + c, y = 8 + r;
        // Drops the outline above and left of the cell, where it would push the tip off the corner
        // or mark the cell before.
        if (x < 8 + k * cell || y < 8) continue;  // the tip stays the cell's first pixel
        if (inside(r, c))
          Put(&p, x, y, fill);
        else if (inside(r - 1, c) || inside(r + 1, c) || inside(r, c - 1) || inside(r, c + 1))
          Put(&p, x, y, dark);
      }
  }
  // The hotspot marker: the first pixel with some blue in the cell at (8, 48), the tip.
  Put(&p, 8, 48, Colour{0, 0, 255});
  return p;
}

PicImage DemoLantern() {
  const Colour frame{40, 34, 30}, glass{70, 62, 80}, flame{255, 196, 90}, core{255, 244, 200};
  PicImage p = Blank(kDemoLanternCells * kDemoLanternWidth, kDemoLanternHeight);
  for (int32_t k = 0; k < kDemoLanternCells; ++k) {
    const int32_t x0 = k * kDemoLanternWidth;
    for (int32_t y = 0; y < kDemoLanternHeight; ++y)
      for (int32_t x = 0; x < kDemoLanternWidth; ++x) {
        const bool edge =
            x < 3 || x >= kDemoLanternWidth - 3 || y < 4 || y >= kDemoLanternHeight - 4;
        Put(&p, x0 + x, y, edge ? frame : glass);
      }
    // The flame grows and shrinks from cell to cell, a different height in each.
    static const double kHeights[kDemoLanternCells] = {10, 14, 12, 7};
    const double height = kHeights[k];
    for (int32_t y = 0; y < kDemoLanternHeight; ++y)
      for (int32_t x = 0; x < kDemoLanternWidth; ++x) {
        // The centre moves with the height so that the flame's foot stays at row 34: a height of
        // 14 spans rows 20 to 34. Each cell needs a height above 0, because half of it is the
        // divisor here.
        const double dx = (x - 15.5) / 5.0, dy = (y - (34 - height / 2)) / (height / 2);
        const double d = dx * dx + dy * dy;
        if (d < 1) Put(&p, x0 + x, y, Mix(core, flame, d));
      }
  }
  return p;
}

PicAnm DemoLanternAnm() {
  PicAnm a;
  a.picture = "LANTERN";
  for (int32_t k = 0; k < kDemoLanternCells; ++k) {
    const int32_t x = k * kDemoLanternWidth;
    // The rectangle is inclusive, hence the - 1 on both far edges.
    a.frames.push_back(
        {x, 0, x + kDemoLanternWidth - 1, kDemoLanternHeight - 1, 0, 0, kDemoLanternHold});
    a.sets.push_back({k});
  }
  // The four sets are written out by hand and must be changed along with kDemoLanternCells.
  a.animations = {{0, {0, 1, 2, 3}}};
  return a;
}

PicImage DemoFlake() {
  PicImage p = Blank(4, 4);
  // The packed colour holds red in the highest of three bytes and blue in the lowest.
  const Colour c{double(kDemoFlakeColour >> 16), double(kDemoFlakeColour >> 8 & 0xFF),
                 double(kDemoFlakeColour & 0xFF)};
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) Put(&p, x, y, c);
  return p;
}

std::vector<int16_t> DemoTune(int32_t rate) {
  // A waltz of eight bars: beats of 0.4 s, three to a bar. Notes are MIDI numbers and lengths in
  // beats; each bar has a chord (root, third, fifth).
  struct Note {
    int32_t key;
    double beats;
  };
  // The lengths must add up to 24 beats, eight bars of three, to end together with the chords.
  const std::vector<Note> melody = {
      {76, 1}, {79, 1}, {84, 1}, {83, 1}, {81, 2}, {81, 1}, {79, 1},   {77, 1},   {76, 1}, {74, 2},
      {76, 1}, {79, 1}, {84, 1}, {86, 1}, {84, 1}, {81, 1}, {77, 1.5}, {76, 0.5}, {74, 1}, {72, 3}};
  const int32_t chords[8][3] = {{48, 64, 67}, {45, 60, 64}, {41, 57, 60}, {43, 59, 62},
                                {48, 64, 67}, {45, 60, 64}, {43, 53, 59}, {48, 64, 67}};
  constexpr double beat = 0.4;
  // 8 * 3 * 0.4 is 9.6 seconds, which makes 211680 frames at a rate of 22050.
  const int32_t frames = static_cast<int32_t>(std::lround(8 * 3 * beat * rate));
  std::vector<double> left(frames, 0.0), right(frames, 0.0);
  // One plucked tone: a few harmonics under a quick attack and a falling envelope.
  const auto tone = [&](int32_t key, double start, double length, double volume, double pan) {
    // Key 69 is 440 Hz and 12 keys double it, so key 81 is 880 Hz.
    const double f = 440 * std::pow(2.0, (key - 69) / 12.0);
    const int32_t first = static_cast<int32_t>(start * rate);
    const int32_t count = static_cast<int32_t>(length * rate);
    // The second test cuts off a tone that would run past the end of the buffers.
    for (int32_t i = 0; i < count && first + i < frames; ++i) {
      const double t = double(i) / rate;
      // The level rises in 10 ms, decays, and fades to zero over the last 30 ms so that a note
      // does not end in a click. Halfway through a one-beat tone, at 0.2 s, it is about 0.59.
      const double env =
          std::min(1.0, t / 0.01) * std::exp(-2.6 * t) * std::min(1.0, (length - t) / 0.03);
      const double w = 2 * kPi * f * t;
      const double s = volume * env * (std::sin(w) + 0.3 * std::sin(2 * w) + 0.1 * std::sin(3 * w));
      // Tones are added, so overlapping notes mix. A pan of 0 is fully left and 1 fully right.
      left[first + i] += s * (1 - pan);
      right[first + i] += s * pan;
    }
  };
  double at = 0;
  for (const Note& n : melody) {
    tone(n.key, at * beat, n.beats * beat, 0.30, 0.6);
    at += n.beats;
  }
  for (int32_t bar = 0; bar < 8; ++bar) {
    const double start = bar * 3 * beat;
    // The root sounds on the first beat and rings half a beat longer; the third and fifth follow
    // softly on beats two and three.
    tone(chords[bar][0], start, beat * 1.5, 0.30, 0.5);
    for (int32_t b = 1; b < 3; ++b)
      for (int32_t k = 1; k < 3; ++k) tone(chords[bar][k], start + b * beat, beat, 0.12, 0.35);
  }
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  for (int32_t i = 0; i < frames; ++i) {
    // Added tones can exceed full scale, so they are clamped before the narrowing cast, which
    // would otherwise wrap. Left and right alternate, two samples a frame.
    out[2 * i] = static_cast<int16_t>(std::clamp(std::lround(left[i] * 32767), -32767L, 32767L));
    out[2 * i + 1] =
        static_cast<int16_t>(std::clamp(std::lround(right[i] * 32767), -32767L, 32767L));
  }
  return out;
}

PicImage DemoPhoto(bool alpha) {
  PicImage p = Blank(kDemoScreenWidth, kDemoScreenHeight);
  uint32_t seed = 2024;
  auto noise = [&seed] {  // -6..6, the same every call
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 16) % 13) - 6;
  };
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) {
      const double u = double(x) / p.width, v = double(y) / p.height;
      Colour c = Mix(Mix({70, 110, 170}, {220, 170, 120}, v), {90, 140, 60},
                     0.5 + 0.5 * std::sin(u * 5 * kPi + v * 3));
      // Each channel gets its own noise. A braced list is evaluated from left to right, so the
      // draws keep a fixed order; Byte later clamps any excess.
      c = {c.r + noise(), c.g + noise(), c.b + noise()};
      // With alpha the picture fades from opaque at the left edge to almost clear at the right.
      Put(&p, x, y, c, alpha ? 255 * (1 - u) : 255);
    }
  return p;
}

PicImage DemoFlat(bool alpha) {
  PicImage p = Blank(kDemoScreenWidth, kDemoScreenHeight);
  const Colour colours[] = {{240, 240, 235}, {40, 60, 120}, {200, 60, 50}, {60, 150, 90}};
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) {
      // Blocks of 160 x 120 pixels take the colours in diagonal order: x = 200, y = 130 gives 1 +
      // 1 = 2, the red one.
      const int32_t area = (x / 160 + y / 120) % 4;
      // Cleared areas have alpha 0 but keep their colour bytes, unlike the empty pixels of a Layer
      // picture.
      Put(&p, x, y, colours[area], alpha && area == 0 ? 0 : 255);
    }
  return p;
}

// Window drawing: frames of every type composed onto the screen, each pixel checked against the
// pixel of the frame picture its part places there, the frame layout, the name window, picture
// characters, the character offset, the key-wait cursor's frames and the back's colour.
#include <algorithm>
#include <cstring>
#include <vector>

#include "blit/compose.h"
#include "core/window/keys.h"
#include "core/window/window.h"
#include "graphics/dispmap.h"
#include "tests/message/draw_fixture.h"

namespace {

constexpr uint32_t kRgb = 0x00FFFFFF;
constexpr uint32_t kBackground = 0xFF404040;
constexpr uint32_t kMagenta = 0xFFFF00FF;

// A frame picture whose every pixel has a colour of its own, made from its place, so the screen
// shows which pixel of the picture each of its pixels came from; the top-left pixel's colour is
// the colour key (transparent), and no other pixel has it.
uint32_t FramePixel(int32_t x, int32_t y) {
  return 0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8;
}

// The frame pictures of the five layout types, as worked out by hand from the parts they are cut
// into. Each picture is a top and a bottom row `border` high, each a corner, the edge piece that
// repeats along the window and a corner, with the sides between them `side` wide, each a top
// piece, the edge piece that repeats down the window and a bottom piece.
struct FrameType {
  int32_t width, height;
  int32_t border, side;
  int32_t cornerW, edgeW;         // the rows' corners and edge piece
  int32_t endH;                   // the sides' top and bottom pieces
  int32_t edgeY, edgeH, bottomY;  // the sides' edge piece and bottom piece in the picture
};
constexpr FrameType kFrameTypes[5] = {
    {112, 64, 8, 8, 48, 16, 16, 24, 16, 40},    {112, 80, 16, 16, 48, 16, 16, 32, 16, 48},
    {168, 120, 24, 16, 72, 24, 16, 48, 16, 72},  // the side pieces stand 8 pixels apart
    {112, 50, 8, 8, 48, 16, 16, 24, 2, 26},     {112, 34, 8, 8, 48, 16, 8, 16, 2, 18},
};

// The picture pixel a frame of the type shows at its pixel (x, y) when laid out w x h: the rows'
// edge piece repeats from the left corner on, the sides' from the top piece down; -1, -1 inside.
void FrameSource(const FrameType& t, int32_t w, int32_t h, int32_t x, int32_t y, int32_t* px,
                 int32_t* py) {
  const bool row = y < t.border || y >= h - t.border;
  const bool side = x < t.side || x >= w - t.side;
  *px = *py = -1;
  if (!row && !side) return;
  *px = x < t.cornerW        ? x
        : x >= w - t.cornerW ? t.width - (w - x)
                             : t.cornerW + (x - t.cornerW) % t.edgeW;
  if (!row) *px = x < t.side ? x : t.width - (w - x);
  const int32_t down = y - t.border;  // into the side
  *py = y < t.border                 ? y
        : y >= h - t.border          ? t.height - (h - y)
        : down < t.endH              ? t.border + down
        : y >= h - t.border - t.endH ? t.bottomY + y - (h - t.border - t.endH)
                                     : t.edgeY + (down - t.endH) % t.edgeH;
}

PicImage FramePicture(int32_t type) {
  const FrameType& t = kFrameTypes[type];
  PicImage pic = Solid(t.width, t.height, 0);
  for (int32_t y = 0; y < t.height; ++y)
    for (int32_t x = 0; x < t.width; ++x) Fill(&pic, x, y, 1, 1, FramePixel(x, y));
  return pic;
}

// Window 7 framed by set 0 of the type, its own background painted (10, 20, 30), one character
// printed, shown at (50, 60).
void FramedWindow(int32_t type) {
  gWakuType[0] = type;
  std::strcpy(gWakuConfigs[0][0].name, "WAKU");
  if (type == 5) std::strcpy(gWakuConfigs[0][0].back, "WAKUBACK");
  MwTest::Configure(7, [](MwConfig& c) {
    c.mojiSize = 8, c.mojiRepX = c.mojiRepY = 0, c.mojiCntX = 10, c.mojiCntY = 2;
    c.wakuSetNo = 0, c.wakuNo = 0, c.wakuMod = 1;
    c.attrMod = 1, c.attrR = 10, c.attrG = 20, c.attrB = 30, c.attrAlpha = 255, c.attrFilter = 1;
    c.posX = 50, c.posY = 60, c.posFromRight = c.posFromBottom = 0;
  });
  gColorTable[0] = ColorTableEntry{255, 255, 255, 255};
  MwPutChar(7, 0x82A0, 0, 1);
  MwLayout(7, 1);
  gMwRuntime[7].obj.shown = 1;
}

TEST_F(DrawTest, FramesOfEveryTypeAreDrawnFromTheirParts) {
  for (int32_t type = 0; type <= 5; ++type) {
    StartOver();
    PicImage frame = FramePicture(type == 5 ? 0 : type);
    if (type == 5) Fill(&frame, 8, 8, 96, 48, FramePixel(0, 0));  // a clear middle shows the back
    PutPicture("WAKU", frame);
    if (type == 5) {
      // Cut like the frame: its top-left colour becomes transparent.
      PicImage back = Solid(112, 64, 0xFF202020);
      Fill(&back, 0, 0, 1, 1, kMagenta);
      PutPicture("WAKUBACK", back);
    }
    FramedWindow(type);
    WakuCheckFixedSize();
    MwLayout(7, 1);
    Compose(kBackground);
    const MwRuntime& r = gMwRuntime[7];
    ASSERT_EQ(r.frameX, 50) << type;
    ASSERT_EQ(r.frameY, 60) << type;
    // The screen at the frame's pixel (x, y), and whether it shows the picture's pixel (px, py).
    const auto at = [&](int32_t x, int32_t y) { return Screen(r.frameX + x, r.frameY + y) & kRgb; };
    const auto shows = [&](int32_t x, int32_t y, int32_t px, int32_t py) {
      return at(x, y) == (FramePixel(px, py) & kRgb);
    };
    // The character: a 4 x 4 box one pixel right of the pen, its top 5 above the baseline.
    const auto inCharacter = [&](int32_t sx, int32_t sy) {
      return sx >= r.originX + 1 && sx < r.originX + 5 && sy >= r.originY + 2 && sy < r.originY + 6;
    };
    EXPECT_EQ(Screen(r.originX + 2, r.originY + 3) & kRgb, kRgb) << type;
    if (type == 5) {
      // One picture of its own size over the back picture; the back is toned by the window's
      // colour (the compositor's tone of one of its pixels), and where both hold the colour key
      // the screen shows through.
      uint32_t toned = kBackground;
      const uint32_t back = 0xFF202020;
      BltCompose(BltParams{.dst = &toned,
                           .dstWidth = 1,
                           .dstHeight = 1,
                           .src = &back,
                           .srcWidth = 1,
                           .srcHeight = 1,
                           .toneR = 10,
                           .toneG = 20,
                           .toneB = 30});
      int32_t wrong = 0;
      for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 112; ++x) {
          if (inCharacter(r.frameX + x, r.frameY + y)) continue;
          const bool middle = x >= 8 && x < 104 && y >= 8 && y < 56;
          const uint32_t want = middle ? toned : x == 0 && y == 0 ? kBackground : FramePixel(x, y);
          wrong += at(x, y) != (want & kRgb) ? 1 : 0;
        }
      EXPECT_EQ(wrong, 0);
    } else {
      const FrameType& t = kFrameTypes[type];
      const int32_t w = r.frameW, h = r.frameH;
      // The rows and the sides close the frame.
      EXPECT_EQ(w, 2 * t.cornerW + r.edgeCountX * t.edgeW) << type;
      EXPECT_EQ(h, 2 * (t.border + t.endH) + r.edgeCountY * t.edgeH) << type;
      // Every pixel of the frame around the back is the picture's pixel its part gives, but the
      // colour key's, where the screen shows through.
      int32_t wrong = 0, first = -1;
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
          int32_t px, py;
          FrameSource(t, w, h, x, y, &px, &py);
          if (px < 0 || (x == 0 && y == 0)) continue;
          if (!shows(x, y, px, py) && wrong++ == 0) first = y * w + x;
        }
      EXPECT_EQ(wrong, 0) << "type " << type << ", first at " << first % w << "," << first / w;
      EXPECT_EQ(at(0, 0), kBackground & kRgb) << type;
      EXPECT_EQ(Screen(r.backX + r.backW / 2, r.backY + r.backH / 2) & kRgb, 0x0A141Eu) << type;
    }
    // Nothing is drawn outside the frame.
    int32_t outside = 0;
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x)
        if (x < r.frameX || x >= r.frameX + r.frameW || y < r.frameY || y >= r.frameY + r.frameH)
          outside += (Screen(x, y) & kRgb) != (kBackground & kRgb) ? 1 : 0;
    EXPECT_EQ(outside, 0) << type;
  }
}

TEST_F(DrawTest, TheFrameIsCentredOnTheTextAreaAndTheBackReachesIntoTheBorder) {
  struct Case {
    int32_t type, w, h, area;
    int32_t countX, countY, dx, dy, frameW, frameH, backW, backH;
  } cases[] = {
      {0, 200, 60, 0, 8, 2, -12, -10, 224, 80, 208, 64},
      {0, 10, 10, 0, 1, 1, -51, -27, 112, 64, 96, 48},   // narrower than one piece
      {0, 200, 60, 4, 7, 2, -4, -10, 208, 80, 200, 72},  // the back reaches 4 into the border
      {2, 200, 60, 0, 4, 2, -20, -26, 240, 112, 208, 64},
  };
  for (const Case& c : cases) {
    const WakuGeometry g = WakuLayout(c.type, 100, 100, c.w, c.h, c.area, c.area, c.area, c.area);
    EXPECT_EQ(g.countX, c.countX) << c.type << " " << c.w;
    EXPECT_EQ(g.countY, c.countY) << c.type << " " << c.w;
    EXPECT_EQ(g.frameX, 100 + c.dx);
    EXPECT_EQ(g.frameY, 100 + c.dy);
    EXPECT_EQ(g.frameW, c.frameW);
    EXPECT_EQ(g.frameH, c.frameH);
    EXPECT_EQ(g.backW, c.backW);
    EXPECT_EQ(g.backH, c.backH);
  }
  const WakuGeometry g = WakuLayout(0, 100, 100, 200, 60, 0, 0, 0, 0);
  EXPECT_EQ(g.backX, g.frameX + 8);
  EXPECT_EQ(g.backY, g.frameY + 8);
}

TEST_F(DrawTest, AFixedSizeSetWithPicturesOfTwoSizesIsReportedOnce) {
  gWakuType[3] = 5;
  std::strcpy(gWakuConfigs[3][0].name, "BIG");
  std::strcpy(gWakuConfigs[3][1].name, "SMALL");
  std::strcpy(gWakuConfigs[3][2].name, "BIG");
  PutPicture("BIG", Solid(32, 24, 0xFF112233));
  PutPicture("SMALL", Solid(32, 20, 0xFF112233));
  WakuCheckFixedSize();
  EXPECT_EQ(PlatBoxLogCount(), 1);
  EXPECT_EQ(gWakuFixedWidth[3], 32);
  EXPECT_EQ(gWakuFixedHeight[3], 24);
}

TEST_F(DrawTest, TheNameWindowIsSizedForItsNameAndItsTextPlaced) {
  MwTest::Configure(8, [](MwConfig& c) {
    c.nameMojiSize = 24, c.nameMojiRep = 0, c.nameMojiMin = 6;
    c.nameMojiPosX = 8, c.nameMojiPosY = 4, c.nameCentering = 1;
  });
  MwAllocNameWin(8, "\x82\xa0\x82\xa2");  // あい
  EXPECT_EQ(gMwRuntime[8].nameWinWidth, 160);
  EXPECT_EQ(gMwRuntime[8].nameWinHeight, 32);
  struct Case {
    int32_t centering;
    int32_t firstInk;
  } cases[] = {
      {0, 8 + 1},                            // at the margin; the box glyph starts one pixel in
      {1, 8 + (160 - 16 - 48) / 2 - 2 + 1},  // centred, 2 to the left
      {2, 8 + (160 - 16 - 48) + 1},          // right-aligned
  };
  for (const Case& c : cases) {
    gMwConfig[8].nameCentering = c.centering;
    MwAllocNameWin(8, "\x82\xa0\x82\xa2");
    MwDrawName(8, "\x82\xa0\x82\xa2", 1);
    const MwRuntime& r = gMwRuntime[8];
    const auto* px = static_cast<const uint8_t*>(r.nameWin.data);
    int32_t ink = -1;
    for (int32_t x = 0; x < r.nameWinWidth && ink < 0; ++x)
      for (int32_t y = 0; y < r.nameWinHeight; ++y)
        if (px[(y * r.nameWinWidth + x) * 4 + 3]) ink = x;
    EXPECT_EQ(ink, c.firstInk) << c.centering;
    EXPECT_STREQ(static_cast<const char*>(r.live.name.data), "\x82\xa0\x82\xa2");
  }
  // Sizes that would make no window: held to what makes one.
  gMwConfig[8].nameMojiSize = -5;
  gMwConfig[8].nameMojiRep = -100;
  gMwConfig[8].nameMojiMin = 0;
  MwAllocNameWin(8, "a");
  EXPECT_GT(gMwRuntime[8].nameWinWidth, 0);
  EXPECT_GT(gMwRuntime[8].nameWinHeight, 0);
}

TEST_F(DrawTest, ACharacterSitsInTheMiddleOfItsLine) {
  struct Case {
    int32_t size, repY, offset;
  } cases[] = {{24, 6, 2}, {24, 0, 0}, {24, 1, 0}, {8, 9, 3}};
  for (const Case& c : cases) {
    MwTest::Configure(9, [&](MwConfig& m) {
      m.mojiSize = c.size, m.mojiRepX = 0, m.mojiRepY = c.repY, m.mojiCntX = 4, m.mojiCntY = 2;
    });
    MwPutChar(9, 0x82A0, 0, 0);
    MwPutChar(9, 'a', 1, 0);
    const MojiEntry* log = static_cast<const MojiEntry*>(gMwRuntime[9].live.log.data);
    EXPECT_EQ(log[0].y, c.offset) << c.size << "/" << c.repY;
    EXPECT_EQ(log[1].x, c.size);                          // a full advance
    EXPECT_EQ(gMwState[9].cursorX, c.size + c.size / 2);  // then half of one
  }
}

TEST_F(DrawTest, PictureCharactersComeFromThePictureOfTheirSizeOrTheNextSmaller) {
  // Two pictures: 10 cells of 16 and 4 cells of 24, each cell in its own colour.
  PicImage small = Solid(160, 16, 0xFF000000), big = Solid(96, 24, 0xFF000000);
  for (int32_t k = 0; k < 10; ++k)
    Fill(&small, k * 16, 0, 16, 16, 0xFF0000FFu | static_cast<uint32_t>(k + 1) << 20);
  for (int32_t k = 0; k < 4; ++k)
    Fill(&big, k * 24, 0, 24, 24, 0xFF0000FFu | static_cast<uint32_t>(k + 1) << 12);
  PutPicture("SMALL", small);
  PutPicture("BIG", big);
  std::strcpy(gEmojiNames[0], "BIG");
  std::strcpy(gEmojiNames[1], "SMALL");
  MsgInitEmoji();
  MsgLoadEmoji();
  struct Case {
    int32_t number, size, lineHeight;
    int32_t x, y;     // first pixel drawn
    uint32_t colour;  // there (0: nothing drawn)
  } cases[] = {
      {3, 20, 20, 2, 1, 0xFF4000FF},    // the 16-pixel picture, 2 right, 1 down
      {2, 24, 24, 0, 0, 0xFF0030FF},    // the picture of that size
      {1, 12, 12, -1, -1, 0},           // no picture of 12 or less
      {99, 16, 16, -1, -1, 0},          // cell 99 of a 10-cell picture
      {105, 20, 20, 2, 1, 0xFF6000FF},  // numbers count modulo 100
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> dst(40 * 40, 0);
    MsgDrawEmoji(dst.data(), 40, 40, 0, 0, c.number, c.size, c.lineHeight, nullptr, nullptr);
    int32_t first = -1;
    for (int32_t i = 0; i < 40 * 40 && first < 0; ++i)
      if (dst[i] != 0) first = i;
    if (c.colour == 0) {
      EXPECT_EQ(first, -1) << c.number;
      continue;
    }
    ASSERT_GE(first, 0) << c.number;
    EXPECT_EQ(first % 40, c.x) << c.number;
    EXPECT_EQ(first / 40, c.y) << c.number;
    EXPECT_EQ(dst[first] & kRgb, c.colour & kRgb) << c.number;
  }
  // A tint colours the cell fully; a shadow copies the cell in its colour two pixels off.
  std::vector<uint32_t> dst(40 * 40, 0);
  const FontColor tint{255, 0, 0}, shadow{0, 0, 9};
  MsgDrawEmoji(dst.data(), 40, 40, 0, 0, 0, 16, 18, &tint, &shadow);
  EXPECT_EQ(dst[0] & kRgb, 0xFF0000u);
  EXPECT_EQ(dst[17 * 40 + 17] & kRgb, 0x000009u);
  MsgFreeEmoji();
  MsgInitEmoji();
}

TEST_F(DrawTest, KeyCursorPicturesAreCutIntoTheirFrames) {
  PicImage strip = Solid(128, 16, 0xFF000000);
  for (int32_t k = 0; k < 8; ++k) Fill(&strip, k * 16, 0, 16, 16, 0xFF000010u * (k + 1));
  Fill(&strip, 0, 0, 1, 1, kMagenta);
  PutPicture("CUR", strip);
  struct Case {
    int32_t cont, size, speed;
    int32_t frames, side, cycle;
  } cases[] = {{8, 16, 1000, 8, 16, 1000}, {10, 16, 1000, 10, 16, 1000}, {0, 100, -5, 1, 64, 0}};
  for (const Case& c : cases) {
    std::strcpy(gCursorConfigs[2].name, "CUR");
    gCursorConfigs[2].cont = c.cont;
    gCursorConfigs[2].width = gCursorConfigs[2].height = c.size;
    gCursorConfigs[2].speed = c.speed;
    CurLoadKey(2);
    const CursorImage& img = gKeyCursors[2];
    EXPECT_EQ(img.frameCount, c.frames) << c.cont;
    EXPECT_EQ(img.frameWidth, std::min(c.size, 64)) << c.cont;
    EXPECT_EQ(img.cycleMs, c.cycle) << c.cont;
    EXPECT_EQ(img.image.kind, kImgParts);
    CurFreeKey(2);
  }
  // Frame 3 holds its own colour; frames past the picture hold nothing.
  gCursorConfigs[2].cont = 10;
  gCursorConfigs[2].width = gCursorConfigs[2].height = 16;
  CurLoadKey(2);
  std::vector<uint32_t> dst(640 * 480, 0);
  gDrawTarget = DrawTarget{reinterpret_cast<uint8_t*>(dst.data()), 640, 480};
  gDrawClip = DirtyRect{0, 0, 639, 479};
  DispObj d{};
  DispObjInit(&d, 3, 0, 0, 1, nullptr);
  DispObjDraw(&gKeyCursors[2].image, &d, 0, -1, 0, 0);
  EXPECT_EQ(dst[5 * 640 + 5] & kRgb, 0x000040u);
  d.part = 9;
  std::fill(dst.begin(), dst.end(), 0);
  DispObjDraw(&gKeyCursors[2].image, &d, 0, -1, 0, 0);
  EXPECT_EQ(std::count(dst.begin(), dst.end(), 0u), 640 * 480);
  CurFreeKey(2);
}

TEST_F(DrawTest, TheKeyCursorSitsAfterTheTextAndIsCentredOnLargerCharacters) {
  gKeyCursors[4].frameWidth = gKeyCursors[4].frameHeight = 32;
  gKeyCursors[4].frameCount = 1;
  gPlaySettings.keywaitPCursor = 4;
  struct Case {
    int32_t size, mode;
    int32_t x, y;
  } cases[] = {
      {24, 1, 40, 16},              // at the text cursor, not centred
      {40, 1, 40 + 4, 16 + 8},      // centred 4 right, 8 lower
      {40, 0, 3 * 40 + 4, 40 + 8},  // at the last cell of the text area
      {40, 2, 7, 9},                // where KEYCUR_MOD says
  };
  for (const Case& c : cases) {
    MwTest::Configure(10, [&](MwConfig& m) {
      m.mojiSize = c.size, m.mojiRepX = m.mojiRepY = 0, m.mojiCntX = 3, m.mojiCntY = 2;
      m.keyCurMod = c.mode, m.keyCurX = 7, m.keyCurY = 9;
    });
    gMwState[10].cursorX = 40;
    gMwState[10].cursorY = 16;
    MwShowKeyCursor(10, 1);
    EXPECT_EQ(gKeyCursorSprite.x, c.x) << c.size << " mode " << c.mode;
    EXPECT_EQ(gKeyCursorSprite.y, c.y) << c.size << " mode " << c.mode;
    EXPECT_EQ(gKeyCursorSprite.obj.shown, 1);
  }
}

TEST_F(DrawTest, TheBackIsPaintedInTheWindowsColourLighterWhileHovered) {
  FramedWindow(0);
  PutPicture("WAKU", FramePicture(0));
  gMwConfig[7].attrR = 100, gMwConfig[7].attrG = 100, gMwConfig[7].attrB = 150;
  MwSetAttr(7, 100, 100, 150, 255, 1);
  gMwRuntime[7].obj.opacity = 128;
  gIniWindowBoxHitMode = 2;
  struct Case {
    int32_t hover;
    uint32_t colour;
  } cases[] = {{0, 0x646496}, {1, 0xA4A4D6}};
  for (const Case& c : cases) {
    gMwRuntime[7].hoverAny = c.hover;
    // Onto black: half of the colour at alpha 128.
    Compose(0xFF000000);
    const MwRuntime& r = gMwRuntime[7];
    const uint32_t got = Screen(r.backX + 20, r.backY + 20) & kRgb;
    const uint32_t want = c.colour;
    for (int32_t shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int32_t>((got >> shift) & 0xFF),
                  static_cast<int32_t>(((want >> shift) & 0xFF) * 128 / 255), 1)
          << c.hover;
  }
}

TEST_F(DrawTest, ADraggedWindowShowsWhatItsMoveModeAllows) {
  struct Case {
    int32_t moveMode;
    bool frame, back, text;
  } cases[] = {{0, false, false, false},
               {1, true, false, false},
               {2, true, true, false},
               {3, true, true, true}};
  for (const Case& c : cases) {
    StartOver();
    PutPicture("WAKU", FramePicture(0));
    FramedWindow(0);
    gIniWindowMoveMode = c.moveMode;
    Compose(kBackground);  // the window's rectangle as drawn, before the drag
    MwRuntime& r = gMwRuntime[7];
    r.dragging = 2;
    Compose(kBackground);
    EXPECT_EQ(Screen(r.frameX + 20, r.frameY + 2) != kBackground, c.frame) << c.moveMode;
    // Without the frame, an outline of the frame rectangle in inverted colours.
    EXPECT_EQ((Screen(r.frameX + 20, r.frameY) & kRgb) == (~kBackground & kRgb), !c.frame)
        << c.moveMode;
    EXPECT_EQ((Screen(r.backX + r.backW - 20, r.backY + r.backH - 10) & kRgb) == 0x0A141Eu, c.back)
        << c.moveMode;
    EXPECT_EQ((Screen(r.originX + 2, r.originY + 3) & kRgb) == kRgb, c.text) << c.moveMode;
    r.dragging = 0;
  }
  gIniWindowMoveMode = 0;
}

// Whether the point lies in a rectangle that the next composition draws again.
bool Redrawn(int32_t x, int32_t y) {
  DispMapMerge();
  for (int32_t i = 0; i < gUpdateRects.count; ++i) {
    const auto& u = gUpdateRects.items[i];
    if (x >= u.x1 && x <= u.x2 && y >= u.y1 && y <= u.y2) return true;
  }
  return false;
}

TEST_F(DrawTest, AWindowDroppedAfterAnOutlineDragIsDrawnAgainWhereItLands) {
  PutPicture("WAKU", FramePicture(0));
  FramedWindow(0);
  gIniWindowMoveMode = 0;
  Compose(kBackground);
  MwRuntime& r = gMwRuntime[7];
  // Held and moved 200 pixels right: only the outline follows the pointer.
  r.dragging = 2;
  r.dragMouseX = r.dragMouseY = 0;
  r.dragWinX = gMwState[7].x, r.dragWinY = gMwState[7].y;
  gKeyState.records[kKeyLeftButton].down = 1;
  gMouseFocus = 0;
  gMouseX = 200, gMouseY = 0;
  MwLayout(7, 0);
  Compose(kBackground);
  ASSERT_EQ(r.frameX, 250);
  // Dropped: the inside of the window at its new place is composed again.
  gKeyState.records[kKeyLeftButton].down = 0;
  MwLayout(7, 0);
  DispMapFill(0);
  gUpdateRects.count = 0;
  MwPrepareDraw(7);
  EXPECT_TRUE(Redrawn(r.backX + r.backW / 2, r.backY + r.backH / 2));
  gIniWindowMoveMode = 0;
}

TEST_F(DrawTest, TheRowHighlightedWhenAChoiceEndsIsDrawnAgain) {
  FramedWindow(0);
  Compose(kBackground);
  MwRuntime& r = gMwRuntime[7];
  MwAllocSelList(7, 2);
  auto* items = static_cast<SelItem*>(r.selList.data);
  items[0] = SelItem{-4, 0, 60, 7, 0, 0, 0, {}, 0};
  items[1] = SelItem{-4, 8, 60, 15, 0, 0, 0, {}, 0};
  r.selHighlight = 1;
  MwFreeSelList(7);
  DispMapFill(0);
  gUpdateRects.count = 0;
  MwPrepareDraw(7);
  EXPECT_TRUE(Redrawn(r.originX + 30, r.originY + 12));
  EXPECT_EQ(r.selRememberValid, 0);
}

}  // namespace

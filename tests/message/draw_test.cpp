// Window drawing: frames of every type composed onto the screen against a picture composed here
// from the frame picture's parts, the frame layout, the name window, picture characters, the
// character offset, the key-wait cursor's frames and the back's colour.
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

// The parts of the five layout types (x, y, width, height), as the frame pictures are cut.
struct PartRect {
  int32_t x, y, w, h;
};
constexpr PartRect kParts[5][12] = {
    {{0, 0, 48, 8},
     {48, 0, 16, 8},
     {64, 0, 48, 8},
     {0, 8, 8, 16},
     {0, 24, 8, 16},
     {0, 40, 8, 16},
     {104, 8, 8, 16},
     {104, 24, 8, 16},
     {104, 40, 8, 16},
     {0, 56, 48, 8},
     {48, 56, 16, 8},
     {64, 56, 48, 8}},
    {{0, 0, 48, 16},
     {48, 0, 16, 16},
     {64, 0, 48, 16},
     {0, 16, 16, 16},
     {0, 32, 16, 16},
     {0, 48, 16, 16},
     {96, 16, 16, 16},
     {96, 32, 16, 16},
     {96, 48, 16, 16},
     {0, 64, 48, 16},
     {48, 64, 16, 16},
     {64, 64, 48, 16}},
    {{0, 0, 72, 24},
     {72, 0, 24, 24},
     {96, 0, 72, 24},
     {0, 24, 16, 16},
     {0, 48, 16, 16},
     {0, 72, 16, 16},
     {152, 24, 16, 16},
     {152, 48, 16, 16},
     {152, 72, 16, 16},
     {0, 96, 72, 24},
     {72, 96, 24, 24},
     {96, 96, 72, 24}},
    {{0, 0, 48, 8},
     {48, 0, 16, 8},
     {64, 0, 48, 8},
     {0, 8, 8, 16},
     {0, 24, 8, 2},
     {0, 26, 8, 16},
     {104, 8, 8, 16},
     {104, 24, 8, 2},
     {104, 26, 8, 16},
     {0, 42, 48, 8},
     {48, 42, 16, 8},
     {64, 42, 48, 8}},
    {{0, 0, 48, 8},
     {48, 0, 16, 8},
     {64, 0, 48, 8},
     {0, 8, 8, 8},
     {0, 16, 8, 2},
     {0, 18, 8, 8},
     {104, 8, 8, 8},
     {104, 16, 8, 2},
     {104, 18, 8, 8},
     {0, 26, 48, 8},
     {48, 26, 16, 8},
     {64, 26, 48, 8}},
};

uint32_t PartColour(int32_t k) {
  return 0xFF000000u | static_cast<uint32_t>(k * 20 + 10) << 16 |
         static_cast<uint32_t>(k * 7 + 5) << 8 | static_cast<uint32_t>(200 - k * 10);
}

// The frame picture of a type: each part in its own colour, the top-left pixel magenta (the
// colour key, transparent).
PicImage FramePicture(int32_t type) {
  int32_t w = 0, h = 0;
  for (const PartRect& p : kParts[type]) w = std::max(w, p.x + p.w), h = std::max(h, p.y + p.h);
  PicImage pic = Solid(w, h, 0xFF000000);
  for (int32_t k = 0; k < 12; ++k) {
    const PartRect& p = kParts[type][k];
    Fill(&pic, p.x, p.y, p.w, p.h, PartColour(k));
  }
  Fill(&pic, 0, 0, 1, 1, kMagenta);
  return pic;
}

// The picture the screen should show, composed here.
struct Expected {
  std::vector<uint32_t> px = std::vector<uint32_t>(640 * 480, kBackground);
  void Rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c) {
    for (int32_t yy = std::max(y, 0); yy < std::min(y + h, 480); ++yy)
      for (int32_t xx = std::max(x, 0); xx < std::min(x + w, 640); ++xx) px[yy * 640 + xx] = c;
  }
  // Part k of a type at (x, y): its colour, but where it holds the colour key.
  void Part(int32_t type, int32_t k, int32_t x, int32_t y) {
    const PartRect& p = kParts[type][k];
    Rect(x, y, p.w, p.h, PartColour(k));
    if (k == 0) px[y * 640 + x] = keyBelow;
  }
  uint32_t keyBelow = 0;
};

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
    if (type == 5) Fill(&frame, 8, 8, 96, 48, kMagenta);  // a clear middle shows the back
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
    Expected e;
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
      e.keyBelow = kBackground;
      e.Rect(r.frameX, r.frameY, 112, 64, 0xFF000000);
      e.Rect(r.frameX + 8, r.frameY + 8, 96, 48, toned);
      for (int32_t k = 0; k < 12; ++k)
        e.Part(0, k, r.frameX + kParts[0][k].x, r.frameY + kParts[0][k].y);
    } else {
      e.Rect(r.backX, r.backY, r.backW, r.backH, 0xFF0A141E);
      e.keyBelow = e.px[r.frameY * 640 + r.frameX];
      const PartRect* p = kParts[type];
      int32_t x = r.frameX, y = r.frameY;
      e.Part(type, 0, x, y);
      x += p[0].w;
      for (int32_t i = 0; i < r.edgeCountX; ++i, x += p[1].w) e.Part(type, 1, x, y);
      e.Part(type, 2, x, y);
      y = r.frameY + p[0].h;
      e.Part(type, 3, r.frameX, y);
      y += p[3].h;
      for (int32_t i = 0; i < r.edgeCountY; ++i, y += p[4].h) e.Part(type, 4, r.frameX, y);
      e.Part(type, 5, r.frameX, y);
      const int32_t rx = r.frameX + r.frameW - p[6].w;
      y = r.frameY + p[0].h;
      e.Part(type, 6, rx, y);
      y += p[6].h;
      for (int32_t i = 0; i < r.edgeCountY; ++i, y += p[7].h) e.Part(type, 7, rx, y);
      e.Part(type, 8, rx, y);
      y += p[8].h;
      x = r.frameX;
      e.Part(type, 9, x, y);
      x += p[9].w;
      for (int32_t i = 0; i < r.edgeCountX; ++i, x += p[10].w) e.Part(type, 10, x, y);
      e.Part(type, 11, x, y);
      EXPECT_EQ(x + p[11].w, r.frameX + r.frameW) << type;  // the rows close the frame
    }
    // The character: a 4 x 4 box one pixel right of the pen, its top 5 above the baseline.
    e.Rect(r.originX + 1, r.originY + 2, 4, 4, 0xFFFFFFFF);
    int32_t wrong = 0, first = -1;
    for (int32_t i = 0; i < 640 * 480; ++i)
      if ((Screen(i % 640, i / 640) & kRgb) != (e.px[i] & kRgb)) {
        if (first < 0) first = i;
        ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "type " << type << ", first at " << first % 640 << "," << first / 640
                        << ": " << std::hex << Screen(first % 640, first / 640) << " not "
                        << e.px[first];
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

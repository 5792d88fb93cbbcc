// Display objects: covered rectangles, change marking, drawing into the pass's target within its
// clip, and the record's saved layout.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/dispobj.h"
#include "graphics/image.h"
#include "graphics/sprite.h"
#include "tests/support/graphics_fixture.h"

namespace {

// The fixture supplies a 64 x 32 target of four-byte pixels and one picture, either plain pixels
// or a set of sprite slots. A test sets up a DispObj with DispObjInit, then computes its covered
// rectangle, compares it with an earlier record to mark cells, commits it, or draws it into the
// target. Drawing goes through the globals gDrawTarget and gDrawClip, which SetUp points at the
// fixture's buffer. Rectangles have inclusive corners, and -1 in the corners means that nothing is
// covered.
class DispObjTest : public GrpTest {
 protected:
  void SetUp() override {
    GrpTest::SetUp();
    target_.assign(64 * 32 * 4, 0);
    // The global keeps a raw pointer into target_, so tests may refill the vector but must not
    // resize it.
    gDrawTarget = DrawTarget{target_.data(), 64, 32};
    gDrawClip = DirtyRect{0, 0, 63, 31};
  }
  void TearDown() override {
    ImgFree(&image_);
    GrpTest::TearDown();
  }
  // A kind 0 or 1 picture of the given pixels.
  void Pixels(const PicImage& p, int32_t kind) {
    ImgFree(&image_);
    // Resetting the whole struct drops the size and kind of the previous picture, so one test can
    // switch between kinds.
    image_ = GrpImage{};
    MemAllocCopy(&image_.data.handle, &image_.data.data, p.bgra.data(), int32_t(p.bgra.size()),
                 "T");
    image_.width = p.width;
    image_.height = p.height;
    image_.kind = kind;
  }
  // A kind 2 picture whose slots are sprites of the given rectangles of p.
  void Parts(const PicImage& p, const std::vector<PicRegion>& slots) {
    ImgFree(&image_);
    image_ = GrpImage{};
    // Width and height stay 0 for this kind; the tests get their sizes from the slots' rectangles.
    image_.kind = kImgParts;
    for (size_t i = 0; i < slots.size(); ++i) {
      MemBlock b{};
      int32_t size = 0;
      const PicRegion& r = slots[i];
      // A failed ASSERT leaves only this helper, not the calling test, which would go on with
      // fewer slots than it asked for.
      ASSERT_EQ(ImgMakeSprite(p.bgra.data(), p.width, p.height, r.x1, r.y1, r.x2, r.y2, 0, 0,
                              &b.handle, &b.data, &size),
                1);
      // Each blob takes the next free slot.
      MemDataLinkAdd(&image_.data.handle, &image_.data.data, int32_t(slots.size()), b.data, size);
      // The temporary sprite is released in each round, while the tests read the slots later, so
      // the linked data must not depend on this block.
      MemFree(&b.handle, &b.data);
    }
  }
  uint32_t At(int32_t x, int32_t y) const { return SupportPixelAt(target_.data(), 64, x, y); }

  std::vector<uint8_t> target_;
  GrpImage image_{};
};

TEST_F(DispObjTest, TheRecordKeepsItsSavedLayout) {
  DispObj d;
  // The fill makes a byte that DispObjInit forgets show up as 0x5A instead of passing as a lucky
  // zero.
  std::memset(&d, 0x5A, sizeof d);
  DispObjInit(&d, 3, 10, 20, 1, nullptr);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&d);
  // Reading by byte offset rather than by field name makes the test fail when a member is moved or
  // resized, which would break existing saves.
  auto i32 = [&](int32_t at) {
    int32_t v;
    std::memcpy(&v, bytes + at, 4);
    return v;
  };
  EXPECT_EQ(i32(0), 3);
  EXPECT_EQ(i32(4), 10);
  EXPECT_EQ(i32(8), 20);
  EXPECT_EQ(i32(16), 0) << "the mask field is written 0";
  EXPECT_EQ(bytes[72], 255) << "opacity";
  EXPECT_EQ(i32(76), 1);
  for (int32_t at : {80, 84, 88, 92}) EXPECT_EQ(i32(at), -1);
  // These are gap bytes between fields: opacity takes byte 72 and the next 32-bit value starts at
  // 76, leaving 73 to 75. They must be zero so that the saved bytes do not depend on old memory.
  for (int32_t at : {21, 22, 23, 54, 55, 73, 74, 75}) EXPECT_EQ(bytes[at], 0) << at;
  // The last argument is optional: the call above passes null, and here the 9 must be reset to 0.
  int32_t parts = 9;
  DispObjInit(&d, 0, 0, 0, 0, &parts);
  EXPECT_EQ(parts, 0);
}

TEST_F(DispObjTest, CoveredRectangleOfEachKind) {
  DispObj d;
  DispObjInit(&d, 1, 5, 6, 1, nullptr);
  Pixels(SupportPicture(10, 4, 1), kImgOpaque);
  DispObjCalcRect(&image_, &d, -1, 100, 200);
  // Record position plus offset gives the corner: 5 + 100 = 105. The bottom is inclusive: 6 + 200
  // + 4 - 1 = 209.
  EXPECT_EQ(d.drawnX1, 105);
  EXPECT_EQ(d.drawnY2, 209);
  PicImage p = SupportPicture(32, 16, 2);
  Parts(p, {{0, 0, 7, 7}, {8, 8, 31, 15}});
  DispObjInit(&d, 1, 5, 6, 1, nullptr);
  DispObjCalcRect(&image_, &d, -1, 0, 0);  // slot 1 through the record's part
  EXPECT_EQ(d.drawnX1, 5);
  EXPECT_EQ(d.drawnX2, 5 + 24 - 1);
  EXPECT_EQ(d.drawnY2, 6 + 8 - 1);
  DispObjInit(&d, 0, 0, 0, 1, nullptr);
  // An explicit part takes precedence over the record's own slot 1, and since 7 does not exist the
  // rectangle becomes -1.
  DispObjCalcRect(&image_, &d, 7, 0, 0);  // no such slot: nothing
  EXPECT_EQ(d.drawnX1, -1);
  DispPartRects list{};
  // Index 31 is the last entry of the list. Slot 0 is 8 x 8, so placed at (2, 3) it ends at y =
  // 10.
  DispObjCalcPartRect(&image_, &d, &list, 31, 0, 2, 3);
  EXPECT_EQ(list.x1[31], 2);
  EXPECT_EQ(list.y2[31], 3 + 7);
  // Past either end of the list: nothing is written, not even into the neighbouring fields (the
  // count before x1[0], y1[0] after x1[31]).
  DispPartRects before;
  // Comparing whole structs filled with a pattern catches a stray write into any field, not just
  // into the entries next to the index.
  std::memset(&before, 0x5A, sizeof before);
  for (int32_t index : {-1, 32}) {
    DispPartRects after = before;
    DispObjCalcPartRect(&image_, &d, &after, index, 0, 2, 3);
    EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0) << index;
  }
}

// Positions from scripts and saves, and boxes from picture files, near the ends of the range: the
// corners are held in range instead of wrapping round.
TEST_F(DispObjTest, CoveredRectangleFarOutsideStaysInRange) {
  PicImage p = SupportPicture(32, 16, 2);
  Parts(p, {{0, 0, 31, 15}});
  int32_t size = 0;
  auto* blob = const_cast<uint8_t*>(ImgSpriteSlot(&image_, 0, &size));
  ASSERT_NE(blob, nullptr);
  // The box value is patched straight into the sprite's bytes, low byte first: 0x7FFFFFF7 becomes
  // F7 FF FF 7F. Added to a position that is already INT32_MAX, it would overflow 32-bit
  // arithmetic.
  for (int32_t i = 0; i < 4; ++i) blob[4 + i] = uint8_t(uint32_t(INT32_MAX - 8) >> (8 * i));
  DispObj d;
  DispObjInit(&d, 0, INT32_MAX, INT32_MIN, 1, nullptr);
  DispObjCalcRect(&image_, &d, -1, 100, -100);
  EXPECT_EQ(d.drawnX1, INT32_MAX);
  EXPECT_EQ(d.drawnY1, INT32_MIN);
  // Drawing has to cope with the same extreme position; a wrapped coordinate could land inside the
  // small target.
  DispObjDraw(&image_, &d, 0, -1, 100, -100, nullptr);
  EXPECT_EQ(At(0, 0), 0u);
  Pixels(SupportPicture(10, 4, 1), kImgOpaque);
  DispObjInit(&d, 0, INT32_MAX, INT32_MAX, 1, nullptr);
  DispObjCalcRect(&image_, &d, -1, 0, 0);
  // Here the size alone causes the overflow: INT32_MAX + 10 - 1 is held at INT32_MAX.
  EXPECT_EQ(d.drawnX2, INT32_MAX);
  EXPECT_EQ(d.drawnY2, INT32_MAX);
}

TEST_F(DispObjTest, ChangesMarkTheOldThenTheNewRectangle) {
  DispObj base;
  DispObjInit(&base, 0, 0, 0, 1, nullptr);
  // The old rectangle is exactly one cell, 16 to 23 on both axes, so any spill into a neighbouring
  // cell is visible in the result.
  base.drawnX1 = 16, base.drawnY1 = 16, base.drawnX2 = 23, base.drawnY2 = 23;
  struct Case {
    const char* name;
    // Each change is applied to a fresh copy of base, so the cases do not build on one another.
    // Moving one pixel gives 17 to 24, which reaches the next cell and yields 16,16,31,23. Hiding
    // the object or losing its rectangle still marks the old place, because what lay beneath must
    // be drawn again.
    void (*change)(DispObj*);
    const char* marked;
  } cases[] = {
      {"nothing", [](DispObj*) {}, ""},
      {"change counter", [](DispObj* d) { ++d->changeCounter; }, "16,16,23,23"},
      {"moved one pixel",
       [](DispObj* d) {
         ++d->x;
         ++d->drawnX1, ++d->drawnX2;
       },
       "16,16,31,23"},
      {"opacity 0", [](DispObj* d) { d->opacity = 0; }, "16,16,23,23"},
      {"hidden", [](DispObj* d) { d->shown = 0; }, "16,16,23,23"},
      {"tint", [](DispObj* d) { d->tintG = 4; }, "16,16,23,23"},
      {"no rectangle now",
       [](DispObj* d) { d->drawnX1 = d->drawnY1 = d->drawnX2 = d->drawnY2 = -1; }, "16,16,23,23"},
  };
  for (const Case& c : cases) {
    DispObj now = base;
    c.change(&now);
    DispObjMarkChanged(&now, &base, nullptr, nullptr);
    EXPECT_EQ(MergedRects(), c.marked) << c.name;
  }
}

TEST_F(DispObjTest, ListsWithOneRectangleChangedMarkEveryRectangle) {
  DispObj a, b;
  DispObjInit(&a, 0, 0, 0, 1, nullptr);
  b = a;
  // The members are the count followed by the arrays x1, y1, x2 and y2, so the second rectangle is
  // (100, 0)-(107, 7).
  DispPartRects now{2, {0, 100}, {0, 0}, {7, 107}, {7, 7}};
  DispPartRects before = now;
  DispObjMarkChanged(&a, &b, &now, &before);
  EXPECT_EQ(MergedRects(), "");
  now.x1[1] = 200, now.x2[1] = 207;
  DispObjMarkChanged(&a, &b, &now, &before);
  // The unchanged first rectangle is marked as well. The old second one, 100 to 107, straddles two
  // cells and gives 96 to 111; the new one fills the single cell 200 to 207.
  EXPECT_EQ(MergedRects(), "0,0,7,7 96,0,111,7 200,0,207,7");
  DispObjCommit(&b, &a, &before, &now);
  EXPECT_EQ(before.x1[1], 200);
  EXPECT_EQ(now.count, 0);
}

TEST_F(DispObjTest, CommitMovesOnlyTheRectanglesInUse) {
  DispObj a, b;
  DispObjInit(&a, 0, 0, 0, 1, nullptr);
  b = a;
  // The second value of each array lies past the count of 1; 55 must not reach the previous list.
  DispPartRects now{1, {5, 55}, {6, 66}, {7, 77}, {8, 88}};
  DispPartRects before{3, {1, 11, 21}, {2, 12, 22}, {3, 13, 23}, {4, 14, 24}};
  DispObjCommit(&b, &a, &before, &now);
  EXPECT_EQ(before.count, 1);
  EXPECT_EQ(before.x1[0], 5);
  EXPECT_EQ(before.y2[0], 8);
  // Past the count the previous list keeps what it held.
  EXPECT_EQ(before.x1[1], 11);
  EXPECT_EQ(before.y2[2], 24);
  EXPECT_EQ(now.count, 0);
}

TEST_F(DispObjTest, CommitMakesTheCurrentRecordThePreviousOne) {
  DispObj now, before;
  DispObjInit(&now, 0, 3, 4, 1, nullptr);
  DispObjInit(&before, 0, 0, 0, 0, nullptr);
  now.drawnX1 = 1, now.drawnY1 = 2, now.drawnX2 = 3, now.drawnY2 = 4;
  DispObjCommit(&before, &now, nullptr, nullptr);
  EXPECT_EQ(before.x, 3);
  EXPECT_EQ(before.drawnX2, 3);
  // The corners are reset after the move, so a rectangle from the last pass cannot be mistaken for
  // one computed in this pass.
  EXPECT_EQ(now.drawnX1, -1);
  EXPECT_EQ(now.drawnY2, -1);
}

TEST_F(DispObjTest, DrawsWithinTheClipAndOnlyWhenShown) {
  PicImage p = SupportPicture(8, 8, 3, SupportAlpha::Varied);
  Pixels(p, kImgOpaque);
  DispObj d;
  DispObjInit(&d, 0, 2, 1, 1, nullptr);
  gDrawClip = DirtyRect{0, 0, 5, 31};
  // Position (2, 1) plus offset (1, 1) puts the picture's first pixel at (3, 2). With the clip
  // ending at x = 5, three of its eight columns are visible.
  DispObjDraw(&image_, &d, 1, -1, 1, 1);
  EXPECT_EQ(At(3, 2), SupportPixel(p, 0, 0));
  EXPECT_EQ(At(5, 2), SupportPixel(p, 2, 0));
  EXPECT_EQ(At(6, 2), 0u) << "outside the clip";
  std::fill(target_.begin(), target_.end(), 0);
  // Opacity 0 and shown 0 are tried separately, so each must suppress drawing by itself.
  d.opacity = 0;
  DispObjDraw(&image_, &d, 1, -1, 0, 0);
  d.opacity = 255, d.shown = 0;
  DispObjDraw(&image_, &d, 0, -1, 0, 0);
  EXPECT_EQ(std::count(target_.begin(), target_.end(), 0), int64_t(target_.size()));
}

TEST_F(DispObjTest, SourceAlphaFollowsTheKindAndThePart) {
  PicImage p = SupportPicture(16, 8, 4);
  // The left eight columns are opaque and the right eight fully clear, so column 8 tells blending
  // from copying.
  for (int32_t i = 0; i < 16 * 8; ++i)
    p.bgra[i * 4 + 3] = (i % 16) < 8 ? 255 : 0;  // right half clear
  std::fill(target_.begin(), target_.end(), 0x80);
  Pixels(p, kImgAlpha);
  DispObj d;
  DispObjInit(&d, 0, 0, 0, 1, nullptr);
  DispObjDraw(&image_, &d, 1, -1, 0, 0);
  EXPECT_EQ(At(0, 0), SupportPixel(p, 0, 0));
  // Only the colour bytes are compared here; the resulting alpha is not part of this check.
  EXPECT_EQ(At(8, 0) & 0xFFFFFF, 0x808080u) << "alpha 0 leaves the target";
  std::fill(target_.begin(), target_.end(), 0x80);
  Pixels(p, kImgOpaque);
  DispObjDraw(&image_, &d, 0, -1, 0, 0);
  EXPECT_EQ(At(8, 0) & 0xFFFFFF, SupportPixel(p, 8, 0) & 0xFFFFFF) << "kind 0 copies";
  // Kind 2: slot 1 through part -1; the empty right half has no part at all.
  std::fill(target_.begin(), target_.end(), 0x80);
  Parts(p, {{0, 0, 3, 3}, {0, 0, 15, 7}});
  // The first value after the record selects slot 1, the 16 x 8 sprite. Drawn at (10, 2), its
  // opaque half ends at (17, 9), and x = 18 must keep the fill, alpha included.
  DispObjInit(&d, 1, 10, 2, 1, nullptr);
  DispObjDraw(&image_, &d, 0, -1, 0, 0);
  EXPECT_EQ(At(10, 2), SupportPixel(p, 0, 0));
  EXPECT_EQ(At(17, 9), SupportPixel(p, 7, 7));
  EXPECT_EQ(At(18, 2), 0x80808080u);
  // The offset of 20 moves a wrongly drawn sprite to row 22, clear of the rows the previous call
  // painted.
  DispObjDraw(&image_, &d, 0, 5, 0, 20);  // no slot 5: nothing
  EXPECT_EQ(At(10, 22), 0x80808080u);
}

TEST_F(DispObjTest, ColourKeySetsAlphaFromTheColour) {
  PicImage p = SupportPicture(4, 1, 0, SupportAlpha::Varied);
  // The explicit length is needed because the bytes contain zeros, which would end a string copy
  // at once.
  std::memcpy(p.bgra.data() + 4, "\x00\xff\x00\x10", 4);  // (0, 255, 0) with alpha 16
  Pixels(p, kImgOpaque);
  ImgColorKeyToAlpha(&image_, 0, 255, 0);
  const auto* px = static_cast<const uint8_t*>(image_.data.data);
  // Bytes 3, 7 and 11 are the alphas of the three pixels checked. Whatever alpha a pixel had is
  // replaced: the key colour's 16 becomes 0 and the others become 255.
  EXPECT_EQ(px[3], 255);
  EXPECT_EQ(px[7], 0);
  EXPECT_EQ(px[11], 255);
}

}  // namespace

/*
 * Prepares the object system on top of the graphics command fixture and offers two ways to draw a
 * frame. Frame steps, computes, draws and commits the objects itself into gCanvas, while
 * ComposedFrame and WholeFrame go through GrpComposeFrame and copy gBackBuffer. Both ways share
 * the global clocks: Frame moves them after drawing, ComposedFrame before composing, and
 * WholeFrame leaves them alone. Cells builds expected pictures from picture_, the same pixels
 * SetUp stores as A3PIC.
 */
#include "tests/graphics/object/obj_fixture.h"

#include <cstring>

#include "core/window/display.h"
#include "core/window/pacing.h"
#include "core/window/window.h"
#include "graphics/dispobj.h"
#include "graphics/frame.h"
#include "graphics/imgcache.h"
#include "graphics/object/anm.h"
#include "graphics/object/object.h"
#include "graphics/object/particle.h"

namespace {

std::vector<uint8_t> gCanvas(640 * 480 * 4);

std::vector<uint8_t> Presented() {
  const auto* px = gBackBuffer;
  return std::vector<uint8_t>(px, px + 640 * 480 * 4);
}

}  // namespace

void ObjTest::SetUp() {
  GrpCmdTest::SetUp();
  // Objects over bank 0 make the frames compose into the window's picture.
  MemAlloc(&gScreenImage.handle, &gScreenImage.data, 640 * 480 * 4, "MEMWIN");
  gComposeSurface = nullptr;
  gPrevScreenBuffer = static_cast<uint8_t*>(gBankTable[0].pixels.data);
  ObjInitAll();
  AnmClearSlots();
  ImgCacheClear();
  PartInitGroups();
  picture_ = SupportPicture(64, 16, 7);
  PutOpaque("A3PIC", picture_);
  PutAnm("A3", A3());
}

void ObjTest::TearDown() {
  ObjFreeAll();
  AnmFreeSlots();
  ImgCacheFree();
  PartFreeGroups();
  MemFree(&gScreenImage.handle, &gScreenImage.data);
  GrpCmdTest::TearDown();
}

PicAnm ObjTest::A3() { return SupportAnmCells("A3PIC"); }

void ObjTest::PutAnm(const std::string& name, const PicAnm& anm) const {
  PutFile("ANM/" + name + ".ANM", PicWriteAnm32(anm));
}

// The result refers to the one gCanvas, which the next call clears, so copy it before comparing
// two frames.
const std::vector<uint8_t>& ObjTest::Frame(int32_t instance) {
  std::fill(gCanvas.begin(), gCanvas.end(), 0);
  gDrawTarget = DrawTarget{gCanvas.data(), 640, 480};
  gDrawClip = DirtyRect{0, 0, 639, 479};
  ObjStepAll(instance);
  ObjComputeAll(instance, 0, 5, 0);
  for (int32_t layer = 0; layer < kObjLayerCount; ++layer) ObjDrawLayer(instance, layer, 0, 5, 0);
  ObjCommitAll(instance, 0, 5, 0);
  // The previous clocks keep the time this frame was drawn at, so the next call sees a 16 ms step.
  gFramePrevClock = gFrameClock;
  gGamePrevClock = gGameClock;
  gFrameClock += 16;
  gGameClock += 16;
  return gCanvas;
}

std::vector<uint8_t> ObjTest::ComposedFrame() {
  gFramePrevClock = gFrameClock;
  gGamePrevClock = gGameClock;
  gFrameClock += 16;
  gGameClock += 16;
  gPrevScreenBuffer = gBackBuffer;
  GrpComposeFrame(1);
  return Presented();
}

std::vector<uint8_t> ObjTest::WholeFrame() {
  gPrevScreenBuffer = gBackBuffer;
  gFullRedraw = 1;
  GrpComposeFrame(1);
  return Presented();
}

int32_t ObjTest::Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Unequal sizes give -1, which no count can be; otherwise a pixel counts once if any of its four
  // bytes differs, alpha included.
  if (a.size() != b.size()) return -1;
  int32_t n = 0;
  for (size_t i = 0; i < a.size(); i += 4) n += std::memcmp(&a[i], &b[i], 4) != 0 ? 1 : 0;
  return n;
}

std::vector<uint8_t> ObjTest::Cells(int32_t x, int32_t y,
                                    std::initializer_list<int32_t> cells) const {
  std::vector<uint8_t> out(640 * 480 * 4, 0);
  for (int32_t c : cells)
    for (int32_t row = 0; row < 16; ++row)
      for (int32_t col = 0; col < 16; ++col) {
        // With x = 100, cell 3 covers columns 148 to 163 and is read from picture columns 48 to
        // 63.
        const int32_t dx = x + 16 * c + col, dy = y + row;
        if (dx < 0 || dx >= 640 || dy < 0 || dy >= 480) continue;
        std::memcpy(&out[(size_t(dy) * 640 + dx) * 4],
                    &picture_.bgra[(size_t(row) * 64 + 16 * c + col) * 4], 4);
      }
  return out;
}

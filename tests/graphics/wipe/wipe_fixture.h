// The transition tests' fixture: the graphics fixture with a composition surface, two different
// pictures in banks 0 and 1, debug mode on (reports land in the message ring), the game clock
// under the test's control and frames run by the frame runner.
#pragma once
#include <cstring>
#include <string>

#include "core/config/settings.h"
#include "core/config/system.h"
#include "core/services/trace.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "graphics/frame.h"
#include "graphics/wipe/wipe.h"
#include "message/message.h"
#include "script/frame.h"
#include "sound/movie.h"
#include "state/proc.h"
#include "tests/support/graphics_fixture.h"

class WipeTest : public GrpTest {
 protected:
  void SetUp() override {
    GrpTest::SetUp();
    MemAlloc(&gScreenImage.handle, &gScreenImage.data, 640 * 480 * 4, "MEMWIN");
    gComposeSurface = nullptr;
    gGrpRefreshMode = 0;
    gMovDevice = -1;
    gWipeSameBg = 0;
    gMwNoAnim = 0;
    gPlaySettings.ctrlUse = 0;
    gCtrlState = 0;
    gShiftDown = 0;
    gDebugMode = 1;
    DbgMessageFree();
    DbgMessageInit();
    WipeInitWork();
    gWipeWork = WipeWork{};
    ProcReset();
    gGameClock = 100000;
    Picture(0, 640, 480, 1);
    Picture(1, 640, 480, 2);
    gPrevScreenBuffer = nullptr;
  }
  void TearDown() override {
    WipeFreeWork();
    DbgMessageFree();
    gDebugMode = 0;
    MemFree(&gScreenImage.handle, &gScreenImage.data);
    ProcReset();
    GrpTest::TearDown();
  }

  static void Picture(int32_t bank, int32_t w, int32_t h, uint32_t seed) {
    PicImage p = SupportPicture(w, h, seed);
    BankFree(bank);
    BankEnsureSize(bank, w, h, kGrpBankCount);
    std::memcpy(gBankTable[bank].pixels.data, p.bgra.data(), p.bgra.size());
  }

  // A transition from bank 1 to bank 0; the rectangle is the whole screen unless given.
  static void Start(int32_t effect, int32_t sub = 0, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0,
                    int32_t duration = 1000, DirtyRect r = {0, 0, 639, 479}, int32_t destX = -1,
                    int32_t destY = -1) {
    WipeSetParams(r.x1, r.y1, r.x2, r.y2, 1, destX < 0 ? r.x1 : destX, destY < 0 ? r.y1 : destY, 0,
                  duration, effect, sub, p1, p2, p3, 0, 0, 0);
  }
  // One frame of the frame runner after the game clock moved on by ms.
  static void Frame(int32_t ms = 16) {
    gGameClock += ms;
    ProcRunFrame();
  }
  // The first three frames: the start, the first composed frame and the armed counters.
  static void Prepare() {
    for (int32_t i = 0; i < 3; ++i) Frame();
  }
  // Frames of ms until the script runs again (at most limit); the frames it took.
  static int32_t RunToEnd(int32_t ms = 16, int32_t limit = 1000) {
    int32_t frames = 0;
    while (gProc.code != ProcScript && frames < limit) {
      Frame(ms);
      ++frames;
    }
    return frames;
  }

  static uint32_t Shown(int32_t x, int32_t y) {
    return SupportPixelAt(gScreenImage.data, 640, x, y) & 0xFFFFFF;
  }
  static uint32_t InBank(int32_t bank, int32_t x, int32_t y) {
    return BankPixel(bank, x, y) & 0xFFFFFF;
  }

  // 1 when a report with this text (and this detail, when given) was made.
  static bool Reported(const std::string& text, const char* detail = nullptr) {
    for (int32_t i = 0; i < gDbgMessages.count; ++i) {
      const DbgMessageEntry& e = gDbgMessages.entries[(gDbgMessages.oldest + i) % kDbgMessageCount];
      if (e.text == nullptr || text != e.text) continue;
      if (detail == nullptr || (e.detail != nullptr && std::strcmp(e.detail, detail) == 0))
        return true;
    }
    return false;
  }
};

/*
 * Assembles lines of script text into a scene, loads it as the running script and drives it for
 * the graphics command tests. LoadLines does the assembling and loading for both ways to run: Run
 * advances process frames and clocks, RunScript makes a single interpreter call. The outcome is
 * read from shared globals: the halted flag, an end mark in F[1999] and the debug message ring.
 * The remaining helpers write picture files and copy bank contents for comparison.
 */
#include "tests/support/graphics_cmd_fixture.h"

#include "graphics/maskbank.h"

#include <cstring>

#include "core/config/graphics.h"
#include "core/services/trace.h"
#include "core/window/pacing.h"
#include "graphics/grpstack.h"
#include "script/frame.h"
#include "script/run.h"
#include "script/seen.h"
#include "script/texts.h"
#include "state/code.h"
#include "state/command.h"
#include "state/proc.h"
#include "tests/support/debug_reports.h"
#include "tests/support/script_state.h"
#include "tools/lib/sceneasm.h"

void GrpCmdTest::SetUp() {
  GrpTest::SetUp();
  SupportScriptReset(1);
  DbgMessageFree();
  DbgMessageInit();
  IniGraphicsDefaults(640, 480);
  // Overrides the 0 that GrpTest::SetUp has just stored, so it has to come after that call.
  gGrpKeepCount = -1;
  gGrpRefreshMode = 1;
  gBgName[0] = '\0';
}

// The script state goes before the base tear-down, which starts a new memory table.
void GrpCmdTest::TearDown() {
  SupportScriptRelease();
  DbgMessageFree();
  GrpTest::TearDown();
}

// Cmd(33, 70, 1, "5", 2) gives "cmd 1 33 70 1 count=2 5"; a count of 0 leaves the count part out.
std::string GrpCmdTest::Cmd(int32_t module, int32_t op, int32_t form, const std::string& args,
                            int32_t count) {
  std::string s = "cmd 1 " + std::to_string(module) + " " + std::to_string(op) + " " +
                  std::to_string(form) + " ";
  if (count != 0) s += "count=" + std::to_string(count) + " ";
  return s + args;
}

namespace {

// Pictures written without a search for copies: quick to make, the same to read.
constexpr PicOptions kFast{.literalOnly = true};
constexpr int32_t kEndMark = 0x5EED;  // F[1999] when the script reached the end of the lines

// Adds a line that sets F[1999] after the caller's lines, so the mark is stored just when
// execution gets past them. The image is copied into a block of the memory table, and the scene
// loaded before is freed before this one takes its place.
bool LoadLines(const std::string& lines) {
  SceneAsmOutput out;
  EXPECT_TRUE(SceneAssemble(
      "#Z00:\n" + lines + "\nset F[1999] = " + std::to_string(kEndMark) + "\nend\n", &out))
      << out.error;
  MemBlock block{};
  if (!MemAllocCopy(&block.handle, &block.data, out.image.data(),
                    static_cast<int32_t>(out.image.size()), "SEEN_DATA"))
    return false;
  SeenFree(&gScriptContext, &gScriptState);
  if (!SeenLoadImage(&gScriptContext, &gScriptState, 1, block,
                     static_cast<int32_t>(out.image.size())))
    return false;
  ScriptSetEntry(&gScriptContext, &gScriptState, 1, 0);
  gScriptState.halted = 0;
  // vars[5] is where F is stored; clearing the mark keeps an earlier run's value from passing for
  // this one's.
  gSaveBlock.vars[5][1999] = 0;
  ProcReset();
  ProcSet(ProcScript, nullptr);
  return true;
}

}  // namespace

// The halted flag is tested before each frame, so a script that halts in the last permitted frame
// still counts. The default of 400 frames covers 400 x 16 = 6,400 ms of clock time.
bool GrpCmdTest::Run(const std::string& lines, int32_t frames) {
  if (!LoadLines(lines)) return false;
  for (int32_t i = 0; i < frames && !gScriptState.halted; ++i) {
    ProcRunFrame();
    // Frames of 16 ms, so that timed processes such as transitions come to their end.
    gFramePrevClock = gFrameClock;
    // The previous clocks take the old values before the advance, so the next frame sees a
    // difference of 16.
    gGamePrevClock = gGameClock;
    gFrameClock += 16;
    gGameClock += 16;
  }
  // Both tests are needed: a script halted by a fault has no mark, and one that ran out of frames
  // is not halted.
  return gScriptState.halted && gSaveBlock.vars[5][1999] == kEndMark;
}

void GrpCmdTest::RunScript(const std::string& lines) {
  if (LoadLines(lines)) ScriptRun(&gScriptContext, &gScriptState);
}

void GrpCmdTest::ClearLog() {
  DbgMessageFree();
  DbgMessageInit();
}

bool GrpCmdTest::StoppedUnhandled() { return SupportReported(kTxtUnhandled); }

void GrpCmdTest::PutOpaque(const std::string& name, const PicImage& picture) const {
  PutFile("G00/" + name + ".G00", PicWriteG00Type0(picture, kFast));
}

// The region's corners are inclusive, so a 640 x 480 picture gets the region 0, 0, 639, 479.
void GrpCmdTest::PutWithAlpha(const std::string& name, const PicImage& picture) const {
  PutFile("G00/" + name + ".G00",
          PicWriteG00Type2(picture, {{0, 0, picture.width - 1, picture.height - 1}}, kFast));
}

std::vector<uint8_t> GrpCmdTest::Pixels(int32_t bank) {
  const GrpBank& b = gBankTable[bank];
  if (!b.pixels.data) return {};
  const auto* p = static_cast<const uint8_t*>(b.pixels.data);
  // Four bytes per pixel, rows without padding; the cast to size_t makes the product wide before
  // it can overflow an int32_t.
  return std::vector<uint8_t>(p, p + size_t(b.width) * b.height * 4);
}

std::vector<std::vector<uint8_t>> GrpCmdTest::AllBanks() {
  std::vector<std::vector<uint8_t>> all;
  for (int32_t i = 0; i < kGrpBankCount; ++i) all.push_back(Pixels(i));
  // Mask banks hold one byte per pixel. The low byte of the width is added at the end so that
  // equal levels in a different shape, such as 2 x 3 and 3 x 2, compare as different. A bank
  // without data gives just that byte.
  for (const MaskBank& m : gMaskBanks) {
    std::vector<uint8_t> levels(m.data, m.data + (m.data ? size_t(m.width) * m.height : 0));
    levels.push_back(static_cast<uint8_t>(m.width));
    all.push_back(levels);
  }
  return all;
}

// ListItem(2, "5") gives "byte:0x61 byte:2 5".
std::string ListItem(int32_t form, const std::string& args) {
  // The marker is any byte that is not a separator; "a" as a bare byte.
  return "byte:0x61 byte:" + std::to_string(form) + " " + args;
}

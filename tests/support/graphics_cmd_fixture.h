// The graphics command tests' fixture: the graphics fixture's game folder and banks, with the
// interpreter reset and the transition presets at their defaults, so assembled lines of module
// 33, 30 and 31 commands run as the script and the frames that follow them.
#pragma once
#include <string>
#include <vector>

#include "tests/support/graphics_fixture.h"

class GrpCmdTest : public GrpTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // "cmd 1 MODULE OP FORM [count=N] ARGS".
  static std::string Cmd(int32_t module, int32_t op, int32_t form, const std::string& args = "",
                         int32_t count = 0);
  static std::string Grp(int32_t op, int32_t form, const std::string& args = "",
                         int32_t count = 0) {
    return Cmd(33, op, form, args, count);
  }
  // Runs the lines as a scene from entry 0, frame by frame (16 ms of both clocks each), until the
  // script has reached their end (or halted on a fault); false when that took more than `frames`
  // frames or ended elsewhere.
  static bool Run(const std::string& lines, int32_t frames = 400);
  // Runs the lines' script once, without frames: it stops where a command starts a process.
  static void RunScript(const std::string& lines);
  // The script stopped on an unhandled command.
  static bool StoppedUnhandled();
  static void ClearLog();
  // Picture files: G00 type 0 (opaque) and type 2 (one region over the whole picture, with its
  // alpha) in the G00 folder.
  void PutOpaque(const std::string& name, const PicImage& picture) const;
  void PutWithAlpha(const std::string& name, const PicImage& picture) const;
  // A copy of a bank's pixels (empty for a bank without a picture).
  static std::vector<uint8_t> Pixels(int32_t bank);
  // The pixels of every bank, and of the mask banks, as a replay must rebuild them.
  static std::vector<std::vector<uint8_t>> AllBanks();
};

// One list item of a BGCHR command: marker byte, form byte, the item's bracketed arguments.
std::string ListItem(int32_t form, const std::string& args);

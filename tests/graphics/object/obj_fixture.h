// The object tests' fixture: the graphics command fixture with the object table, the ANM and
// image caches and the particle groups initialised, the animation "A3" (a 64 x 16 picture cut in
// four 16 x 16 cells: set 0 = cells 0, 1, 2 shown together for 120 ms, set 1 = cell 3 held the
// default 100 ms; one animation of both sets restarting at set 1) and a frame drawn the way the
// composition draws the objects, into a canvas of its own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/graphics_cmd_fixture.h"
#include "tools/lib/anmwrite.h"

class ObjTest : public GrpCmdTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static PicAnm A3();
  void PutAnm(const std::string& name, const PicAnm& anm) const;
  // One frame: every object of the instance stepped, computed, drawn layer 0 to 5 over a black
  // canvas and committed; then both clocks advance by 16 ms. Gives the canvas.
  static const std::vector<uint8_t>& Frame(int32_t instance = 0);
  // A black canvas with the given cells of the A3 picture drawn at (x + 16 * cell, y).
  std::vector<uint8_t> Cells(int32_t x, int32_t y, std::initializer_list<int32_t> cells) const;

  PicImage picture_;
};

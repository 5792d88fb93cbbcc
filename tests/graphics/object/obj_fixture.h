// The object tests' fixture: the graphics command fixture with the object table, the ANM and
// image caches and the particle groups initialised, the animation "A3" (the four cells of
// SupportAnmCells, cut from the picture "A3PIC"), a frame drawn the way the composition draws the
// objects, into a canvas of its own, and frames composed as the player composes them, through the
// dirty map.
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
  // One frame as the player composes it, 16 ms of both clocks after the last: GrpComposeFrame
  // (forced) draws the update rectangles of the dirty map over the picture presented last frame.
  // Gives the picture presented.
  static std::vector<uint8_t> ComposedFrame();
  // The same frame again, without a clock step, drawn in full: what the screen should show.
  static std::vector<uint8_t> WholeFrame();
  // The pixels in which two pictures differ.
  static int32_t Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
  // A black canvas with the given cells of the A3 picture drawn at (x + 16 * cell, y).
  std::vector<uint8_t> Cells(int32_t x, int32_t y, std::initializer_list<int32_t> cells) const;

  PicImage picture_;
};

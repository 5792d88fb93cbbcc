// The ANM32 writer: a frame animation described by its picture name, frame table, sets and
// animations, written as the player reads it (a 184-byte header, then 96 bytes a frame, 104 a set
// and 120 an animation, little-endian int32). Used by the picconv tool and by the tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/picwrite.h"

struct PicAnmFrame {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive rectangle of the picture; all 0: empty
  int32_t dx = 0, dy = 0;                  // drawn at the object's position plus this offset
  int32_t wait = 0;                        // ms; 0 joins the next frame into one group
};

struct PicAnmAnimation {
  int32_t restart = 0;        // the set position loops and blinks start again from
  std::vector<int32_t> sets;  // set numbers
};

struct PicAnm {
  std::string picture;  // up to 111 bytes are stored
  std::vector<PicAnmFrame> frames;
  std::vector<std::vector<int32_t>> sets;  // frame numbers
  std::vector<PicAnmAnimation> animations;
};

constexpr int32_t kPicAnmSetListMax = 24;
constexpr int32_t kPicAnmAnimListMax = 28;

// An animation from its text, one statement a line ('#' starts a comment):
//   picture NAME
//   frame X1 Y1 X2 Y2 [DX DY [WAIT]]      frames are numbered in order from 0
//   set F ...                             sets too
//   animation R S ...                     the restart position, then the sets
// False with a message naming the line when the text has a fault.
bool PicAnmParse(const std::string& text, PicAnm* out, std::string* error);

// The file. A list's count is its length; only the first 24 frames of a set and 28 sets of an
// animation fit into their records.
PicBytes PicWriteAnm32(const PicAnm& anm);

// Picture writers: 32-bit pictures encoded as G00 (types 0, 1 and 2) and PDT (10 with or without
// a mask, 11), and 8-bit masks as M00, each stream in its own encoding. Used by the picconv tool
// and by the tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using PicBytes = std::vector<uint8_t>;

// A picture: width x height pixels B, G, R, A, rows top-down.
struct PicImage {
  int32_t width = 0;
  int32_t height = 0;
  PicBytes bgra;
};

// One region of a G00 type 2 picture (inclusive corners).
struct PicRegion {
  int32_t x1, y1, x2, y2;
};

// A region from its text "X1,Y1,X2,Y2" (32-bit numbers; the corners in either order); false for
// any other text.
bool PicParseRegion(const char* text, PicRegion* r);
// The regions a type 2 picture of width x height can hold as given: each wholly on the picture
// (the packer would cut one that leaves it, and write one beyond it as nothing) and none over
// another (the reader draws every region in turn onto one picture). False with the fault named,
// the region counted from 1.
bool PicRegionsFit(const std::vector<PicRegion>& regions, int32_t width, int32_t height,
                   std::string* why);

// How a writer encodes: literalOnly writes every unit as a literal (no back-references).
struct PicOptions {
  bool literalOnly = false;
};

// LZSS containers (packed size, unpacked size, stream; flags least significant bit first).
PicBytes PicLzBytes(const uint8_t* data, int32_t length, PicOptions o = {});
PicBytes PicLzPixels(const uint8_t* bgra, int32_t pixels, PicOptions o = {});

// G00 type 0: colours only (alpha is not stored).
PicBytes PicWriteG00Type0(const PicImage& image, PicOptions o = {});
// G00 type 1: at most 256 different B, G, R, A colours; empty when the picture has more.
PicBytes PicWriteG00Type1(const PicImage& image, PicOptions o = {});
// G00 type 2: each region packed as a multi-part sprite of its rectangle.
PicBytes PicWriteG00Type2(const PicImage& image, const std::vector<PicRegion>& regions,
                          PicOptions o = {});
// PDT10: colours, and with a mask the alpha bytes (the colours then stored premultiplied).
PicBytes PicWritePdt10(const PicImage& image, bool withMask, PicOptions o = {});
// M00: width and height (each 1..65535) and one LZSS block of the width x height levels, rows
// top-down.
PicBytes PicWriteM00(int32_t width, int32_t height, const PicBytes& levels, PicOptions o = {});
// The levels of a picture for a mask: its alpha bytes, or the grey of its colours.
PicBytes PicMaskLevels(const PicImage& image, bool fromAlpha);
// PDT11: at most 256 different B, G, R colours (alpha is not stored); empty when more.
PicBytes PicWritePdt11(const PicImage& image, PicOptions o = {});

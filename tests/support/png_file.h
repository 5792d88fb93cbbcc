// PNG files of every form the PNG reader takes (greyscale, colour, paletted, with alpha, 1 to 16
// bits a sample, a transparent colour, interlaced), written from the format's tables without
// libpng: unfiltered rows in stored deflate blocks. The reader's tests and the fuzz target's seeds
// are made with it, and the fuzz target mends the checksums of its inputs' chunks and pixel
// stream with it, so that a changed field or pixel reaches the reader's checks instead of its
// checksum tests.
#pragma once
#include <cstdint>
#include <vector>

struct SupportPngForm {
  int32_t width = 5;
  int32_t height = 3;
  int32_t colourType = 2;    // 0 grey, 2 RGB, 3 paletted, 4 grey and alpha, 6 RGB and alpha
  int32_t bitDepth = 8;      // 1, 2, 4, 8 or 16, as the colour type allows
  bool interlaced = false;   // Adam7
  bool transparent = false;  // a tRNS chunk: an alpha for each palette entry, or a key colour
};

// The file. Each sample is SupportPngSample(x, y, channel) cut to the bit depth; a paletted
// picture's index is that of channel 0, its palette entry i is (i, 255 - i, i / 2) with alpha
// 255 - i when transparent; the key colour of a grey or RGB picture is pixel (0, 0)'s.
std::vector<uint8_t> SupportPngFile(const SupportPngForm& form);
// A pixel's sample before it is cut to the bit depth.
uint32_t SupportPngSample(int32_t x, int32_t y, int32_t channel);
// The pixel (x, y) of the form as the reader gives it: B, G, R, A of 8 bits.
uint32_t SupportPngPixel(const SupportPngForm& form, int32_t x, int32_t y);
// Writes every chunk's checksum anew (a file cut inside a chunk keeps that chunk as it is), and
// the pixel stream's own check when its blocks are stored ones, as the file above writes them.
void SupportPngMendChecksums(std::vector<uint8_t>* png);

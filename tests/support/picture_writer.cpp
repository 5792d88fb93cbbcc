/*
 * Computes test pictures from position and parameters alone, so the same call gives the same
 * pixels, and reads single pixels back for comparison. Both picture makers fill a tightly packed
 * buffer of four bytes a pixel, the layout the pixel reader expects.
 */
#include "tests/support/picture_writer.h"

#include <cstring>

PicImage SupportPicture(int32_t width, int32_t height, uint32_t seed, SupportAlpha alpha) {
  PicImage p{width, height, PicBytes(size_t(width) * height * 4)};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* q = p.bgra.data() + (size_t(y) * width + x) * 4;
      // Runs of four equal pixels, so the encoders have copies to find.
      uint32_t v = (uint32_t(x / 4) * 2654435761u) ^ (uint32_t(y) * 40503u) ^ seed;
      q[0] = uint8_t(v);
      q[1] = uint8_t(v >> 8);
      q[2] = uint8_t(v >> 16);
      q[3] = 255;
      if (alpha == SupportAlpha::Varied) {
        static constexpr uint8_t kLevels[] = {0, 255, 128, 1, 254, 64};
        // The level changes every 8 pixels in both directions: pixel (17, 9) gives (2 + 1) % 6 =
        // 3, alpha 1.
        q[3] = kLevels[(x / 8 + y / 8) % 6];
      }
    }
  return p;
}

PicImage SupportPalettedPicture(int32_t width, int32_t height, int32_t colours,
                                SupportAlpha alpha) {
  PicImage p{width, height, PicBytes(size_t(width) * height * 4)};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* q = p.bgra.data() + (size_t(y) * width + x) * 4;
      // k stays in 0 to colours - 1, so colours must be above 0; every channel depends on k alone,
      // which bounds the number of colours.
      int32_t k = ((x / 3) + y * 7) % colours;
      q[0] = uint8_t(k * 37);
      q[1] = uint8_t(k * 11 + 5);
      q[2] = uint8_t(255 - k);
      q[3] = alpha == SupportAlpha::Varied ? uint8_t(k * 53) : 255;
    }
  return p;
}

uint32_t SupportPixelAt(const void* bgra, int32_t width, int32_t x, int32_t y) {
  uint32_t v;
  // The copy needs no alignment of the buffer; on a little-endian machine the B, G, R, A bytes
  // read as 0xAARRGGBB.
  std::memcpy(&v, static_cast<const uint8_t*>(bgra) + (size_t(y) * width + x) * 4, 4);
  return v;
}

uint32_t SupportPixel(const PicImage& image, int32_t x, int32_t y) {
  return SupportPixelAt(image.bgra.data(), image.width, x, y);
}

PicAnm SupportAnmCells(const std::string& picture) {
  PicAnm a;
  a.picture = picture;
  a.frames = {{0, 0, 15, 15, 0, 0, 0},
              {16, 0, 31, 15, 16, 0, 0},
              {32, 0, 47, 15, 32, 0, 120},
              {48, 0, 63, 15, 48, 0, 0}};
  a.sets = {{0, 1, 2}, {3}};
  a.animations = {{1, {0, 1}}};
  return a;
}

// Picture fixtures: the writers of tools/lib (G00 types 0 to 2, PDT10, PDT11) and test pictures
// whose pixels differ from their neighbours, so a misplaced pixel shows.
#pragma once
#include <cstdint>
#include <string>

#include "tools/lib/anmwrite.h"
#include "tools/lib/picwrite.h"

// Alpha of a test picture: all 255, all one value, or a pattern with 0, 255 and values between.
enum class SupportAlpha { Opaque, Varied };

// A w x h picture: colours from the position and the seed; with Varied alpha the rows repeat
// runs, so the encoders find copies.
PicImage SupportPicture(int32_t width, int32_t height, uint32_t seed,
                        SupportAlpha alpha = SupportAlpha::Opaque);
// A picture of at most `colours` different colours (for the paletted formats).
PicImage SupportPalettedPicture(int32_t width, int32_t height, int32_t colours,
                                SupportAlpha alpha = SupportAlpha::Opaque);
// The pixel (x, y) of a picture as 0xAARRGGBB.
uint32_t SupportPixel(const PicImage& image, int32_t x, int32_t y);
uint32_t SupportPixelAt(const void* bgra, int32_t width, int32_t x, int32_t y);

// An animation cut from a 64 x 16 picture in four 16 x 16 cells: set 0 = cells 0, 1, 2 shown
// together for 120 ms, set 1 = cell 3 held the default 100 ms; one animation of both sets
// restarting at set 1.
PicAnm SupportAnmCells(const std::string& picture);

// PNG pictures of 32-bit BGRA images (screenshots of the window image).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an opaque RGB PNG of a BGRA picture (rows top-down, stride bytes apart) to a host path;
// false when it cannot, with why in *why when given: the system's reason ("No such file or
// directory"), or "the picture could not be encoded" when the system gave none.
bool PlatPngWrite(const char* hostPath, const uint8_t* bgra, int32_t width, int32_t height,
                  int32_t stride, std::string* why = nullptr);
// Reads a PNG into BGRA (alpha 255 where the file has none); false for a file that is not one,
// with why in *why when given, said to follow the path: "does not exist", "cannot be read (the
// system's reason)", "is not a PNG picture (what is wrong with its bytes, or that the file ends
// early)" or "is larger than 16384 pixels on a side (W x H)".
bool PlatPngRead(const char* hostPath, std::vector<uint8_t>* bgra, int32_t* width, int32_t* height,
                 std::string* why = nullptr);

// PNG writing and reading through libpng. No object with a destructor is made between a
// setjmp and the libpng calls that may jump back to it.
#include "platform/common/png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr int32_t kPngMaxSide = 16384;  // larger pictures are refused on reading
// Deflate gives at most 1032 bytes for one byte of its stream (a 258-byte match in two bits), so
// a file holds no more pixel data than this many times its size.
constexpr uint64_t kDeflateMaxRatio = 1032;

struct File {
  std::FILE* f;
  ~File() {
    if (f) std::fclose(f);
  }
};

// The file's size in bytes, -1 where it cannot be known (a pipe, say, which cannot seek).
int64_t FileSize(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(f);
  if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
  return size;
}

// True when a file of fileSize bytes cannot hold the pixel data the header declares: its
// compressed stream is no longer than the file, and even the densest stream inflates to less.
// Such a file is refused before the picture's memory is taken.
bool CannotHoldPixels(png_structp png, png_infop info, int64_t fileSize) {
  if (fileSize < 0) return false;
  const uint64_t bits = uint64_t{png_get_image_width(png, info)} * png_get_image_height(png, info) *
                        png_get_channels(png, info) * png_get_bit_depth(png, info);
  return bits / 8 > static_cast<uint64_t>(fileSize) * kDeflateMaxRatio;
}

// What libpng found wrong with a file's bytes (its error pointer, when the caller keeps one).
struct PngReason {
  char text[128];
};

// libpng's own handlers print; a bad file is an ordinary answer here, so they stay quiet, and
// the reason is kept for the caller.
void PngError(png_structp png, png_const_charp message) {
  if (auto* reason = static_cast<PngReason*>(png_get_error_ptr(png)))
    std::snprintf(reason->text, sizeof reason->text, "%s", message ? message : "");
  png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

bool WritePng(const char* hostPath, const uint8_t* bgra, int32_t width, int32_t height,
              int32_t stride) {
  if (!hostPath || !bgra || width <= 0 || height <= 0 || stride < int64_t{width} * 4) return false;
  File file{std::fopen(hostPath, "wb")};
  if (!file.f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file.f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* from = bgra + static_cast<size_t>(y) * static_cast<size_t>(stride);
    for (int32_t x = 0; x < width; ++x) {
      row[static_cast<size_t>(x) * 3 + 0] = from[x * 4 + 2];
      row[static_cast<size_t>(x) * 3 + 1] = from[x * 4 + 1];
      row[static_cast<size_t>(x) * 3 + 2] = from[x * 4 + 0];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.f) == 0;
}

}  // namespace

bool PlatPngWrite(const char* hostPath, const uint8_t* bgra, int32_t width, int32_t height,
                  int32_t stride, std::string* why) {
  errno = 0;
  if (WritePng(hostPath, bgra, width, height, stride)) return true;
  if (why) *why = errno != 0 ? std::strerror(errno) : "the picture could not be encoded";
  return false;
}

bool PlatPngRead(const char* hostPath, std::vector<uint8_t>* bgra, int32_t* width, int32_t* height,
                 std::string* why) {
  if (!hostPath) return false;
  const auto fail = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  File file{std::fopen(hostPath, "rb")};
  if (!file.f)
    return fail(errno == ENOENT ? "does not exist"
                                : std::string("cannot be read (") + std::strerror(errno) + ")");
  const int64_t fileSize = FileSize(file.f);
  PngReason reason{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, PngError, PngWarning);
  if (!png) return fail("cannot be read (no memory for the reader)");
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  if (!info || setjmp(png_jmpbuf(png))) {
    // A read that failed is the system's fault; anything else is the bytes', a file cut short
    // among them.
    const int readError = std::ferror(file.f) ? errno : 0;
    const bool cut = std::feof(file.f) != 0;
    const bool started = info != nullptr;
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!started) return fail("cannot be read (no memory for the reader)");
    if (readError != 0)
      return fail(std::string("cannot be read (") + std::strerror(readError) + ")");
    return fail(std::string("is not a PNG picture (") +
                (cut ? "the file ends early" : reason.text) + ")");
  }
  png_init_io(png, file.f);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || w > kPngMaxSide || h > kPngMaxSide) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (w == 0 || h == 0) return fail("is not a PNG picture (it has no pixels)");
    return fail("is larger than " + std::to_string(kPngMaxSide) + " pixels on a side (" +
                std::to_string(w) + " x " + std::to_string(h) + ")");
  }
  if (CannotHoldPixels(png, info, fileSize)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("is not a PNG picture (its " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels cannot come from a file of " + std::to_string(fileSize) + " bytes)");
  }
  // Everything becomes 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  rgba.resize(static_cast<size_t>(w) * h * 4);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = &rgba[static_cast<size_t>(y) * w * 4];
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  for (size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
  bgra->swap(rgba);
  *width = static_cast<int32_t>(w);
  *height = static_cast<int32_t>(h);
  return true;
}

/*
 * Recognises eight-byte emoji codes in message text and draws emoji as square cells cut from
 * horizontal strip pictures. MsgLoadEmoji fills a shared array of pictures from the configured
 * names, and MsgDrawEmoji later picks one of them by height. That height is also the cell's side,
 * so cell k starts k heights from the left edge.
 */
#include "message/emoji.h"

#include <algorithm>

#include "blit/compose.h"
#include "core/config/window.h"
#include "core/services/sjis.h"
#include "graphics/image.h"

GrpImage gEmojiImages[8];

namespace {

// The casts matter where char is signed: a lead byte such as 0x81 would otherwise turn negative
// and spoil the code.
int32_t CodeAt(const char* text, int32_t i) {
  return static_cast<uint8_t>(text[i]) << 8 | static_cast<uint8_t>(text[i + 1]);
}

// One cell of the picture at (x, y), clipped to the cell's square there.
void DrawCell(void* dst, int32_t width, int32_t height, const GrpImage& image, int32_t cellX,
              int32_t side, int32_t x, int32_t y, const FontColor* tint, int32_t srcAlpha) {
  // A cell wholly outside the surface stops here, as its clip rectangle below would come out
  // inverted.
  if (x + side <= 0 || y + side <= 0 || x >= width || y >= height) return;
  BltCompose(BltParams{.dst = dst,
                       .dstWidth = width,
                       .dstHeight = height,
                       .src = image.data.data,
                       .srcWidth = image.width,
                       .srcHeight = image.height,
                       .srcX = cellX,
                       .srcY = 0,
                       .useSrcAlpha = srcAlpha,
                       .x = x,
                       .y = y,
                       .clipX0 = std::max(x, 0),
                       .clipY0 = std::max(y, 0),
                       .clipX1 = std::min(x + side - 1, width - 1),
                       .clipY1 = std::min(y + side - 1, height - 1),
                       .tintR = tint ? tint->r : 0,
                       .tintG = tint ? tint->g : 0,
                       .tintB = tint ? tint->b : 0,
                       .tintLevel = tint ? 255 : 0,
                       .opacity = 255,
                       .mode = 3});
}

}  // namespace

int32_t MsgParseEmojiCode(const char* text, MsgEmojiCode* out) {
  if (text == nullptr) return 0;
  // Looks for the terminator first, so the two-byte reads below stay inside a short text.
  for (int32_t i = 0; i < kEmojiCodeSize; ++i)
    if (text[i] == '\0') return 0;
  const int32_t codes[4] = {CodeAt(text, 0), CodeAt(text, 2), CodeAt(text, 4), CodeAt(text, 6)};
  const bool digits = codes[2] >= 0x824F && codes[2] <= 0x8258 && codes[3] >= 0x824F &&
                      codes[3] <= 0x8258;  // ０..９
  if (codes[0] != 0x8194 || (codes[1] != 0x8260 && codes[1] != 0x8261) || !digits) return 0;
  // Codes 0x8194 0x8261 0x8251 0x8256 give set 2, tinted 1 and number 2 * 10 + 7 = 27.
  if (out != nullptr) {
    std::copy(codes, codes + 4, out->codes);
    out->set = codes[1] == 0x8260 ? 1 : 2;
    out->tinted = out->set == 2 ? 1 : 0;
    out->number = (codes[2] - 0x824F) * 10 + (codes[3] - 0x824F);
  }
  return 1;
}

void MsgInitEmoji() {
  // Drops the records without freeing them, so pictures already loaded must go through
  // MsgFreeEmoji first.
  for (GrpImage& image : gEmojiImages) image = GrpImage{};
}

void MsgLoadEmoji() {
  for (int32_t i = 0; i < kEmojiCount; ++i)
    if (gEmojiNames[i][0] != '\0') ImgLoad(&gEmojiImages[i], gEmojiNames[i]);
}

void MsgFreeEmoji() {
  for (GrpImage& image : gEmojiImages) ImgFree(&image);
}

// Returns 2 for a bad index or an empty name, 1 when the file exists, and 0 when it is missing;
// only then is outName written.
int32_t MsgCheckEmojiFile(int32_t n, char* outName) {
  if (n < 0 || n >= kEmojiCount || gEmojiNames[n][0] == '\0') return 2;
  if (ImgFileExists(gEmojiNames[n])) return 1;
  StrCopyLimit(outName, gEmojiNames[n], kEmojiNameSize);
  return 0;
}

void MsgDrawEmoji(void* dst, int32_t width, int32_t height, int32_t x, int32_t y, int32_t number,
                  int32_t size, int32_t lineHeight, const FontColor* tint,
                  const FontColor* shadow) {
  if (dst == nullptr) return;
  const GrpImage* chosen = nullptr;
  // An exact height wins, otherwise the tallest below size: with heights 16, 24 and 32, size 28
  // takes 24.
  for (const GrpImage& image : gEmojiImages) {
    if (image.data.data == nullptr || image.height <= 0) continue;
    if (image.height == size) {
      chosen = &image;
      break;
    }
    if (image.height < size && (chosen == nullptr || image.height > chosen->height))
      chosen = &image;
  }
  if (chosen == nullptr || (chosen->kind != kImgOpaque && chosen->kind != kImgAlpha)) return;
  const int32_t p = chosen->height;
  // Centres the smaller cell: size 28 and height 24 shift it right by 2.
  const int32_t cx = x + std::max(0, (size - p) / 2);
  const int32_t cy = y + std::max(0, (lineHeight - p) / 2 - 1);
  // Wraps into 0..99, negatives included: -1 becomes 99.
  const int32_t cell = ((number % 100) + 100) % 100;
  if (static_cast<int64_t>(cell + 1) * p > chosen->width) return;
  // The shadow goes first so the emoji covers it.
  if (shadow != nullptr)
    DrawCell(dst, width, height, *chosen, cell * p, p, cx + 2, cy + 2, shadow, 0);
  DrawCell(dst, width, height, *chosen, cell * p, p, cx, cy, tint, 1);
}

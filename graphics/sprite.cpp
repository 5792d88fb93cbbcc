/*
 * Turns a rectangle of a 32-bit picture into a sprite block and reads such blocks back.
 * ImgMakeSprite cuts the rectangle out, grades its 8 x 8 cells by alpha, joins neighbouring cells
 * of one grade into rectangular parts and writes a header followed by each part's header and
 * pixels. Wholly transparent cells are left out, so they take no room. Readers call ChrWalkBegin
 * once, then ChrWalkNext until it returns false. The working blocks live only during the build,
 * while the finished block passes to the caller.
 */
#include "graphics/sprite.h"

#include <algorithm>
#include <cstring>

#include "core/services/bytes.h"

namespace {

// The picture cut to the rectangle: width x height pixels.
struct CutPicture {
  MemBlock block;  // tag "32BitCutBMP"
  int32_t width;
  int32_t height;
};

// The cells of the cut picture, 8 x 8 but at the right and bottom edges.
struct CellSet {
  // The four blocks below share one index, row * columns + column.
  int32_t columns;
  int32_t rows;
  MemBlock kind;    // per cell: 0 opaque, 1 blended, 2 empty ("CHARA_CONVERT(TYPE)")
  MemBlock width;   // per cell width ("CHARA_CONVERT(X)")
  MemBlock height;  // per cell height ("CHARA_CONVERT(Y)")
  // Per cell: 1 once a part owns it, so no cell is stored twice. It is read before it is first
  // written, so it has to start zeroed.
  MemBlock taken;
};

// Position and columns/rows count cells; width and height are in pixels, as edge cells may be
// narrower or lower than 8.
struct PartRect {
  int32_t column, row, columns, rows, width, height, kind;
};

// The corners are inclusive and must already be ordered and inside the picture, since the row
// copies check nothing.
bool ImgCutRect(const uint8_t* px, int32_t pictureWidth, int32_t x1, int32_t y1, int32_t x2,
                int32_t y2, CutPicture* cut) {
  cut->width = x2 - x1 + 1;
  cut->height = y2 - y1 + 1;
  if (!MemAlloc(&cut->block.handle, &cut->block.data, cut->width * cut->height * 4, "32BitCutBMP"))
    return false;
  auto* out = static_cast<uint8_t*>(cut->block.data);
  for (int32_t y = 0; y < cut->height; ++y)
    std::memcpy(out + int64_t{y} * cut->width * 4, px + (int64_t{y1 + y} * pictureWidth + x1) * 4,
                size_t(cut->width) * 4);
  return true;
}

bool ImgSplitCells(const CutPicture& cut, CellSet* cells) {
  // Rounds up so a partial cell counts: a width of 20 gives 3 columns, of widths 8, 8 and 4.
  cells->columns = (cut.width + 7) / 8;
  cells->rows = (cut.height + 7) / 8;
  int32_t n = cells->columns * cells->rows;
  // When a later allocation fails, the earlier blocks stay in the set for the caller to release
  // with FreeCells.
  if (!MemAlloc(&cells->kind.handle, &cells->kind.data, n, "CHARA_CONVERT(TYPE)") ||
      !MemAlloc(&cells->width.handle, &cells->width.data, n * 4, "CHARA_CONVERT(X)") ||
      !MemAlloc(&cells->height.handle, &cells->height.data, n * 4, "CHARA_CONVERT(Y)") ||
      !MemAlloc(&cells->taken.handle, &cells->taken.data, n, "32BitCipBMP"))
    return false;
  auto* w = static_cast<int32_t*>(cells->width.data);
  auto* h = static_cast<int32_t*>(cells->height.data);
  for (int32_t r = 0; r < cells->rows; ++r)
    for (int32_t c = 0; c < cells->columns; ++c) {
      w[r * cells->columns + c] = std::min(8, cut.width - c * 8);
      h[r * cells->columns + c] = std::min(8, cut.height - r * 8);
    }
  return true;
}

void ImgClassifyCells(const CutPicture& cut, CellSet* cells) {
  const auto* px = static_cast<const uint8_t*>(cut.block.data);
  auto* kind = static_cast<uint8_t*>(cells->kind.data);
  const auto* w = static_cast<const int32_t*>(cells->width.data);
  const auto* h = static_cast<const int32_t*>(cells->height.data);
  for (int32_t r = 0; r < cells->rows; ++r)
    for (int32_t c = 0; c < cells->columns; ++c) {
      int32_t i = r * cells->columns + c;
      // Each cell has at least one pixel, so both flags cannot survive together. A mix of alpha 0
      // and 255 clears both and makes the cell blended.
      bool allOpaque = true, allClear = true;
      for (int32_t y = 0; y < h[i]; ++y)
        for (int32_t x = 0; x < w[i]; ++x) {
          uint8_t a = px[((int64_t{r * 8 + y} * cut.width) + c * 8 + x) * 4 + 3];
          allOpaque = allOpaque && a == 255;
          allClear = allClear && a == 0;
        }
      kind[i] = allClear ? kChrCellEmpty : allOpaque ? kChrPartOpaque : kChrPartBlended;
    }
}

// The parts in their stored order: every opaque part in scan order, then every blended one.
int32_t ImgFindParts(CellSet* cells, PartRect* parts) {
  const auto* kind = static_cast<const uint8_t*>(cells->kind.data);
  const auto* w = static_cast<const int32_t*>(cells->width.data);
  const auto* h = static_cast<const int32_t*>(cells->height.data);
  auto* taken = static_cast<uint8_t*>(cells->taken.data);
  const int32_t cols = cells->columns;
  int32_t count = 0;
  auto free = [&](int32_t r, int32_t c, int32_t k) {
    return kind[r * cols + c] == k && !taken[r * cols + c];
  };
  // One pass per kind gives the stored order and relies on the two kinds being consecutive values.
  // Empty cells match neither pass and so never become a part.
  for (int32_t k = kChrPartOpaque; k <= kChrPartBlended; ++k) {
    for (int32_t r = 0; r < cells->rows; ++r)
      for (int32_t c = 0; c < cols; ++c) {
        if (!free(r, c, k)) continue;
        PartRect p{c, r, 0, 1, 0, h[r * cols + c], k};
        // Grows the part to the right first, claiming cells until the kind changes, a cell is
        // taken or the row ends.
        for (int32_t x = c; x < cols && free(r, x, k); ++x) {
          taken[r * cols + x] = 1;
          p.width += w[r * cols + x];
          ++p.columns;
        }
        // Then grows it downwards for as long as the next row has a free run of exactly the same
        // width from the same column. A part 3 cells wide stops above a run of 2 and also above a
        // run of 4, whose cells are left for a later part.
        for (int32_t y = r + 1; y < cells->rows; ++y) {
          int32_t run = 0, width = 0;
          while (c + run < cols && free(y, c + run, k)) width += w[y * cols + c + run++];
          if (width != p.width) break;
          std::memset(taken + y * cols + c, 1, run);
          p.height += h[y * cols + c];
          ++p.rows;
        }
        parts[count++] = p;
      }
  }
  return count;
}

// Writes the header and the parts into the block.
void ImgMergeCells(const CutPicture& cut, const PartRect* parts, int32_t count, int32_t valueA,
                   int32_t valueB, uint8_t* out) {
  const auto* px = static_cast<const uint8_t*>(cut.block.data);
  int32_t bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
  uint8_t* p = out + kChrHeaderSize;
  for (int32_t i = 0; i < count; ++i) {
    const PartRect& r = parts[i];
    // Positions are relative to the cut picture, not to the picture it came from.
    int32_t x = r.column * 8, y = r.row * 8;
    WriteU16(p, x);
    WriteU16(p + 2, y);
    p[4] = static_cast<uint8_t>(r.kind);
    WriteU16(p + 6, r.width);
    WriteU16(p + 8, r.height);
    uint8_t* dst = p + kChrPartHeaderSize;
    for (int32_t row = 0; row < r.height; ++row)
      std::memcpy(dst + int64_t{row} * r.width * 4, px + (int64_t{y + row} * cut.width + x) * 4,
                  size_t(r.width) * 4);
    p = dst + int64_t{r.width} * r.height * 4;
    if (i == 0) {
      // The box's second corner is exclusive, so the header's size is a plain difference: parts
      // covering x 8..23 give 8 and 24, a width of 16.
      bx1 = x, by1 = y, bx2 = x + r.width, by2 = y + r.height;
    } else {
      bx1 = std::min(bx1, x), by1 = std::min(by1, y);
      bx2 = std::max(bx2, x + r.width), by2 = std::max(by2, y + r.height);
    }
  }
  out[0] = 1;
  WriteU16(out + 2, count);
  // Without parts the box is written as position -1, -1 and size 1 x 1, because 0 - (-1) is 1.
  if (count == 0) bx1 = by1 = -1, bx2 = by2 = 0;
  WriteI32(out + 4, bx1);
  WriteI32(out + 8, by1);
  WriteI32(out + 12, bx2 - bx1);
  WriteI32(out + 16, by2 - by1);
  WriteI32(out + 20, valueA);
  WriteI32(out + 24, valueB);
  WriteI32(out + 28, cut.width);
  WriteI32(out + 32, cut.height);
}

void FreeCells(CellSet* cells) {
  MemFree(&cells->kind.handle, &cells->kind.data);
  MemFree(&cells->width.handle, &cells->width.data);
  MemFree(&cells->height.handle, &cells->height.data);
  MemFree(&cells->taken.handle, &cells->taken.data);
}

}  // namespace

// Clears the result before the size check, so a null or short blob returns 0 with every field
// zero.
int32_t ChrReadInfo(const void* blob, int32_t size, ChrSpriteInfo* info) {
  *info = ChrSpriteInfo{};
  if (!blob || size < kChrHeaderSize) return 0;
  const auto* p = static_cast<const uint8_t*>(blob);
  *info = ChrSpriteInfo{ReadU16(p + 2),  ReadI32(p + 4),  ReadI32(p + 8),
                        ReadI32(p + 12), ReadI32(p + 16), ReadI32(p + 20),
                        ReadI32(p + 24), ReadI32(p + 28), ReadI32(p + 32)};
  return 1;
}

// An unreadable header leaves no parts to walk, so the first ChrWalkNext returns false.
void ChrWalkBegin(ChrWalk* walk, const void* blob, int32_t size) {
  ChrSpriteInfo info;
  bool ok = ChrReadInfo(blob, size, &info) != 0;
  *walk = ChrWalk{static_cast<const uint8_t*>(blob), size, kChrHeaderSize, ok ? info.partCount : 0};
}

// The view's pixels point into the blob, which must outlive it. On false, the caller's part is
// left unchanged.
bool ChrWalkNext(ChrWalk* walk, ChrPartView* part) {
  if (walk->left <= 0 || walk->size - walk->offset < kChrPartHeaderSize) return false;
  const uint8_t* p = walk->blob + walk->offset;
  ChrPartView v{ReadU16(p),     ReadU16(p + 2), p[4],
                ReadU16(p + 6), ReadU16(p + 8), p + kChrPartHeaderSize};
  // Two 16-bit sides can give about 17 billion bytes, so the product needs 64 bits before it is
  // compared with what remains.
  int64_t bytes = int64_t{v.width} * v.height * 4;
  if ((v.kind != kChrPartOpaque && v.kind != kChrPartBlended) ||
      bytes > walk->size - walk->offset - kChrPartHeaderSize) {
    // The next part's place follows from this one's size, so a bad part ends the whole walk.
    walk->left = 0;
    return false;
  }
  walk->offset += kChrPartHeaderSize + static_cast<int32_t>(bytes);
  --walk->left;
  *part = v;
  return true;
}

int32_t ImgMakeSprite(const void* pixels, int32_t width, int32_t height, int32_t x1, int32_t y1,
                      int32_t x2, int32_t y2, int32_t valueA, int32_t valueB, MemHandle* handle,
                      void** data, int32_t* size) {
  *size = 0;
  if (!pixels || width <= 0 || height <= 0) return 0;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // A rectangle wholly outside the picture fails; one partly outside is clipped, so -5..120 on a
  // width of 100 becomes 0..99.
  if (x1 >= width || x2 < 0 || y1 >= height || y2 < 0) return 0;
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, width - 1), y2 = std::min(y2, height - 1);
  // Every part field is 16-bit in the block, and the cut picture must fit one block.
  const int32_t cutWidth = x2 - x1 + 1, cutHeight = y2 - y1 + 1;
  if (cutWidth > 0xFFFF || cutHeight > 0xFFFF || int64_t{cutWidth} * cutHeight * 4 > kMemMaxBlock)
    return 0;
  // Starting these empty lets the shared clean-up below run after a failure at any step.
  CutPicture cut{};
  CellSet cells{};
  MemBlock partBlock{};
  int32_t result = 0;
  // The part array has one entry per cell, the worst case, since every part claims at least one
  // cell.
  if (ImgCutRect(static_cast<const uint8_t*>(pixels), width, x1, y1, x2, y2, &cut) &&
      ImgSplitCells(cut, &cells) &&
      MemAlloc(&partBlock.handle, &partBlock.data,
               cells.columns * cells.rows * static_cast<int32_t>(sizeof(PartRect)),
               "32BitCipBMP")) {
    ImgClassifyCells(cut, &cells);
    auto* parts = static_cast<PartRect*>(partBlock.data);
    int32_t count = ImgFindParts(&cells, parts);
    // Must add up exactly what ImgMergeCells writes; a 16 x 8 part, for example, adds its header
    // and 512 bytes of pixels.
    int64_t bytes = kChrHeaderSize;
    for (int32_t i = 0; i < count; ++i)
      bytes += kChrPartHeaderSize + int64_t{parts[i].width} * parts[i].height * 4;
    // The header stores the part count in 16 bits, so a larger count fails rather than being cut
    // short.
    if (count <= 0xFFFF && bytes <= kMemMaxBlock &&
        MemAlloc(handle, data, static_cast<int32_t>(bytes), "32BitChrBMP")) {
      ImgMergeCells(cut, parts, count, valueA, valueB, static_cast<uint8_t*>(*data));
      *size = static_cast<int32_t>(bytes);
      result = 1;
    }
  }
  MemFree(&partBlock.handle, &partBlock.data);
  FreeCells(&cells);
  MemFree(&cut.block.handle, &cut.block.data);
  return result;
}

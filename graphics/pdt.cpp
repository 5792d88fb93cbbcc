/*
 * Decodes PDT10 and PDT11 pictures held in memory into four-byte pixels or one-byte levels. Both
 * decoders check the header, get an output block, limit the pixel count to its room and then run
 * the stream decoders. These share FlagReader: flag 1 brings a literal, flag 0 a copy of earlier
 * output, and they stop at the count or the stream end, leaving the rest of the output as it was.
 * PDT10 has a colour stream and an optional mask stream, PDT11 one index stream mapped through a
 * palette.
 */
#include "graphics/pdt.h"

#include <algorithm>
#include <cstring>

#include "blit/tables.h"
#include "core/services/bytes.h"
#include "graphics/bank.h"

namespace {

// Flag bits, most significant first, from a byte stream that ends at `end`.
struct FlagReader {
  const uint8_t* in;
  int32_t pos;
  int32_t end;
  uint32_t flags = 0;
  int32_t bits = 0;
  // 1 or 0, or -1 at the stream end.
  int32_t Next() {
    if (bits == 0) {
      if (pos >= end) return -1;
      flags = in[pos++];
      bits = 8;
    }
    --bits;
    return static_cast<int32_t>((flags >> bits) & 1);
  }
  // U8 and U16 do not test the end themselves, so this must be asked before them.
  bool Has(int32_t n) const { return pos + n <= end; }
  int32_t U8() { return in[pos++]; }
  int32_t U16() {
    const int32_t v = ReadU16(in + pos);
    pos += 2;
    return v;
  }
};

struct PdtHeader {
  int32_t version;
  int32_t width;
  int32_t height;
  int32_t colourEnd;  // PDT10: where the colour stream ends (clamped to the image)
  int32_t maskStart;  // PDT10: where the mask stream starts; 0 without one
  int32_t maskEnd;
};

bool SizeUsable(int32_t w, int32_t h) {
  return w > 0 && h > 0 && w <= kGrpMaxSide && h <= kGrpMaxSide;
}

bool ReadHeader(const void* image, int32_t size, PdtHeader* out) {
  *out = PdtHeader{};
  const auto* p = static_cast<const uint8_t*>(image);
  out->version = PdtVersion(image, size);
  if (out->version == 0 || size < kPdtHeaderSize) return false;
  out->width = ReadI32(p + 12);
  out->height = ReadI32(p + 16);
  if (out->version == 11) return size >= kPdt11StreamOffset;
  // The clamp needs size to be at least kPdtHeaderSize, which the test above ensures. A stored end
  // of 5000 in a 1000-byte file becomes 1000.
  int32_t fileEnd = std::clamp(ReadI32(p + 8), kPdtHeaderSize, size);
  int32_t maskOffset = ReadI32(p + 28);
  if (maskOffset == 0) {
    out->colourEnd = fileEnd;
    return true;
  }
  out->colourEnd = std::clamp(maskOffset, kPdtHeaderSize, size);
  out->maskStart = out->colourEnd;
  // Keeps the end from lying before the start; at worst the mask stream is empty.
  out->maskEnd = std::max(fileEnd, out->maskStart);
  return true;
}

// Colour stream: literals of B, G, R; copies of whole pixels. Returns the pixels written.
int32_t DecodeColours(const uint8_t* in, int32_t end, uint8_t* px, int32_t count) {
  FlagReader r{in, kPdtHeaderSize, end};
  int32_t n = 0;
  while (n < count) {
    int32_t f = r.Next();
    if (f < 0) break;
    if (f) {
      if (!r.Has(3)) break;
      std::memcpy(px + n * 4, in + r.pos, 3);
      r.pos += 3;
      ++n;
      continue;
    }
    if (!r.Has(2)) break;
    // The low 4 bits hold the length less 1, the high 12 the distance less 1: 0x0123 copies 4
    // pixels from 19 back.
    int32_t w = r.U16();
    int32_t length = (w & 15) + 1;
    int32_t back = (w >> 4) + 1;
    // Pixels are copied one by one because source and target may overlap: distance 1 with length 4
    // repeats the last pixel four times. A source before the picture start gives zeros.
    for (int32_t k = 0; k < length && n < count; ++k, ++n) {
      uint8_t* o = px + n * 4;
      if (n - back < 0) {
        std::memset(o, 0, 4);
      } else {
        std::memcpy(o, o - back * 4, 4);
      }
    }
  }
  return n;
}

// Mask stream: literal alpha bytes, copies of (w & 255) + 2 values from (w >> 8) + 1 back; each
// value lands at out[i * step].
void DecodeLevels(const uint8_t* in, int32_t start, int32_t end, uint8_t* out, int32_t step,
                  int32_t count) {
  FlagReader r{in, start, end};
  int32_t n = 0;
  while (n < count) {
    int32_t f = r.Next();
    if (f < 0) break;
    if (f) {
      if (!r.Has(1)) break;
      out[n++ * step] = static_cast<uint8_t>(r.U8());
      continue;
    }
    if (!r.Has(2)) break;
    int32_t w = r.U16();
    // Example: 0x0205 copies 7 values from 3 back.
    int32_t length = (w & 255) + 2;
    int32_t back = (w >> 8) + 1;
    for (int32_t k = 0; k < length && n < count; ++k, ++n)
      out[n * step] = n - back < 0 ? 0 : out[(n - back) * step];
  }
}

// The colours were stored premultiplied by alpha; divide them back (a colour above its alpha in a
// damaged file gives 255).
void Unpremultiply(uint8_t* px, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    uint8_t* p = px + i * 4;
    int32_t a = p[3];
    // Alpha 0 has no colour to recover, so it gives 0 and the table is not consulted.
    for (int32_t c = 0; c < 3; ++c) p[c] = a == 0 ? 0 : std::min(gDivTable[p[c]][a], 255);
  }
}

// PDT11 index stream into one index byte per pixel; returns the indexes written.
int32_t DecodeIndexes(const uint8_t* in, int32_t size, uint8_t* index, int32_t count) {
  int32_t distance[16];
  for (int32_t i = 0; i < 16; ++i) distance[i] = ReadI32(in + kPdt11DistanceOffset + i * 4);
  FlagReader r{in, kPdt11StreamOffset, size};
  int32_t n = 0;
  while (n < count) {
    int32_t f = r.Next();
    if (f < 0) break;
    if (!r.Has(1)) break;
    int32_t b = r.U8();
    if (f) {
      index[n++] = static_cast<uint8_t>(b);
      continue;
    }
    // The high nibble is the length less 2, the low one picks a distance from the file's table:
    // 0x35 copies 5 indexes using distance[5].
    int32_t length = (b >> 4) + 2;
    // The distance is an unchecked file value, so the loop gives index 0 for one that is zero,
    // negative or reaches before the start.
    int64_t back = distance[b & 15];
    for (int32_t k = 0; k < length && n < count; ++k, ++n)
      index[n] = back <= 0 || n - back < 0 ? 0 : index[n - back];
  }
  return n;
}

// The output block: the caller's, or a new zeroed one of `ownBytes`. Returns the usable bytes.
int32_t Output(MemHandle* handle, void** data, int32_t capacity, int64_t ownBytes,
               const char* tag) {
  // A non-zero handle means the caller owns the block and capacity is its limit; otherwise the new
  // block is handed over through handle and data. 0 means failure.
  if (*handle) return *data ? std::max(capacity, 0) : 0;
  if (ownBytes > kMemMaxBlock) return 0;
  if (!MemAlloc(handle, data, static_cast<int32_t>(ownBytes), tag)) return 0;
  return static_cast<int32_t>(ownBytes);
}

// PDT11: every pixel of the index block mapped through the palette by `map`.
template <class Map>
int32_t Pdt11Expand(const uint8_t* in, int32_t size, int32_t count, const char* indexTag, Map map) {
  MemBlock index{};
  if (!MemAlloc(&index.handle, &index.data, count + 32, indexTag)) return 0;
  auto* idx = static_cast<uint8_t*>(index.data);
  DecodeIndexes(in, size, idx, count);
  const uint8_t* palette = in + kPdt11PaletteOffset;
  // A byte index stays below 256, so the lookup needs no range test within the four-byte palette
  // entries.
  for (int32_t i = 0; i < count; ++i) map(i, palette + idx[i] * 4);
  MemFree(&index.handle, &index.data);
  return 1;
}

}  // namespace

int32_t PdtVersion(const void* image, int32_t size) {
  // The compared 6 bytes are the five characters and their terminating zero.
  if (!image || size < 6) return 0;
  const char* p = static_cast<const char*>(image);
  if (std::memcmp(p, "PDT10", 6) == 0) return 10;
  if (std::memcmp(p, "PDT11", 6) == 0) return 11;
  return 0;
}

// Reads the header without decoding. The values are as stored, neither limited nor clamped, and
// all 0 when the header is refused.
int32_t PdtReadInfo(const void* image, int32_t size, int32_t* width, int32_t* height,
                    int32_t* maskOffset) {
  *width = *height = *maskOffset = 0;
  int32_t version = PdtVersion(image, size);
  if (version == 0 || size < kPdtHeaderSize) return 0;
  const auto* p = static_cast<const uint8_t*>(image);
  *width = ReadI32(p + 12);
  *height = ReadI32(p + 16);
  if (version == 10) *maskOffset = ReadI32(p + 28);
  return version;
}

int32_t PdtDecode(const void* image, int32_t size, MemHandle* handle, void** pixels,
                  int32_t capacity, int32_t* width, int32_t* height, int32_t* maskResult) {
  *width = *height = *maskResult = 0;
  PdtHeader h;
  if (!ReadHeader(image, size, &h) || !SizeUsable(h.width, h.height)) return 0;
  const char* tag = h.version == 10 ? "PDT_UNPACK10_DATA" : "PDT_UNPACK11_DATA";
  int32_t room = Output(handle, pixels, capacity, int64_t{h.width} * (h.height + 1) * 4, tag);
  if (room == 0) return 0;
  const auto* in = static_cast<const uint8_t*>(image);
  auto* px = static_cast<uint8_t*>(*pixels);
  // A small caller's block gets only the first pixels: 10 by 10 with 200 bytes decodes 50 of 100,
  // though the full size is still reported.
  int32_t count = static_cast<int32_t>(std::min<int64_t>(int64_t{h.width} * h.height, room / 4));
  if (h.version == 11) {
    if (!Pdt11Expand(in, size, count, "PDT_UNPACK11_INDEX", [px](int32_t i, const uint8_t* e) {
          std::memcpy(px + i * 4, e, 3);
          px[i * 4 + 3] = 255;
        }))
      return 0;
  } else {
    DecodeColours(in, h.colourEnd, px, count);
    if (h.maskStart == 0) {
      for (int32_t i = 0; i < count; ++i) px[i * 4 + 3] = 255;
    } else {
      // Must follow DecodeColours, whose copies write all four bytes and would overwrite the
      // alpha. Unpremultiply comes last as it reads that alpha.
      DecodeLevels(in, h.maskStart, h.maskEnd, px + 3, 4, count);
      Unpremultiply(px, count);
      *maskResult = 1;
    }
  }
  *width = h.width;
  *height = h.height;
  return 1;
}

// Gives one level per pixel from one of three sources: the first byte of the PDT11 palette entry,
// the PDT10 mask stream, or, without a mask, the brightness of the PDT10 colours. maskResult is 1
// only for the mask stream.
int32_t PdtDecodeMask(const void* image, int32_t size, MemHandle* handle, void** levels,
                      int32_t capacity, int32_t* width, int32_t* height, int32_t* maskResult) {
  *width = *height = *maskResult = 0;
  PdtHeader h;
  if (!ReadHeader(image, size, &h) || !SizeUsable(h.width, h.height)) return 0;
  const char* tag = h.version == 10 ? "PDT_UNPACK10_MASK_DATA" : "PDT_UNPACK11_MASK_DATA";
  int32_t room = Output(handle, levels, capacity, int64_t{h.width} * (h.height + 4), tag);
  if (room == 0) return 0;
  const auto* in = static_cast<const uint8_t*>(image);
  auto* out = static_cast<uint8_t*>(*levels);
  int32_t count = static_cast<int32_t>(std::min<int64_t>(int64_t{h.width} * h.height, room));
  if (h.version == 11) {
    if (!Pdt11Expand(in, size, count, "PDT_UNPACK11_MASK_INDEX",
                     [out](int32_t i, const uint8_t* e) { out[i] = e[0]; }))
      return 0;
  } else if (h.maskStart != 0) {
    DecodeLevels(in, h.maskStart, h.maskEnd, out, 1, count);
    *maskResult = 1;
  } else {
    MemBlock tmp{};
    // The colours need a four-byte scratch picture, freed once the levels are worked out.
    if (!MemAlloc(&tmp.handle, &tmp.data, count * 4, "PDT_UNPACK10_DATA")) return 0;
    auto* px = static_cast<uint8_t*>(tmp.data);
    DecodeColours(in, h.colourEnd, px, count);
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t* p = px + i * 4;
      out[i] =
          static_cast<uint8_t>((gMonoTableB[p[0]] + gMonoTableG[p[1]] + gMonoTableR[p[2]]) >> 8);
    }
    MemFree(&tmp.handle, &tmp.data);
  }
  *width = h.width;
  *height = h.height;
  return 1;
}

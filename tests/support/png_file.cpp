/*
 * Builds a PNG in memory from a form description and, separately, works out the pixel a reader
 * should return for it. Both sides take their samples from Value, so the expectation needs no
 * decoding of the file. Rows packs samples into bytes, Deflated wraps them in a zlib stream, and
 * Chunk frames each part with its length and CRC. A second path renews the checksums of a file
 * whose bytes were changed, the pixel stream's own check first and the chunk CRCs after it.
 */
#include "tests/support/png_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

int32_t Channels(int32_t colourType) {
  switch (colourType) {
    case 0:
    case 3:
      return 1;
    case 2:
      return 3;
    case 4:
      return 2;
    default:
      return 4;
  }
}

uint32_t Crc(const uint8_t* p, size_t n) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int32_t k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutBe32(Bytes* out, uint32_t v) {
  for (int32_t i = 3; i >= 0; --i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Chunk(Bytes* out, const char* type, const Bytes& data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  // The CRC covers type and data but not the length, so its start is marked after the length is
  // written.
  const size_t at = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data.begin(), data.end());
  PutBe32(out, Crc(out->data() + at, out->size() - at));
}

// A zlib stream of stored blocks.
Bytes Deflated(const Bytes& raw) {
  Bytes out{0x78, 0x01};
  size_t at = 0;
  do {
    // A stored block's length field has 16 bits: 70,000 bytes become a block of 65,535 and a last
    // one of 4,465. The loop body runs once even for empty input, since the stream still needs a
    // final block.
    const size_t n = std::min<size_t>(raw.size() - at, 65535);
    out.push_back(at + n == raw.size() ? 1 : 0);
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.push_back(static_cast<uint8_t>(~n));
    out.push_back(static_cast<uint8_t>(~n >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(&out, b << 16 | a);
  return out;
}

uint32_t Cut(const SupportPngForm& f, uint32_t sample) { return sample & ((1u << f.bitDepth) - 1); }

// Sample `channel` of pixel (x, y) as stored: an index for a paletted picture.
uint32_t Value(const SupportPngForm& f, int32_t x, int32_t y, int32_t channel) {
  const uint32_t v = Cut(f, SupportPngSample(x, y, channel));
  // Keeps the index below the number of palette entries SupportPngFile writes.
  return f.colourType == 3 ? v % std::min(1u << f.bitDepth, 256u) : v;
}

// The rows of the pixels at (x0 + i * dx, y0 + j * dy), each after its filter byte 0.
void Rows(const SupportPngForm& f, int32_t x0, int32_t y0, int32_t dx, int32_t dy, Bytes* out) {
  const int32_t channels = Channels(f.colourType);
  for (int32_t y = y0; y < f.height; y += dy) {
    out->push_back(0);
    uint32_t bits = 0;
    int32_t count = 0;
    for (int32_t x = x0; x < f.width; x += dx) {
      for (int32_t c = 0; c < channels; ++c) {
        // Samples pack from the high bit down. Bits already written stay in the upper part of the
        // word and are dropped by the byte cast.
        bits = bits << f.bitDepth | Value(f, x, y, c);
        count += f.bitDepth;
        while (count >= 8) {
          out->push_back(static_cast<uint8_t>(bits >> (count - 8)));
          count -= 8;
        }
      }
    }
    // Each row ends on a whole byte: five 1-bit pixels leave count at 5 and are shifted up by 3,
    // the low bits zero.
    if (count > 0) out->push_back(static_cast<uint8_t>(bits << (8 - count)));
  }
}

// Brings a stored sample to 8 bits: 16-bit ones lose their low byte, the others are scaled so the
// highest value becomes 255, as 4-bit 7 gives 7 * 255 / 15 = 119.
uint8_t To8(const SupportPngForm& f, uint32_t v) {
  if (f.bitDepth == 16) return static_cast<uint8_t>(v >> 8);
  return static_cast<uint8_t>(v * 255 / ((1u << f.bitDepth) - 1));
}

}  // namespace

uint32_t SupportPngSample(int32_t x, int32_t y, int32_t channel) {
  return (static_cast<uint32_t>(x) * 40503u + static_cast<uint32_t>(y) * 9973u +
          static_cast<uint32_t>(channel) * 30011u) &
         0xFFFF;
}

Bytes SupportPngFile(const SupportPngForm& f) {
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBe32(&header, static_cast<uint32_t>(f.width));
  PutBe32(&header, static_cast<uint32_t>(f.height));
  header.insert(header.end(), {static_cast<uint8_t>(f.bitDepth), static_cast<uint8_t>(f.colourType),
                               0, 0, static_cast<uint8_t>(f.interlaced ? 1 : 0)});
  Chunk(&out, "IHDR", header);
  if (f.colourType == 3) {
    const uint32_t entries = std::min(1u << f.bitDepth, 256u);
    Bytes palette, alpha;
    for (uint32_t i = 0; i < entries; ++i) {
      palette.insert(palette.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                     static_cast<uint8_t>(i / 2)});
      alpha.push_back(static_cast<uint8_t>(255 - i));
    }
    Chunk(&out, "PLTE", palette);
    if (f.transparent) Chunk(&out, "tRNS", alpha);
  } else if (f.transparent && (f.colourType == 0 || f.colourType == 2)) {
    Bytes key;
    for (int32_t c = 0; c < Channels(f.colourType); ++c) {
      // The key is the stored sample at its own bit depth, in two bytes whatever that depth is.
      const uint32_t v = Value(f, 0, 0, c);
      key.insert(key.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    }
    Chunk(&out, "tRNS", key);
  }
  Bytes raw;
  if (f.interlaced) {
    static const int32_t kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    // A pass with no pixels is left out. In a picture 3 wide the second pass starts at x = 4, and
    // Rows would otherwise write a lone filter byte for it.
    for (const auto& p : kPasses)
      if (p[0] < f.width && p[1] < f.height) Rows(f, p[0], p[1], p[2], p[3], &raw);
  } else {
    Rows(f, 0, 0, 1, 1, &raw);
  }
  Chunk(&out, "IDAT", Deflated(raw));
  Chunk(&out, "IEND", {});
  return out;
}

uint32_t SupportPngPixel(const SupportPngForm& f, int32_t x, int32_t y) {
  uint32_t r, g, b, a = 255;
  if (f.colourType == 3) {
    const uint32_t i = Value(f, x, y, 0);
    r = i, g = 255 - i, b = i / 2;
    if (f.transparent) a = 255 - i;
  } else {
    const bool grey = f.colourType == 0 || f.colourType == 4;
    r = To8(f, Value(f, x, y, 0));
    g = grey ? r : To8(f, Value(f, x, y, 1));
    b = grey ? r : To8(f, Value(f, x, y, 2));
    if (f.colourType == 4 || f.colourType == 6) a = To8(f, Value(f, x, y, grey ? 1 : 3));
    if (f.transparent && !(f.colourType == 4 || f.colourType == 6)) {
      // The key is compared on stored samples in all channels, so a 16-bit pixel that matches only
      // after reduction to 8 bits stays opaque.
      bool key = true;
      for (int32_t c = 0; c < Channels(f.colourType); ++c)
        key = key && Value(f, x, y, c) == Value(f, 0, 0, c);
      if (key) a = 0;
    }
  }
  return a << 24 | r << 16 | g << 8 | b;
}

namespace {

// The adler32 check of a zlib stream of stored blocks (as the writer above makes) spread over the
// IDAT chunks, written anew for the bytes the blocks hold; a stream with any other block, or cut
// short, is left as it is.
void MendPixelCheck(Bytes* png) {
  // Lets the stream be walked as one run even where a chunk boundary falls inside a block header
  // or the check itself.
  std::vector<size_t> where;  // the file position of each byte of the stream
  for (size_t at = 8; at + 12 <= png->size();) {
    const uint8_t* p = png->data() + at;
    const uint32_t length =
        uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    if (length > png->size() - at - 12) break;
    if (std::memcmp(p + 4, "IDAT", 4) == 0)
      for (size_t i = 0; i < length; ++i) where.push_back(at + 8 + i);
    at += 12 + size_t{length};
  }
  const auto byte = [&](size_t i) { return (*png)[where[i]]; };
  uint32_t a = 1, b = 0;
  for (size_t i = 2;;) {
    // Five bytes head a stored block: the flag byte, the length and its complement. Bits 1 and 2
    // of the first hold the block type, 0 for stored.
    if (i + 5 > where.size() || (byte(i) & 6) != 0) return;  // cut short, or not stored
    const bool last = byte(i) & 1;
    const size_t n = byte(i + 1) | size_t{byte(i + 2)} << 8;
    i += 5;
    if (n > where.size() - i) return;
    for (size_t k = 0; k < n; ++k, ++i) {
      a = (a + byte(i)) % 65521;
      b = (b + a) % 65521;
    }
    // The check follows the last block only; a and b run on across all the blocks before it.
    if (!last) continue;
    if (i + 4 > where.size()) return;
    const uint32_t check = b << 16 | a;
    for (int32_t k = 0; k < 4; ++k)
      (*png)[where[i + static_cast<size_t>(k)]] = static_cast<uint8_t>(check >> (24 - 8 * k));
    return;
  }
}

}  // namespace

void SupportPngMendChecksums(Bytes* png) {
  // Must come before the loop: it changes bytes inside IDAT chunks, which their CRCs cover.
  MendPixelCheck(png);
  size_t at = 8;
  while (at + 12 <= png->size()) {
    const uint8_t* p = png->data() + at;
    const uint32_t length =
        uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    if (length > png->size() - at - 12) return;
    const uint32_t crc = Crc(p + 4, 4 + size_t{length});
    for (int32_t i = 0; i < 4; ++i)
      (*png)[at + 8 + length + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    at += 12 + size_t{length};
  }
}

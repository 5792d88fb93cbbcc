/*
 * Turns BGRA pictures into G00, M00 and PDT bytes, and parses and checks region rectangles. The
 * compressed streams come from Encode, which walks the units greedily, asks FindCopy for an
 * earlier match and hands literals and copies to FlagWriter; a Form and two lambdas per format fix
 * the limits and the bit packing. G00 and M00 streams are wrapped with their sizes by Container,
 * while PDT streams follow a 32-byte header, in PDT11 after its tables. The palette formats return
 * no bytes when a picture has too many colours.
 */
#include "tools/lib/picwrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>

#include "graphics/sprite.h"
#include "tools/lib/bytewrite.h"

namespace {

// One stream encoding: units are compared as 32-bit values (a pixel, or a byte).
struct Form {
  bool msbFirst;
  // The limits follow from the bit fields of a copy's code: 4 bits holding length - 2 give lengths
  // 2 to 17.
  int32_t minLength, maxLength;
  int32_t minDistance, maxDistance;
  const int32_t* distances = nullptr;  // PDT11: the only distances a copy may use
};

// Writes flag groups: a flag byte, then the eight items it announces.
class FlagWriter {
 public:
  FlagWriter(PicBytes* out, bool msbFirst) : out_(out), msb_(msbFirst) {}
  void Item(bool literal, const uint8_t* bytes, int32_t n) {
    // A full group is written only when a ninth item arrives, so the last group, full or partial,
    // waits for the caller's Flush.
    if (count_ == 8) Flush();
    // A set bit means literal, a clear one copy; the third item's bit is 0x20 from the top or 0x04
    // from the bottom.
    if (literal) flags_ |= msb_ ? uint8_t(0x80 >> count_) : uint8_t(1 << count_);
    pending_.insert(pending_.end(), bytes, bytes + n);
    ++count_;
  }
  void Flush() {
    if (count_ == 0) return;
    out_->push_back(flags_);
    out_->insert(out_->end(), pending_.begin(), pending_.end());
    pending_.clear();
    flags_ = 0;
    count_ = 0;
  }

 private:
  PicBytes* out_;
  bool msb_;
  uint8_t flags_ = 0;
  int32_t count_ = 0;
  PicBytes pending_;
};

// The longest copy for position i: (length, distance); length 0 when none qualifies.
std::pair<int32_t, int32_t> FindCopy(
    const std::vector<uint32_t>& units, int32_t i, const Form& f,
    const std::unordered_map<uint32_t, std::vector<int32_t>>& seen) {
  const int32_t n = static_cast<int32_t>(units.size());
  int32_t bestLength = 0, bestDistance = 0;
  auto tryDistance = [&](int32_t d) {
    // Also refuses the zero or negative entries that PDT11's table holds for very narrow pictures,
    // and distances reaching back before the first unit.
    if (d < f.minDistance || d > f.maxDistance || d > i) return;
    int32_t l = 0;
    while (l < f.maxLength && i + l < n && units[i + l] == units[i + l - d]) ++l;
    // Only a strictly longer match replaces the best, so on a tie the distance tried first wins. A
    // match may run past position i into its own output: after one A, four more are a copy of
    // length 4 at distance 1.
    if (l >= f.minLength && l > bestLength) bestLength = l, bestDistance = d;
  };
  if (f.distances) {
    for (int32_t k = 0; k < 16; ++k) tryDistance(f.distances[k]);
  } else {
    // The most recent earlier positions of the same unit.
    auto it = seen.find(units[i]);
    if (it == seen.end()) return {0, 0};
    const std::vector<int32_t>& at = it->second;
    // Positions were stored in rising order, so this goes from the nearest back and stops after 32
    // candidates, which bounds the time on pictures with large flat areas.
    for (size_t k = at.size(); k > 0 && at.size() - k < 32; --k) tryDistance(i - at[k - 1]);
  }
  return {bestLength, bestDistance};
}

// Encodes units; `literal` gives a unit's literal bytes, `copy` a copy's bytes.
template <class Literal, class Copy>
void Encode(const std::vector<uint32_t>& units, const Form& f, PicOptions o, PicBytes* out,
            Literal literal, Copy copy) {
  FlagWriter w(out, f.msbFirst);
  std::unordered_map<uint32_t, std::vector<int32_t>> seen;
  const int32_t n = static_cast<int32_t>(units.size());
  for (int32_t i = 0; i < n;) {
    auto [length, distance] = o.literalOnly ? std::pair{0, 0} : FindCopy(units, i, f, seen);
    int32_t step = length > 0 ? length : 1;
    PicBytes item = length > 0 ? copy(length, distance) : literal(units[i]);
    w.Item(length == 0, item.data(), static_cast<int32_t>(item.size()));
    // Units inside a copy are recorded too, so later matches can start in the middle of it. This
    // loop is also what advances i.
    for (int32_t k = 0; k < step; ++k, ++i) seen[units[i]].push_back(i);
  }
  w.Flush();
}

std::vector<uint32_t> Pixels(const uint8_t* bgra, int32_t count, bool withAlpha) {
  std::vector<uint32_t> units(count);
  for (int32_t i = 0; i < count; ++i) {
    uint32_t v;
    std::memcpy(&v, bgra + i * 4, 4);
    // Literals of three bytes can't carry alpha, so clearing it lets pixels that differ only there
    // match each other.
    units[i] = withAlpha ? v : (v & 0x00FFFFFF);
  }
  return units;
}

PicBytes Le16(int32_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }

PicBytes Container(PicBytes stream, int32_t unpacked) {
  PicBytes out;
  // The packed size counts these two size fields too, hence the 8.
  BytesAppendU32(&out, static_cast<int32_t>(stream.size()) + 8);
  BytesAppendU32(&out, unpacked);
  BytesAppend(&out, stream);
  return out;
}

PicBytes G00Header(int32_t type, const PicImage& image) {
  PicBytes out{static_cast<uint8_t>(type)};
  BytesAppendU16(&out, image.width);
  BytesAppendU16(&out, image.height);
  return out;
}

// The colours of a picture in first-seen order, with each pixel's index; false when more than
// 256.
bool Palette(const PicImage& image, uint32_t keyMask, std::vector<uint32_t>* colours,
             PicBytes* indexes) {
  std::map<uint32_t, int32_t> index;
  const int32_t count = image.width * image.height;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t v;
    std::memcpy(&v, image.bgra.data() + i * 4, 4);
    v &= keyMask;
    // The index offered is the next free one; emplace keeps the old index when the colour is
    // already known.
    auto [it, added] = index.emplace(v, static_cast<int32_t>(colours->size()));
    if (added) colours->push_back(v);
    // Leaves before the 257th colour's index is narrowed to a byte; both outputs are then partly
    // filled and must be dropped.
    if (colours->size() > 256) return false;
    indexes->push_back(static_cast<uint8_t>(it->second));
  }
  return true;
}

PicBytes PdtHeader(const char* magic, const PicImage& image) {
  PicBytes out(32, 0);
  // Six bytes are the five letters and the closing zero. The fields left zero here include 8 and
  // 28, which PicWritePdt10 fills in once the sizes are known.
  std::memcpy(out.data(), magic, 6);
  BytesPutU32(&out, 12, image.width);
  BytesPutU32(&out, 16, image.height);
  return out;
}

// The stored colour under alpha a whose decoded value trunc(255 x s / a) comes nearest to c.
uint8_t Premultiply(int32_t c, int32_t a) {
  // Needs a > 0, since it divides by a. The truncated guess can be off, so its neighbours are
  // tried: c = 200 under a = 100 guesses 78, which decodes to 198, while 79 decodes to 201 and
  // wins.
  int32_t best = 0, bestError = 1 << 30;
  int32_t guess = c * a / 255;
  for (int32_t s = std::max(0, guess - 1); s <= std::min(a, guess + 2); ++s) {
    int32_t error = std::abs(255 * s / a - c);
    if (error < bestError) best = s, bestError = error;
  }
  return static_cast<uint8_t>(best);
}

}  // namespace

PicBytes PicLzBytes(const uint8_t* data, int32_t length, PicOptions o) {
  std::vector<uint32_t> units(data, data + length);
  PicBytes stream;
  // The distance is stored as it is in 12 bits, hence the limit of 4095. Length 5 at distance 3
  // becomes 3 << 4 | 3 = 0x33. A copy costs two bytes, so one of a single byte would only lose.
  Encode(
      units, Form{false, 2, 17, 1, 4095}, o, &stream,
      [](uint32_t u) { return PicBytes{uint8_t(u)}; },
      [](int32_t l, int32_t d) { return Le16(d << 4 | (l - 2)); });
  return Container(stream, length);
}

PicBytes PicLzPixels(const uint8_t* bgra, int32_t pixels, PicOptions o) {
  PicBytes stream;
  // Lengths and distances count pixels here. Even a one-pixel copy pays, with two bytes against a
  // literal's three, so lengths start at 1.
  Encode(
      Pixels(bgra, pixels, false), Form{false, 1, 16, 1, 4095}, o, &stream,
      [](uint32_t u) {
        return PicBytes{uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16)};
      },
      [](int32_t l, int32_t d) { return Le16(d << 4 | (l - 1)); });
  // The unpacked size counts four bytes a pixel although a literal stores three.
  return Container(stream, pixels * 4);
}

PicBytes PicWriteM00(int32_t width, int32_t height, const PicBytes& levels, PicOptions o) {
  PicBytes out;
  BytesAppendU16(&out, width);
  BytesAppendU16(&out, height);
  PicBytes body = PicLzBytes(levels.data(), static_cast<int32_t>(levels.size()), o);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

PicBytes PicMaskLevels(const PicImage& image, bool fromAlpha) {
  PicBytes levels;
  for (size_t i = 0; i + 3 < image.bgra.size(); i += 4) {
    const uint8_t* p = image.bgra.data() + i;
    // The grey weights of the player's own grey: 30, 59 and 11 parts of 256.
    const int32_t grey = (p[2] * 7680 / 100 + p[1] * 15104 / 100 + p[0] * 2816 / 100) >> 8;
    // The truncations make pure white 65279 >> 8 = 254, not 255.
    levels.push_back(fromAlpha ? p[3] : static_cast<uint8_t>(grey));
  }
  return levels;
}

PicBytes PicWriteG00Type0(const PicImage& image, PicOptions o) {
  PicBytes out = G00Header(0, image);
  PicBytes body = PicLzPixels(image.bgra.data(), image.width * image.height, o);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

PicBytes PicWriteG00Type1(const PicImage& image, PicOptions o) {
  std::vector<uint32_t> colours;
  PicBytes indexes;
  // Alpha is part of the key, so the same colour at two opacities takes two of the 256 entries.
  if (!Palette(image, 0xFFFFFFFF, &colours, &indexes)) return {};
  PicBytes raw;
  BytesAppendU16(&raw, static_cast<int32_t>(colours.size()));
  for (uint32_t c : colours) BytesAppendU32(&raw, static_cast<int32_t>(c));
  raw.insert(raw.end(), indexes.begin(), indexes.end());
  PicBytes out = G00Header(1, image);
  PicBytes body = PicLzBytes(raw.data(), static_cast<int32_t>(raw.size()), o);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

PicBytes PicWriteG00Type2(const PicImage& image, const std::vector<PicRegion>& regions,
                          PicOptions o) {
  PicBytes out = G00Header(2, image);
  const int32_t r = static_cast<int32_t>(regions.size());
  BytesAppendU32(&out, r);
  std::vector<PicBytes> blobs;
  for (const PicRegion& g : regions) {
    // The packer keeps only the part of the rectangle on the picture, so the region lies at the
    // clipped corner.
    BytesAppendU32(&out, std::max(std::min(g.x1, g.x2), 0));
    BytesAppendU32(&out, std::max(std::min(g.y1, g.y2), 0));
    out.insert(out.end(), 16, 0);
    MemBlock block{};
    int32_t size = 0;
    PicBytes blob;
    // A region for which no sprite is made keeps an empty blob, so the blobs stay in step with the
    // region list; the table below gives it offset 0 and size 0.
    if (ImgMakeSprite(image.bgra.data(), image.width, image.height, g.x1, g.y1, g.x2, g.y2, 0, 0,
                      &block.handle, &block.data, &size)) {
      const auto* p = static_cast<const uint8_t*>(block.data);
      blob.assign(p, p + size);
      MemFree(&block.handle, &block.data);
    }
    blobs.push_back(blob);
  }
  PicBytes link;
  BytesAppendU32(&link, r);
  // Offsets count from the start of the unpacked link data, past the count and 8 bytes per region:
  // with two regions the first blob lies at 20.
  int32_t offset = 4 + 8 * r;
  for (const PicBytes& b : blobs) {
    BytesAppendU32(&link, b.empty() ? 0 : offset);
    BytesAppendU32(&link, static_cast<int32_t>(b.size()));
    offset += static_cast<int32_t>(b.size());
  }
  for (const PicBytes& b : blobs) link.insert(link.end(), b.begin(), b.end());
  PicBytes body = PicLzBytes(link.data(), static_cast<int32_t>(link.size()), o);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

PicBytes PicWritePdt10(const PicImage& image, bool withMask, PicOptions o) {
  const int32_t count = image.width * image.height;
  PicBytes colours(image.bgra);
  if (withMask)
    for (int32_t i = 0; i < count; ++i)
      for (int32_t c = 0; c < 3; ++c) {
        // Fully transparent pixels are stored as black, which also keeps a zero alpha out of
        // Premultiply's division.
        uint8_t a = image.bgra[i * 4 + 3];
        colours[i * 4 + c] = a == 0 ? 0 : Premultiply(image.bgra[i * 4 + c], a);
      }
  PicBytes out = PdtHeader("PDT10", image);
  // Storing d - 1 lets 12 bits reach distance 4096, one further than the G00 streams.
  Encode(
      Pixels(colours.data(), count, false), Form{true, 1, 16, 1, 4096}, o, &out,
      [](uint32_t u) {
        return PicBytes{uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16)};
      },
      [](int32_t l, int32_t d) { return Le16((d - 1) << 4 | (l - 1)); });
  if (withMask) {
    // Must be taken before the mask is encoded, as the size so far is where the mask's stream
    // begins; without a mask the field stays 0.
    BytesPutU32(&out, 28, static_cast<int32_t>(out.size()));
    std::vector<uint32_t> alpha(count);
    for (int32_t i = 0; i < count; ++i) alpha[i] = image.bgra[i * 4 + 3];
    // Here length and distance have a byte each: length 257 is stored as 255 and distance 256 as
    // 255.
    Encode(
        alpha, Form{true, 2, 257, 1, 256}, o, &out, [](uint32_t u) { return PicBytes{uint8_t(u)}; },
        [](int32_t l, int32_t d) { return Le16((d - 1) << 8 | (l - 2)); });
  }
  // Comes last so that the total includes the mask.
  BytesPutU32(&out, 8, static_cast<int32_t>(out.size()));
  return out;
}

PicBytes PicWritePdt11(const PicImage& image, PicOptions o) {
  std::vector<uint32_t> colours;
  PicBytes indexes;
  if (!Palette(image, 0x00FFFFFF, &colours, &indexes)) return {};
  PicBytes out = PdtHeader("PDT11", image);
  // The palette is padded to 256 entries, so the distance table after it has a fixed place
  // whatever the number of colours.
  for (int32_t i = 0; i < 256; ++i)
    BytesAppendU32(&out,
                   i < static_cast<int32_t>(colours.size()) ? static_cast<int32_t>(colours[i]) : 0);
  const int32_t w = image.width;
  // A copy names its distance by a 4-bit index into this table, which mixes near pixels with those
  // around the same column in the rows above.
  const int32_t distances[16] = {1, 2,     3,     4,     5,     6,     7,     8,
                                 w, w + 1, w - 1, 2 * w, w + 2, w - 2, 3 * w, 16};
  for (int32_t d : distances) BytesAppendU32(&out, d);
  std::vector<uint32_t> units(indexes.begin(), indexes.end());
  Encode(
      units, Form{true, 2, 17, 1, 1 << 30, distances}, o, &out,
      [](uint32_t u) { return PicBytes{uint8_t(u)}; },
      [&distances](int32_t l, int32_t d) {
        // The search can't miss, as FindCopy tries only these 16. Length 5 at distance 640 in a
        // picture 640 wide gives k = 8 and the byte 0x38. When the width repeats a smaller entry,
        // the first index serves equally well.
        int32_t k = static_cast<int32_t>(std::find(distances, distances + 16, d) - distances);
        return PicBytes{uint8_t((l - 2) << 4 | k)};
      });
  return out;
}

bool PicParseRegion(const char* text, PicRegion* r) {
  int32_t* const corners[4] = {&r->x1, &r->y1, &r->x2, &r->y2};
  const char* p = text;
  for (int32_t i = 0; i < 4; ++i) {
    if (i > 0 && *p++ != ',') return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    const long v = std::strtol(p, &end, 10);
    // The explicit bounds matter where long is wider than 32 bits. Corners parsed before a failure
    // have already been written to *r.
    if (end == p || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    *corners[i] = static_cast<int32_t>(v);
    p = end;
  }
  if (*p != '\0') return false;
  // Corners may come in either order: 10,20,5,8 becomes 5,8,10,20. PicRegionsFit relies on this
  // ordering.
  if (r->x1 > r->x2) std::swap(r->x1, r->x2);
  if (r->y1 > r->y2) std::swap(r->y1, r->y2);
  return true;
}

bool PicRegionsFit(const std::vector<PicRegion>& regions, int32_t width, int32_t height,
                   std::string* why) {
  char text[256];
  for (size_t i = 0; i < regions.size(); ++i) {
    const PicRegion& r = regions[i];
    // x2 and y2 belong to the region, so 639 is the last column allowed in a picture 640 wide.
    if (r.x1 < 0 || r.y1 < 0 || r.x2 >= width || r.y2 >= height) {
      std::snprintf(text, sizeof text, "region %zu (%d,%d,%d,%d) leaves the %d x %d picture", i + 1,
                    r.x1, r.y1, r.x2, r.y2, width, height);
      *why = text;
      return false;
    }
    for (size_t k = 0; k < i; ++k) {
      const PicRegion& o = regions[k];
      // With inclusive edges, columns 0 to 9 and 10 to 19 are neighbours, while 0 to 10 and 10 to
      // 19 share a column and overlap if their rows meet too.
      if (r.x1 <= o.x2 && o.x1 <= r.x2 && r.y1 <= o.y2 && o.y1 <= r.y2) {
        std::snprintf(text, sizeof text,
                      "region %zu (%d,%d,%d,%d) overlaps region %zu (%d,%d,%d,%d): the regions of "
                      "a picture lie side by side",
                      i + 1, r.x1, r.y1, r.x2, r.y2, k + 1, o.x1, o.y1, o.x2, o.y2);
        *why = text;
        return false;
      }
    }
  }
  return true;
}

// The LZSS codec: exact streams of the compressor, round trips, the pixel variant, the
// progress bar and hostile headers and streams.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/services/bytes.h"
#include "core/services/lzss.h"
#include "core/services/mem.h"
#include "tests/support/core_archives.h"
#include "tests/support/lzss_oracle.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Compress(const Bytes& in) {
  MemHandle h = nullptr;
  int32_t n = LzCompress(in.data(), static_cast<int32_t>(in.size()), &h, nullptr, nullptr);
  EXPECT_GT(n, 0);
  const uint8_t* p = static_cast<const uint8_t*>(MemOsLock(h));
  Bytes out(p, p + n);
  MemOsFree(h);
  return out;
}

Bytes Decompress(const Bytes& image) {
  MemHandle h = nullptr;
  void* data = nullptr;
  int32_t n = LzDecompress(image.data(), static_cast<int32_t>(image.size()), &h, &data);
  if (n == 0) return {};
  Bytes out(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
  MemOsFree(h);
  return out;
}

Bytes Header(uint32_t packed, uint32_t unpacked) {
  Bytes b;
  BytesAppendU32(&b, packed);
  BytesAppendU32(&b, unpacked);
  return b;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(LzCompress, WritesTheExactStream) {
  struct Case {
    Bytes input;
    Bytes stream;  // after the header
  };
  const Case cases[] = {
      {{}, {}},
      {{'x'}, {0x01, 'x'}},
      // A literal, then a copy of 17 from 1 back, then one of 2 covering the rest.
      {Bytes(20, 'z'), {0x01, 'z', 0x1F, 0x00, 0x10, 0x00}},
      // The second "abc" matches from 3 back for the six bytes that remain.
      {{'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'}, {0x07, 'a', 'b', 'c', 0x34, 0x00}},
  };
  for (const Case& c : cases) {
    Bytes out = Compress(c.input);
    Bytes expected = Cat(
        Header(static_cast<uint32_t>(8 + c.stream.size()), static_cast<uint32_t>(c.input.size())),
        c.stream);
    EXPECT_EQ(out, expected) << c.input.size();
  }
}

Bytes MakeData(int kind, size_t size) {
  std::mt19937 rng(static_cast<uint32_t>(kind * 7919 + size));
  Bytes b(size);
  for (size_t i = 0; i < size; ++i) {
    switch (kind) {
      case 0:
        b[i] = static_cast<uint8_t>(rng());
        break;  // incompressible
      case 1:
        b[i] = 0;
        break;  // zeros
      case 2:
        b[i] = static_cast<uint8_t>("the quick brown fox "[i % 20]);
        break;  // repeats
      case 3:
        b[i] = (rng() % 16 == 0) ? static_cast<uint8_t>(rng()) : 0;
        break;  // mostly zero
      default:
        b[i] = static_cast<uint8_t>((i * i) >> 7);
        break;
    }
  }
  return b;
}

TEST(LzCompress, RoundTrips) {
  // Sizes around the window and beyond one 256 KB output step (incompressible data outgrows it).
  const size_t sizes[] = {1, 2, 17, 18, 4095, 4096, 4097, 10000, 300000};
  for (int kind = 0; kind < 5; ++kind) {
    for (size_t size : sizes) {
      Bytes in = MakeData(kind, size);
      Bytes packed = Compress(in);
      EXPECT_EQ(Decompress(packed), in) << "kind " << kind << " size " << size;
      EXPECT_EQ(ReadI32(packed.data()), static_cast<int32_t>(packed.size()));
    }
  }
}

// The compressor's search skips what it knows to be equal and compares words; the stream must
// stay the plain search tree's on every input, whatever its kind and length.
Bytes Noise(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(size);
  for (auto& c : b) c = static_cast<uint8_t>(rng());
  return b;
}

TEST(LzCompress, GivesThePlainSearchTreesStream) {
  std::vector<Bytes> inputs;
  for (int kind = 0; kind < 5; ++kind)
    for (size_t size : {0, 1, 2, 3, 16, 17, 18, 33, 4095, 4096, 4097, 8200, 70000, 300000})
      inputs.push_back(MakeData(kind, size));
  std::mt19937 rng(7);
  for (int32_t alphabet : {1, 2, 3, 4, 16, 256}) {
    Bytes b(20000);
    for (auto& c : b) c = static_cast<uint8_t>(rng() % alphabet);
    inputs.push_back(b);
  }
  // Runs of every length around the longest match, and strings that repeat with a period.
  Bytes runs;
  for (int32_t len = 1; len < 40; ++len)
    runs.insert(runs.end(), len, static_cast<uint8_t>(len & 3));
  inputs.push_back(runs);
  Bytes periodic;
  for (int32_t i = 0; i < 30000; ++i)
    periodic.push_back(static_cast<uint8_t>("abcabd"[i % 6] + i / 7000));
  inputs.push_back(periodic);
  // A block that repeats with a period around the window: a string seen once a period back is
  // still in the window at 4,095 and no longer at 4,096 or more, and the tail cuts it short.
  // Some four thousand strings seen again in one window: their table entries collide.
  for (int32_t period : {4094, 4095, 4096, 4097}) {
    Bytes block(static_cast<size_t>(period));
    for (auto& c : block) c = static_cast<uint8_t>(rng() % 3);
    Bytes repeated;
    while (repeated.size() < 20000) repeated.insert(repeated.end(), block.begin(), block.end());
    repeated.resize(20000 - 5);
    inputs.push_back(repeated);
  }
  // Rows of slowly rising bytes: strings that come in sorted order make the tree a long chain,
  // and every row repeats one four rows back.
  Bytes rows;
  for (int32_t i = 0; i < 40000; ++i)
    rows.push_back(static_cast<uint8_t>((i % 640) / 3 + (i / 2560) % 4));
  inputs.push_back(rows);
  // Runs of one byte longer than the window between other bytes, the runs' string met again; with
  // the run across many of the finder's chunks the whole is long enough for its worker.
  Bytes longRuns;
  for (int32_t run : {5000, 100, 4095, 70000, 4096, 9000, 30}) {
    for (int32_t i = 0; i < 200; ++i) longRuns.push_back(static_cast<uint8_t>(rng() % 4));
    longRuns.insert(longRuns.end(), static_cast<size_t>(run), 0);
  }
  inputs.push_back(longRuns);
  // The stretch after a run of one byte that fills the window is searched apart when what comes
  // before holds more of the work: runs just short of that and long enough, the run's string met
  // again right after, the start of the input copied at the end.
  for (int32_t runLength : {4110, 4111, 4112}) {
    Bytes split = Noise(60000, 11);
    split.insert(split.end(), static_cast<size_t>(runLength), 0);
    split.push_back(7);
    split.insert(split.end(), 40, 0);
    for (int32_t i = 0; i < 20000; ++i) split.push_back(static_cast<uint8_t>(rng() % 4));
    split.insert(split.end(), split.begin(), split.begin() + 3000);
    inputs.push_back(split);
  }
  for (const Bytes& in : inputs) {
    ASSERT_EQ(Compress(in), LzOracleCompress(in.data(), static_cast<int32_t>(in.size())))
        << "size " << in.size();
  }
}

// Little-endian 4-byte counters from `first`: every 17-byte string differs from every other, yet
// neighbours share most bytes.
Bytes Counters(uint32_t first, size_t count) {
  Bytes b;
  for (uint32_t i = 0; i < count; ++i) BytesAppendU32(&b, first + i);
  return b;
}

Bytes Repeated(const Bytes& block, size_t size) {
  Bytes b;
  while (b.size() < size) b.insert(b.end(), block.begin(), block.end());
  b.resize(size);
  return b;
}

// Copies `length` bytes from `distance` back, byte by byte (1 back makes a run), to every multiple
// of `step` less `before`.
Bytes WithCopies(Bytes b, size_t step, size_t before, size_t distance, size_t length) {
  for (size_t at = step - before; at + length <= b.size(); at += step)
    for (size_t i = 0; i < length; ++i) b[at + i] = b[at + i - distance];
  return b;
}

// Each whole string's last place in the window is found before the search (on a worker thread
// from kLzAheadMin bytes on, chunk by chunk of 4,096 positions); the stream must stay the plain
// search tree's at the window's edge, across the chunks and on both sides of the threshold.
TEST(LzCompress, FindsEachStringsLastPlaceAsTheTreeWould) {
  const size_t big = kLzAheadMin + 20000;
  const struct {
    const char* what;
    Bytes input;
  } cases[] = {
      // Distinct strings seen again exactly 4,095 back (still in the window) and 4,096 back (gone).
      {"period 4095", Repeated(Noise(4095, 1), 20000)},
      {"period 4096", Repeated(Noise(4096, 2), 20000)},
      {"period 4095, worker", Repeated(Noise(4095, 3), big)},
      {"period 4096, worker", Repeated(Noise(4096, 4), big)},
      // Repeats whose two places lie in different chunks, or that begin just before a chunk's end.
      {"across chunks, near", WithCopies(Noise(big, 5), 4096, 8, 5, 40)},
      {"across chunks, far", WithCopies(Noise(big, 6), 4096, 3, 4000, 30)},
      {"across chunks, edge", WithCopies(Noise(big, 7), 4096, 1, 4095, 20)},
      {"runs across chunks", WithCopies(Noise(big, 8), 4096, 10, 1, 60)},
      // Thousands of distinct strings in one window, each seen again: the hash chains fill up.
      {"counters, period 4000", Repeated(Counters(0x01020304, 1000), big)},
      {"counters, period 4092", Repeated(Counters(7, 1023), big)},
      {"counters in zeros", WithCopies(Cat(Counters(0, 8192), Bytes(big, 0)), 4096, 0, 4090, 17)},
      // Just below, at and above the size from which a worker finds the repeats.
      {"threshold - 1", MakeData(3, kLzAheadMin - 1)},
      {"threshold", MakeData(3, kLzAheadMin)},
      {"threshold + 1", MakeData(3, kLzAheadMin + 1)},
      {"threshold + 1, text", MakeData(2, kLzAheadMin + 1)},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Compress(c.input),
              LzOracleCompress(c.input.data(), static_cast<int32_t>(c.input.size())))
        << c.what;
  }
}

// A cancel stops the search while the worker is still finding repeats far ahead: nothing comes
// back, the worker is gone before the call returns (its blocks freed, nothing leaks), and the
// next compression starts afresh.
TEST(LzCompress, CancelsWhileFindingAhead) {
  struct Cancel {
    int32_t paintsBefore;  // filled paints let through before the flag is raised
    int32_t flag = 0;
  };
  const Bytes in = Cat(Noise(1 << 20, 9), Bytes(1 << 20, 0));
  for (int32_t paintsBefore : {0, 1, 3}) {
    Cancel cancel{paintsBefore};
    LzProgressBar bar{&cancel, 1, 200, 20,
                      [](void* owner, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t c) {
                        auto* k = static_cast<Cancel*>(owner);
                        if (c == kLzBarFilled && k->paintsBefore-- <= 0) k->flag = 1;
                      }};
    cancel.flag = paintsBefore == 0;
    MemHandle h = nullptr;
    EXPECT_EQ(LzCompress(in.data(), static_cast<int32_t>(in.size()), &h, &bar, &cancel.flag), 0)
        << paintsBefore;
    EXPECT_EQ(h, nullptr);
  }
  const Bytes after = Cat(Noise(kLzAheadMin, 10), MakeData(2, 30000));
  EXPECT_EQ(Compress(after), LzOracleCompress(after.data(), static_cast<int32_t>(after.size())));
}

TEST(LzCompress, CancelsAndShowsProgress) {
  struct Painted {
    int32_t fills = 0;
    int32_t filled = 0;
    int32_t empty = 0;
  } painted;
  LzProgressBar bar{
      &painted, 7, 200, 20,
      [](void* owner, int32_t id, int32_t, int32_t, int32_t, int32_t, uint32_t colour) {
        auto* p = static_cast<Painted*>(owner);
        EXPECT_EQ(id, 7);
        ++p->fills;
        (colour == kLzBarEmpty ? p->empty : p->filled) += 1;
      }};
  Bytes in = MakeData(0, 200000);
  MemHandle h = nullptr;
  EXPECT_GT(LzCompress(in.data(), static_cast<int32_t>(in.size()), &h, &bar, nullptr), 0);
  MemOsFree(h);
  EXPECT_EQ(painted.empty, 2);  // at the start and at the end
  EXPECT_GT(painted.filled, 0);
  int32_t cancel = 1;
  h = reinterpret_cast<MemHandle>(&cancel);
  EXPECT_EQ(LzCompress(in.data(), static_cast<int32_t>(in.size()), &h, nullptr, &cancel), 0);
  EXPECT_EQ(h, nullptr);
  // Too short to reach a progress step: the cancel flag is never looked at.
  EXPECT_GT(LzCompress(in.data(), 100, &h, nullptr, &cancel), 0);
  MemOsFree(h);
}

TEST(LzDrawProgress, PaintsBlocks) {
  struct Fill {
    int32_t x1, y1, x2, y2;
    uint32_t colour;
    bool operator==(const Fill&) const = default;
  };
  static std::vector<Fill> fills;
  LzProgressBar bar{nullptr, 1, 100, 20,
                    [](void*, int32_t, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t c) {
                      fills.push_back({x1, y1, x2, y2, c});
                    }};
  fills.clear();
  LzDrawProgress(&bar, 0, 100, 0);
  EXPECT_EQ(fills, (std::vector<Fill>{{1, 2, 99, 18, kLzBarEmpty}}));
  fills.clear();
  LzDrawProgress(&bar, 50, 100, 0);  // 48 pixels in blocks of 16
  EXPECT_EQ(fills, (std::vector<Fill>{{1, 2, 15, 18, kLzBarFilled},
                                      {17, 2, 31, 18, kLzBarFilled},
                                      {33, 2, 47, 18, kLzBarFilled}}));
  fills.clear();
  LzDrawProgress(&bar, 55, 100, 0);  // 53 pixels: three blocks and a part
  ASSERT_EQ(fills.size(), 4u);
  EXPECT_EQ(fills[3], (Fill{49, 2, 53, 18, kLzBarFilled}));
  fills.clear();
  LzDrawProgress(&bar, 2000000000, 2000000000, 0);  // halved until it fits: no overflow
  EXPECT_EQ(fills.size(), 7u);
  LzDrawProgress(nullptr, 1, 2, 0);
}

TEST(LzDecompress, HandWrittenStreams) {
  struct Case {
    Bytes image;
    Bytes expected;
  };
  const Case cases[] = {
      // Stops at the unpacked size with flags left over.
      {Cat(Header(0, 3), {0xFF, 'a', 'b', 'c', 'd', 'e'}), {'a', 'b', 'c'}},
      // The word 0x0010 (length 2, distance 1) repeats the last byte twice.
      {Cat(Header(0, 3), {0x01, 'q', 0x10, 0x00}), {'q', 'q', 'q'}},
      // A copy that would run past the end is cut at the unpacked size.
      {Cat(Header(0, 4), {0x01, 'q', 0x1F, 0x00}), {'q', 'q', 'q', 'q'}},
      // A truncated stream leaves the rest zero.
      {Cat(Header(0, 4), {0x03, 'a', 'b'}), {'a', 'b', 0, 0}},
      // Also after a copy moved in 8-byte chunks: ten literals and 3 bytes from 10 back.
      {Cat(Header(0, 24),
           {0xFF, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0x03, 'I', 'J', 0xA1, 0x00}),
       Cat({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'A', 'B', 'C'}, Bytes(11, 0))},
      // A copy from before the start ends the decoding; the rest stays zero.
      {Cat(Header(0, 4), {0x01, 'a', 0x20, 0x00, 0x01, 'x'}), {'a', 0, 0, 0}},
      // Distance 0 lies outside the format too.
      {Cat(Header(0, 3), {0x01, 'a', 0x00, 0x00}), {'a', 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decompress(c.image), c.expected);
}

TEST(LzDecompress, RefusesHeadersOutsideTheSource) {
  const Bytes images[] = {
      {},
      {1, 2, 3, 4, 5, 6, 7},                            // shorter than the header
      Header(8, 0),                                     // unpacked size 0
      Cat(Header(0, 0xFFFFFFFFu), {0xFF, 1}),           // negative
      Cat(Header(0, 0x7FFFFFFFu), {0x00, 0x10, 0x00}),  // more than the stream could produce
      Cat(Header(0, 100), {0x01, 'a', 0x1F, 0x00}),     // 3 stream bytes cannot make 100
  };
  for (const Bytes& image : images) {
    MemHandle h = nullptr;
    void* data = nullptr;
    EXPECT_EQ(LzDecompress(image.data(), static_cast<int32_t>(image.size()), &h, &data), 0);
    EXPECT_EQ(h, nullptr);
  }
  MemHandle h = nullptr;
  void* data = nullptr;
  EXPECT_EQ(LzDecompress(nullptr, 100, &h, &data), 0);
}

TEST(LzDecompressPixels, TurnsLiteralsIntoOpaquePixels) {
  // A literal pixel 10, 20, 30, then 3 pixels from 1 back.
  Bytes image = Cat(Header(0, 16), {0x01, 10, 20, 30, 0x12, 0x00});
  MemHandle h = nullptr;
  void* data = nullptr;
  ASSERT_EQ(LzDecompressPixels(image.data(), static_cast<int32_t>(image.size()), &h, &data, 0), 16);
  Bytes got(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 16);
  EXPECT_EQ(got, (Bytes{10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255}));
  MemOsFree(h);

  // Into the caller's block: exactly its size works, a larger unpacked size is refused.
  MemHandle block = nullptr;
  void* pixels = nullptr;
  ASSERT_TRUE(MemAlloc(&block, &pixels, 16, "PIXELS"));
  EXPECT_EQ(
      LzDecompressPixels(image.data(), static_cast<int32_t>(image.size()), &block, &pixels, 16),
      16);
  EXPECT_EQ(static_cast<uint8_t*>(pixels)[15], 255);
  EXPECT_EQ(
      LzDecompressPixels(image.data(), static_cast<int32_t>(image.size()), &block, &pixels, 12), 0);
  MemFree(&block, &pixels);

  // An unpacked size that is no multiple of 4 stops before a partial pixel.
  Bytes odd = Cat(Header(0, 6), {0x03, 1, 2, 3, 4, 5, 6});
  h = nullptr;
  ASSERT_EQ(LzDecompressPixels(odd.data(), static_cast<int32_t>(odd.size()), &h, &data, 0), 6);
  EXPECT_EQ((Bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 6)),
            (Bytes{1, 2, 3, 255, 0, 0}));
  MemOsFree(h);

  // Zero size, null source, and a copy before the start.
  Bytes zero = Header(8, 0);
  h = nullptr;
  EXPECT_EQ(LzDecompressPixels(zero.data(), 8, &h, &data, 0), 0);
  EXPECT_EQ(LzDecompressPixels(nullptr, 8, &h, &data, 0), 0);
  Bytes early = Cat(Header(0, 8), {0x00, 0x20, 0x00});
  ASSERT_EQ(LzDecompressPixels(early.data(), static_cast<int32_t>(early.size()), &h, &data, 0), 8);
  EXPECT_EQ(static_cast<uint8_t*>(data)[0], 0);
  MemOsFree(h);
}

TEST(LzDecode, StaysInsideTheDestination) {
  Bytes image = Cat(Header(0, 40), {0x01, 'a', 0x1F, 0x00, 0x1F, 0x00, 0x1F, 0x00});
  uint8_t out[12];
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(LzDecodeBytes(image.data(), static_cast<int32_t>(image.size()), out, 10), 10);
  EXPECT_EQ(out[9], 'a');
  EXPECT_EQ(out[10], '#');
  EXPECT_EQ(LzDecodePixels(image.data(), static_cast<int32_t>(image.size()), out, 6), 4);
  EXPECT_EQ(out[4], 'a');  // untouched past the last whole pixel
}

}  // namespace

namespace {

// A plain decoder written from the format table, one byte at a time, for comparison.
Bytes ReferenceDecode(const Bytes& image, bool pixels) {
  uint32_t unpacked =
      image[4] | image[5] << 8 | image[6] << 16 | static_cast<uint32_t>(image[7]) << 24;
  Bytes out;
  size_t ip = 8;
  while (out.size() < unpacked && ip < image.size()) {
    uint8_t flags = image[ip++];
    for (int bit = 0; bit < 8 && out.size() < unpacked; ++bit) {
      if (flags >> bit & 1) {
        if (!pixels) {
          if (ip >= image.size()) return out;
          out.push_back(image[ip++]);
        } else {
          if (ip + 3 > image.size() || out.size() + 4 > unpacked) return out;
          out.insert(out.end(), {image[ip], image[ip + 1], image[ip + 2], 255});
          ip += 3;
        }
        continue;
      }
      if (ip + 2 > image.size()) return out;
      uint32_t w = image[ip] | image[ip + 1] << 8;
      ip += 2;
      size_t unit = pixels ? 4 : 1;
      size_t dist = (w >> 4) * unit, n = ((w & 15) + (pixels ? 1 : 2)) * unit;
      if (dist == 0 || dist > out.size()) return out;
      for (size_t i = 0; i < n && out.size() + (pixels ? 4 : 1) <= unpacked; i += unit)
        for (size_t k = 0; k < unit; ++k) out.push_back(out[out.size() - dist]);
    }
  }
  return out;
}

TEST(LzDecode, AgreesWithAPlainDecoderOnRandomStreams) {
  std::mt19937 rng(99);
  for (int round = 0; round < 300; ++round) {
    bool pixels = round % 3 == 0;
    Bytes stream;
    size_t produced = 0;
    int groups = 1 + static_cast<int>(rng() % 60);
    for (int g = 0; g < groups; ++g) {
      uint8_t flags = static_cast<uint8_t>(rng());
      if (produced == 0) flags |= 1;  // the first item is a literal
      stream.push_back(flags);
      for (int bit = 0; bit < 8; ++bit) {
        if (flags >> bit & 1) {
          for (int k = 0; k < (pixels ? 3 : 1); ++k)
            stream.push_back(static_cast<uint8_t>(rng() % 4));
          produced += 1;
          continue;
        }
        // Mostly valid distances, short ones often; now and then one past the start.
        uint32_t dist = rng() % 10 == 0
                            ? static_cast<uint32_t>(produced + 1 + rng() % 3)
                            : 1 + static_cast<uint32_t>(
                                      rng() % std::min<size_t>(produced, rng() % 2 ? 8 : 4095));
        uint32_t w = (std::min<uint32_t>(dist, 4095) << 4) | (rng() & 15);
        stream.push_back(static_cast<uint8_t>(w));
        stream.push_back(static_cast<uint8_t>(w >> 8));
        produced += 2;
      }
    }
    uint32_t unpacked = static_cast<uint32_t>(rng() % 4000 + 1) * (pixels ? 4 : 1);
    Bytes image = Cat(Header(0, unpacked), stream);
    if (rng() % 4 == 0) image.resize(8 + rng() % (stream.size() + 1));  // truncated
    Bytes got(unpacked + 64, 0xEE);
    int32_t n = pixels ? LzDecodePixels(image.data(), static_cast<int32_t>(image.size()),
                                        got.data(), static_cast<int32_t>(unpacked))
                       : LzDecodeBytes(image.data(), static_cast<int32_t>(image.size()), got.data(),
                                       static_cast<int32_t>(unpacked));
    Bytes expected = ReferenceDecode(image, pixels);
    ASSERT_EQ(n, static_cast<int32_t>(expected.size())) << "round " << round;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin())) << "round " << round;
    for (size_t i = unpacked; i < got.size(); ++i)
      ASSERT_EQ(got[i], 0xEE) << "wrote past the capacity";
  }
}

// A group of eight equal copies is one copy of eight times the length: from a run of one byte, a
// pattern shorter than a word, one shorter than 16 bytes, one shorter than 32 and one longer, each
// of the shortest and the longest length; from before the start or from 0 back the decoding ends
// before the group. Literals before and after give the group room to be decoded whole.
TEST(LzDecode, EightEqualCopiesAgreeWithAPlainDecoder) {
  const auto literals = [](Bytes* stream, int32_t groups, uint8_t first) {
    for (int32_t g = 0; g < groups; ++g) {
      stream->push_back(0xFF);
      for (int32_t i = 0; i < 8; ++i) stream->push_back(static_cast<uint8_t>(first + 8 * g + i));
    }
  };
  for (uint32_t dist : {1u, 2u, 3u, 7u, 8u, 15u, 16u, 17u, 31u, 32u, 40u, 41u, 0u}) {
    for (uint32_t length : {2u, 17u}) {
      Bytes stream;
      literals(&stream, 5, 1);  // 40 bytes
      stream.push_back(0x00);
      const uint32_t w = dist << 4 | (length - 2);
      for (int32_t i = 0; i < 8; ++i)
        stream.insert(stream.end(), {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)});
      literals(&stream, 30, 101);
      const uint32_t unpacked = 40 + 8 * length + 240;
      const Bytes image = Cat(Header(0, unpacked), stream);
      Bytes got(unpacked + 16, 0xEE);
      const int32_t n = LzDecodeBytes(image.data(), static_cast<int32_t>(image.size()), got.data(),
                                      static_cast<int32_t>(unpacked));
      const Bytes expected = ReferenceDecode(image, false);
      ASSERT_EQ(n, static_cast<int32_t>(expected.size())) << dist << " " << length;
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin()))
          << dist << " " << length;
      for (uint32_t i = expected.size(); i < unpacked; ++i)
        ASSERT_EQ(got[i], 0) << dist << " " << length << " byte " << i;
      for (size_t i = unpacked; i < got.size(); ++i)
        ASSERT_EQ(got[i], 0xEE) << "wrote past the capacity";
    }
  }
}

// A pixel stream of literals and copies from 1, 2, 3, 8 and 20 pixels back of every length.
Bytes PixelStream() {
  Bytes stream;
  uint8_t shade = 1;
  for (uint32_t dist : {1u, 2u, 3u, 8u, 20u}) {
    for (uint32_t length = 0; length < 16; length += 3) {
      stream.push_back(0x0F);  // four literals, then four copies
      for (int k = 0; k < 4; ++k) stream.insert(stream.end(), {shade++, shade, 7});
      for (int k = 0; k < 4; ++k) {
        const uint32_t w = dist << 4 | ((length + k) & 15);
        stream.insert(stream.end(), {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)});
      }
    }
  }
  return stream;
}

// However early a stream ends, the destination holds what its items produced and zeros to the
// end: none of the bytes a chunked copy wrote ahead of the last item is left behind.
TEST(LzDecode, AStreamCutAtAnyPointLeavesZerosAfterWhatItProduced) {
  Bytes data;
  for (const char* run : {"a", "ab", "abcd", "xyz", "the quick brown fox "})
    for (size_t i = 0; i < 120; ++i)
      data.push_back(static_cast<uint8_t>(run[i % std::strlen(run)]));
  const Bytes stream = PixelStream();
  const struct {
    bool pixels;
    Bytes image;
  } variants[] = {
      {false, Compress(data)},
      {true, Cat(Header(0, 4 * 600), stream)},
  };
  for (const auto& v : variants) {
    const int32_t unpacked =
        static_cast<int32_t>(v.image[4] | v.image[5] << 8 | v.image[6] << 16 | v.image[7] << 24);
    for (size_t cut = 8; cut <= v.image.size(); ++cut) {
      const Bytes image(v.image.begin(), v.image.begin() + static_cast<std::ptrdiff_t>(cut));
      Bytes got(static_cast<size_t>(unpacked) + 16, 0xEE);
      const int32_t size = static_cast<int32_t>(image.size());
      const int32_t n = v.pixels ? LzDecodePixels(image.data(), size, got.data(), unpacked)
                                 : LzDecodeBytes(image.data(), size, got.data(), unpacked);
      const Bytes expected = ReferenceDecode(image, v.pixels);
      ASSERT_EQ(n, static_cast<int32_t>(expected.size())) << "cut " << cut;
      ASSERT_TRUE(std::equal(expected.begin(), expected.end(), got.begin())) << "cut " << cut;
      for (int32_t i = n; i < unpacked; ++i)
        ASSERT_EQ(got[static_cast<size_t>(i)], 0) << "cut " << cut << " byte " << i;
      for (size_t i = static_cast<size_t>(unpacked); i < got.size(); ++i)
        ASSERT_EQ(got[i], 0xEE) << "cut " << cut << " wrote past the capacity";
    }
  }
}

}  // namespace

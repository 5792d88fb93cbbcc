#include "sound/wave.h"
#include <algorithm>
#include <cstring>
#include "core/services/bytes.h"
#include "core/services/file.h"
#include "core/services/pak.h"
#include "core/services/sjis.h"

namespace {

int32_t UnitBytes(const WaveSource* s) { return s->bits == 16 ? 2 : 1; }

// Bytes handed to WaveRead become units: half of them for 16-bit data.
int32_t BytesToUnits(const WaveSource* s, int32_t bytes) {
  return s->bits == 16 ? bytes / 2 : bytes;
}

const uint32_t* BlockOffsets(const WaveSource* s) {
  return static_cast<const uint32_t*>(s->blockTable.data);
}

// Compressed bytes of block j as the table states them.
int64_t BlockBytes(const WaveSource* s, int32_t j) {
  const uint32_t* offsets = BlockOffsets(s);
  if (j + 1 < s->nwa.blockCount) return int64_t{offsets[j + 1]} - offsets[j];
  return s->nwa.lastBlockBytes;
}

int32_t BlockUnits(const WaveSource* s, int32_t j) {
  return j + 1 == s->nwa.blockCount ? s->nwa.lastBlockUnits : s->nwa.blockUnits;
}

// WAV: the "fmt " and "data" chunks, in either order, within limit bytes of the image. When
// the caller does not know how many bytes were read, the RIFF size bounds the walk as well; when
// it does, those bytes alone do, whatever the RIFF size says.
int32_t ParseWav(WaveSource* s, int32_t fileOffset, int64_t limit, bool bytesKnown) {
  const uint8_t* image = static_cast<const uint8_t*>(s->image.data);
  if (limit < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
    return 0;
  if (!bytesKnown) limit = std::min<int64_t>(limit, int64_t{ReadU32(image + 4)} + 8);
  const uint8_t* fmt = nullptr;
  int64_t dataAt = -1;
  uint32_t dataSize = 0;
  // Chunk positions are kept in 64 bits: a hostile size can never wrap the walk back.
  for (int64_t pos = 12; pos + 8 <= limit && (!fmt || dataAt < 0);) {
    const uint8_t* chunk = image + pos;
    uint32_t size = ReadU32(chunk + 4);
    int64_t body = pos + 8;
    if (!fmt && std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && body + 16 <= limit) {
      if (ReadU16(chunk + 8) != 1) return 0;
      fmt = chunk + 8;
    } else if (dataAt < 0 && std::memcmp(chunk, "data", 4) == 0) {
      dataAt = body;
      dataSize = size;
    }
    pos = body + size + (size & 1);
  }
  if (!fmt || dataAt < 0) return 0;
  uint16_t channels = ReadU16(fmt + 2);
  uint32_t rate = ReadU32(fmt + 4);
  uint16_t bits = ReadU16(fmt + 14);
  // The device plays 8- and 16-bit mono or stereo; nothing else has a position to report.
  if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate == 0) return 0;
  if (int64_t{fileOffset} + dataAt > INT32_MAX) return 0;
  s->fmtChunk = fmt;
  s->channels = channels;
  s->rate = rate;
  s->bits = bits;
  s->data = image + dataAt;
  s->dataBytes = static_cast<int32_t>(std::min<uint32_t>(dataSize, INT32_MAX) & ~3u);
  s->dataOffset = fileOffset + static_cast<int32_t>(dataAt);
  return 1;
}

int32_t ParseNwa(WaveSource* s, int32_t fileOffset, int64_t limit) {
  if (limit < kNwaHeaderSize) return 0;
  const uint8_t* image = static_cast<const uint8_t*>(s->image.data);
  s->channels = ReadU16(image);
  s->bits = ReadU16(image + 2);
  s->rate = ReadU32(image + 4);
  int32_t* rest = &s->nwa.level;
  for (int32_t i = 0; i < 9; ++i) rest[i] = ReadI32(image + 8 + 4 * i);
  const NwaHeaderRest& h = s->nwa;
  // Only what the decoder can turn into sound is taken: a header outside that set would play
  // nothing while the channel waits for samples that never come.
  if ((s->channels != 1 && s->channels != 2) || s->bits != 16 || s->rate == 0 || h.level < 0 ||
      h.level > 2 || h.blockCount <= 0 || h.blockUnits <= 0 || h.lastBlockUnits <= 0 ||
      h.lastBlockUnits > h.blockUnits || h.lastBlockBytes < 0 || h.dataBytes < 0)
    return 0;
  s->data = image;
  s->dataBytes = h.dataBytes;
  s->dataOffset = fileOffset;
  return 1;
}

// The block table must describe blocks that follow one another inside the file.
int32_t CheckNwaTable(const WaveSource* s) {
  const uint32_t* offsets = BlockOffsets(s);
  int64_t tableEnd = kNwaHeaderSize + int64_t{s->nwa.blockCount} * 4;
  for (int32_t j = 0; j < s->nwa.blockCount; ++j) {
    if (offsets[j] < tableEnd || BlockBytes(s, j) < 0) return 0;
    if (s->resident && offsets[j] + BlockBytes(s, j) > s->imageBytes) return 0;
  }
  return 1;
}

void FillSilence(const WaveSource* s, uint8_t* buffer, int32_t units) {
  if (buffer && units > 0) WaveSilence(s, buffer, units);
}

// The wrap rule before every piece: past the end of a pass, go on at the loop restart while
// passes remain. Returns 0 when the section is over (position left at the end). A loop section
// of no units cannot advance and ends the section like a last pass.
int32_t WrapPosition(WaveSource* s) {
  int32_t loop = s->end - s->loopRestart;
  while (s->position >= s->end) {
    if (s->repeatsLeft == 0 || (s->repeatsLeft < -1) || loop <= 0) {
      s->position = s->end;
      return 0;
    }
    if (s->repeatsLeft == -1) {
      s->position = s->loopRestart + (s->position - s->end) % loop;
      return 1;
    }
    s->position = s->position - s->end + s->loopRestart;
    --s->repeatsLeft;
  }
  return 1;
}

// The units still to read in this pass, never past the data itself.
int32_t PassUnits(const WaveSource* s) { return std::min(s->end, s->length) - s->position; }

// Reads bytes of the open file at offset into out; what cannot be read is silence.
void ReadFileBytes(const WaveSource* s, FileHandle file, int64_t offset, uint8_t* out,
                   int32_t bytes) {
  int32_t got = 0;
  if (file != kFileInvalid && offset >= 0 && offset <= INT32_MAX) {
    MemBlock tmp{nullptr, nullptr};
    int32_t read = FileReadHandle(file, &tmp.handle, &tmp.data, "WAVEREADTMP",
                                  static_cast<int32_t>(offset), bytes);
    if (read > 0) {
      got = std::min(read, bytes);
      std::memcpy(out, tmp.data, static_cast<size_t>(got));
    }
    if (tmp.handle) MemFree(&tmp.handle, &tmp.data);
  }
  if (got < bytes) {
    int32_t unit = UnitBytes(s);
    int32_t whole = got / unit * unit;
    FillSilence(s, out + whole, (bytes - whole) / unit);
  }
}

// Decodes block j of the image, bounded by the bytes the image holds.
int32_t DecodeResidentBlock(const WaveSource* s, int32_t j, int32_t skip, int32_t maximum,
                            uint8_t* out) {
  int64_t at = BlockOffsets(s)[j];
  int64_t bytes = std::min<int64_t>(BlockBytes(s, j), std::max<int64_t>(s->imageBytes - at, 0));
  const uint8_t* block =
      static_cast<const uint8_t*>(s->image.data) + std::min<int64_t>(at, s->imageBytes);
  int32_t written;
  NwaDecodeBlock(block, static_cast<int32_t>(bytes), BlockUnits(s, j), s->channels, s->bits,
                 s->nwa.level, s->nwa.runLength, skip, maximum, out, &written);
  return written;
}

// Streamed NWA: up to 200 consecutive blocks in one file read, decoded one after the other.
// Returns the units written; 0 when nothing could be read.
int32_t DecodeStreamedBlocks(WaveSource* s, FileHandle file, int32_t first, int32_t skip,
                             int32_t want, uint8_t* out) {
  int32_t last = first;
  int64_t covered = BlockUnits(s, first) - skip;
  while (covered < want && last + 1 < s->nwa.blockCount && last + 1 - first < kNwaStreamBlocks) {
    ++last;
    covered += BlockUnits(s, last);
  }
  const uint32_t* offsets = BlockOffsets(s);
  int64_t from = offsets[first];
  int64_t bytes = offsets[last] - from + BlockBytes(s, last);
  if (file == kFileInvalid || bytes > kMemMaxBlock) return 0;
  MemBlock tmp{nullptr, nullptr};
  int32_t read =
      FileReadHandle(file, &tmp.handle, &tmp.data, "NWAEXPANDTMP",
                     static_cast<int32_t>(s->dataOffset + from), static_cast<int32_t>(bytes));
  int32_t written = 0;
  if (read > 0) {
    const uint8_t* packed = static_cast<const uint8_t*>(tmp.data);
    for (int32_t j = first; j <= last; ++j) {
      int64_t at = offsets[j] - from;
      int64_t have = std::clamp<int64_t>(read - at, 0, BlockBytes(s, j));
      int32_t maximum = std::min(want - written, PassUnits(s) - written);
      if (maximum <= 0) break;
      int32_t n;
      NwaDecodeBlock(packed + std::min<int64_t>(at, read), static_cast<int32_t>(have),
                     BlockUnits(s, j), s->channels, s->bits, s->nwa.level, s->nwa.runLength,
                     j == first ? skip : 0, maximum, out + 2 * written, &n);
      written += n;
    }
  }
  if (tmp.handle) MemFree(&tmp.handle, &tmp.data);
  return written;
}

// One piece of the section from the position on: at most want units. Returns the units written
// (0 ends the request with silence).
int32_t ReadPiece(WaveSource* s, FileHandle file, uint8_t* out, int32_t want) {
  int32_t n = std::min(want, PassUnits(s));
  if (n <= 0) return 0;
  if (!s->compressed) {
    int32_t unit = UnitBytes(s);
    if (s->resident)
      std::memcpy(out, s->data + int64_t{s->position} * unit, static_cast<size_t>(n) * unit);
    else
      ReadFileBytes(s, file, s->dataOffset + int64_t{s->position} * unit, out, n * unit);
    return n;
  }
  int32_t block = s->position / s->nwa.blockUnits;
  int32_t skip = s->position % s->nwa.blockUnits;
  if (block >= s->nwa.blockCount) return 0;
  if (s->resident) return DecodeResidentBlock(s, block, skip, n, out);
  return DecodeStreamedBlocks(s, file, block, skip, n, out);
}

}  // namespace

void WaveClear(WaveSource* source) {
  source->compressed = 0;
  source->resident = 0;
  source->wholeInRing = 0;
  source->image = MemBlock{nullptr, nullptr};
  source->data = nullptr;
  source->dataBytes = 0;
  source->fmtChunk = nullptr;
  source->pathCopy = MemBlock{nullptr, nullptr};
  source->blockTable = MemBlock{nullptr, nullptr};
  source->imageBytes = 0;
  source->shared = 0;
}

void WaveFree(WaveSource* source) {
  if (!source->shared) {
    if (source->image.handle) MemFree(&source->image.handle, &source->image.data);
    if (source->pathCopy.handle) MemFree(&source->pathCopy.handle, &source->pathCopy.data);
    if (source->blockTable.handle) MemFree(&source->blockTable.handle, &source->blockTable.data);
  }
  WaveClear(source);
}

int32_t WaveParse(WaveSource* source, int32_t fileOffset, int32_t bytesRead, int32_t compressed) {
  int32_t ok = 0;
  if (source->image.data && source->imageBytes > 0) {
    int64_t limit = bytesRead > 0 ? std::min(bytesRead, source->imageBytes) : source->imageBytes;
    ok = compressed ? ParseNwa(source, fileOffset, limit)
                    : ParseWav(source, fileOffset, limit, bytesRead > 0);
  }
  if (!ok) {
    source->data = nullptr;
    source->dataBytes = 0;
  }
  return ok;
}

int32_t WaveLoadNwaTable(WaveSource* source, const char* path, int32_t fileOffset) {
  if (!source->compressed || source->nwa.blockCount <= 0 || fileOffset < 0 ||
      source->nwa.blockCount > (kMemMaxBlock - kNwaHeaderSize) / 4)
    return 0;
  int32_t bytes = source->nwa.blockCount * 4;
  if (int64_t{fileOffset} + kNwaHeaderSize + bytes > INT32_MAX) return 0;
  MemBlock table{nullptr, nullptr};
  // The read never allocates more than the file holds, so a hostile count costs nothing.
  int32_t got = PakReadPart(nullptr, path, &table.handle, &table.data, fileOffset + kNwaHeaderSize,
                            bytes, -1, -1);
  if (got < bytes) {
    if (table.handle) MemFree(&table.handle, &table.data);
    return 0;
  }
  if (source->blockTable.handle) MemFree(&source->blockTable.handle, &source->blockTable.data);
  source->blockTable = table;
  uint32_t* offsets = static_cast<uint32_t*>(table.data);
  for (int32_t j = 0; j < source->nwa.blockCount; ++j)
    offsets[j] = ReadU32(reinterpret_cast<const uint8_t*>(offsets + j));
  return CheckNwaTable(source);
}

int32_t WaveLoadFile(WaveSource* source, const char* path, int32_t fileOffset, int32_t size,
                     int32_t resident, int32_t compressed) {
  if (!path) return 0;
  if (source->image.handle || source->pathCopy.handle || source->shared) WaveFree(source);
  WaveClear(source);
  if (fileOffset < 0) return 0;
  int32_t want = resident ? size : kWaveStreamHead;
  int32_t got = PakReadPart(nullptr, path, &source->image.handle, &source->image.data, fileOffset,
                            want, -1, -1);
  if (got <= 0) {
    WaveFree(source);
    return 0;
  }
  // Reads run on to a 4 KB boundary; only the bytes asked for count as read.
  source->imageBytes = want >= 0 ? std::min(got, want) : got;
  source->compressed = compressed ? 1 : 0;
  source->resident = resident ? 1 : 0;
  if (!WaveParse(source, fileOffset, source->imageBytes, compressed) ||
      !StrDupAlloc(&source->pathCopy.handle, reinterpret_cast<char**>(&source->pathCopy.data), path,
                   "WAVE_NAME") ||
      (compressed && !WaveLoadNwaTable(source, path, fileOffset))) {
    WaveFree(source);
    return 0;
  }
  if (resident && !compressed) {
    int64_t present =
        source->imageBytes - (source->data - static_cast<uint8_t*>(source->image.data));
    source->dataBytes =
        static_cast<int32_t>(std::min<int64_t>(source->dataBytes, std::max<int64_t>(present, 0)));
  }
  source->length = source->bits == 16
                       ? static_cast<int32_t>(static_cast<uint32_t>(source->dataBytes) / 2)
                       : source->dataBytes;
  return 1;
}

void WaveAttachPcm(WaveSource* source, MemBlock block, int32_t samples, int32_t bytes,
                   int32_t channels, int32_t bits, int32_t rate) {
  WaveFree(source);
  source->image = block;
  source->imageBytes = std::max(bytes, 0);
  source->resident = 1;
  source->data = static_cast<const uint8_t*>(block.data);
  source->dataBytes = source->imageBytes;
  source->channels = static_cast<uint16_t>(channels);
  source->bits = static_cast<uint16_t>(bits);
  source->rate = static_cast<uint32_t>(rate);
  source->dataOffset = 0;
  source->length = bits == 16 ? source->dataBytes / 2 : source->dataBytes;
}

void WaveShare(WaveSource* view, const WaveSource* owner) {
  WaveFree(view);
  *view = *owner;
  view->image.handle = nullptr;
  view->pathCopy.handle = nullptr;
  view->blockTable.handle = nullptr;
  view->shared = 1;
}

void WaveSilence(const WaveSource* source, uint8_t* buffer, int32_t units) {
  if (units <= 0) return;
  if (source->bits == 16)
    std::memset(buffer, 0, static_cast<size_t>(units) * 2);
  else
    std::memset(buffer, 0x80, static_cast<size_t>(units));
}

void WaveMakeFormat(WaveFormat* format, int32_t channels, int32_t bits, int32_t rate) {
  format->formatTag = 1;
  format->channels = static_cast<uint16_t>(channels);
  format->rate = static_cast<uint32_t>(rate);
  format->bits = static_cast<uint16_t>(bits);
  format->blockAlign = static_cast<uint16_t>(channels * bits / 8);
  format->bytesPerSecond = format->rate * format->blockAlign;
  format->extraSize = 0;
}

void WaveRead(WaveSource* source, uint8_t* buffer, int32_t bytes) {
  int32_t remaining = BytesToUnits(source, bytes);
  if (remaining <= 0) return;
  if (source->wholeInRing) {
    source->position += remaining;
    WrapPosition(source);
    return;
  }
  if (!buffer) return;
  FileHandle file = kFileInvalid;
  if (!source->resident && source->pathCopy.data)
    file = FileOpenRead(static_cast<const char*>(source->pathCopy.data), -1, -1);
  int32_t unit = source->compressed ? 2 : UnitBytes(source);
  while (remaining > 0) {
    if (!WrapPosition(source)) break;
    int32_t n = ReadPiece(source, file, buffer, remaining);
    if (n <= 0) break;
    buffer += int64_t{n} * unit;
    source->position += n;
    remaining -= n;
  }
  FillSilence(source, buffer, remaining);
  if (file != kFileInvalid) FileClose(file);
}

namespace {

// The NWA bit stream: fields of up to 8 bits, least significant bit first. Each field is the
// 16-bit word at the byte index shifted by the bit index, so the stream is continuous and is read
// here through a 64-bit accumulator. Bytes past the block read as zero.
struct NwaBits {
  const uint8_t* data;
  int64_t size;
  int64_t next;  // the next byte to take into the accumulator
  uint64_t acc = 0;
  int32_t count = 0;  // bits in the accumulator

  uint32_t Byte(int64_t i) const { return i < size ? data[i] : 0; }
  void Refill() {
    if (next + 8 <= size) {
      uint64_t word = 0;
      for (int32_t k = 7; k >= 0; --k) word = word << 8 | data[next + k];
      acc |= word << count;
      next += (63 - count) >> 3;
      count |= 56;
      return;
    }
    while (count <= 56) {
      acc |= uint64_t{Byte(next++)} << count;
      count += 8;
    }
  }
  uint32_t Read(int32_t n) {
    if (count < n) Refill();
    uint32_t v = static_cast<uint32_t>(acc) & ((1u << n) - 1);
    acc >>= n;
    count -= n;
    return v;
  }
};

// A sign-and-magnitude field of n bits scaled by step.
int32_t Delta(NwaBits* bits, int32_t n, int32_t shift) {
  uint32_t field = bits->Read(n);
  uint32_t sign = 1u << (n - 1);
  int32_t magnitude = static_cast<int32_t>(field & (sign - 1)) << shift;
  return (field & sign) ? -magnitude : magnitude;
}

}  // namespace

int32_t NwaDecodeBlock(const uint8_t* block, int32_t blockBytes, int32_t units, int32_t channels,
                       int32_t bits, int32_t level, int32_t runLength, int32_t skip,
                       int32_t maximum, uint8_t* output, int32_t* outCount) {
  int32_t written = 0;
  if (bits == 16 && (channels == 1 || channels == 2) && level >= 0 && level <= 2 && block &&
      blockBytes >= 0) {
    NwaBits in{block, blockBytes, 2 * channels};
    int32_t last[2] = {0, 0};
    for (int32_t c = 0; c < channels; ++c)
      last[c] = static_cast<int16_t>(in.Byte(2 * c) | (in.Byte(2 * c + 1) << 8));
    int32_t repeat = 0;
    for (int32_t i = 0; i < units; ++i) {
      int32_t c = channels == 2 ? (i & 1) : 0;
      int32_t v = last[c];
      if (repeat > 0) {
        --repeat;
      } else {
        uint32_t code = in.Read(3);
        if (code == 0) {
          if (runLength && in.Read(1)) {
            repeat = static_cast<int32_t>(in.Read(2));
            if (repeat == 3) repeat = static_cast<int32_t>(in.Read(8));
          }
        } else if (code < 7) {
          v += Delta(&in, 5 - level, static_cast<int32_t>(code) + 2 + level);
        } else if (in.Read(1)) {
          v = 0;
        } else {
          v += Delta(&in, 8 - level, 9 + level);
        }
        v = static_cast<int16_t>(v);
      }
      if (i >= skip) {
        if (written >= maximum) break;
        output[2 * written] = static_cast<uint8_t>(v);
        output[2 * written + 1] = static_cast<uint8_t>(v >> 8);
        ++written;
      }
      last[c] = v;
    }
  }
  if (outCount) *outCount = written;
  return written;
}

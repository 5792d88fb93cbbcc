// Fixture writers for the sound formats, made from the format tables: RIFF WAVE files of any
// format with padding chunks, NWA files at each compression level with and without run length,
// KOE voice packs and lip-sync files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using SoundBytes = std::vector<uint8_t>;

// Little-endian sample bytes.
SoundBytes SoundPcm16(const std::vector<int16_t>& samples);

struct WavChunk {
  std::string id;  // four characters
  SoundBytes body;
};

// A RIFF WAVE file: "RIFF", size, "WAVE", the chunks before, then "fmt " and "data" (or "data"
// first), each odd-sized body followed by a pad byte. fmtSize 16 writes the standard body (tag,
// channels, rate, byte rate, block align, bits), a smaller one cuts it, a larger one pads it.
struct WavSpec {
  uint16_t formatTag = 1;
  uint16_t channels = 2;
  uint16_t bits = 16;
  uint32_t rate = 22050;
  SoundBytes data;
  uint32_t fmtSize = 16;
  bool dataFirst = false;
  std::vector<WavChunk> before;
  int64_t dataSizeField = -1;  // the size written in the data header; -1 the real size
};
SoundBytes WavWrite(const WavSpec& spec);

// An NWA file whose blocks encode samples (interleaved units) with the codes of the level: each
// unit takes the code that comes nearest its target from the channel's last value, so targets
// reachable by the level's steps decode exactly. decoded holds what a decoder must produce.
struct NwaSpec {
  uint16_t channels = 2;
  uint32_t rate = 22050;
  int32_t level = 0;
  int32_t runLength = 0;
  int32_t blockUnits = 512;  // units per block, all channels together
  std::vector<int16_t> samples;
  int64_t dataBytesField = -1;  // -1: units x 2
};
struct NwaFile {
  SoundBytes bytes;
  std::vector<int16_t> decoded;
};
NwaFile NwaWrite(const NwaSpec& spec);

// A stream of bit fields, least significant bit first, as NWA blocks store them.
class NwaBitWriter {
 public:
  void Put(uint32_t value, int32_t bits);
  SoundBytes Take(int32_t padBytes = 2);

 private:
  SoundBytes bytes_;
  int64_t bit_ = 0;
};

// A KOE pack: a 32-byte header (N at 16, rate at 24), the index of (id, block count, offset),
// then per voice its block sizes and blocks. Each voice is given as the sample-table indexes it
// must decode to (1024 per block); blocks are nibble-coded, or raw when raw is set.
struct KoeVoice {
  uint16_t id;
  std::vector<std::vector<uint8_t>> blocks;  // table indexes, 1024 per block (empty = size 0)
  bool raw = false;
};
SoundBytes KoeWrite(const std::vector<KoeVoice>& voices, int32_t rate);
// The signed sample of table index k.
int16_t KoeSample(uint8_t k);

// A lip-sync file: a 32-byte header (N at 16, bit-area offset at 20), 12-byte entries (key,
// length, offset into the bit area), then the bit area.
struct LipSyncEntry {
  int32_t key;
  SoundBytes bits;
};
SoundBytes LipSyncWrite(const std::vector<LipSyncEntry>& entries);

// Wave sources: the samples behind one sound channel. A source is a WAV file with PCM data or an
// NWA file, held wholly in memory (resident) or read from its file piece by piece while it plays
// (streamed), or a block of decoded PCM handed over by the voice player. WaveRead is the one
// operation the streaming thread pulls samples through: it walks the play section with its loop
// restart and repeats and fills the caller's buffer, with silence past the end.
//
// Positions, lengths and loop points count sample units: one 16-bit value for 16-bit data, one
// byte for 8-bit data; channels are not counted apart (a 16-bit stereo frame is two units).
//
// Every operation on a channel's source runs under the channel lock; the sound-effect and voice
// sources are loaded and freed by the main thread while no channel plays them.
#pragma once
#include <cstdint>
#include "core/services/mem.h"

constexpr int32_t kWaveStreamHead = 10240;  // bytes a streamed source keeps in memory
constexpr int32_t kNwaHeaderSize = 44;
constexpr int32_t kNwaStreamBlocks = 200;  // most NWA blocks one streamed read fetches

// The NWA header fields after channels, bits and rate, as stored at offsets 8 to 43.
struct NwaHeaderRest {
  int32_t level;           // compression level 0, 1 or 2
  int32_t runLength;       // non-zero: code 0 carries a repeat count
  int32_t blockCount;      //
  int32_t dataBytes;       // decoded data bytes
  int32_t packedBytes;     // compressed size (not used)
  int32_t sampleCount;     // (not used)
  int32_t blockUnits;      // sample units per block, all channels together
  int32_t lastBlockUnits;  // sample units in the last block
  int32_t lastBlockBytes;  // compressed bytes of the last block
};
static_assert(sizeof(NwaHeaderRest) == 36);

struct WaveSource {
  int32_t compressed;   // 1 NWA data, 0 PCM
  int32_t resident;     // 1 all sample data in memory, 0 streamed from the file
  int32_t wholeInRing;  // 1: the channel's ring holds the whole section; reads only move on
  MemBlock image;       // the file bytes read at load, or the PCM block taken over
  const uint8_t* data;  // start of the sample data in the image (NWA: the image start)
  int32_t dataBytes;
  const uint8_t* fmtChunk;  // the "fmt " chunk body in the image (WAV only)
  uint16_t channels;        // 1 or 2
  uint16_t bits;            // 8 or 16
  uint32_t rate;            // samples per second per channel
  NwaHeaderRest nwa;
  MemBlock blockTable;  // NWA: block count x uint32 offsets from the start of the NWA file
  MemBlock pathCopy;    // tag "WAVE_NAME"; streamed reads reopen the file by it
  int32_t dataOffset;   // file offset of the sample data (NWA: of the NWA file itself)
  int32_t position;     // next sample unit to read
  int32_t length;       // data bytes in sample units
  int32_t repeatsLeft;  // passes through the loop section still to come; -1 endless
  int32_t start;        // first unit of the first pass
  int32_t loopRestart;  // unit where every later pass begins
  int32_t end;          // unit where every pass ends (exclusive)
  int32_t firstPassUnits, firstPassBytes;
  int32_t loopUnits, loopBytes;
  // Bytes of the image that hold file data: every read of the image stays below it.
  int32_t imageBytes;
  // 1 for a view made by WaveShare: the blocks belong to another source and are never freed
  // through this record.
  int32_t shared;
};

// A PCM wave format as the sound device takes it.
struct WaveFormat {
  uint16_t formatTag;  // 1 = PCM
  uint16_t channels;
  uint32_t rate;
  uint32_t bytesPerSecond;
  uint16_t blockAlign;
  uint16_t bits;
  uint16_t extraSize;
};

// Marks the source empty without freeing anything (only for records known to be empty).
void WaveClear(WaveSource* source);
// Frees what the source owns, then clears it. A view only forgets its blocks.
void WaveFree(WaveSource* source);
// Loads a file (size -1: to its end); 1 on success, 0 on failure with the source left empty.
// Refused: a missing or empty file, no RIFF/WAVE, a format other than PCM, a missing chunk, and
// NWA headers or block tables that cannot be decoded.
int32_t WaveLoadFile(WaveSource* source, const char* path, int32_t fileOffset, int32_t size,
                     int32_t resident, int32_t compressed);
// Interprets the image as an NWA header or a WAV file. A WAV file's chunks are looked for in
// bytesRead bytes, or with bytesRead 0 (not known) in the image up to the RIFF size + 8. 1 or 0.
int32_t WaveParse(WaveSource* source, int32_t fileOffset, int32_t bytesRead, int32_t compressed);
// Compressed sources: reads block count x 4 bytes at fileOffset + 44 into the block table and
// checks them. 1 or 0.
int32_t WaveLoadNwaTable(WaveSource* source, const char* path, int32_t fileOffset);
// Makes a resident PCM source of a block already in memory; the source takes the block over.
void WaveAttachPcm(WaveSource* source, MemBlock block, int32_t samples, int32_t bytes,
                   int32_t channels, int32_t bits, int32_t rate);
// Makes view a source of owner's samples with a read cursor of its own: a channel that plays a
// source shared with other channels (a resident sound effect, the voice) reads through a view.
// The owner must stay loaded while the view is read.
void WaveShare(WaveSource* view, const WaveSource* owner);
// Fills the buffer with the next bytes of the play section. With whole in ring set only the
// position moves and the buffer may be null.
void WaveRead(WaveSource* source, uint8_t* buffer, int32_t bytes);
// Writes silence for that many units: zero for 16-bit data, 0x80 for 8-bit data.
void WaveSilence(const WaveSource* source, uint8_t* buffer, int32_t units);
void WaveMakeFormat(WaveFormat* format, int32_t channels, int32_t bits, int32_t rate);
// Decodes one NWA block of blockBytes compressed bytes (bytes past them read as zero): skips the
// first skip units, writes at most maximum 16-bit samples. Returns the units written, also
// stored in outCount. Only 16-bit data with 1 or 2 channels and levels 0 to 2 is decoded;
// anything else writes nothing.
int32_t NwaDecodeBlock(const uint8_t* block, int32_t blockBytes, int32_t units, int32_t channels,
                       int32_t bits, int32_t level, int32_t runLength, int32_t skip,
                       int32_t maximum, uint8_t* output, int32_t* outCount);

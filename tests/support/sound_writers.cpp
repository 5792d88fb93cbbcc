/*
 * Builds sound files in memory for tests to feed to the player's readers. Sizes and offsets that
 * depend on later bytes are either worked out from finished blocks or written as zero and patched
 * once the length is known. For NWA, the samples are cut into blocks, each unit gets the code
 * ChooseCode picks, and NwaBitWriter packs the codes. The values those codes decode to are
 * collected beside the bytes, because coarse steps may miss the input. KOE voices go through their
 * own nibble coder, block by block.
 */
#include "tests/support/sound_writers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tools/lib/bytewrite.h"

namespace {

// A negative sizeField writes the real body size; any other value goes into the header as given,
// while the body and its pad byte still follow the real size. The pad is not counted: a 3-byte
// body writes size 3 and takes 4 bytes. The id must have at least four characters, since four are
// copied unchecked.
void PutChunk(SoundBytes* out, const std::string& id, const SoundBytes& body,
              int64_t sizeField = -1) {
  out->insert(out->end(), id.begin(), id.begin() + 4);
  BytesAppendU32(
      out, sizeField < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(sizeField));
  BytesAppend(out, body);
  if (body.size() & 1) out->push_back(0);
}

// One unit's code: the candidate nearest the target, the smallest code on a tie.
struct NwaChoice {
  uint32_t code;
  uint32_t field;  // sign-and-magnitude field (codes 1-7) or the zero bit of code 7
  int32_t bits;    // field width; 1 for code 7 setting 0
  int32_t value;   // the decoded value
};

// Begins with code 0, which keeps v, and replaces it only by a strictly nearer candidate. Codes
// are tried in rising order, so the smaller one survives a tie.
NwaChoice ChooseCode(int32_t v, int32_t target, int32_t level) {
  NwaChoice best{0, 0, 0, v};
  // The field is one sign bit above a magnitude, counted in steps and rounded to the nearest one.
  // At level 0 from v 0 to target 20, code 1 has step 8: (20 + 4) / 8 gives 3, value 24, error 4.
  // Code 2 with step 16 gives 16, also error 4, so code 1 stays.
  auto consider = [&](uint32_t code, int32_t width, int32_t shift) {
    int32_t sign = 1 << (width - 1);
    int32_t step = 1 << shift;
    int32_t d = target - v;
    int32_t m = std::min((std::abs(d) + step / 2) / step, sign - 1);
    // Narrowed to 16 bits before the distance is measured, so a sum that leaves the range is
    // judged by the value it ends up as.
    int32_t value = static_cast<int16_t>(v + (d < 0 ? -m : m) * step);
    if (std::abs(target - value) < std::abs(target - best.value))
      best = {code, static_cast<uint32_t>((d < 0 ? sign : 0) | m), width, value};
  };
  // A higher level spends fewer bits on coarser steps: code 1 has 5 bits and step 8 at level 0, 3
  // bits and step 32 at level 2.
  for (uint32_t c = 1; c <= 6; ++c) consider(c, 5 - level, static_cast<int32_t>(c) + 2 + level);
  consider(7, 8 - level, 9 + level);
  // A target of 0 that the steps miss is still reached exactly, through the one-bit form of code
  // 7.
  if (target == 0 && best.value != 0) best = {7, 1, 1, 0};
  return best;
}

// One block: start values, then a code per unit.
SoundBytes EncodeBlock(const NwaSpec& spec, const int16_t* units, int32_t count,
                       std::vector<int16_t>* decoded) {
  NwaBitWriter w;
  SoundBytes start;
  // The start values do not use up any units: the loop begins at unit 0 again, which then equals
  // its channel's value and gets code 0. Each block carries its own start, so nothing passes from
  // one block to the next.
  int32_t last[2] = {0, 0};
  for (int32_t c = 0; c < spec.channels; ++c) {
    last[c] = c < count ? units[c] : 0;
    BytesAppendU16(&start, static_cast<uint16_t>(last[c]));
  }
  auto channel = [&](int32_t i) { return spec.channels == 2 ? (i & 1) : 0; };
  for (int32_t i = 0; i < count;) {
    int32_t c = channel(i);
    if (units[i] == last[c]) {
      w.Put(0, 3);
      decoded->push_back(static_cast<int16_t>(last[c]));
      ++i;
      if (spec.runLength) {
        // Counts the further units that repeat their own channel's value. Code 0 changes no value,
        // so last stays right through the whole run; 255 is the most the 8-bit length holds.
        int32_t run = 0;
        while (run < 255 && i + run < count && units[i + run] == last[channel(i + run)]) ++run;
        if (run == 0) {
          w.Put(0, 1);
        } else {
          w.Put(1, 1);
          // Runs of 1 and 2 fit the two-bit field; 3 there announces an 8-bit length. After the
          // code, a run of 2 takes 3 bits and a run of 3 takes 11.
          if (run < 3) {
            w.Put(run, 2);
          } else {
            w.Put(3, 2);
            w.Put(run, 8);
          }
          for (int32_t k = 0; k < run; ++k)
            decoded->push_back(static_cast<int16_t>(last[channel(i + k)]));
          i += run;
        }
      }
      continue;
    }
    NwaChoice choice = ChooseCode(last[c], units[i], spec.level);
    w.Put(choice.code, 3);
    if (choice.code == 7) {
      w.Put(choice.bits == 1 ? 1 : 0, 1);
      if (choice.bits != 1) w.Put(choice.field, choice.bits);
    } else if (choice.code != 0) {
      w.Put(choice.field, choice.bits);
    } else if (spec.runLength) {
      // Code 0 also comes here for a unit that differs from the last value when no step gets
      // nearer: from 0 to 3 at level 0, (3 + 4) / 8 is 0. With run length on, the run bit must
      // still follow.
      w.Put(0, 1);
    }
    // Keeps the decoded value, not the target, so the next difference starts where a decoder
    // stands and errors do not add up.
    last[c] = choice.value;
    decoded->push_back(static_cast<int16_t>(choice.value));
    ++i;
  }
  SoundBytes bits = w.Take();
  start.insert(start.end(), bits.begin(), bits.end());
  return start;
}

// Codes from 15 up become an escape nibble, then the low and the high nibble: 20 gives 15, 4, 1.
// The caller's codes end at 255, so two nibbles are enough.
void Nibbles(std::vector<uint8_t>* nibbles, uint32_t code) {
  if (code < 15) {
    nibbles->push_back(static_cast<uint8_t>(code));
  } else {
    nibbles->push_back(15);
    nibbles->push_back(code & 15);
    nibbles->push_back(static_cast<uint8_t>(code >> 4));
  }
}

SoundBytes EncodeKoeBlock(const std::vector<uint8_t>& indexes, bool raw) {
  if (indexes.empty()) return {};
  if (raw) return SoundBytes(indexes.begin(), indexes.end());
  std::vector<uint8_t> nibbles;
  uint8_t x = 0;
  for (uint8_t target : indexes) {
    uint8_t delta = static_cast<uint8_t>(x - target);
    // Folds the wrapped difference into small codes, even for steps down and odd for steps up.
    // From 0 to 5 the delta is 251, code 9; from 5 to 2 it is 3, code 6.
    Nibbles(&nibbles, delta <= 127 ? 2u * delta : 2u * (256 - delta) - 1);
    x = target;
  }
  if (nibbles.size() & 1) nibbles.push_back(0);
  SoundBytes out;
  for (size_t i = 0; i < nibbles.size(); i += 2)
    out.push_back(static_cast<uint8_t>(nibbles[i] | (nibbles[i + 1] << 4)));
  // A nibble block of exactly 1024 bytes would read as raw bytes.
  if (out.size() == 1024 || out.empty()) out.push_back(0);
  return out;
}

}  // namespace

SoundBytes SoundPcm16(const std::vector<int16_t>& samples) {
  SoundBytes out;
  for (int16_t s : samples) BytesAppendU16(&out, static_cast<uint16_t>(s));
  return out;
}

SoundBytes WavWrite(const WavSpec& spec) {
  // The standard body's 16 bytes, then zeros up to fmtSize, or cut to it.
  SoundBytes fmt(std::max<uint32_t>(spec.fmtSize, 16), 0);
  const uint32_t align = spec.channels * spec.bits / 8;
  WriteU16(&fmt[0], spec.formatTag);
  WriteU16(&fmt[2], spec.channels);
  WriteU32(&fmt[4], spec.rate);
  WriteU32(&fmt[8], spec.rate * align);
  WriteU16(&fmt[12], align);
  WriteU16(&fmt[14], spec.bits);
  // Cut only now: the buffer had at least 16 bytes while the fixed fields were written.
  fmt.resize(spec.fmtSize);
  SoundBytes out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const WavChunk& c : spec.before) PutChunk(&out, c.id, c.body);
  if (spec.dataFirst) PutChunk(&out, "data", spec.data, spec.dataSizeField);
  PutChunk(&out, "fmt ", fmt);
  if (!spec.dataFirst) PutChunk(&out, "data", spec.data, spec.dataSizeField);
  BytesPutU32(&out, 4, static_cast<uint32_t>(out.size() - 8));
  return out;
}

// Fields may cross bytes; a new byte is added when its first bit is due. After 3 zero bits,
// putting 5 in 3 bits sets bits 3 and 5 of the first byte, 0x28.
void NwaBitWriter::Put(uint32_t value, int32_t bits) {
  for (int32_t k = 0; k < bits; ++k, ++bit_) {
    if (static_cast<size_t>(bit_ >> 3) >= bytes_.size()) bytes_.push_back(0);
    if ((value >> k) & 1) bytes_[bit_ >> 3] |= static_cast<uint8_t>(1 << (bit_ & 7));
  }
}

SoundBytes NwaBitWriter::Take(int32_t padBytes) {
  SoundBytes out = bytes_;
  out.insert(out.end(), padBytes, 0);
  bytes_.clear();
  bit_ = 0;
  return out;
}

NwaFile NwaWrite(const NwaSpec& spec) {
  NwaFile file;
  int32_t units = static_cast<int32_t>(spec.samples.size());
  // An empty sample list still makes one block, holding only start values, so blocks.back() below
  // is valid. With 1000 units and 512 a block there are 2 blocks, the last of 488 units.
  int32_t count = std::max(1, (units + spec.blockUnits - 1) / spec.blockUnits);
  std::vector<SoundBytes> blocks;
  for (int32_t b = 0; b < count; ++b) {
    int32_t from = b * spec.blockUnits;
    int32_t n = std::min(spec.blockUnits, units - from);
    blocks.push_back(EncodeBlock(spec, spec.samples.data() + from, std::max(n, 0), &file.decoded));
  }
  SoundBytes& out = file.bytes;
  BytesAppendU16(&out, spec.channels);
  BytesAppendU16(&out, 16);
  BytesAppendU32(&out, spec.rate);
  BytesAppendU32(&out, static_cast<uint32_t>(spec.level));
  BytesAppendU32(&out, static_cast<uint32_t>(spec.runLength));
  BytesAppendU32(&out, static_cast<uint32_t>(count));
  BytesAppendU32(&out,
                 spec.dataBytesField < 0 ? units * 2u : static_cast<uint32_t>(spec.dataBytesField));
  BytesAppendU32(&out, 0);  // compressed size, filled below
  BytesAppendU32(&out, static_cast<uint32_t>(units));
  BytesAppendU32(&out, static_cast<uint32_t>(spec.blockUnits));
  BytesAppendU32(&out, static_cast<uint32_t>(units - (count - 1) * spec.blockUnits));
  BytesAppendU32(&out, static_cast<uint32_t>(blocks.back().size()));
  // Offsets count from the start of the file: 44 header bytes, then 4 per block, so with two
  // blocks the first lies at 52.
  uint32_t offset = 44 + 4u * count;
  for (const SoundBytes& b : blocks) {
    BytesAppendU32(&out, offset);
    offset += static_cast<uint32_t>(b.size());
  }
  for (const SoundBytes& b : blocks) out.insert(out.end(), b.begin(), b.end());
  BytesPutU32(&out, 24, static_cast<uint32_t>(out.size()));
  return file;
}

// A square curve around 128, mirrored in sign: 130 gives 7 and 126 gives -7. The two end indexes
// are set to the 16-bit limits, which the formula does not reach.
int16_t KoeSample(uint8_t k) {
  if (k == 0) return -32768;
  if (k == 255) return 32767;
  int32_t d = k - 128;
  int32_t v = 2 * d * d - 1;
  return static_cast<int16_t>(d > 0 ? v : d < 0 ? -v : 0);
}

SoundBytes KoeWrite(const std::vector<KoeVoice>& voices, int32_t rate) {
  constexpr size_t index = 32;  // the index of 8 bytes a voice follows the header
  SoundBytes out(index + 8 * voices.size(), 0);
  BytesPutU32(&out, 16, static_cast<uint32_t>(voices.size()));
  BytesPutU32(&out, 24, static_cast<uint32_t>(rate));
  for (size_t v = 0; v < voices.size(); ++v) {
    const KoeVoice& voice = voices[v];
    size_t at = index + 8 * v;
    out[at] = static_cast<uint8_t>(voice.id);
    out[at + 1] = static_cast<uint8_t>(voice.id >> 8);
    out[at + 2] = static_cast<uint8_t>(voice.blocks.size());
    out[at + 3] = static_cast<uint8_t>(voice.blocks.size() >> 8);
    // The index was sized up front, so the current end of the file is where this voice's block
    // sizes begin.
    BytesPutU32(&out, at + 4, static_cast<uint32_t>(out.size()));
    std::vector<SoundBytes> blocks;
    for (const auto& b : voice.blocks) blocks.push_back(EncodeKoeBlock(b, voice.raw));
    for (const SoundBytes& b : blocks) BytesAppendU16(&out, static_cast<uint32_t>(b.size()));
    for (const SoundBytes& b : blocks) out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

SoundBytes LipSyncWrite(const std::vector<LipSyncEntry>& entries) {
  SoundBytes out(32, 0);
  uint32_t area = 32 + 12 * static_cast<uint32_t>(entries.size());
  BytesPutU32(&out, 16, static_cast<uint32_t>(entries.size()));
  BytesPutU32(&out, 20, area);
  // Offsets count from the bit area, not the file: entries of 3 and 5 bytes get 0 and 3, with the
  // area at 56.
  uint32_t offset = 0;
  for (const LipSyncEntry& e : entries) {
    BytesAppendU32(&out, static_cast<uint32_t>(e.key));
    BytesAppendU32(&out, static_cast<uint32_t>(e.bits.size()));
    BytesAppendU32(&out, offset);
    offset += static_cast<uint32_t>(e.bits.size());
  }
  for (const LipSyncEntry& e : entries) out.insert(out.end(), e.bits.begin(), e.bits.end());
  return out;
}

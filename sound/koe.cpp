/*
 * Turns a voice number into sound on channel 2. KoePlay splits the number with NameVoice, prefers
 * a loose file where the folder mode allows one, and otherwise has KoeReadVoice decode the voice
 * from its pack into gKoeWave. It then starts the lip sync, lowers the music if asked and passes
 * the sound on through gKoeRequests, which the wait, stop and volume functions share. Channel 2
 * must be stopped before the samples in gKoeWave are replaced or freed.
 */
#include "sound/koe.h"

#include <algorithm>
#include <utility>

#include "core/config/frame.h"
#include "core/config/settings.h"
#include "core/config/sound.h"
#include "core/config/system.h"
#include "core/services/bytes.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/pak.h"
#include "core/services/trace.h"
#include "platform/plat_sys.h"
#include "sound/bgm.h"
#include "sound/ds.h"
#include "sound/lipsync.h"
#include "sound/texts.h"
#include "state/proc.h"
#include "state/runstate.h"

WaveSource gKoeWave;
int32_t gKoeNowNumber = -1;
int32_t gKoeLastNumber = -1;
int32_t gKoeActive;
int32_t gMsgVoiceOnly;

namespace {

constexpr int32_t kKoeRawSize = 1024;  // a block of this size holds table indexes as they stand
constexpr int32_t kKoeEscape = 15;

// The step of code c: even codes move the index down by c / 2, odd ones up by (c + 1) / 2.
uint8_t CodeStep(uint32_t c) { return static_cast<uint8_t>(c & 1 ? 256 - (c + 1) / 2 : c / 2); }

// Reads bytes of the pack at offset into a new block; 1 only when all of them were there.
bool ReadPart(const char* path, int64_t offset, int64_t bytes, MemBlock* out) {
  *out = MemBlock{nullptr, nullptr};
  // Tested in 64 bits, because the casts below would cut larger values.
  if (offset < 0 || bytes <= 0 || offset > INT32_MAX || bytes > kMemMaxBlock) return false;
  int32_t got = PakReadPart(nullptr, path, &out->handle, &out->data, static_cast<int32_t>(offset),
                            static_cast<int32_t>(bytes), -1, -1);
  if (got >= bytes) return true;
  if (out->handle) MemFree(&out->handle, &out->data);
  return false;
}

// The pack's pieces read for one voice, freed together.
struct Blocks {
  MemBlock head{nullptr, nullptr}, index{nullptr, nullptr}, sizes{nullptr, nullptr},
      packed{nullptr, nullptr};
  // Runs on every return of KoeReadVoice, so its early exits need no clean-up of their own.
  ~Blocks() {
    for (MemBlock* b : {&head, &index, &sizes, &packed})
      if (b->handle) MemFree(&b->handle, &b->data);
  }
};

const uint8_t* Bytes(const MemBlock& b) { return static_cast<const uint8_t*>(b.data); }

// The numbering scheme of #KOEFILE_MOD: folder and file numbers, pack name, loose path (without
// extension) and the text of a missing voice.
struct VoiceNames {
  int32_t folder, file;
  char pack[32];
  char loose[kFilePathSize];
  char missing[96];
};

// Divisor and digit widths belong together. Number 1234567 gives folder 123, file 4567 and
// Z123.koe with setting 0; folder 12, file 34567 and Z012.koe with setting 1; and the same split
// with Z0012.koe otherwise.
void NameVoice(int32_t n, VoiceNames* v) {
  const char* packFormat = "Z%04d.koe";
  const char* looseFormat = "%s\\%s\\%04d\\Z%04d%05d";
  const char* missingFormat = kTxtKoeMissing2;
  int32_t divisor = 100000;
  if (gIniKoeFileMod == 0) {
    divisor = 10000;
    packFormat = "Z%03d.koe";
    looseFormat = "%s\\%s\\%03d\\Z%03d%04d";
    missingFormat = kTxtKoeMissing0;
  } else if (gIniKoeFileMod == 1) {
    packFormat = "Z%03d.koe";
    looseFormat = "%s\\%s\\%03d\\Z%03d%05d";
    missingFormat = kTxtKoeMissing1;
  }
  v->folder = n / divisor;
  v->file = n % divisor;
  FmtString(v->pack, sizeof v->pack, packFormat, v->folder);
  FmtString(v->loose, sizeof v->loose, looseFormat, gBaseDirs[kFileBaseData],
            gFolderNames[kFileKindKoe], v->folder, v->folder, v->file);
  FmtString(v->missing, sizeof v->missing, missingFormat, v->folder, v->file);
}

bool LooseExists(const char* loose) {
  for (const char* ext : {"nwa", "wav"}) {
    char path[kFilePathSize];
    StrCopyLimit(path, loose, kFilePathSize);
    FileSetExt(path, ext, kFilePathSize);
    if (FileExists(path, -1, -1) == 1) return true;
  }
  return false;
}

// A voice found neither as its own file (where the folder mode allows one) nor in its pack.
void ReportMissing(int32_t n, const VoiceNames& names, const char* pack) {
  char what[64];
  FmtString(what, sizeof what, "the voice %d", n);
  char text[160];
  if (gFoldNames[kFoldKoe].mode == 1) {
    FmtString(text, sizeof text, "%s is missing: ^%s is not there or does not hold voice %d", what,
              names.file);
    PlatErrorLineFile(text, pack);
    return;
  }
  char nwa[kFilePathSize], wav[kFilePathSize];
  for (auto [out, ext] : {std::pair{nwa, "nwa"}, std::pair{wav, "wav"}}) {
    StrCopyLimit(out, names.loose, kFilePathSize);
    FileSetExt(out, ext, kFilePathSize);
  }
  FmtString(text, sizeof text,
            "%s is missing: neither ^%s nor ^%s is there, and ^%s is not there or does not hold "
            "voice %d",
            what, names.file);
  PlatErrorLineFile(text, nwa, wav, pack);
}

}  // namespace

// Steps are finest near the middle: 129 gives 1, 130 gives 7, 254 gives 31751. The formula would
// give only -32767 for 0 and 32257 for 255, so both ends are set by hand.
int16_t KoeTableSample(uint8_t k) {
  if (k == 0) return -32768;
  if (k == 255) return 32767;
  int32_t d = k - 128;
  int32_t v = 2 * d * d - 1;
  return static_cast<int16_t>(d > 0 ? v : (d < 0 ? -v : 0));
}

void KoeDecodeBlock(const uint8_t* block, int32_t size, int16_t* out) {
  if (size <= 0) {
    std::fill(out, out + kKoeBlockSamples, 0);
    return;
  }
  if (size == kKoeRawSize) {
    for (int32_t i = 0; i < kKoeBlockSamples; ++i) out[i] = KoeTableSample(block[i]);
    return;
  }
  // Nibbles are taken low half first. Past the end they read as 0, and code 0 has step 0, so the
  // remaining samples repeat the last one.
  int64_t nibbles = int64_t{size} * 2, at = 0;
  auto next = [&]() -> uint32_t {
    if (at >= nibbles) return 0;
    uint8_t b = block[at / 2];
    return (at++ & 1) ? b >> 4 : b & 15;
  };
  // The index restarts at 0, the lowest sample, so each block decodes on its own. Nibbles 15, 15,
  // 15 give code 255, whose step of 128 brings the index to 128 and the sample to 0.
  uint8_t x = 0;
  for (int32_t i = 0; i < kKoeBlockSamples; ++i) {
    uint32_t c = next();
    // The low half of the 8-bit code comes first: 15, 4, 1 gives 0x14, or 20, which lowers the
    // index by 10. Code 15 itself also needs the escape.
    if (c == kKoeEscape) {
      c = next();
      c |= next() << 4;
    }
    x = static_cast<uint8_t>(x - CodeStep(c));
    out[i] = KoeTableSample(x);
  }
}

// Reads the pack in four steps: header, index of 8-byte entries, the voice's table of 16-bit block
// sizes, and the packed blocks right behind that table. The samples, bytes and rate are written
// only on success.
int32_t KoeReadVoice(const char* packPath, int32_t i, MemBlock* out, int32_t* samples,
                     int32_t* bytes, int32_t* rate) {
  *out = MemBlock{nullptr, nullptr};
  // The index stores voice numbers in 16 bits, so a larger file number cannot match.
  if (!packPath || i < 0 || i > 0xFFFF) return 0;
  Blocks b;
  if (!ReadPart(packPath, 0, kKoePackHeaderSize, &b.head)) return 0;
  int32_t count = static_cast<int32_t>(ReadU32(Bytes(b.head) + 16));
  int32_t packRate = static_cast<int32_t>(ReadU32(Bytes(b.head) + 24));
  if (count <= 0 || packRate < 0 ||
      !ReadPart(packPath, kKoePackHeaderSize, int64_t{count} * 8, &b.index))
    return 0;
  const uint8_t* entry = nullptr;
  for (int32_t k = 0; k < count && !entry; ++k)
    if (ReadU16(Bytes(b.index) + 8 * k) == static_cast<uint32_t>(i)) entry = Bytes(b.index) + 8 * k;
  if (!entry) return 0;
  int32_t blocks = static_cast<int32_t>(ReadU16(entry + 2));
  int64_t offset = ReadU32(entry + 4);
  if (blocks == 0 || !ReadPart(packPath, offset, int64_t{blocks} * 2, &b.sizes)) return 0;
  // 65535 blocks of 65535 bytes come to about 4.29 billion, more than an int32_t holds.
  int64_t total = 0;
  for (int32_t k = 0; k < blocks; ++k) total += ReadU16(Bytes(b.sizes) + 2 * k);
  // Every block must lie in the file: the stated sizes are checked against what is there.
  if (total > 0 && !ReadPart(packPath, offset + int64_t{blocks} * 2, total, &b.packed)) return 0;
  int32_t outBytes = blocks * kKoeBlockSamples * 2;
  if (!MemAlloc(&out->handle, &out->data, outBytes, "KOEDST")) return 0;
  int16_t* pcm = static_cast<int16_t*>(out->data);
  // Null when every size is 0; KoeDecodeBlock then writes silence without reading it.
  const uint8_t* packed = Bytes(b.packed);
  for (int32_t k = 0; k < blocks; ++k) {
    int32_t size = static_cast<int32_t>(ReadU16(Bytes(b.sizes) + 2 * k));
    KoeDecodeBlock(packed, size, pcm + int64_t{k} * kKoeBlockSamples);
    packed += size;
  }
  *samples = blocks * kKoeBlockSamples;
  *bytes = outBytes;
  *rate = packRate == 0 ? kKoeDefaultRate : packRate;
  return 1;
}

// The numbers and flags change before any test, so a voice that is switched off or missing is
// still recorded, with both flags at 0.
void KoePlay(int32_t n, int32_t charPos) {
  gKoeLastNumber = gKoeNowNumber;
  gKoeNowNumber = n;
  gMsgVoiceOnly = 0;
  gKoeActive = 0;
  if (gKoeMode == 1) return;
  if (charPos >= 0 && charPos < kKoeCharCount && !gKoeCharEnabled[charPos]) return;
  VoiceNames names;
  NameVoice(n, &names);
  bool loose = gFoldNames[kFoldKoe].mode != 1 && LooseExists(names.loose);
  if (!loose) {
    char pack[kFilePathSize];
    MemBlock voice{nullptr, nullptr};
    int32_t samples = 0, bytes = 0, rate = 0;
    if (!FileMakePath(names.pack, kFileBaseVoice, kFileKindKoe, pack) ||
        !KoeReadVoice(pack, names.file, &voice, &samples, &bytes, &rate)) {
      DbgMessage(kTxtKoeFileErr, names.missing, 0);
      ReportMissing(n, names, pack);
      return;
    }
    // Reached only after decoding has succeeded. Channel 2 may still be reading gKoeWave through a
    // view, so it is stopped without a fade before the samples are replaced.
    DsStopOrFade(kSndChannelKoe, 0);
    WaveAttachPcm(&gKoeWave, voice, samples, bytes, 1, 16, rate);
  }
  if (gKoeMode == 2) gMsgVoiceOnly = 1;
  // While messages are skipped a missing voice is still reported, but gKoeActive stays 0 and lip
  // sync and music are left alone.
  if (gMsgSkipping) return;
  gKoeActive = 1;
  KoeSyncStart(n);
  gVoiceWaitEnd.state = 0;  // every voice restarts the frame loop's voice-end wait
  // Only a voice that lowers the music restarts its un-ducking timer, so a voice that does not
  // duck leaves a pending un-ducking of the voice before it as it was.
  if (gSysComConfigs[kSndSysComDucking].mode == 1 && gKoeDuckEnabled && BgmIsPlaying()) {
    BgmSetDucking(gKoeDuckVolume, gIniBgmKoeFadeTime[0]);
    gVoiceBgmRestore.state = 0;
  }
  SndPlayWave(&gKoeRequests, kSndChannelKoe, nullptr, nullptr, loose ? names.loose : nullptr, -1,
              -1, loose ? nullptr : &gKoeWave, 1, 0, -1, -1, -1, kSndCategoryKoe, 0);
}

void KoeWaitEndProcess() { SndWaitEnd(&gKoeRequests, kSndChannelKoe); }

int32_t KoeIsPlaying() { return SndIsPlaying(&gKoeRequests, kSndChannelKoe); }

// The decoded samples stay allocated until KoeFreeVoice, which must come after this if channel 2
// still plays them.
void KoeStop() {
  gMsgVoiceOnly = 0;
  gKoeActive = 0;
  SndStop(&gKoeRequests, kSndChannelKoe, 0);
  KoeSyncStop();
}

void KoeFreeVoice() { WaveFree(&gKoeWave); }

int32_t KoeGetVolume() { return SndGetVolume(&gKoeRequests); }

void KoeSetVolume(int32_t volume, int32_t fadeMs) {
  SndSetVolume(&gKoeRequests, kSndChannelKoe, volume, fadeMs);
}

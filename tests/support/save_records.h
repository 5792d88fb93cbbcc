// Writers and readers of the files a game keeps in its save folder, made from the files' byte
// tables (not from the program's own records): the settings file, a save slot with its header
// and LZSS container, the saved game block inside it, the read-flag file and the global file.
// Tests make files with them as another copy of the program would, and read back what the
// program wrote.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A little-endian byte image with writers and readers at offsets.
class ByteImage {
 public:
  explicit ByteImage(size_t size = 0) : bytes_(size, '\0') {}
  explicit ByteImage(std::string bytes) : bytes_(std::move(bytes)) {}

  ByteImage& Put32(size_t at, int32_t v);
  ByteImage& Put16(size_t at, uint16_t v);
  // The text and the rest of the field zero; a text of the field's size or more fills the field
  // without a NUL.
  ByteImage& PutText(size_t at, std::string_view text, size_t field);
  ByteImage& PutBytes(size_t at, std::string_view bytes);
  // year, month, weekday, day, hour, minute, second, ms.
  ByteImage& PutTime(size_t at, const uint16_t (&time)[8]);
  int32_t Get32(size_t at) const;
  uint16_t Get16(size_t at) const;
  // The text up to its NUL within the field.
  std::string GetText(size_t at, size_t field) const;

  const std::string& Bytes() const { return bytes_; }
  std::string& Bytes() { return bytes_; }
  size_t Size() const { return bytes_.size(); }

 private:
  void Grow(size_t end);
  std::string bytes_;
};

// The settings file "<base>.sav".
namespace settings_file {
constexpr size_t kSize = 10216;
constexpr size_t kVersion = 4, kTime = 8, kTag = 24, kEnv = 152;
// Environment record fields, from kEnv.
constexpr size_t kPriority = 0, kCpuLoad = 4, kSaverSpeed = 8, kSizeMode = 12, kDsFormat = 16,
                 kMsgSpeed = 20, kFontFace = 24, kFontShadow = 56, kFontQuality = 60,
                 kFontBold = 64, kGameClock = 68, kFrameClock = 72, kThreadClock = 76,
                 kClockStarted = 92;
constexpr size_t kWindowLeft = 9496, kWindowTop = 9500, kVolumes = 9504, kWakuNo = 9540,
                 kUserAttr = 9544, kBackPanel = 9564, kKoeDuck = 9572, kKoeDuckVolume = 9576,
                 kKoeMode = 9580, kMonoCursor = 9584, kNoAnim = 9588, kSaveConfirm = 9592,
                 kBgmMode = 9596, kBgmOn = 9600, kPcmOn = 9604, kSeOn = 9608, kAutoMode = 9612,
                 kAutoMin = 9616, kAutoChar = 9620, kDbgScene = 9624, kDbgEntry = 9628,
                 kDbgFolder = 9632, kDbgEditor = 9892, kKoeChars = 10152;
// A whole, valid file: size, version, tag, every other field zero.
ByteImage Make();
}  // namespace settings_file

// The LZSS container: packed size (8 + stream), unpacked size, a stream of literals only (each
// group a flag byte 0xFF and eight bytes; the last group holds the rest).
std::string LzLiteralContainer(std::string_view raw);

// The saved game block (379576 bytes), offsets of the members tests set.
namespace save_block {
constexpr size_t kSize = 379576;
constexpr size_t kTitle = 0, kClocks = 128, kPointType = 168, kAutoPoints = 172, kChoiceUse = 176,
                 kVars = 184, kStore = 48184, kStrPack = 48188, kStrPackSize = 12128, kProc = 60316,
                 kProcStack = 60392, kContext = 62572, kCallCount = 62616, kCallFrames = 62620,
                 kCallFrameSize = 56, kWindow = 76956, kLine = 76960, kGrpStackCount = 348592,
                 kTextRead = 348604, kTimers = 348608, kCounters = 350656, kPlay = 379328;
// Context fields from kContext.
constexpr size_t kScene = 0, kOffset = 4, kSample = 8, kLoaded = 40;
// Integer variable: bank 0..5 (A..F), index.
inline size_t Var(int32_t bank, int32_t index) { return kVars + 8000u * bank + 4u * index; }
// Packs S texts in index order (each with its NUL) into the area.
void PutStrings(ByteImage* block, const std::vector<std::string>& texts);
}  // namespace save_block

// A save slot file: the 288-byte header and the container of a block.
namespace save_slot {
constexpr size_t kHeaderSize = 288;
constexpr size_t kVersion = 4, kTime = 8, kCaption = 24, kTitle = 152, kRawSize = 280,
                 kPackedSize = 284;
struct Header {
  int32_t headerSize = 288;
  int32_t version = 10002;
  uint16_t time[8] = {2001, 2, 5, 3, 4, 5, 6, 7};
  std::string caption{};
  std::string title{};
  int32_t rawSize = 379576;
};
std::string Make(const Header& header, std::string_view block);
}  // namespace save_slot

// read.sav: per scene with flags, its bit count and flag bytes.
namespace read_file {
constexpr size_t kHeaderSize = 152, kLengths = 152, kRecords = 40152;
struct Record {
  int32_t scene;
  int32_t bits;
  std::string bytes;
};
std::string Make(std::string_view caption, const std::vector<Record>& records,
                 int32_t headerSize = 152, int32_t version = 10002);
// The records of a file (empty when its header is not a read-flag header or it is cut short).
std::vector<Record> Parse(std::string_view file);
}  // namespace read_file

// save999.sav: banks G and Z and the 702 names of 33 bytes.
namespace global_file {
constexpr size_t kSize = 39168, kG = 0, kZ = 8000, kNames = 16000, kNameSize = 33;
}  // namespace global_file

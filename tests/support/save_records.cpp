/*
 * Builds and reads binary save files through ByteImage, a byte string that grows to fit each write
 * and reads as zero or empty past its end. The slot and read-flag makers write header fields at
 * fixed offsets and append the variable data after them. A slot packs its block first, because the
 * header stores the container's size. Sizes and versions passed in are written unchecked, so a
 * test can also make files whose header is wrong.
 */
#include "tests/support/save_records.h"

#include <algorithm>
#include <cstring>

void ByteImage::Grow(size_t end) {
  if (bytes_.size() < end) bytes_.resize(end, '\0');
}

ByteImage& ByteImage::Put32(size_t at, int32_t v) {
  Grow(at + 4);
  // Shifting an unsigned copy gives two's-complement bytes for negative values: -2 becomes FE FF
  // FF FF.
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>(u >> (8 * i));
  return *this;
}

ByteImage& ByteImage::Put16(size_t at, uint16_t v) {
  Grow(at + 2);
  bytes_[at] = static_cast<char>(v);
  bytes_[at + 1] = static_cast<char>(v >> 8);
  return *this;
}

ByteImage& ByteImage::PutText(size_t at, std::string_view text, size_t field) {
  Grow(at + field);
  std::fill(bytes_.begin() + at, bytes_.begin() + at + field, '\0');
  std::memcpy(&bytes_[at], text.data(), std::min(text.size(), field));
  return *this;
}

ByteImage& ByteImage::PutBytes(size_t at, std::string_view b) {
  Grow(at + b.size());
  std::memcpy(&bytes_[at], b.data(), b.size());
  return *this;
}

ByteImage& ByteImage::PutTime(size_t at, const uint16_t (&time)[8]) {
  for (int i = 0; i < 8; ++i) Put16(at + 2 * i, time[i]);
  return *this;
}

int32_t ByteImage::Get32(size_t at) const {
  if (at + 4 > bytes_.size()) return 0;
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(bytes_[at + i]);
  return static_cast<int32_t>(u);
}

uint16_t ByteImage::Get16(size_t at) const {
  if (at + 2 > bytes_.size()) return 0;
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes_[at]) |
                               static_cast<uint8_t>(bytes_[at + 1]) << 8);
}

std::string ByteImage::GetText(size_t at, size_t field) const {
  if (at >= bytes_.size()) return {};
  std::string_view v(bytes_.data() + at, std::min(field, bytes_.size() - at));
  // Without a NUL, find gives npos and the whole field is returned.
  return std::string(v.substr(0, v.find('\0')));
}

namespace settings_file {
ByteImage Make() {
  ByteImage f(kSize);
  f.Put32(0, static_cast<int32_t>(kSize)).Put32(kVersion, 10002);
  f.PutText(kTag, "QUV_SYSTEM_SAVE", 128);
  return f;
}
}  // namespace settings_file

std::string LzLiteralContainer(std::string_view raw) {
  std::string stream;
  // 20 raw bytes make groups of 8, 8 and 4: a stream of 23 bytes and a packed size of 31.
  for (size_t i = 0; i < raw.size(); i += 8) {
    stream.push_back(static_cast<char>(0xFF));
    stream.append(raw.substr(i, 8));
  }
  ByteImage head(8);
  head.Put32(0, static_cast<int32_t>(8 + stream.size()));
  head.Put32(4, static_cast<int32_t>(raw.size()));
  return head.Bytes() + stream;
}

namespace save_block {
void PutStrings(ByteImage* block, const std::vector<std::string>& texts) {
  size_t at = kStrPack;
  for (const std::string& t : texts) {
    block->PutBytes(at, t);
    // The explicit length is needed: a view made from the bare literal would stop at the NUL and
    // be empty.
    block->PutBytes(at + t.size(), std::string_view("\0", 1));
    at += t.size() + 1;
  }
}
}  // namespace save_block

namespace save_slot {
std::string Make(const Header& h, std::string_view block) {
  std::string container = LzLiteralContainer(block);
  ByteImage f(kHeaderSize);
  f.Put32(0, h.headerSize).Put32(kVersion, h.version).PutTime(kTime, h.time);
  f.PutText(kCaption, h.caption, 128).PutText(kTitle, h.title, 128);
  // The raw size is the header's, not block.size(), whereas the packed size is measured.
  f.Put32(kRawSize, h.rawSize).Put32(kPackedSize, static_cast<int32_t>(container.size()));
  return f.Bytes() + container;
}
}  // namespace save_slot

namespace read_file {
std::string Make(std::string_view caption, const std::vector<Record>& records, int32_t headerSize,
                 int32_t version) {
  ByteImage f(kRecords);
  f.Put32(0, headerSize).Put32(4, version).PutText(24, caption, 128);
  std::string tail;
  // A record in the file carries no scene number. Parse pairs records with the length table in
  // ascending scene order and skips zero lengths, so records must come sorted, with scenes in 0 to
  // 9999 and bytes not empty.
  for (const Record& r : records) {
    f.Put32(kLengths + 4u * r.scene, static_cast<int32_t>(r.bytes.size()));
    ByteImage bits(4);
    bits.Put32(0, r.bits);
    tail += bits.Bytes() + r.bytes;
  }
  return f.Bytes() + tail;
}

std::vector<Record> Parse(std::string_view file) {
  std::vector<Record> out;
  ByteImage f{std::string(file)};
  if (f.Size() < kRecords || f.Get32(0) != 152 || f.Get32(4) != 10002) return out;
  size_t at = kRecords;
  for (int32_t scene = 0; scene < 10000; ++scene) {
    int32_t length = f.Get32(kLengths + 4u * scene);
    if (length == 0) continue;
    // One bad length discards the records found so far too, since every later position depends on
    // it.
    if (length < 0 || at + 4 + static_cast<size_t>(length) > f.Size()) return {};
    out.push_back({scene, f.Get32(at), std::string(file.substr(at + 4, length))});
    at += 4 + static_cast<size_t>(length);
  }
  return out;
}
}  // namespace read_file

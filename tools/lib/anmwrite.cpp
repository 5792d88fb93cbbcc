/*
 * Turns an animation between its text form, the PicAnm structure and the binary ANM32 image. The
 * text goes through PicAnmParse line by line into PicAnm, and PicWriteAnm32 lays that structure
 * out as a header followed by the frame, set and animation tables. The two functions share no
 * state, and the tables follow one another without gaps, so each record's place depends on the
 * counts before it.
 */
#include "tools/lib/anmwrite.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "graphics/object/anm.h"
#include "tools/lib/bytewrite.h"

namespace {

// A list record: count at +4, the items from +8 on.
void PutList(PicBytes* out, size_t at, const std::vector<int32_t>& items, size_t capacity) {
  // The count at +4 is the full list length even when the loop below stores fewer items.
  BytesPutU32(out, at + 4, static_cast<int32_t>(items.size()));
  for (size_t i = 0; i < std::min(items.size(), capacity); ++i)
    BytesPutU32(out, at + 8 + 4 * i, items[i]);
}

}  // namespace

PicBytes PicWriteAnm32(const PicAnm& anm) {
  constexpr size_t kHeader = kAnmHeaderSize, kFrame = kAnmFrameSize, kSet = kAnmSetSize,
                   kAnim = kAnmAnimSize;
  const size_t frames = anm.frames.size(), sets = anm.sets.size(), anims = anm.animations.size();
  // Everything starts as zero, so fields that are not written below stay 0. Four frames, four sets
  // and one animation take 184 + 4 * 96 + 4 * 104 + 120 = 1104 bytes.
  PicBytes out(kHeader + kFrame * frames + kSet * sets + kAnim * anims, 0);
  std::memcpy(out.data(), "ANM32", 5);
  BytesPutU32(&out, 8, 256);
  // At most one byte less than the field is copied, which keeps a zero after the longest name.
  std::memcpy(out.data() + kAnmPictureOffset, anm.picture.data(),
              std::min<size_t>(anm.picture.size(), kAnmPictureSize - 1));
  BytesPutU32(&out, kAnmCountsOffset, static_cast<int32_t>(frames));
  BytesPutU32(&out, kAnmCountsOffset + 4, static_cast<int32_t>(sets));
  BytesPutU32(&out, kAnmCountsOffset + 8, static_cast<int32_t>(anims));
  size_t at = kHeader;
  for (const PicAnmFrame& f : anm.frames) {
    const int32_t fields[] = {f.x1, f.y1, f.x2, f.y2, f.dx, f.dy};
    for (int32_t i = 0; i < 6; ++i) BytesPutU32(&out, at + 4 * i, fields[i]);
    BytesPutU32(&out, at + 56, f.wait);
    at += kFrame;
  }
  for (const std::vector<int32_t>& s : anm.sets) {
    PutList(&out, at, s, kPicAnmSetListMax);
    at += kSet;
  }
  for (const PicAnmAnimation& a : anm.animations) {
    // The restart position takes the record's first four bytes, which PutList leaves alone.
    BytesPutU32(&out, at, a.restart);
    PutList(&out, at, a.sets, kPicAnmAnimListMax);
    at += kAnim;
  }
  return out;
}

bool PicAnmParse(const std::string& text, PicAnm* out, std::string* error) {
  *out = PicAnm{};
  std::istringstream lines(text);
  std::string line;
  // Blank and comment lines are counted too, so the number in a message matches the text.
  for (int32_t number = 1; std::getline(lines, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string what;
    if (!(words >> what)) continue;
    std::vector<int32_t> v;
    std::string name;
    bool outOfRange = false;  // a number no 32-bit field holds
    if (what == "picture") {
      words >> name >> std::ws;  // blanks after the name (a CR among them) end the line too
    } else {
      // Reading into 64 bits lets a value such as 3000000000 be seen and refused instead of
      // wrapping in the cast.
      for (int64_t n; !outOfRange && words >> n;) {
        outOfRange = n < INT32_MIN || n > INT32_MAX;
        v.push_back(static_cast<int32_t>(n));
      }
    }
    // A word that is no number stops the reading before the line's end, which marks the statement
    // as faulty.
    const bool rest = outOfRange || !words.eof();
    if (what == "picture" && !name.empty() && !rest) {
      out->picture = name;
    } else if (what == "frame" && !rest && (v.size() == 4 || v.size() == 6 || v.size() == 7)) {
      // A short frame gets zeros for the offset and wait it leaves out.
      v.resize(7, 0);
      out->frames.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
    } else if (what == "set" && !rest && v.size() <= size_t{kAnmSetListMax}) {
      out->sets.push_back(v);
    } else if (what == "animation" && !rest && !v.empty() &&
               v.size() - 1 <= size_t{kAnmAnimListMax}) {
      out->animations.push_back({v[0], std::vector<int32_t>(v.begin() + 1, v.end())});
    } else {
      *error = "line " + std::to_string(number) + ": " + line;
      return false;
    }
  }
  return true;
}

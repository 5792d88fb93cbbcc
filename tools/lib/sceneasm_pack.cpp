// The scene file image and the scene pack.
#include "tools/lib/sceneasm_pack.h"

#include <algorithm>

#include "core/services/pak.h"

namespace scene_asm {

namespace {

// Labels are resolved after the whole source is read, when only the line of each use is kept,
// hence column 0.
bool Refuse(SceneAsmOutput* out, const std::string& what, int32_t line) {
  out->error = what;
  out->errorLine = line;
  out->errorColumn = 0;
  return false;
}

}  // namespace

bool SceneImageWrite(Assembler& a, SceneAsmOutput* out) {
  // Offsets count from the start of the code, not of the file. They must be in place before the
  // code is copied and scrambled below.
  for (const Fixup& f : a.fixups) {
    const auto it = a.labels.find(f.label);
    if (it == a.labels.end())
      return Refuse(out, "unknown label " + f.label + " (no line defines \"" + f.label + ":\")",
                    f.line);
    BytesPutU32(&a.code, static_cast<size_t>(f.at), it->second);
  }
  const size_t h = static_cast<size_t>(a.headerSize);
  // The image is laid out as header, line table at four bytes an entry, then code.
  const size_t base = h + 4 * a.lineTable.size();
  std::vector<uint8_t>& img = out->image;
  // Zero filling also gives entry points that no label sets the offset 0.
  img.assign(base + a.code.size(), 0);
  for (size_t i = kHeaderSize; i < h; ++i) img[i] = 0xCC;  // a longer header's rest is not read
  BytesPutU32(&img, 0, a.headerSize);
  BytesPutU32(&img, 4, a.version);
  BytesPutU32(&img, 8, static_cast<int32_t>(a.lineTable.size()));
  BytesPutU32(&img, 12, static_cast<int32_t>(a.code.size()));
  for (const Entry& e : a.entries) {
    const auto it = a.labels.find(e.label);
    if (it == a.labels.end())
      return Refuse(out,
                    "unknown entry label " + e.label + " (no line defines \"" + e.label + ":\")",
                    e.line);
    // Entry -1 lands at 16, -2 at 20, 0 at 24 and 99 at 420, just before the three save points at
    // 424. When a number is given twice, the later one stands.
    const size_t at = e.number < 0 ? 16 + 4 * static_cast<size_t>(-1 - e.number)
                                   : 24 + 4 * static_cast<size_t>(e.number);
    BytesPutU32(&img, at, it->second);
  }
  for (int32_t i = 0; i < 3; ++i) BytesPutU32(&img, 424 + 4 * i, a.savePoints[i]);
  for (size_t i = 0; i < a.lineTable.size(); ++i) BytesPutU32(&img, h + 4 * i, a.lineTable[i]);
  std::copy(a.code.begin(), a.code.end(), img.begin() + static_cast<std::ptrdiff_t>(base));
  // Only the image's copy of the code is scrambled; a.code stays plain.
  PackXorScramble(img.data() + base, static_cast<int32_t>(a.code.size()));
  out->scene = a.scene;
  return true;
}

}  // namespace scene_asm

std::vector<uint8_t> ScenePackBuild(
    const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& scenes) {
  constexpr size_t kIndex = 80000;
  std::vector<uint8_t> pack(kIndex, 0);
  for (const auto& [scene, image] : scenes) {
    if (scene < 0 || scene >= 10000) continue;
    // The index holds 8 bytes a scene, offset then size, so scene 3 is at 24. The offset is the
    // pack's size before the image is appended, 80000 for the first. A scene given twice is
    // indexed at its later image, and one not given keeps zeros.
    BytesPutU32(&pack, 8 * static_cast<size_t>(scene), static_cast<int32_t>(pack.size()));
    BytesPutU32(&pack, 8 * static_cast<size_t>(scene) + 4, static_cast<int32_t>(image.size()));
    pack.insert(pack.end(), image.begin(), image.end());
  }
  return pack;
}

// demogen: draws the demo game's pictures and writes its tune into a game folder.
//
//   demogen GAMEDIR
//
// writes GAMEDIR/G00/*.G00 (the title, three backgrounds, the character, the two window
// frames, the key-wait cursor, the mouse pointer, the lantern and the snowflake),
// GAMEDIR/ANM/LANTERN.ANM and GAMEDIR/BGM/TUNE.WAV. The pictures come from tools/lib/demoart.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/lib/bytewrite.h"
#include "tools/lib/demoart.h"
#include "tools/lib/picwrite.h"
#include "tools/lib/toolfile.h"
#include "tools/lib/usage.h"

namespace {

bool Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  return ToolWriteFile("demogen", path.c_str(), bytes);
}

// A PCM WAV file of 16-bit stereo samples.
std::vector<uint8_t> Wav(const std::vector<int16_t>& samples, uint32_t rate) {
  const auto data = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  for (const char c : std::string("RIFF")) out.push_back(static_cast<uint8_t>(c));
  BytesAppendU32(&out, 36 + data);
  for (const char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
  BytesAppendU32(&out, 16);
  BytesAppendU16(&out, 1);         // PCM
  BytesAppendU16(&out, 2);         // channels
  BytesAppendU32(&out, rate);      // frames a second
  BytesAppendU32(&out, rate * 4);  // bytes a second
  BytesAppendU16(&out, 4);         // bytes a frame
  BytesAppendU16(&out, 16);        // bits a sample
  for (const char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
  BytesAppendU32(&out, data);
  for (const int16_t s : samples) BytesAppendU16(&out, static_cast<uint16_t>(s));
  return out;
}

constexpr char kUsage[] =
    "usage: demogen GAMEDIR    the demo game's pictures, animation and tune into GAMEDIR\n";

}  // namespace

int main(int argc, char** argv) {
  if (ToolHelpAsked(argc, argv, kUsage)) return 0;
  // An option is no game folder: "-x" would be made as a folder of that name.
  if (argc != 2 || argv[1][0] == '-') return ToolUsageError(kUsage);
  const std::filesystem::path dir = argv[1], g00 = dir / "G00";
  const PicImage character = DemoCharacter();
  const struct {
    const char* name;
    PicBytes bytes;
  } pictures[] = {
      {"TITLE", PicWriteG00Type0(DemoTitle())},
      {"BG01", PicWriteG00Type0(DemoHills())},
      {"BG02", PicWriteG00Type0(DemoLake())},
      {"BG03", PicWriteG00Type0(DemoNight())},
      {"CHR01", PicWriteG00Type2(character, {DemoCharacterRegion()})},
      {"WAKU", PicWriteG00Type1(DemoWindowFrame())},
      {"NAMEWAKU", PicWriteG00Type1(DemoNameFrame())},
      {"KEYCUR", PicWriteG00Type1(DemoKeyCursor())},
      {"MOUSECUR", PicWriteG00Type1(DemoMouseCursor())},
      {"LANTERN", PicWriteG00Type0(DemoLantern())},
      {"FLAKE", PicWriteG00Type0(DemoFlake())},
  };
  for (const auto& p : pictures)
    if (!Write(g00 / (std::string(p.name) + ".G00"), p.bytes)) return 1;
  if (!Write(dir / "ANM" / "LANTERN.ANM", PicWriteAnm32(DemoLanternAnm()))) return 1;
  constexpr uint32_t kRate = 22050;
  return Write(dir / "BGM" / "TUNE.WAV", Wav(DemoTune(kRate), kRate)) ? 0 : 1;
}

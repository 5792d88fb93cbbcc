// MP3 files from outside data through the decoder: any bytes as a file of the game folder are
// opened (the length scan), sought, played a little and closed.
#include <cstddef>
#include <cstdint>

#include <vector>

#include "platform/common/sound/mixer.h"
#include "platform/plat_sound.h"
#include "tests/support/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static bool ready = [] {
    FuzzFolderSetUp();
    return PlatSoundOpen();
  }();
  (void)ready;
  FuzzFolderPut("BGM", "FUZZ.MP3", data, size);
  PlatMp3 mp3 = PlatMp3Open("C:\\GAME\\BGM\\FUZZ.MP3");
  if (!mp3) return 0;
  PlatMp3Duration(mp3);
  PlatMp3Seek(mp3, size > 0 ? data[0] / 64.0 : 0.0);
  PlatMp3Run(mp3, true);
  // A few output buffers' worth of mixing decodes the stream as playing would.
  const PlatSoundFormat format{.channels = 2, .bits = 16, .rate = 22050};
  std::vector<uint8_t> out(4096 * 4);
  for (int32_t i = 0; i < 4; ++i) MixRender(format, out.data(), 4096);
  PlatMp3Position(mp3);
  PlatMp3TakeEvent(mp3);
  PlatMp3Close(mp3);
  return 0;
}

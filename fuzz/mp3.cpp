// MP3 files from outside data through the decoder: any bytes as a file of the game folder are
// opened (the length scan), sought, played a little and closed.
#include <cstddef>
#include <cstdint>

#include "fuzz/sound_input.h"
#include "platform/plat_sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  FuzzSoundPut("BGM", "FUZZ.MP3", data, size);
  PlatMp3 mp3 = PlatMp3Open("C:\\GAME\\BGM\\FUZZ.MP3");
  if (!mp3) return 0;
  PlatMp3Duration(mp3);
  PlatMp3Seek(mp3, size > 0 ? data[0] / 64.0 : 0.0);
  PlatMp3Run(mp3, true);
  // A few output buffers' worth of mixing decodes the stream as playing would.
  for (int32_t i = 0; i < 4; ++i) FuzzMixFrames(4096);
  PlatMp3Position(mp3);
  PlatMp3TakeEvent(mp3);
  PlatMp3Close(mp3);
  return 0;
}

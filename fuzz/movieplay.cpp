// The movie layer above the demuxer and decoders from outside data: byte 0 chooses the file's
// extension (AVI or MPG) and whether the movie loops, bytes 1 to 8 are the rectangle a script
// gives (four 16-bit numbers), the rest the file, put in the movie folder as FUZZ. The movie is
// played by name over a headless main window as the movie commands play it; the frames poll it
// (loops, ends, pictures shown), its picture is captured as the frame runner captures a movie's
// last picture, and it is asked about, halted and stopped. Seeded with files of the movie writer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "core/services/bytes.h"
#include "core/services/file.h"
#include "core/window/pacing.h"
#include "fuzz/sound_input.h"
#include "graphics/bank.h"
#include "platform/plat_sys.h"
#include "sound/movie.h"
#include "state/saveblock.h"
#include "tests/support/main_window.h"

namespace {

constexpr size_t kRequestSize = 9;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kRequestSize || size > (1u << 16)) return 0;
  const bool mpg = data[0] & 1;
  std::error_code ec;
  std::filesystem::remove(FuzzFolderHost(mpg ? "MOV/FUZZ.AVI" : "MOV/FUZZ.MPG"), ec);
  FuzzSoundPut("MOV", mpg ? "FUZZ.MPG" : "FUZZ.AVI", data + kRequestSize, size - kRequestSize);
  static bool ready = [] {
    SupportMainWindowOpen();
    gGrpScreenWidth = 640;
    gGrpScreenHeight = 480;
    MovInit();
    return true;
  }();
  (void)ready;
  gSaveBlock.movResume = MovResume{};
  MovPlay("FUZZ", ReadI16(data + 1), ReadI16(data + 3), ReadI16(data + 5), ReadI16(data + 7),
          data[0] >> 1 & 1);
  for (int32_t frame = 0; frame < 4; ++frame) {
    FuzzMixFrames(1024);
    PlatClockStep(40);
    gThreadClock += 40;
    MovPoll(40);
  }
  MemBlock picture{};
  uint8_t* pixels = nullptr;
  int32_t x1, y1, x2, y2, bytes;
  MovCaptureFrame(&picture, &pixels, &x1, &y1, &x2, &y2, &bytes);
  MemFree(&picture.handle, &picture.data);
  MovIsPlaying();
  MovGetMode();
  if (data[0] & 4) MovHalt();
  MovStop(1);
  return 0;
}

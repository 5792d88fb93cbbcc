// Movie containers from outside data through the demuxer and decoders: any bytes as a file of
// the game folder are opened, played for a few pictures (scaled to a small size) and closed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/common/sound/mixer.h"
#include "platform/plat_movie.h"
#include "platform/plat_sound.h"
#include "platform/plat_sys.h"
#include "tests/support/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static bool ready = [] {
    FuzzFolderSetUp();
    return PlatSoundOpen();
  }();
  (void)ready;
  FuzzFolderPut("MOV", "FUZZ.AVI", data, size);
  PlatMovie movie = PlatMovieOpen("C:\\GAME\\MOV\\FUZZ.AVI");
  if (!movie) return 0;
  const PlatSoundFormat format{.channels = 2, .bits = 16, .rate = 22050};
  std::vector<uint8_t> out(1024 * 4);
  if (PlatMoviePlay(movie)) {
    for (int32_t i = 0; i < 4; ++i) {
      PlatMovieFrame(movie, 16 + i, 12);
      MixRender(format, out.data(), 1024);
      PlatSleepMs(40);
    }
    PlatMovieIsPlaying(movie);
    PlatMovieRewind(movie);
  }
  PlatMovieClose(movie);
  return 0;
}

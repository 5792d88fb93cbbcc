// Movie containers from outside data through the demuxer and decoders: any bytes as a file of
// the game folder are opened, played for a few pictures (scaled to a small size) and closed.
#include <cstddef>
#include <cstdint>

#include "fuzz/sound_input.h"
#include "platform/plat_movie.h"
#include "platform/plat_sys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  FuzzSoundPut("MOV", "FUZZ.AVI", data, size);
  PlatMovie movie = PlatMovieOpen("C:\\GAME\\MOV\\FUZZ.AVI");
  if (!movie) return 0;
  if (PlatMoviePlay(movie)) {
    for (int32_t i = 0; i < 4; ++i) {
      PlatMovieFrame(movie, 16 + i, 12);
      FuzzMixFrames(1024);
      PlatSleepMs(40);
    }
    PlatMovieIsPlaying(movie);
    PlatMovieRewind(movie);
  }
  PlatMovieClose(movie);
  return 0;
}

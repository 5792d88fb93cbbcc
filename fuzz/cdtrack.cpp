// The track files of a headless disc from outside data: any bytes as TRACK02.WAV and TRACK03.WAV
// of a disc in drive Q are measured as the disc's audio tracks, played across into the mix and
// stopped. The play range comes from the input's last bytes, which lie in the samples of a track
// and so leave it a track: the start within the second track, the end within either, so the
// reader reads the track and crosses to the next.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/common/files/optical_host.h"
#include "platform/plat_cdaudio.h"
#include "platform/plat_file.h"
#include "platform/plat_sound.h"
#include "platform/plat_sys.h"
#include "tests/support/fuzz_folder.h"

namespace {

// A 16-bit number from the input's end, `back` bytes before it.
int32_t Tail16(const uint8_t* data, size_t size, size_t back) {
  if (size < back + 2) return 0;
  return data[size - back - 2] | data[size - back - 1] << 8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  static bool ready = [] {
    FuzzFolderSetUp();
    std::filesystem::create_directories(FuzzFolderHost("DISC"));
    PlatMount("Q:\\", FuzzFolderHost("DISC").c_str(), PlatDriveType::CdRom);
    PlatCdSetAudioTracks('Q', 2);
    return true;
  }();
  (void)ready;
  FuzzFolderPut("DISC", "TRACK02.WAV", data, size);
  FuzzFolderPut("DISC", "TRACK03.WAV", data, size);
  bool audio = false;
  int32_t frames = 0;
  for (int32_t t = 1; t <= PlatCdTrackCount('Q'); ++t) PlatCdTrackInfo('Q', t, &audio, &frames);
  const int32_t span = frames + 1;  // the two audio tracks are the same file
  const int32_t start = Tail16(data, size, 0) % span;
  const int32_t endTrack = 2 + (Tail16(data, size, 2) & 1);
  const int32_t end = (Tail16(data, size, 2) >> 1) % span;
  PlatSoundOpen();
  if (PlatCdPlay('Q', 2, start, endTrack, end)) {
    // The clock's moves let the CD's reader read ahead and the device mix what it read.
    for (int32_t i = 0; i < 3; ++i) PlatClockStep(50);
    int32_t track = 0, frame = 0;
    PlatCdGetPosition(&track, &frame);
    PlatCdIsPlaying();
    PlatCdStop();
  }
  // Closing the device ends the reader.
  PlatSoundClose();
  return 0;
}

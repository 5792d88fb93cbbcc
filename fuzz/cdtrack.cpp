// The track files of a headless disc from outside data: any bytes as TRACK02.WAV of a disc in
// drive Q are measured as the disc's second track, played across into the mix and stopped.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/common/files/optical_host.h"
#include "platform/plat_cdaudio.h"
#include "platform/plat_file.h"
#include "platform/plat_sound.h"
#include "platform/plat_sys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  static const std::filesystem::path disc = [] {
    auto dir = std::filesystem::temp_directory_path() / "marrowline_fuzz_disc";
    std::filesystem::create_directories(dir);
    PlatMount("Q:\\", dir.string().c_str(), PlatDriveType::CdRom);
    PlatCdSetAudioTracks('Q', 2);
    return dir;
  }();
  std::ofstream(disc / "TRACK02.WAV", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  bool audio = false;
  int32_t frames = 0;
  for (int32_t t = 1; t <= PlatCdTrackCount('Q'); ++t) PlatCdTrackInfo('Q', t, &audio, &frames);
  const int32_t start = size > 0 ? data[0] : 0;
  PlatSoundOpen();
  if (PlatCdPlay('Q', 2, start, 3, 10)) {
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

// Optical drives: the audio-track counts of both backends and the desktop's mounted discs.
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "platform/common/files/optical_host.h"
#include "platform/plat_file.h"
#include "platform/plat_optical.h"
#include "platform/plat_sys.h"

namespace {

std::mutex gCdLock;
std::array<int32_t, 26> gTrackCounts{};  // headless
std::array<uint32_t, 26> gReadDelays{};
std::array<std::string, 26> gDevices;  // desktop: the device behind a mounted disc

int32_t LetterIndex(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}

// Audio tracks in the table of contents of an optical device.
int32_t CountDeviceTracks(const std::string& device) {
  // O_NONBLOCK lets the open succeed even when the drive holds no disc; reading the table of
  // contents then fails and the count stays 0.
  int fd = open(device.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return 0;
  int32_t audio = 0;
  cdrom_tochdr header{};
  if (ioctl(fd, CDROMREADTOCHDR, &header) == 0) {
    // Both track numbers are inclusive: a disc with first track 1 and last track 12 is asked for
    // 12 entries.
    for (int t = header.cdth_trk0; t <= header.cdth_trk1; ++t) {
      cdrom_tocentry entry{};
      entry.cdte_track = static_cast<uint8_t>(t);
      entry.cdte_format = CDROM_MSF;
      // A track whose entry cannot be read is left out, as a data track is.
      if (ioctl(fd, CDROMREADTOCENTRY, &entry) == 0 && !(entry.cdte_ctrl & CDROM_DATA_TRACK))
        ++audio;
    }
  }
  close(fd);
  return audio;
}

// "\040" and its kin in /proc/mounts fields.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size()) {
      // Three octal digits make one byte: "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space.
      out.push_back(
          static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

}  // namespace

int32_t PlatCdAudioTracks(char letter) {
  int32_t i = LetterIndex(letter);
  if (i < 0 || PlatDriveGetType(letter) != PlatDriveType::CdRom) return 0;
  std::lock_guard lock(gCdLock);
  // The desktop reads the disc's table afresh on each call, with gCdLock held, so other users of
  // the lock wait for the drive. Headless answers with the number set beforehand.
  if (PlatBackendInUse() == PlatBackend::Desktop)
    return gDevices[i].empty() ? 0 : CountDeviceTracks(gDevices[i]);
  return gTrackCounts[i];
}

std::string OpticalDevice(char letter) {
  int32_t i = LetterIndex(letter);
  if (i < 0) return {};
  std::lock_guard lock(gCdLock);
  return gDevices[i];
}

void PlatCdSetAudioTracks(char letter, int32_t count) {
  int32_t i = LetterIndex(letter);
  if (i < 0) return;
  std::lock_guard lock(gCdLock);
  gTrackCounts[i] = count < 0 ? 0 : count;
}

void PlatCdSetReadDelay(char letter, uint32_t ms) {
  int32_t i = LetterIndex(letter);
  if (i < 0) return;
  std::lock_guard lock(gCdLock);
  gReadDelays[static_cast<size_t>(i)] = ms;
}

uint32_t OpticalReadDelay(char letter) {
  int32_t i = LetterIndex(letter);
  if (i < 0) return 0;
  std::lock_guard lock(gCdLock);
  return gReadDelays[static_cast<size_t>(i)];
}

// Only the counts go back to 0; read delays and devices stay as they are.
void PlatCdClearAudioTracks() {
  std::lock_guard lock(gCdLock);
  gTrackCounts.fill(0);
}

int32_t PlatMountOpticalDiscs() {
  if (PlatBackendInUse() != PlatBackend::Desktop) return 0;
  std::ifstream in("/proc/mounts");
  std::string line;
  int32_t mounted = 0;
  // Letters are handed out upwards from D, and those that already have a mount are passed over.
  char letter = 'D';
  while (std::getline(in, line) && letter <= 'Z') {
    // Splitting at blanks works because /proc/mounts writes a space inside a name as an escape,
    // which Unescape undoes for the folder.
    std::istringstream fields(line);
    std::string device, folder, type;
    if (!(fields >> device >> folder >> type)) continue;
    if (type != "iso9660" && type != "udf") continue;
    // rfind from position 0 is a prefix test: "/dev/sr0" passes, while an image mounted through
    // "/dev/loop0" is skipped.
    if (device.rfind("/dev/sr", 0) != 0 && device.rfind("/dev/cdrom", 0) != 0) continue;
    while (letter <= 'Z' && PlatDriveGetType(letter) != PlatDriveType::None) ++letter;
    if (letter > 'Z') break;
    const char root[4] = {letter, ':', '\\', 0};
    // After a refused mount the letter is not used up, so the next disc tries it again.
    if (!PlatMount(root, Unescape(folder).c_str(), PlatDriveType::CdRom)) continue;
    // Taken only after PlatMount has returned, so the mount table's lock and this one are not held
    // together here.
    std::lock_guard lock(gCdLock);
    gDevices[static_cast<size_t>(letter - 'A')] = device;
    ++mounted;
    ++letter;
  }
  return mounted;
}

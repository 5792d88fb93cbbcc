// Optical drives. A drive letter is an optical drive when a folder is mounted on it as
// PlatDriveType::CdRom (plat_file.h): the runner mounts the discs the system reports (desktop)
// or the folders given with --cdrom (headless). The audio tracks of the disc in a drive are
// counted here: desktop, the disc's table of contents; headless, the count the runner or a test
// gave (common/optical_host.h).
#pragma once

#include <cstdint>

// Audio tracks on the disc in drive letter ('A'..'Z', either case); 0 when there are none or the
// drive is not an optical drive.
int32_t PlatCdAudioTracks(char letter);

// Desktop: mounts every optical disc the system has mounted (iso9660 or udf from an optical
// device) on the letters from 'D' up that are free, as CD-ROM drives, and remembers its device
// for the track count. Returns the number mounted. Does nothing headless.
int32_t PlatMountOpticalDiscs();

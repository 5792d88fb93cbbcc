// CD audio: the audio tracks of the disc in an optical drive (plat_optical.h) played into the
// mix, never through the system's own mixer. Positions are CD frames, 75 a second, counted from
// the start of a track; the sound is 44100 Hz, 16-bit stereo.
//
// Headless: the disc in drive L (a folder mounted with --cdrom) has a data track 1 and, after it,
// as many audio tracks as the runner or a test gave (PlatCdAudioTracks); audio track t plays the
// WAV file "TRACKtt.WAV" of the disc's folder (found without regard to case, 44100 Hz 16-bit
// stereo PCM), and a track without such a file is silent and empty. Desktop: the disc's table
// of contents and its audio read digitally from the drive.
//
// One disc plays at a time. Every function may be called from any thread.
#pragma once

#include <cstdint>

constexpr int32_t kPlatCdFramesPerSecond = 75;

// Tracks on the disc in drive letter (data ones too); 0 for no disc.
int32_t PlatCdTrackCount(char letter);
// One entry of a disc's table of contents.
struct PlatCdTrackEntry {
  bool audio;
  int32_t frames;  // the track's length
};
constexpr int32_t kPlatCdTrackMax = 99;
// The whole table of contents in one look at the disc: at most max entries into out, track 1
// first; returns the disc's track count (0 for no disc).
int32_t PlatCdReadToc(char letter, PlatCdTrackEntry* out, int32_t max);
// False for a track not on the disc; else whether it holds audio and its length in frames.
bool PlatCdTrackInfo(char letter, int32_t track, bool* audio, int32_t* frames);
// Plays from (track, frame) to (track, frame), across the tracks between; false (nothing plays)
// when the start is no audio track of the disc or the device is closed.
bool PlatCdPlay(char letter, int32_t fromTrack, int32_t fromFrame, int32_t toTrack,
                int32_t toFrame);
void PlatCdStop();
// True until the end of the range was reached or it was stopped.
bool PlatCdIsPlaying();
// The track and the frame within it played now; false when nothing was played yet.
bool PlatCdGetPosition(int32_t* track, int32_t* frame);
// The CD's volume in the mix: a linear gain per side, 0 to 65535 (full).
void PlatCdSetVolume(uint32_t left, uint32_t right);

// Sound output: one device with a primary format and sound buffers mixed into it in software.
//
// Desktop: SDL2 audio (its dummy driver when no sound card can be opened). Headless: a device
// that is always present and plays on the virtual clock; what it plays can be captured as a WAV
// file (PlatSoundCaptureStart).
//
// Samples are 8-bit unsigned or 16-bit signed little-endian, mono or stereo (left first), at any
// rate from 100 to 200000 Hz. Every buffer is converted to the primary format: 8-bit values are
// widened by (v - 128) x 256, rates are converted by linear interpolation, channels are copied or
// averaged, volumes are applied and the sum is clipped. A buffer in the primary format at 0 dB
// with nothing else playing therefore comes out unchanged, bit for bit.
//
// Volumes are hundredths of a decibel: 0 is full volume, -10000 (and below) is silence, the gain
// of v is 10 ^ (v / 2000). Pan is hundredths of a decibel taken from one side: below 0 the right
// is lowered, above 0 the left.
//
// Every function may be called from any thread. Between PlatSoundLock and PlatSoundUnlock of a
// buffer no other function of this file may be called by the same thread.
#pragma once

#include <cstdint>

struct PlatSoundFormat {
  int32_t channels;  // 1 or 2
  int32_t bits;      // 8 or 16
  int32_t rate;      // frames per second
};

// A format this layer plays: 1 or 2 channels, 8 or 16 bits, 100 to 200000 Hz.
bool PlatSoundFormatValid(const PlatSoundFormat& format);

// ---------------------------------------------------------------------------------------------
// The device.

// Opens the device with the primary format 2 channels, 16 bits, 22050 Hz; true when it is open
// (also when it already was). False: there is no sound at all.
bool PlatSoundOpen();
// Closes the device: nothing is heard any more. Buffers not yet released stay valid (and must
// still be released); new ones cannot be made until the device opens again.
void PlatSoundClose();
bool PlatSoundIsOpen();
// The primary format: what the mix is played at. False (nothing changed) for a format that is
// not valid or without a device.
bool PlatSoundSetFormat(const PlatSoundFormat& format);
bool PlatSoundGetFormat(PlatSoundFormat* out);
// Whether the primary buffer plays. The mix is heard whatever this says; the desktop device only
// starts pulling samples the first time the primary buffer plays.
void PlatSoundPrimaryPlay(bool play);
bool PlatSoundPrimaryIsPlaying();

// ---------------------------------------------------------------------------------------------
// Sound buffers: a block of samples in the buffer's own format, played once or looping.

struct PlatSoundBuffer;
using PlatSound = PlatSoundBuffer*;

// A buffer of `bytes` bytes (a whole number of frames, at least one) filled with silence (0x80
// for 8-bit samples, 0 for 16-bit), stopped, at 0 dB, centred, at the format's own rate, with its
// play cursor at 0. Null without a device, for a format that is not valid or a bad size.
PlatSound PlatSoundCreate(const PlatSoundFormat& format, int32_t bytes);
// Stops and frees it. Null does nothing.
void PlatSoundRelease(PlatSound sound);
int32_t PlatSoundBytes(PlatSound sound);

// Gives the bytes from offset on (wrapping at the end of the buffer): up to two pieces, the
// second one starting at 0 (null and 0 when the first covers the request). False (and nothing
// locked) when offset is outside the buffer or bytes is below 1 or above the buffer's size.
bool PlatSoundLock(PlatSound sound, int32_t offset, int32_t bytes, uint8_t** first,
                   int32_t* firstBytes, uint8_t** second, int32_t* secondBytes);
void PlatSoundUnlock(PlatSound sound);

// Starts it from its play cursor: looping plays round the buffer until stopped, once stops at
// its end (the cursor then goes back to 0). Playing it again changes only the looping.
bool PlatSoundPlay(PlatSound sound, bool looping);
// Stops it where it is; the cursor stays.
void PlatSoundStop(PlatSound sound);
// False when the buffer is null; else its state in *playing.
bool PlatSoundGetStatus(PlatSound sound, bool* playing);
// The play cursor (the offset of the frame being played, a whole number of frames) and the write
// cursor (where data may safely go, one frame further). False when the buffer is null.
bool PlatSoundGetCursor(PlatSound sound, int32_t* play, int32_t* write);
// Each is clamped: volume -10000..0, pan -10000..10000, frequency 100..200000 (0: the format's).
void PlatSoundSetVolume(PlatSound sound, int32_t volume);
void PlatSoundSetPan(PlatSound sound, int32_t pan);
void PlatSoundSetFrequency(PlatSound sound, int32_t hz);

// ---------------------------------------------------------------------------------------------
// Headless capture of what the device plays.

// From now on, everything the device plays is written to a WAV file at hostPath, in the primary
// format in effect when the first sample reaches it (the headless device then keeps playing at
// that format). False when the file cannot be created (errno holds the system's reason). Samples
// are written as they are played.
bool PlatSoundCaptureStart(const char* hostPath);
// Completes the file (its header gets the sizes); false when a write failed (errno holds the
// system's reason). Also done when the device closes. Nothing to do: true.
bool PlatSoundCaptureFinish();

// ---------------------------------------------------------------------------------------------
// MP3 streams: a file decoded as it plays (libmpg123) and mixed with the buffers.

struct PlatMp3Stream;
using PlatMp3 = PlatMp3Stream*;

// Events of a stream (PlatMp3TakeEvent).
constexpr int32_t kPlatMp3NoEvent = 0;
constexpr int32_t kPlatMp3Complete = 1;  // everything up to the end has been played
constexpr int32_t kPlatMp3Error = 3;     // the file could not be decoded further

// Opens an MP3 file (a path of plat_file.h) and scans it whole for its exact length. Stopped at
// 0 s, 0 dB. Null without a device or when the file cannot be opened or holds no MPEG audio.
PlatMp3 PlatMp3Open(const char* path);
// Stops and frees it. Null does nothing.
void PlatMp3Close(PlatMp3 mp3);
// The length in seconds: the decoded frames over the rate.
double PlatMp3Duration(PlatMp3 mp3);
// Running plays from the position on; stopping keeps the position. At the end the stream stays
// running, silent, until it is moved back.
void PlatMp3Run(PlatMp3 mp3, bool run);
bool PlatMp3IsRunning(PlatMp3 mp3);
// Moves the position (clamped to 0 .. the length), running or not, also after the end.
bool PlatMp3Seek(PlatMp3 mp3, double seconds);
// Seconds played.
double PlatMp3Position(PlatMp3 mp3);
void PlatMp3SetVolume(PlatMp3 mp3, int32_t volume);
// The oldest event not yet taken: an end is reported once per reaching it.
int32_t PlatMp3TakeEvent(PlatMp3 mp3);

// Media files written through ffmpeg's encoders: MP3 music and short movies, for the tests and
// tools that need such files of their own making. Paths are host paths (UTF-8).
#pragma once

#include <cstdint>

// 16-bit samples (interleaved, left first) as an MP3 file at 128 kbit/s. The file carries the
// encoder's delay and padding, so a decoder that honours them gives back exactly `frames`
// frames. False when the file cannot be written.
bool PlatWriteMp3(const char* hostPath, const int16_t* samples, int32_t frames, int32_t channels,
                  int32_t rate);

// A movie: pictures of width x height (BGRA, rows top-down) shown `fps` a second, with optional
// sound (16-bit, interleaved). ".avi" files hold the pictures unchanged (raw video, PCM sound);
// ".mpg" files are MPEG-1 video (at 24, 25, 30, 50 or 60 pictures a second) with MPEG audio
// layer II, so their pictures come back only close to what was written.
struct PlatMovieSpec {
  int32_t width;
  int32_t height;
  int32_t fps;
  int32_t frameCount;
  const uint8_t* const* frames;  // frameCount pictures
  const int16_t* samples;        // may be null
  int32_t sampleFrames;
  int32_t channels;
  int32_t rate;
};
bool PlatWriteMovie(const char* hostPath, const PlatMovieSpec& spec);

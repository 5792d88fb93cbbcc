// A few small files of each kind a script opens by name, made by the project's writers and put in
// the target's game folder in the folders the player looks in: pictures BG01 (G00 type 0), CH01
// (G00 type 2 with two regions), PD01 (PDT10 with a mask) and CELLS (the cells the animation
// CELLS cuts), the mask MASK01 (M00), the click map MAP01, the music BGM01, the sound SE01, voice
// 7 of pack Z000 and the movie MOV01.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/plat_media_writer.h"
#include "tests/support/fuzz_folder.h"
#include "tests/support/graphics_files.h"
#include "tests/support/picture_writer.h"
#include "tests/support/sound_writers.h"
#include "tools/lib/anmwrite.h"
#include "tools/lib/picwrite.h"

inline void FuzzPutBytes(const char* folder, const char* name, const std::vector<uint8_t>& b) {
  FuzzFolderPut(folder, name, b.data(), b.size());
}

// A short stereo tone of 16-bit samples.
inline std::vector<int16_t> FuzzTone(int32_t frames) {
  std::vector<int16_t> s(static_cast<size_t>(frames) * 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i * 997) % 20000 - 10000);
  return s;
}

// Writes the files once; the game folder must be set up.
inline void FuzzPutGameFiles() {
  FuzzPutBytes("G00", "BG01.G00", PicWriteG00Type0(SupportPicture(64, 48, 1)));
  FuzzPutBytes("G00", "CH01.G00",
               PicWriteG00Type2(SupportPicture(16, 16, 2, SupportAlpha::Varied),
                                {{0, 0, 7, 15}, {8, 0, 15, 15}}));
  FuzzPutBytes("PDT", "PD01.PDT",
               PicWritePdt10(SupportPicture(32, 24, 3, SupportAlpha::Varied), true));
  FuzzPutBytes("G00", "CELLS.G00", PicWriteG00Type0(SupportPicture(64, 16, 1)));
  FuzzPutBytes("ANM", "CELLS.ANM", PicWriteAnm32(SupportAnmCells("CELLS")));
  std::vector<uint8_t> ramp;
  for (int32_t i = 0; i < 48; ++i) ramp.push_back(static_cast<uint8_t>(i * 5));
  FuzzPutBytes("M00", "MASK01.M00", PicWriteM00(8, 6, ramp));
  FuzzPutBytes(
      "ADR", "MAP01.ARD",
      SupportArdFile(SupportArdMap(4, 3, {0, 1, 2}, {0, 1, 1, 2, 0, 0, 1, 2, 2, 1, 0, 0})));
  const std::vector<int16_t> tone = FuzzTone(2000);
  FuzzPutBytes("BGM", "BGM01.WAV", WavWrite({.data = SoundPcm16(tone)}));
  FuzzPutBytes("WAV", "SE01.WAV", WavWrite({.data = SoundPcm16(tone)}));
  FuzzPutBytes("KOE", "Z000.KOE", KoeWrite({{7, {std::vector<uint8_t>(1024, 3)}}}, 22050));
  std::vector<uint8_t> pixels(8 * 6 * 4, 0x40);
  const uint8_t* frames[2] = {pixels.data(), pixels.data()};
  std::filesystem::create_directories(FuzzFolderHost("MOV"));
  PlatWriteMovie(FuzzFolderHost("MOV/MOV01.AVI").c_str(),
                 {8, 6, 25, 2, frames, tone.data(), 1000, 2, 22050});
}

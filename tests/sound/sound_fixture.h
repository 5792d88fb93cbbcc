// A temporary game folder (tests/support/game_folder.h) whose files are put by their game path.
#pragma once
#include <string>

#include "tests/support/game_folder.h"
#include "tests/support/sound_writers.h"

class SoundFileTest : public GameFolderTest {
 protected:
  // Writes the bytes at a path relative to the game folder ("BGM/A.NWA").
  void Put(const std::string& rel, const SoundBytes& bytes) const;
  // The game path of a file relative to the game folder ("C:\GAME\BGM\A.NWA").
  static std::string GamePath(const std::string& rel);
};

// The sound logic over the game folder: every request set empty, every player switch on, debug
// mode on so that every report lands in the message ring.
class SoundLogicTest : public SoundFileTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // 1 when a report with this text (and detail, when given) was made.
  static bool Reported(const char* text, const char* detail = nullptr);
  // The detail of the last report with this text ("" when none).
  static std::string ReportDetail(const char* text);
};

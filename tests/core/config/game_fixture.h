// A whole game folder for the start-up and lifecycle tests: a temporary host folder mounted as
// "C:\GAME" with the program "C:\GAME\GAME.EXE", a Gameexe.ini the test writes, optional optical
// drives (host folders mounted read-only on a drive letter, with a count of audio tracks), the
// registry seeded from text, and the box log with queued answers.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "blit/tables.h"
#include "core/config/ini.h"
#include "core/config/settings.h"
#include "core/services/file.h"
#include "core/services/mem.h"
#include "core/services/trace.h"
#include "core/window/display.h"
#include "core/window/pacing.h"
#include "debug/flagini.h"
#include "graphics/dispmap.h"
#include "life/lifecycle.h"
#include "life/setup.h"
#include "life/startup.h"
#include "platform/common/files/optical_host.h"
#include "platform/common/files/registry_host.h"
#include "platform/headless/box_host.h"
#include "platform/plat_file.h"
#include "platform/plat_sys.h"
#include "script/frame.h"
#include "sound/cd.h"
#include "state/proc.h"
#include "state/runstate.h"
#include "state/snapshot.h"
#include "tests/support/gameexe_writer.h"
#include "tools/lib/sceneasm.h"

class GameTest : public ::testing::Test {
 public:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("marrowline_game_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root_ / "game");
    PlatUnmountAll();
    ASSERT_TRUE(PlatMount("C:\\GAME", (root_ / "game").string().c_str(), PlatDriveType::Fixed));
    PlatSetModulePath("C:\\GAME\\GAME.EXE");
    PlatSetCurrentFolder("C:\\GAME");
    for (auto& dir : gBaseDirs) std::strcpy(dir, "C:\\GAME");
    std::strcpy(gBaseName, "GAME");
    gCommandLine = "";
    gMemTracking = 1;  // as the program starts: an earlier test's start-up may have turned it off
    MemInit();
    PlatRegClear();
    PlatCdClearAudioTracks();
    CdInit();  // the CD-DA state as the window's creation leaves it
    PlatBoxLogClear();
    gSysSave = SysSaveBlock{};
    gSysInitDone = 0;
    for (SaveSlotInfo& slot : gSaveSlots) slot = SaveSlotInfo{};  // as the program starts
  }
  void TearDown() override {
    if (gSysInitDone) SysRelease();
    IniFreeStrings();
    DbgMessageFree();
    DbgFlagIniFree();  // a debug start-up reads the flag windows' titles
    DispMapFree();     // as the program's shut-down: the start-up's map and the frames' rects
    DispRelease();
    PlatUnmountAll();
    PlatRegClear();
    PlatCdClearAudioTracks();
    PlatBoxLogClear();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A fresh fixture inside a test, for the next case of a table: the tear-down, then the set-up.
  void StartOver() {
    TearDown();
    SetUp();
  }

  std::filesystem::path Game(const std::string& rel) const { return root_ / "game" / rel; }
  void Put(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories(Game(rel).parent_path());
    std::ofstream(Game(rel), std::ios::binary) << bytes;
  }
  std::string Get(const std::string& rel) const {
    std::ifstream in(Game(rel), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Exists(const std::string& rel) const { return std::filesystem::exists(Game(rel)); }
  // Gameexe.ini with the test's keys after the caption "TEST".
  void WriteIni(const GameexeWriter& w) const {
    Put("GAMEEXE.INI", "#CAPTION=\"TEST\"\r\n" + w.Bytes());
  }
  void PutBytes(const std::string& rel, const std::vector<uint8_t>& bytes) const {
    Put(rel, std::string(bytes.begin(), bytes.end()));
  }
  // A game that starts with assembler lines: they (and an end after them) are the start scene
  // SEEN0001 of the folder TXT, and Gameexe.ini starts it, with the test's keys after.
  void PutStartScene(const std::string& lines, const GameexeWriter& keys = GameexeWriter()) const {
    SceneAsmOutput out;
    ASSERT_TRUE(SceneAssemble("#Z00:\n" + lines + "\nend\n", &out)) << out.error;
    PutBytes("TXT/SEEN0001.TXT", out.image);
    WriteIni(GameexeWriter()
                 .FoldName("TXT", "TXT", 0, "SEEN.TXT")
                 .Int("#SEEN_START", 1)
                 .Raw(keys.Bytes()));
  }

  // An optical drive: a host folder on drive letter with files (name, bytes) and audio tracks.
  void Disc(char letter, std::initializer_list<const char*> files, int32_t tracks) {
    auto dir = root_ / (std::string("disc_") + letter);
    std::filesystem::create_directories(dir);
    for (const char* f : files) std::ofstream(dir / f) << "x";
    const char root[4] = {letter, ':', '\\', 0};
    ASSERT_TRUE(PlatMount(root, dir.string().c_str(), PlatDriveType::CdRom));
    PlatCdSetAudioTracks(letter, tracks);
  }

  static std::string Box(int32_t i) {
    const PlatBoxRecord* r = PlatBoxLogGet(i);
    return r ? std::string(r->caption) + "|" + r->text : std::string();
  }

  std::filesystem::path root_;
};

// A game started from assembler lines, for the tests of saving and loading: the start scene holds
// the lines (PutStartScene), the program's start-up runs, then frames on a game clock of 16 ms a
// frame until the script halts. Debug mode is off and
// the compositor's tables are built, as the main window's creation builds them.
class StartedGameTest : public GameTest {
 public:
  void SetUp() override {
    GameTest::SetUp();
    gDebugMode = 0;
    BltClearTables();
    BltBuildTables();
  }
  void TearDown() override {
    GameTest::TearDown();
    BltFreeTables();
  }
  void Start(const std::string& lines) {
    PutStartScene(lines);
    SysStartupConfig();
    SysFirstFrame();
    for (int32_t i = 0; i < 400 && !gScriptState.halted; ++i) {
      ProcRunFrame();
      gGamePrevClock = gGameClock;
      gGameClock += 16;
    }
    ASSERT_TRUE(gScriptState.halted);
  }
};

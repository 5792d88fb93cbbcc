// Scene loading from single files and the scene pack, the header checks, and JUMP, FARCALL and
// FARRETURN between scenes.
#include <filesystem>
#include <fstream>
#include <random>

#include "core/services/file.h"
#include "core/services/fmt.h"
#include "platform/plat_file.h"
#include "script/flow.h"
#include "script/texts.h"
#include "tests/script/fixture.h"

namespace {

namespace fs = std::filesystem;

class SeenTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // Tests may run in parallel processes: a folder of this test's own.
    const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = fs::temp_directory_path() /
            ("marrowline_seen_" + std::string(name) + "_" + std::to_string(std::random_device{}()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "TXT");
    PlatUnmountAll();
    ASSERT_TRUE(PlatMount("C:\\GAME", root_.string().c_str(), PlatDriveType::Fixed));
    std::strcpy(gBaseDirs[kFileBaseProgram], "C:\\GAME");
    std::strcpy(gBaseDirs[kFileBaseData], "C:\\GAME");
    std::strcpy(gFoldNames[kFoldTxt].folder, "TXT");
    std::strcpy(gFoldNames[kFoldTxt].pack, "SEEN.TXT");
    gSeenInProgramFolder = 1;
    gSeenPackPlace = 0;
  }
  void TearDown() override {
    SeenFreePackIndex();
    ScriptTest::TearDown();
    PlatUnmountAll();
    fs::remove_all(root_);
  }
  void Write(const fs::path& rel, const std::vector<uint8_t>& bytes) {
    std::ofstream out(root_ / rel, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<uint8_t> Scene(const char* letter) {
    return Assemble(std::string("#Z00:\ntext \"") + letter + "\"\nend");
  }
  // Scans and reads the pack index as a system initialisation does, with the given mode.
  static int32_t Start(int32_t mode) {
    gFoldNames[kFoldTxt].mode = mode;
    SeenScanFiles();
    SeenFreePackIndex();
    SeenClearPackIndex();
    return SeenLoadPackIndex();
  }
  static std::string RunScene(int32_t scene) {
    if (!SeenLoad(&gScriptContext, &gScriptState, scene, 0)) return "(not loaded)";
    ScriptSetEntry(&gScriptContext, &gScriptState, scene, 0);
    Run();
    return Printed();
  }
  static std::string Message(const char* format, int32_t scene) {
    char text[160];
    FmtString(text, sizeof text, format, scene);
    return text;
  }

  fs::path root_;
};

TEST_F(SeenTest, ThePlacesOfTheThreeModes) {
  struct Case {
    int32_t mode;
    bool inFolder, inProgram, inPack;
    const char* printed;
  };
  const Case cases[] = {
      {0, true, false, true, "f"},
      {0, false, false, true, "(not loaded)"},
      {0, true, true, false, "p"},
      {1, true, false, true, "k"},
      {1, true, true, true, "p"},
      {1, true, false, false, "(not loaded)"},
      {2, true, false, true, "f"},
      {2, false, false, true, "k"},
      {2, false, false, false, "(not loaded)"},
  };
  for (const Case& c : cases) {
    StartOver();
    if (c.inFolder) Write("TXT/Seen0005.txt", Scene("f"));
    if (c.inProgram) Write("Seen0005.txt", Scene("p"));
    if (c.inPack) Write("TXT/SEEN.TXT", ScenePackBuild({{5, Scene("k")}}));
    Start(c.mode);
    EXPECT_EQ(RunScene(5), c.printed) << c.mode << c.inFolder << c.inProgram << c.inPack;
  }
}

TEST_F(SeenTest, AMissingRequiredPackIsReported) {
  EXPECT_EQ(Start(1), 0);
  EXPECT_TRUE(Reported(kTxtSeenPackMissing));
  EXPECT_EQ(Start(2), 1);
  // A file shorter than its index is no pack.
  Write("TXT/SEEN.TXT", std::vector<uint8_t>(100, 0));
  EXPECT_EQ(Start(1), 0);
}

TEST_F(SeenTest, ThePackInTheProgramFolder) {
  Write("SEEN.TXT", ScenePackBuild({{7, Scene("g")}}));
  gSeenPackPlace = 1;
  Start(1);
  EXPECT_EQ(RunScene(7), "g");
}

TEST_F(SeenTest, NamesThatAreNoSceneFiles) {
  fs::create_directories(root_ / "TXT" / "Seen0003.txt");
  Write("TXT/SeenABCD.txt", Scene("x"));
  Write("TXT/Seen0004.txt", Scene("y"));
  Start(0);
  EXPECT_EQ(gSeenWhere[3], 0);
  EXPECT_EQ(gSeenWhere[4], 1);
  char path[kFilePathSize];
  EXPECT_EQ(SeenGetPath(4, path), 1);
  EXPECT_STREQ(path, "C:\\GAME\\TXT\\Seen0004.txt");
  EXPECT_EQ(SeenGetPath(10000, path), -1);
  EXPECT_EQ(SeenGetPath(-1, nullptr), -1);
}

TEST_F(SeenTest, PackEntriesOfSizeZeroOrOutsideTheFile) {
  std::vector<uint8_t> pack = ScenePackBuild({{1, Scene("a")}, {2, Scene("b")}});
  auto put = [&](size_t at, int32_t v) { std::memcpy(pack.data() + at, &v, 4); };
  put(8 * 3, 90000000);  // entry 3 points past the end
  put(8 * 3 + 4, 500);
  put(8 * 4, 80000);  // entry 4 has size 0
  put(8 * 4 + 4, 0);
  pack.resize(pack.size() - 3);  // the last scene, 2, loses the end of its code
  Write("TXT/SEEN.TXT", pack);
  Start(1);
  EXPECT_EQ(RunScene(1), "a");
  EXPECT_EQ(SeenLoad(&gScriptContext, &gScriptState, 2, 0), 0);
  EXPECT_TRUE(Reported(Message(kTxtSeenUnreadable, 2).c_str()));
  EXPECT_EQ(SeenLoad(&gScriptContext, &gScriptState, 3, 0), 0);
  EXPECT_TRUE(Reported(Message(kTxtSeenUnreadable, 3).c_str()));
  EXPECT_EQ(SeenLoad(&gScriptContext, &gScriptState, 4, 0), 0);
  EXPECT_TRUE(Reported(Message(kTxtSeenNotFound, 4).c_str()));
  EXPECT_EQ(SeenLoad(&gScriptContext, &gScriptState, 12000, 0), 0);
  EXPECT_TRUE(Reported(Message(kTxtSeenBadNumber, 12000).c_str()));
}

TEST_F(SeenTest, TheVersionIsChecked) {
  Write("TXT/Seen0009.txt", Assemble(".version 10001\n#Z00:\ntext \"v\""));
  Start(0);
  EXPECT_EQ(SeenLoad(&gScriptContext, &gScriptState, 9, 1), 0);
  EXPECT_TRUE(Reported(Message(kTxtSeenVersion, 9).c_str(),
                       "\xb9\xde\xb0\xd1"
                       "EXE\xca\xde\xb0\xbc\xde\xae\xdd:10002  \xba\xdd\xca\xdf\xb2\xd9\xca"
                       "\xde\xb0\xbc\xde\xae\xdd:10001"));
  EXPECT_EQ(SeenLoad(&gScriptContext, &gScriptState, 9, 0), 0);
}

TEST_F(SeenTest, HeadersThatDoNotFitTheImageAreRefused) {
  const std::vector<uint8_t> good = Assemble("#Z00:\nflag\ntext \"ok\"");
  struct Case {
    size_t at;
    int32_t value;
  };
  const Case cases[] = {
      {0, 435},          // header shorter than its fields
      {0, 0x7FFFFFF0},   // header past the end
      {8, -1},           // negative marker count
      {8, 0x40000000},   // line table past the end
      {12, -1},          // negative code length
      {12, 0x7FFFFFFF},  // code past the end
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    std::memcpy(bad.data() + c.at, &c.value, 4);
    EXPECT_FALSE(LoadImage(bad)) << c.at << " " << c.value;
    EXPECT_TRUE(Reported(Message(kTxtSeenUnreadable, 1).c_str()));
  }
  // A longer header with other bytes in its rest still loads.
  EXPECT_TRUE(LoadImage(Assemble(".headersize 500\n#Z00:\nflag\ntext \"ok\"")));
  Run();
  EXPECT_EQ(Printed(), "ok");
}

TEST_F(SeenTest, EntryPoints) {
  ASSERT_TRUE(LoadImage(Assemble("text \"0\"\n#Z07:\ntext \"7\"\ns:\n.entry -2 @s\nend")));
  // Each text is its line marker and one byte.
  EXPECT_EQ(SeenGetEntry(&gScriptContext, &gScriptState, 7), 6);
  EXPECT_EQ(SeenGetEntry(&gScriptContext, &gScriptState, -2), 12);
  EXPECT_EQ(SeenGetEntry(&gScriptContext, &gScriptState, 100), 0);
  EXPECT_EQ(SeenGetEntry(&gScriptContext, &gScriptState, -3), 0);
}

TEST_F(SeenTest, JumpFarcallAndFarreturn) {
  gIniSavePointSeenTop = 1;
  Write("TXT/Seen0001.txt",
        Assemble("#Z00:\ntext \"a\"\nfarcall 2 3\ntext \"c\"\njump 3\ntext \"x\""));
  Write("TXT/Seen0002.txt", Assemble("#Z00:\ntext \"x\"\n#Z03:\ntext \"b\"\nfarreturn"));
  Write("TXT/Seen0003.txt", Assemble("#Z00:\ntext \"d\"\nend"));
  Start(0);
  EXPECT_EQ(RunScene(1), "abcd");
  EXPECT_EQ(gScriptContext.scene, 3);
  EXPECT_EQ(gScriptContext.loadedScene, 3);
  EXPECT_EQ(gScriptContext.calls.count, 0);
  EXPECT_TRUE(Reported("FARCALL", "Seen0001 \x81\xa8 Seen0002(#Z03)"));
  EXPECT_TRUE(Reported("FARRETURN", "Seen0001 \x81\xa9 Seen0002"));
  EXPECT_TRUE(Reported("JUMP", "Seen0001 \x81\xa8 Seen0003"));
  // A scene change asks for its save point (by the Gameexe.ini switch); the page of "a", shown at
  // the save point of its first character, refuses it.
  EXPECT_TRUE(Reported(kTxtErrScenePoint, kTxtWindowShown));
}

TEST_F(SeenTest, AJumpToAMissingSceneHalts) {
  Write("TXT/Seen0001.txt", Assemble("#Z00:\njump 44\ntext \"x\""));
  Start(0);
  EXPECT_EQ(RunScene(1), "");
  EXPECT_TRUE(Halted());
  EXPECT_TRUE(Reported(Message(kTxtSeenNotFound, 44).c_str()));
  EXPECT_TRUE(Reported(kTxtErrJump));
  EXPECT_EQ(gScriptContext.loadedScene, -1);
}

TEST_F(SeenTest, AFarreturnToARecompiledSceneFindsItsPoint) {
  Write("TXT/Seen0001.txt",
        Assemble("#Z00:\nfarcall 2\ntext \"back in one and then the end of it\"\nend"));
  Write("TXT/Seen0002.txt", Assemble("#Z00:\nfarreturn"));
  Start(0);
  ASSERT_TRUE(SeenLoad(&gScriptContext, &gScriptState, 1, 0));
  ScriptSetEntry(&gScriptContext, &gScriptState, 1, 0);
  gStopScript = 1;  // stop right behind the FARCALL: its line marker, then the command
  Run();
  Run();
  gStopScript = 0;
  ASSERT_EQ(gScriptContext.scene, 2);
  // Scene 1 is rebuilt with 9 more bytes in front of the return point (a text and its marker).
  Write("TXT/Seen0001.txt",
        Assemble(
            "#Z00:\ntext \"more\"\nfarcall 2\ntext \"back in one and then the end of it\"\nend"));
  Run();
  EXPECT_EQ(Printed().substr(0, 4), "back");
  EXPECT_FALSE(Reported(kTxtErrFarreturn));
}

}  // namespace

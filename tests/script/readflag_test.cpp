// Read flags in memory and the read-flag and global files, on scenes in a game folder.
#include "state/readflag.h"
#include "script/readfile.h"
#include "script/seen.h"
#include "state/names.h"
#include "state/var.h"
#include "tests/core/config/game_fixture.h"
#include "tests/support/save_records.h"
#include "tools/lib/sceneasm.h"

namespace {

// Each test writes its scene files first and then starts the flags, because the flag table takes
// its sizes from the scenes found at that moment.
class ReadFlagTest : public GameTest {
 public:
  void SetUp() override {
    GameTest::SetUp();
    // The read file carries a caption, and a file made with another one leaves the flags unset.
    std::strcpy(gCaption, "TEST");
    std::strcpy(gFoldNames[kFoldTxt].folder, "TXT");
    gFoldNames[kFoldTxt].mode = 0;
    std::strcpy(gFolderNames[kFileKindTxt], "TXT");
    std::filesystem::create_directories(Game("SAVEDATA"));
  }
  // The flag memory is released before the base fixture tears down the game around it.
  void TearDown() override {
    ReadFreeFlags();
    GameTest::TearDown();
  }
  // A scene with `markers` read-flag markers.
  static std::vector<uint8_t> Image(int32_t markers) {
    std::string source = "#Z00:\n";
    for (int32_t i = 0; i < markers; ++i) source += "flag\n";
    SceneAsmOutput out;
    // An ASSERT cannot be used here, since it returns without a value and this function returns
    // the image.
    EXPECT_TRUE(SceneAssemble(source + "end\n", &out)) << out.error;
    return out.image;
  }
  // Scene n as a single file.
  void Scene(int32_t n, int32_t markers) {
    char name[32];
    std::snprintf(name, sizeof name, "TXT/SEEN%04d.TXT", n);
    PutBytes(name, Image(markers));
  }
  // The scan has to come first: a scene written after it would have no flags and read as 2.
  void Init() {
    SeenScanFiles();
    ReadInitFlags();
  }
};

TEST_F(ReadFlagTest, FlagsOutsideTheTableReadAsTwo) {
  Scene(5, 12);
  Init();
  // Twelve markers are numbered 0 to 11, so 12 is the first one outside; scene 6 has no file and
  // 10000 lies past the last scene, 9999.
  EXPECT_EQ(ReadTestFlag(5, 11), 0);
  EXPECT_EQ(ReadTestFlag(5, 12), 2);
  EXPECT_EQ(ReadTestFlag(5, -1), 2);
  EXPECT_EQ(ReadTestFlag(10000, 0), 2);
  EXPECT_EQ(ReadTestFlag(6, 0), 2);
  ReadSetScene(5);
  // Twelve bits round up to two bytes. Setting the scene fills both, spare bits included, yet the
  // count below stays at 12.
  EXPECT_EQ(gReadFlags[5].byteCount, 2);
  EXPECT_EQ(static_cast<uint8_t*>(gReadFlags[5].bits.data)[1], 255);
  ReadCountFlags();
  EXPECT_EQ(gReadFlags[5].setCount, 12);
  ReadClearFlag(5, 3);
  EXPECT_EQ(ReadTestFlag(5, 3), 0);
  ReadClearAll();
  EXPECT_EQ(ReadTestFlag(5, 4), 0);
}

TEST_F(ReadFlagTest, ARecompiledSceneStartsUnreadAndTheOthersKeepTheirFlags) {
  Scene(2, 4);
  Scene(3, 13);
  Init();
  // 0x05 sets bits 0 and 2 of scene 2. Scene 3 was saved with 12 markers and now has 13; both need
  // two bytes, so only the marker count tells that the record is out of date.
  Put("SAVEDATA/read.sav", read_file::Make("TEST", {{2, 4, std::string("\x05", 1)},
                                                    {3, 12, std::string("\xff\x0f", 2)}}));
  ReadLoadFlagFile();
  EXPECT_EQ(ReadTestFlag(2, 0), 1);
  EXPECT_EQ(ReadTestFlag(2, 2), 1);
  EXPECT_EQ(ReadTestFlag(2, 1), 0);
  EXPECT_EQ(ReadTestFlag(3, 0), 0);
}

TEST_F(ReadFlagTest, ForeignOrCutFilesAreReadNoFurtherThanTheyHold) {
  Scene(2, 4);
  Scene(3, 8);
  Init();
  // In the cut file, 40152 bytes come before the records, scene 2's record takes 5 (4 and one flag
  // byte), and 3 of scene 3's 5 bytes remain. Scene 2 is therefore loaded and scene 3 stays
  // unread.
  struct Case {
    const char* what;
    std::string file;
    int32_t scene2, scene3;
  } cases[] = {
      {"other caption", read_file::Make("OTHER", {{2, 4, "\x01"}}), 0, 0},
      {"other version", read_file::Make("TEST", {{2, 4, "\x01"}}, 152, 10001), 0, 0},
      {"cut in the second record",
       read_file::Make("TEST", {{2, 4, "\x01"}, {3, 8, "\x01"}}).substr(0, 40152 + 5 + 3), 1, 0},
      {"header only", read_file::Make("TEST", {}).substr(0, 152), 0, 0},
  };
  for (const Case& c : cases) {
    // Without this, a flag loaded by one case would still be set in the next.
    ReadClearAll();
    Put("SAVEDATA/read.sav", c.file);
    ReadLoadFlagFile();
    EXPECT_EQ(ReadTestFlag(2, 0), c.scene2) << c.what;
    EXPECT_EQ(ReadTestFlag(3, 0), c.scene3) << c.what;
  }
}

TEST_F(ReadFlagTest, ScenesAnywhereInTheTableKeepTheirFlagsThroughTheFile) {
  // Single files and pack entries at the edges of groups of eight scenes and of the table.
  const struct {
    int32_t scene, markers;
    bool inPack;
  } scenes[] = {{0, 3, false}, {7, 9, true},    {8, 1, false},   {15, 20, true},
                {16, 2, true}, {9998, 4, true}, {9999, 5, false}};
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> pack;
  for (const auto& s : scenes) {
    if (s.inPack)
      pack.emplace_back(s.scene, Image(s.markers));
    else
      Scene(s.scene, s.markers);
  }
  PutBytes("TXT/SEEN.TXT", ScenePackBuild(pack));
  std::strcpy(gFoldNames[kFoldTxt].pack, "SEEN.TXT");
  gFoldNames[kFoldTxt].mode = 2;  // the pack and single files beside it
  gSeenPackPlace = 0;
  // The pack index must be loaded before the flags are set up, or the packed scenes would get
  // none. A failed ASSERT leaves only this lambda, not the test.
  const auto start = [] {
    SeenScanFiles();
    SeenClearPackIndex();
    ASSERT_EQ(SeenLoadPackIndex(), 1);
    ReadInitFlags();
  };
  start();
  size_t fileSize = 40152;
  for (const auto& s : scenes) {
    EXPECT_EQ(gReadFlags[s.scene].bitCount, s.markers) << s.scene;
    ReadSetFlag(s.scene, s.markers - 1);
    // A scene adds 4 bytes and its flags rounded up to bytes: 9 markers add 4 + 2 = 6.
    fileSize += 4 + (s.markers + 7) / 8;
  }
  for (int32_t other : {1, 6, 9, 17, 9997}) EXPECT_EQ(ReadTestFlag(other, 0), 2) << other;
  ASSERT_EQ(ReadSaveFlagFile(), 1);
  EXPECT_EQ(Get("SAVEDATA/read.sav").size(), fileSize);
  // Memory is emptied here, so a flag found set after the second start can only come from the
  // file.
  ReadFreeFlags();
  SeenFreePackIndex();
  for (const auto& s : scenes) EXPECT_EQ(gReadFlags[s.scene].bits.data, nullptr) << s.scene;
  start();
  ReadLoadFlagFile();
  for (const auto& s : scenes) {
    EXPECT_EQ(ReadTestFlag(s.scene, s.markers - 1), 1) << s.scene;
    // With a single marker, flag 0 is the last one, which was set above.
    if (s.markers > 1) {
      EXPECT_EQ(ReadTestFlag(s.scene, 0), 0) << s.scene;
    }
  }
  SeenFreePackIndex();
}

TEST_F(ReadFlagTest, AGameWithoutMarkersWritesNoReadFile) {
  Scene(1, 0);
  Init();
  // Having nothing to write still counts as success.
  EXPECT_EQ(ReadSaveFlagFile(), 1);
  EXPECT_FALSE(Exists("SAVEDATA/read.sav"));
}

TEST_F(ReadFlagTest, AShortGlobalFileIsIgnored) {
  gVarG[0] = 3;
  Put("SAVEDATA/save999.sav", std::string(100, '\1'));
  SaveReadGlobals();
  EXPECT_EQ(gVarG[0], 3);
  ByteImage whole(global_file::kSize);
  whole.Put32(global_file::kG, 77).PutBytes(global_file::kNames, std::string(40, 'N'));
  Put("SAVEDATA/save999.sav", whole.Bytes());
  SaveReadGlobals();
  EXPECT_EQ(gVarG[0], 77);
  EXPECT_EQ(std::strlen(NameGet(0)), 32u);  // a name that fills its field is cut, terminated
}

}  // namespace

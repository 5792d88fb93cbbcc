// The named image cache: shared slots by name regardless of letter case, counts and releases,
// the 19-byte names, full caches and missing pictures, and the reload after a saved game is
// loaded, also when a picture has gone in the meantime.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "graphics/image.h"
#include "graphics/imgcache.h"
#include "platform/headless/box_host.h"
#include "tests/support/graphics_fixture.h"

namespace {

class ImgCacheTest : public GrpTest {
 protected:
  void SetUp() override {
    GrpTest::SetUp();
    ImgCacheClear();
    PutFile("G00/CH01.G00", PicWriteG00Type0(SupportPicture(8, 4, 1)));
    PutFile("G00/CH02.G00", PicWriteG00Type0(SupportPicture(3, 5, 2)));
  }
  void TearDown() override {
    ImgCacheFree();
    GrpTest::TearDown();
  }
  static const CacheName& Slot(int32_t i) { return gImgCacheNames[i]; }
};

TEST_F(ImgCacheTest, OneNameSharesOneSlotUntilItsLastRelease) {
  const int32_t a = ImgCacheLoad(-1, "CH01", 1);
  ASSERT_EQ(a, 0);
  EXPECT_EQ(ImgCacheLoad(-1, "CH01", 1), a);
  EXPECT_EQ(Slot(a).count, 2);
  EXPECT_EQ(gImgCache[a].width, 8);
  EXPECT_EQ(ImgCacheLoad(-1, "CH02", 1), 1);
  ImgCacheRelease(a, 0);
  EXPECT_EQ(Slot(a).count, 1);
  EXPECT_NE(gImgCache[a].data.handle, nullptr);
  ImgCacheRelease(a, 0);
  EXPECT_EQ(Slot(a).count, 0);
  EXPECT_STREQ(Slot(a).name, "");
  EXPECT_EQ(gImgCache[a].data.handle, nullptr);
  // The freed slot is the first free one again.
  EXPECT_EQ(ImgCacheLoad(-1, "CH02", 0), a);
}

TEST_F(ImgCacheTest, LetterCaseDoesNotMatterAndTheCallersTextStaysAsItIs) {
  const int32_t a = ImgCacheLoad(-1, "ch01", 1);
  EXPECT_STREQ(Slot(a).name, "ch01");
  char name[] = "Ch01";
  EXPECT_EQ(ImgCacheLoad(-1, name, 1), a);
  EXPECT_STREQ(name, "Ch01");
  EXPECT_STREQ(Slot(a).name, "CH01");  // the stored name is upper-cased by the lookup
  EXPECT_EQ(Slot(a).count, 2);
  EXPECT_EQ(ImgCacheFind("CH02"), -1);
  // A new name compared with a slot in use is stored as the lookup upper-cased it.
  const int32_t b = ImgCacheLoad(-1, "ch02", 1);
  ASSERT_GE(b, 0);
  EXPECT_STREQ(Slot(b).name, "CH02");
}

TEST_F(ImgCacheTest, ALookupUpperCasesTheNamesItPasses) {
  struct Case {
    const char* wanted;
    int32_t found;
  };
  // Slots 0 and 1 are named in lower case while nothing else is in use; every lookup compares
  // with slot 0, a lookup that finds nothing with both.
  const Case cases[] = {{"ch01", 0}, {"nothing", -1}, {"ABCDEFGHIJKLMNOPQRSTUVWXY", -1}};
  for (const Case& c : cases) {
    ImgCacheClear();
    gImgCacheNames[0] = CacheName{.name = "ch01", .count = 1};
    gImgCacheNames[1] = CacheName{.name = "ch02", .count = 1};
    EXPECT_EQ(ImgCacheFind(c.wanted), c.found) << c.wanted;
    EXPECT_STREQ(Slot(0).name, "CH01") << c.wanted;
    EXPECT_STREQ(Slot(1).name, c.found == 0 ? "ch02" : "CH02") << c.wanted;
  }
  ImgCacheClear();
}

TEST_F(ImgCacheTest, ALongNameIsKeptAsItsFirst19Bytes) {
  const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters
  PutFile("G00/" + longName + ".G00", PicWriteG00Type0(SupportPicture(2, 2, 3)));
  const int32_t a = ImgCacheLoad(-1, longName.c_str(), 1);
  ASSERT_GE(a, 0);
  EXPECT_EQ(std::string(Slot(a).name), longName.substr(0, 19));
  EXPECT_EQ(ImgCacheFind(longName.c_str()), -1);
  // A two-byte character is never split by the cut.
  const std::string sjis = std::string(18, 'A') + "\x82\xa0";
  PutFile("G00/" + std::string(18, 'A') + "\xe3\x81\x82.G00",
          PicWriteG00Type0(SupportPicture(2, 2, 4)));
  const int32_t b = ImgCacheLoad(-1, sjis.c_str(), 1);
  ASSERT_GE(b, 0);
  EXPECT_EQ(std::string(Slot(b).name), std::string(18, 'A'));
}

TEST_F(ImgCacheTest, ReleasingAFreeSlotFreesNothing) {
  ImgCacheRelease(5, 0);
  EXPECT_EQ(Slot(5).count, 0);
  ImgCacheRelease(-1, 1);
  ImgCacheRelease(256, 1);
  const int32_t a = ImgCacheLoad(-1, "CH01", 1);
  ImgCacheLoad(-1, "CH01", 1);
  ImgCacheRelease(a, 1);  // forced: gone whatever its count
  EXPECT_EQ(Slot(a).count, 0);
  EXPECT_EQ(gImgCache[a].data.handle, nullptr);
}

TEST_F(ImgCacheTest, AMissingPictureTakesNoSlot) {
  EXPECT_EQ(ImgCacheLoad(-1, "NONE", 1), -1);
  EXPECT_EQ(BoxCount(), 1);
  EXPECT_EQ(Slot(0).count, 0);
  EXPECT_EQ(ImgCacheLoad(-1, "CH01", 1), 0);
  EXPECT_EQ(ImgCacheLoad(300, "CH01", 0), -1);
}

TEST_F(ImgCacheTest, AFullCacheRefusesANewName) {
  for (int32_t i = 0; i < kImgCacheSlots; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "P%d", i);
    gImgCacheNames[i] = CacheName{};
    std::strcpy(gImgCacheNames[i].name, name);
    gImgCacheNames[i].count = 1;
  }
  EXPECT_EQ(ImgCacheLoad(-1, "CH02", 1), -1);
  EXPECT_EQ(BoxCount(), 0);
  EXPECT_EQ(ImgCacheLoad(-1, "p255", 1), 255);  // a shared name still finds its slot
  EXPECT_EQ(Slot(255).count, 2);
  ImgCacheClear();
}

TEST_F(ImgCacheTest, AReloadBringsThePicturesBackByName) {
  const int32_t a = ImgCacheLoad(-1, "CH01", 1);
  const int32_t b = ImgCacheLoad(-1, "CH02", 1);
  ImgCacheLoad(-1, "CH02", 1);
  // As after a load: the names and counts of the saved game, no pictures.
  const CacheName saved[2] = {Slot(a), Slot(b)};
  ImgCacheFree();
  ImgCacheClear();
  gImgCacheNames[a] = saved[0];
  gImgCacheNames[b] = saved[1];
  std::filesystem::remove(root_ / "G00/CH02.G00");
  PlatBoxLogClear();
  ImgCacheReload();
  EXPECT_EQ(gImgCache[a].width, 8);
  EXPECT_EQ(Slot(a).count, 1);
  // The picture that has gone leaves its slot empty, but named and counted for its holders.
  EXPECT_EQ(gImgCache[b].data.handle, nullptr);
  EXPECT_STREQ(Slot(b).name, "CH02");
  EXPECT_EQ(Slot(b).count, 2);
  EXPECT_EQ(BoxCount(), 1);
  EXPECT_EQ(ImgCacheFreeSlot(), 2);
  ImgCacheRelease(b, 0);
  ImgCacheRelease(b, 0);
  EXPECT_EQ(Slot(b).count, 0);
  // A saved name without its NUL is cut to the field.
  std::memset(gImgCacheNames[7].name, 'X', sizeof gImgCacheNames[7].name);
  gImgCacheNames[7].count = 1;
  ImgCacheReload();
  EXPECT_EQ(std::string(Slot(7).name), std::string(19, 'X'));
}

}  // namespace

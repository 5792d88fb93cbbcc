// Windows-shaped names onto the mounted host folders.
#include <string>

#include "platform/plat_file.h"
#include "platform/plat_sys.h"
#include "tests/platform/files/file_fixture.h"

namespace {

TEST_F(PlatFileTest, ComponentsMatchWithoutRegardToCase) {
  PutHost("game/G00/Bg01.g00", "picture");
  // Besides letter case, these cover forward slashes, a doubled separator, a "." component and a
  // dot at the end of the name, which is dropped as Windows does.
  const char* names[] = {"C:\\GAME\\G00\\BG01.G00", "c:\\game\\g00\\bg01.g00",
                         "C:/Game/g00/Bg01.G00", "C:\\GAME\\\\G00\\.\\BG01.G00",
                         "C:\\GAME\\G00\\BG01.G00."};
  for (const char* name : names) EXPECT_EQ(ReadAll(name), "picture") << name;
}

TEST_F(PlatFileTest, FullWidthLettersMatchWithoutRegardToCase) {
  // The host name is UTF-8 and the request is CP932, so the name must be converted and the
  // full-width letters folded before the two can match.
  PutHost("game/\xEF\xBC\xA1\xEF\xBC\xA2.txt", "wide");          // ＡＢ.txt
  EXPECT_EQ(ReadAll("C:\\GAME\\\x82\x81\x82\x82.TXT"), "wide");  // ａｂ.TXT
}

TEST_F(PlatFileTest, ExactCaseWinsOverOtherCases) {
  // Both files can exist side by side only on a host file system that tells case apart.
  PutHost("game/a.txt", "lower");
  PutHost("game/A.TXT", "upper");
  EXPECT_EQ(ReadAll("C:\\GAME\\a.txt"), "lower");
  EXPECT_EQ(ReadAll("C:\\GAME\\A.TXT"), "upper");
  // "A" is 0x41 and "a" is 0x61, so A.TXT comes first. A fixed order keeps the answer from
  // depending on how the host happens to list the folder.
  EXPECT_EQ(ReadAll("C:\\GAME\\a.TXT"), "upper");  // no exact entry: the first by byte order
}

TEST_F(PlatFileTest, Cp932NamesAreUtf8OnTheHost) {
  // ソフト\表.txt: both characters end in a 0x5C trail byte, which must not split the path.
  ASSERT_TRUE(PlatFolderMake("C:\\GAME\\\x83\x5C\x83\x74\x83\x67"));
  PlatFile f =
      PlatFileOpen("C:\\GAME\\\x83\x5C\x83\x74\x83\x67\\\x95\x5C.txt", PlatOpenMode::Create);
  ASSERT_NE(f, kPlatFileNone);
  ASSERT_TRUE(PlatFileWrite(f, "ok", 2));
  PlatFileClose(f);
  // In UTF-8 every byte of these characters is 0x80 or above, so none can be taken for a separator
  // on the host.
  EXPECT_EQ(GetHost("game/\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88/\xE8\xA1\xA8.txt"), "ok");
}

TEST_F(PlatFileTest, NewFilesKeepTheNameAsGiven) {
  PlatFile f = PlatFileOpen("C:\\GAME\\SaveData.Sav", PlatOpenMode::Create);
  ASSERT_NE(f, kPlatFileNone);
  PlatFileClose(f);
  EXPECT_TRUE(HostExists("game/SaveData.Sav"));
  // A second create in another case reuses the entry instead of adding one.
  f = PlatFileOpen("C:\\GAME\\SAVEDATA.SAV", PlatOpenMode::Create);
  PlatFileClose(f);
  // HostExists asks the host for this exact spelling, so a second entry would show up here.
  EXPECT_FALSE(HostExists("game/SAVEDATA.SAV"));
}

TEST_F(PlatFileTest, PathsThatLeaveTheMountsAreRefused) {
  PutHost("game/x.txt", "x");
  std::string long260 = "C:\\GAME\\" + std::string(252, 'a');  // 260 bytes before the NUL
  const char* refused[] = {
      "C:\\GAME\\..\\outside\\secret.txt",
      "C:\\GAME\\..\\GAME\\x.txt",
      "..\\outside\\secret.txt",
      "C:\\GAME\\...\\x.txt",
      "C:/GAME/../outside/secret.txt",
      "C:\\GAME\\.. \\outside\\secret.txt",  // Windows drops the blank: still ".."
      "C:\\GAME\\. .\\..\\outside\\secret.txt",
      "C:\\x.txt",
      "C:\\OTHER\\x.txt",
      "D:\\x.txt",
      "\\\\server\\share\\x.txt",
      "C:\\GAME\\a|b.txt",
      "C:\\GAME\\a<b.txt",
      "C:\\GAME\\a\x01"
      "b.txt",
      "C:\\GAME\\x*.txt",
      "C:\\GAME\\x.txt\x82",     // a lead byte without its trail
      "C:\\GAME\\\x85\x40.txt",  // no UTF-8 form
      long260.c_str(),
      "",
      nullptr,
  };
  for (const char* path : refused) {
    EXPECT_EQ(PlatPathGetKind(path), PlatPathKind::Missing) << (path ? path : "(null)");
    // Create does not need the file to exist, so for a new name directly in C:\GAME a failure can
    // only come from the name itself.
    PlatFile f = PlatFileOpen(path, PlatOpenMode::Create);
    EXPECT_EQ(f, kPlatFileNone) << (path ? path : "(null)");
    // The handle is kPlatFileNone here, and closing that does nothing.
    PlatFileClose(f);
  }
  EXPECT_EQ(GetHost("outside/secret.txt"), "secret");
}

TEST_F(PlatFileTest, A259BytePathIsAccepted) {
  // 8 bytes of folder and 251 of name, which with the NUL fill the 260 of Windows' MAX_PATH. The
  // name alone also stays below the 255 bytes that common host file systems allow.
  std::string name(251, 'b');
  std::string path = "C:\\GAME\\" + name;  // 259 bytes
  ASSERT_EQ(path.size(), 259u);
  PlatFile f = PlatFileOpen(path.c_str(), PlatOpenMode::Create);
  EXPECT_NE(f, kPlatFileNone);
  PlatFileClose(f);
  EXPECT_TRUE(HostExists("game/" + name));
  // The same name reached from the current folder is one byte longer once joined: refused.
  PlatSetCurrentFolder("C:\\GAME\\\x82\xA0");
  EXPECT_EQ(PlatPathGetKind(name.c_str()), PlatPathKind::Missing);
}

TEST_F(PlatFileTest, RelativePathsStartAtTheCurrentFolder) {
  PutHost("game/G00/a.g00", "rel");
  PlatSetCurrentFolder("C:\\GAME\\G00");
  // "C:a.g00" has a drive but no root, so it starts at the current folder of C:, while the path
  // with a leading backslash starts at the root of the current drive.
  const char* names[] = {"a.g00", "C:a.g00", "\\GAME\\G00\\a.g00", ".\\a.g00"};
  for (const char* name : names) EXPECT_EQ(ReadAll(name), "rel") << name;
}

TEST_F(PlatFileTest, TheCdMountIsADriveRoot) {
  PutHost("cd/Disc.env", "mark");
  EXPECT_EQ(ReadAll("Q:\\DISC.ENV"), "mark");
  // The current folder is on C:, so a name with only "q:" before it starts at the root of that
  // drive.
  EXPECT_EQ(ReadAll("q:DISC.ENV"), "mark");
  EXPECT_EQ(PlatPathGetKind("Q:\\"), PlatPathKind::Folder);
  struct Case {
    char letter;
    PlatDriveType type;
  } cases[] = {{'C', PlatDriveType::Fixed},
               {'q', PlatDriveType::CdRom},
               {'D', PlatDriveType::None},
               {'1', PlatDriveType::None}};
  for (const Case& c : cases) EXPECT_EQ(PlatDriveGetType(c.letter), c.type) << c.letter;
}

TEST_F(PlatFileTest, NothingOnTheCdIsChanged) {
  PutHost("cd/DISC.ENV", "mark");
  // Both writing modes are tried on a file that exists and on a new name. The host folder is an
  // ordinary one, so it is the drive type that must refuse them.
  for (PlatOpenMode mode : {PlatOpenMode::Create, PlatOpenMode::Update}) {
    EXPECT_EQ(PlatFileOpen("Q:\\DISC.ENV", mode), kPlatFileNone);
    EXPECT_EQ(PlatFileOpen("Q:\\NEW.TXT", mode), kPlatFileNone);
  }
  EXPECT_FALSE(PlatFileRemove("Q:\\DISC.ENV"));
  EXPECT_FALSE(PlatFileRename("Q:\\DISC.ENV", "Q:\\OTHER.ENV"));
  // The target could be written, but the rename would take the file off the disc.
  EXPECT_FALSE(PlatFileRename("Q:\\DISC.ENV", "C:\\GAME\\DISC.ENV"));
  EXPECT_FALSE(PlatFolderMake("Q:\\DIR"));
  EXPECT_EQ(GetHost("cd/DISC.ENV"), "mark");
  EXPECT_FALSE(HostExists("cd/NEW.TXT"));
  EXPECT_FALSE(HostExists("cd/DIR"));
}

TEST_F(PlatFileTest, LongestMountWins) {
  PutHost("game/DATA/a.txt", "game data");
  PutHost("outside/a.txt", "other data");
  // Both C:\GAME and C:\GAME\DATA now cover the path. The shorter one was mounted first, so taking
  // the first match would read the wrong file; the deeper mount hides the host's own game/DATA.
  ASSERT_TRUE(PlatMount("C:\\GAME\\DATA", Host("outside").c_str(), PlatDriveType::Fixed));
  EXPECT_EQ(ReadAll("C:\\GAME\\data\\a.txt"), "other data");
}

TEST_F(PlatFileTest, RefusedMountsSayWhy) {
  PutHost("outside/secret.txt", "x");
  PutHost("outside/a.txt", "other data");
  PutHost("game/a.txt", "game data");
  struct Case {
    const char* folder;
    const char* host;
    PlatMountFault fault;
  };
  const Case cases[] = {
      {"GAME", "game", PlatMountFault::BadFolder},
      {"C:\\..\\X", "game", PlatMountFault::BadFolder},
      {"E:\\", "missing", PlatMountFault::NoHostFolder},
      {"E:\\", "outside/secret.txt", PlatMountFault::NoHostFolder},
      // The fixture's folders again, in another case: the first mount would always be used.
      {"c:\\game", "outside", PlatMountFault::Taken},
      {"Q:\\", "outside", PlatMountFault::Taken},
  };
  for (const Case& c : cases) {
    // Set to None before each call, so a refusal that gives no reason fails the comparison.
    PlatMountFault fault = PlatMountFault::None;
    EXPECT_FALSE(PlatMount(c.folder, Host(c.host).c_str(), PlatDriveType::Fixed, &fault))
        << c.folder;
    EXPECT_EQ(fault, c.fault) << c.folder << " " << c.host;
  }
  // The refused mount of c:\game must leave the first one in use.
  EXPECT_EQ(ReadAll("C:\\GAME\\a.txt"), "game data");
}

TEST_F(PlatFileTest, TheMountTableHoldsSixteen) {
  PutHost("outside/a.txt", "x");
  int32_t added = 0;
  char root[4] = "D:\\";
  // D to Z are 23 letters. With the fixture's two mounts, 14 places are free: D to P take 13 and R
  // the last, and S to Z find the table full.
  for (char letter = 'D'; letter <= 'Z'; ++letter) {
    root[0] = letter;
    PlatMountFault fault = PlatMountFault::None;
    if (PlatMount(root, Host("outside").c_str(), PlatDriveType::Fixed, &fault)) {
      ++added;
    } else if (letter != 'Q') {  // the fixture's disc
      EXPECT_EQ(fault, PlatMountFault::TableFull) << letter;
    }
  }
  EXPECT_EQ(added, kPlatMountMax - 2);  // with the fixture's two
}

}  // namespace

// Open files, names and listings on the mounted folders.
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/common/files/file_limit.h"
#include "platform/plat_file.h"
#include "platform/plat_sys.h"
#include "tests/platform/files/file_fixture.h"

namespace {

TEST_F(PlatFileTest, ReadWriteSeekAndSize) {
  PlatFile f = PlatFileOpen("C:\\GAME\\data.bin", PlatOpenMode::Create);
  ASSERT_NE(f, kPlatFileNone);
  ASSERT_TRUE(PlatFileWrite(f, "0123456789", 10));
  EXPECT_EQ(PlatFileSize(f), 10);
  EXPECT_EQ(PlatFileSeek(f, 2, PlatSeekFrom::Start), 2);
  // Zeroed so that a NUL follows the three bytes read, which the string comparison needs.
  char buf[8] = {};
  EXPECT_EQ(PlatFileRead(f, buf, 3), 3);
  EXPECT_STREQ(buf, "234");
  EXPECT_EQ(PlatFileSeek(f, -20, PlatSeekFrom::Current), -1);  // before the start: refused
  // The refused seek must leave the position alone: 2 from the first seek plus 3 bytes read is 5.
  EXPECT_EQ(PlatFileSeek(f, 0, PlatSeekFrom::Current), 5);
  EXPECT_EQ(PlatFileSeek(f, -1, PlatSeekFrom::End), 9);
  // From position 9 only one byte is left, so asking for 8 gives 1. The read after it gives 0,
  // which means the end of the file and differs from the -1 of a failure.
  EXPECT_EQ(PlatFileRead(f, buf, 8), 1);
  EXPECT_EQ(PlatFileRead(f, buf, 8), 0);
  PlatFileClose(f);

  // Update keeps the contents and writes in place; Create empties.
  f = PlatFileOpen("C:\\GAME\\DATA.BIN", PlatOpenMode::Update);
  ASSERT_NE(f, kPlatFileNone);
  // The two bytes replace "45" at positions 4 and 5, and the length stays 10. An open that emptied
  // the file or appended to it would give another result.
  PlatFileSeek(f, 4, PlatSeekFrom::Start);
  ASSERT_TRUE(PlatFileWrite(f, "ab", 2));
  PlatFileClose(f);
  EXPECT_EQ(GetHost("game/data.bin"), "0123ab6789");
  // Nothing is written between this open and the close, so the empty file comes from Create alone.
  PlatFileClose(PlatFileOpen("C:\\GAME\\data.bin", PlatOpenMode::Create));
  EXPECT_EQ(GetHost("game/data.bin"), "");
}

TEST_F(PlatFileTest, BadHandlesAndModesFail) {
  EXPECT_EQ(PlatFileOpen("C:\\GAME\\missing.bin", PlatOpenMode::Read), kPlatFileNone);
  EXPECT_EQ(PlatFileOpen("C:\\GAME", PlatOpenMode::Read), kPlatFileNone);  // a folder is no file
  EXPECT_EQ(PlatFileOpen("Q:\\", PlatOpenMode::Read), kPlatFileNone);
  PutHost("game/r.bin", "r");
  PlatFile f = PlatFileOpen("C:\\GAME\\r.bin", PlatOpenMode::Read);
  ASSERT_NE(f, kPlatFileNone);
  EXPECT_FALSE(PlatFileWrite(f, "x", 1));  // opened for reading only
  PlatFileClose(f);
  char c;
  // By now f is closed, so its old number must be refused like the others. That holds only while
  // no file is opened after the close, because a new open may be given the same slot again. 65 is
  // one more than the 64 files that can be open at once.
  for (PlatFile bad : {kPlatFileNone, f, PlatFile{-3}, PlatFile{65}, PlatFile{100000}}) {
    EXPECT_EQ(PlatFileRead(bad, &c, 1), -1) << bad;
    EXPECT_FALSE(PlatFileWrite(bad, &c, 1)) << bad;
    EXPECT_EQ(PlatFileSeek(bad, 0, PlatSeekFrom::Start), -1) << bad;
    EXPECT_EQ(PlatFileSize(bad), -1) << bad;
    // Close returns nothing to check; a bad handle must simply do no harm here.
    PlatFileClose(bad);
  }
}

TEST_F(PlatFileTest, SlotsRunOutAndComeBack) {
  PutHost("game/r.bin", "r");
  std::vector<PlatFile> open;
  // The same file is opened again and again until an open fails, so every pass takes one more slot
  // and the loop ends only because the slots are limited.
  for (PlatFile f; (f = PlatFileOpen("C:\\GAME\\r.bin", PlatOpenMode::Read)) != kPlatFileNone;)
    open.push_back(f);
  EXPECT_EQ(open.size(), 64u);
  PlatFileClose(open.back());
  PlatFile again = PlatFileOpen("C:\\GAME\\r.bin", PlatOpenMode::Read);
  // With all other slots taken, the one just freed is the only choice, so the new handle equals
  // the old one. A handle kept after its close can therefore come to mean another file.
  EXPECT_EQ(again, open.back());
  open.back() = again;
  for (PlatFile f : open) PlatFileClose(f);
}

TEST_F(PlatFileTest, AShortWriteReportsFailure) {
  PlatFile f = PlatFileOpen("C:\\GAME\\full.bin", PlatOpenMode::Create);
  ASSERT_NE(f, kPlatFileNone);
  // The limit counts the bytes of successive writes together: "abc" uses 3 of the 5, "defgh"
  // stores "de" and fails, and "i" finds no room at all.
  PlatFileSetWriteLimit(5);
  EXPECT_TRUE(PlatFileWrite(f, "abc", 3));
  EXPECT_FALSE(PlatFileWrite(f, "defgh", 5));  // only "de" fits
  EXPECT_FALSE(PlatFileWrite(f, "i", 1));
  // A write of no bytes needs no room, so it succeeds even with the limit used up.
  EXPECT_TRUE(PlatFileWrite(f, "", 0));
  // -1 lifts the limit. The "j" then lands right behind the partial "de", which shows that a
  // failed write keeps the bytes that fitted and moves the position past them, hence "abcdej".
  PlatFileSetWriteLimit(-1);
  EXPECT_TRUE(PlatFileWrite(f, "j", 1));
  PlatFileClose(f);
  EXPECT_EQ(GetHost("game/full.bin"), "abcdej");
}

// Each failed call leaves the system's reason for the line that says it failed.
TEST_F(PlatFileTest, AFailedCallLeavesTheSystemsReason) {
  PutHost("game/plain", "x");
  // 8 bytes of folder and 260 of name make 268, more than the 259 a path may have.
  const std::string tooLong = "C:\\GAME\\" + std::string(260, 'a');
  struct Case {
    // A plain function pointer is enough, because the lambdas below capture nothing and so convert
    // to it.
    bool (*fails)(const std::string& path);
    std::string path;
    const char* why;
  };
  auto create = [](const std::string& p) {
    return PlatFileOpen(p.c_str(), PlatOpenMode::Create) == kPlatFileNone;
  };
  auto read = [](const std::string& p) {
    return PlatFileOpen(p.c_str(), PlatOpenMode::Read) == kPlatFileNone;
  };
  auto make = [](const std::string& p) { return !PlatFolderMake(p.c_str()); };
  const Case cases[] = {
      {read, "C:\\GAME\\missing.bin", "No such file or directory"},
      {create, "C:\\GAME\\NO\\x.bin", "No such file or directory"},
      {create, tooLong, "File name too long"},
      {create, "Q:\\x.bin", "Read-only file system"},
      {create, "C:\\GAME\\plain\\x.bin", "Not a directory"},
      {make, "C:\\GAME\\plain", "File exists"},
      {make, "Q:\\SAVE", "Read-only file system"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.fails(c.path)) << c.path;
    // Read straight after the failing call, with no other platform call between, so the reason
    // belongs to this case.
    EXPECT_STREQ(PlatFileError(), c.why) << c.path;
  }
  PlatFile f = PlatFileOpen("C:\\GAME\\full.bin", PlatOpenMode::Create);
  ASSERT_NE(f, kPlatFileNone);
  PlatFileSetWriteLimit(2);
  // Only two of the three bytes fit. The limit must give the same reason as a disc that is really
  // full.
  EXPECT_FALSE(PlatFileWrite(f, "abc", 3));
  EXPECT_STREQ(PlatFileError(), "No space left on device");
  PlatFileSetWriteLimit(-1);
  PlatFileClose(f);
}

TEST_F(PlatFileTest, RemoveRenameAndMakeFolder) {
  PutHost("game/a.txt", "a");
  PutHost("game/b.txt", "b");
  // A plain POSIX rename would replace the target without a word; here an existing target, matched
  // without regard to case, makes the call fail and both files stay.
  EXPECT_FALSE(PlatFileRename("C:\\GAME\\A.TXT", "C:\\GAME\\B.TXT"));  // the target exists
  EXPECT_TRUE(PlatFileRename("C:\\GAME\\A.TXT", "C:\\GAME\\c.txt"));
  EXPECT_EQ(GetHost("game/c.txt"), "a");
  // Looked up without regard to case, the target name finds the source itself. That match must not
  // count as an existing target, or a name could never change its case alone.
  EXPECT_TRUE(PlatFileRename("C:\\GAME\\c.txt", "C:\\GAME\\C.TXT"));  // only the case changes
  EXPECT_TRUE(HostExists("game/C.TXT"));
  EXPECT_FALSE(HostExists("game/c.txt"));
  EXPECT_FALSE(PlatFileRename("C:\\GAME\\missing", "C:\\GAME\\d.txt"));
  // The target leaves the mount through "..", so b.txt stays where it is; the rename into the save
  // folder further down needs it there.
  EXPECT_FALSE(PlatFileRename("C:\\GAME\\b.txt", "C:\\GAME\\..\\outside\\b.txt"));

  EXPECT_TRUE(PlatFolderMake("C:\\GAME\\SAVEDATA"));
  EXPECT_FALSE(PlatFolderMake("C:\\GAME\\savedata"));       // exists
  EXPECT_FALSE(PlatFolderMake("C:\\GAME\\NO\\SUCH\\ONE"));  // parent missing
  EXPECT_FALSE(PlatFolderMake("C:\\GAME"));                 // the mount itself
  EXPECT_EQ(PlatPathGetKind("C:\\GAME\\SaveData"), PlatPathKind::Folder);
  EXPECT_TRUE(PlatFileRename("C:\\GAME\\b.txt", "C:\\GAME\\savedata\\b.txt"));
  // The rename named the folder "savedata", but the file must land in the SAVEDATA already on the
  // host, without a second folder beside it.
  EXPECT_EQ(GetHost("game/SAVEDATA/b.txt"), "b");

  EXPECT_FALSE(PlatFileRemove("C:\\GAME\\SAVEDATA"));  // folders are not removed
  EXPECT_TRUE(PlatFileRemove("C:\\GAME\\SaveData\\B.TXT"));
  // Removing a file that is already gone is a failure, not a success with nothing to do.
  EXPECT_FALSE(PlatFileRemove("C:\\GAME\\SaveData\\B.TXT"));
  EXPECT_EQ(PlatPathGetKind("C:\\GAME\\SAVEDATA\\b.txt"), PlatPathKind::Missing);
  EXPECT_EQ(PlatPathGetKind("C:\\GAME\\C.txt"), PlatPathKind::File);
}

TEST_F(PlatFileTest, FileTimesAreRecent) {
  PutHost("game/t.txt", "t");
  PlatFileTimes t;
  ASSERT_TRUE(PlatFileGetTimes("C:\\GAME\\T.TXT", &t));
  using namespace std::chrono;
  // Milliseconds since the Unix epoch, the unit the three times must have. They may be up to one
  // second ahead and ten minutes behind, so a value in seconds, or in the 100 ns ticks since 1601
  // that Windows uses, would fall outside the range.
  int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  for (int64_t v : {t.created, t.accessed, t.written}) {
    EXPECT_LE(v, now + 1000);
    EXPECT_GE(v, now - 600000);
  }
  EXPECT_FALSE(PlatFileGetTimes("C:\\GAME\\none.txt", &t));
}

// Collects a listing in the order it is delivered and marks folders with a slash. Nothing is
// sorted here, so the cases that compare whole lists check the order too. An empty result stands
// for a find that did not open.
std::vector<std::string> List(const char* pattern) {
  std::vector<std::string> names;
  PlatFindEntry e;
  PlatFind find = PlatFindFirst(pattern, &e);
  if (find == kPlatFindNone) return names;
  // PlatFindFirst has already filled the first entry, so it is stored before PlatFindNext is asked
  // for another; a loop testing first would lose it.
  do {
    names.push_back(std::string(e.name) + (e.isFolder ? "/" : ""));
  } while (PlatFindNext(find, &e));
  PlatFindClose(find);
  return names;
}

TEST_F(PlatFileTest, ListingWithPatterns) {
  // The name made of a four-byte UTF-8 character has no CP932 form, so no listing below contains
  // it. The last name does have one and comes back as \x95\x5C, whose second byte is the code of a
  // backslash.
  for (const char* n : {"SAVE001.SAV", "save002.sav", "save10.sav", "SAVE1234.SAV", "readme.txt",
                        "\xF0\x9F\x98\x80.sav", "\xE8\xA1\xA8.sav"}) {
    PutHost(std::string("game/SAVEDATA/") + n, "data");
  }
  std::filesystem::create_directories(Host("game/SAVEDATA/SUB"));
  using V = std::vector<std::string>;
  struct Case {
    const char* pattern;
    V want;
  } cases[] = {
      {"C:\\GAME\\SAVEDATA\\*.sav",
       {"SAVE001.SAV", "SAVE1234.SAV", "save002.sav", "save10.sav", "\x95\x5C.sav"}},
      {"C:\\GAME\\SAVEDATA\\save???.sav", {"SAVE001.SAV", "save002.sav", "save10.sav"}},
      {"C:\\GAME\\SAVEDATA\\*",
       {"./", "../", "SAVE001.SAV", "SAVE1234.SAV", "SUB/", "readme.txt", "save002.sav",
        "save10.sav", "\x95\x5C.sav"}},
      {"C:\\GAME\\SAVEDATA\\READ*.*", {"readme.txt"}},
      {"C:\\GAME\\savedata\\sub", {"SUB/"}},
      {"C:\\GAME\\SAVEDATA\\nothing*", {}},
      {"C:\\GAME\\MISSING\\*", {}},
      {"C:\\GAME", {"GAME/"}},  // a mount's own folder is found though its parent is not mounted
      {"C:\\*", {}},
      {"Q:\\", {}},
      {"C:\\GAME\\..\\*", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(List(c.pattern), c.want) << c.pattern;
}

TEST_F(PlatFileTest, ListingsGiveSizesAndNoDotsAtADriveRoot) {
  PutHost("cd/DISC.ENV", "12345");
  PlatFindEntry e;
  // A drive root has no parent folder, so neither "." nor ".." may come first: the file is the
  // first entry and also the last.
  PlatFind find = PlatFindFirst("Q:\\*", &e);
  ASSERT_NE(find, kPlatFindNone);
  EXPECT_STREQ(e.name, "DISC.ENV");
  EXPECT_EQ(e.size, 5);
  EXPECT_FALSE(e.isFolder);
  EXPECT_FALSE(PlatFindNext(find, &e));
  PlatFindClose(find);
  EXPECT_FALSE(PlatFindNext(find, &e));  // closed
}

TEST(PlatWildcard, MatchesAsWindowsDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool want;
  } cases[] = {
      {"*.*", "noext", true},
      {"*.TXT", "a.txt", true},
      {"*.txt", "a.txt.bak", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"save???.sav", "save1.sav", true},
      {"save???.sav", "save1234.sav", false},
      {"a.*", "a", true},
      {"*.", "noext", true},
      {"*.", "a.b", false},
      {"*.*", "a.b.c", true},
      {"*.txt", "a.b.txt", true},
      {"a?*", "a", true},
      {"a?b", "a.b", false},  // "?" never takes the dot
      {"DB????_??????.txt", "DB1218_203000.txt", true},
      {"DB????_??????.txt", "DB1218_20300.txt", true},  // a run before "." may match fewer
      {"DB????_??????.txt", "DB1218_2030000.txt", false},
      {"DB????_??????.txt", "DB12_203000.txt", false},  // but not in the middle
      {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"?", "\x82\xA0", true},          // one two-byte character
      {"\x83\x41", "\x83\x61", false},  // trail bytes are not letters: ア is not ャ
      {"\x82\xA0*", "\x82\xA0\x82\xA2", true},
      {"\x82\x81?.SAV", "\x82\x60x.sav", true},  // ａ?.SAV matches Ａx.sav
      {"", "", true},
      {"", "a", false},
  };
  // The pattern with many stars must fail in reasonable time. A matcher that went back and retried
  // every star would try a great many ways to place its five a's before giving up on the "b".
  for (const Case& c : cases)
    EXPECT_EQ(PlatWildcardMatch(c.pattern, c.name), c.want) << c.pattern << " " << c.name;
}

// Symbolic links in a mounted folder: those whose target lies inside the mount are followed;
// those leading out of it (or to nothing, where a write would create the target) refuse the
// path for reads, writes, folder creation, renames and listings.
TEST_F(PlatFileTest, LinksLeadingOutOfTheMountAreRefused) {
  namespace fs = std::filesystem;
  PutHost("game/data/x.txt", "inside");
  // A relative target counts from the folder that holds the link, so this one leads to game/data.
  fs::create_directory_symlink("data", Host("game/inlink"));
  fs::create_symlink("data/x.txt", Host("game/infile"));
  fs::create_directory_symlink("..", Host("game/data/up"));               // the mount itself
  // Read as text, this target leaves the mount, yet it ends inside it. Only the place finally
  // reached may decide, not the ".." on the way.
  fs::create_directory_symlink("../game/data", Host("game/roundabout"));  // out and back in
  fs::create_directory_symlink("../outside", Host("game/outlink"));
  fs::create_directory_symlink(Host("outside"), Host("game/outabs"));
  fs::create_symlink("../outside/secret.txt", Host("game/outfile"));
  // The target does not exist, and a host open that creates files would follow the link and make
  // it in outside/. A check that looks only at existing targets would miss this.
  fs::create_symlink("../outside/new.txt", Host("game/dangling"));
  // From game/data, "../.." is the temporary root, one level above the mount, so the paths through
  // up2 climb out without a ".." in the name asked for.
  fs::create_directory_symlink("../..", Host("game/data/up2"));

  struct Case {
    const char* path;
    bool allowed;
  };
  // The allowed paths all end at the same data/x.txt, so one expected text serves them all. Some
  // cases name the link in another case, as link names are matched like any others.
  const Case reads[] = {
      {"C:\\GAME\\INLINK\\X.TXT", true},
      {"C:\\GAME\\infile", true},
      {"C:\\GAME\\data\\up\\data\\x.txt", true},
      {"C:\\GAME\\roundabout\\x.txt", true},
      {"C:\\GAME\\outlink\\secret.txt", false},
      {"C:\\GAME\\OUTABS\\SECRET.TXT", false},
      {"C:\\GAME\\outfile", false},
      {"C:\\GAME\\data\\up2\\outside\\secret.txt", false},
  };
  for (const Case& c : reads) {
    EXPECT_EQ(ReadAll(c.path), c.allowed ? "inside" : "<none>") << c.path;
    // A refused path looks just like one that does not exist; there is no kind of its own for it.
    EXPECT_EQ(PlatPathGetKind(c.path), c.allowed ? PlatPathKind::File : PlatPathKind::Missing)
        << c.path;
  }

  const Case writes[] = {
      {"C:\\GAME\\inlink\\w.txt", true},  {"C:\\GAME\\outlink\\w.txt", false},
      {"C:\\GAME\\outabs\\w.txt", false}, {"C:\\GAME\\outfile", false},
      {"C:\\GAME\\dangling", false},      {"C:\\GAME\\data\\up2\\outside\\w.txt", false},
  };
  for (const Case& c : writes) {
    // Create comes first, so the Update of the allowed path finds a w.txt already there and needs
    // only to open it.
    for (PlatOpenMode mode : {PlatOpenMode::Create, PlatOpenMode::Update}) {
      PlatFile f = PlatFileOpen(c.path, mode);
      EXPECT_EQ(f != kPlatFileNone, c.allowed) << c.path;
      if (f != kPlatFileNone) PlatFileClose(f);
    }
  }
  // The file written through inlink must be in the folder the link leads to.
  EXPECT_TRUE(HostExists("game/data/w.txt"));
  // Nothing was written through the refused paths, but merely opening with Create would have
  // emptied secret.txt or made new files. These checks show that the refusal comes before the host
  // file is touched.
  EXPECT_EQ(GetHost("outside/secret.txt"), "secret");
  EXPECT_FALSE(HostExists("outside/w.txt"));
  EXPECT_FALSE(HostExists("outside/new.txt"));

  EXPECT_TRUE(PlatFolderMake("C:\\GAME\\INLINK\\MADE"));
  EXPECT_TRUE(fs::is_directory(Host("game/data/MADE")));
  EXPECT_FALSE(PlatFolderMake("C:\\GAME\\OUTLINK\\MADE"));
  EXPECT_FALSE(PlatFolderMake("C:\\GAME\\OUTABS\\MADE"));
  EXPECT_FALSE(HostExists("outside/MADE"));

  // Both ends of a rename are checked. Here the source is the w.txt created above, so only the
  // target can be the reason for the failure.
  EXPECT_FALSE(PlatFileRename("C:\\GAME\\data\\w.txt", "C:\\GAME\\outlink\\w.txt"));
  // On the host a rename would move just the link itself, but a link that leads out is refused as
  // a source as well.
  EXPECT_FALSE(PlatFileRename("C:\\GAME\\outfile", "C:\\GAME\\data\\taken.txt"));
  EXPECT_FALSE(PlatFileRemove("C:\\GAME\\outlink\\secret.txt"));
  EXPECT_EQ(GetHost("outside/secret.txt"), "secret");

  // A listing names only what can be opened.
  const std::vector<std::string> listed = List("C:\\GAME\\*");
  // Only presence matters here, so the order is dropped. The slash on "inlink/" shows that a link
  // is listed as the kind of thing it leads to.
  const std::set<std::string> names(listed.begin(), listed.end());
  for (const char* shown : {"inlink/", "infile", "roundabout/", "data/"})
    EXPECT_TRUE(names.count(shown)) << shown;
  for (const char* hidden : {"outlink/", "outabs/", "outfile", "dangling"})
    EXPECT_FALSE(names.count(hidden)) << hidden;
}

// A mount whose own host folder is reached through a link is checked against where it leads.
TEST_F(PlatFileTest, AMountReachedThroughALinkKeepsItsLinksInside) {
  namespace fs = std::filesystem;
  PutHost("game/data/x.txt", "inside");
  fs::create_symlink("data/x.txt", Host("game/infile"));
  fs::create_symlink("../outside/secret.txt", Host("game/outfile"));
  fs::create_directory_symlink("game", Host("gamelink"));
  ASSERT_TRUE(PlatMount("D:\\", Host("gamelink").c_str(), PlatDriveType::Fixed));
  // The link ends at game/data/x.txt, a path that does not start with the gamelink folder given to
  // PlatMount. Comparing against that folder as given would refuse a file that lies inside.
  EXPECT_EQ(ReadAll("D:\\infile"), "inside");
  EXPECT_EQ(ReadAll("D:\\outfile"), "<none>");
}

// An error line names a file of the game by its place on the host: under the mount's real
// folder (reached through a link or not), with the names the host has, and the missing part as
// given; a path outside every mount as the game named it.
TEST_F(PlatFileTest, ErrorLinesNameFilesByTheirRealPlaceOnTheHost) {
  namespace fs = std::filesystem;
  PutHost("game/Gameexe.ini", "#X=1");
  fs::create_directory_symlink("game", Host("gamelink"));
  ASSERT_TRUE(PlatMount("D:\\", Host("gamelink").c_str(), PlatDriveType::Fixed));
  // canonical also resolves links above the temporary root, for a host where /tmp is itself a
  // link, so the expected path is the real one throughout.
  const std::string real = fs::canonical(Host("game")).string();
  // GAMEEXE.INI turns into Gameexe.ini because the host has it so. The bare save001.sav is joined
  // to the current folder C:\GAME. SAVEDATA does not exist, so from there on the name stays as
  // given, with only the separators changed. X: has no mount, so that path is shown untouched.
  struct Case {
    const char* path;
    std::string shown;
  } cases[] = {
      {"C:\\GAME\\GAMEEXE.INI", real + "/Gameexe.ini"},
      {"D:\\gameexe.ini", real + "/Gameexe.ini"},
      {"save001.sav", real + "/save001.sav"},
      {"C:\\GAME\\SAVEDATA\\save001.sav", real + "/SAVEDATA/save001.sav"},
      {"X:\\NOWHERE\\A.TXT", "X:\\NOWHERE\\A.TXT"},
  };
  for (const Case& c : cases) {
    // googletest allows one stderr capture at a time, so each case starts its own and ends it by
    // fetching the text. The comparison then covers exactly one line, with its prefix and newline.
    testing::internal::CaptureStderr();
    PlatErrorLineFile("cannot write %s: the disc is full", c.path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "marrowline: cannot write " + c.shown + ": the disc is full\n")
        << c.path;
  }
}

// The same text in Shift-JIS, for a box of the game's own that carries the line: a host folder's
// Japanese name in its Shift-JIS bytes, a character Shift-JIS has no form for as "?", and a text
// cut at a whole character.
TEST_F(PlatFileTest, TheTextOfAnErrorLineIsShiftJisForABox) {
  namespace fs = std::filesystem;
  const std::string folder = "\u30b2\u30fc\u30e0 caf\u00e9";  // ゲーム café
  PutHost(folder + "/x", "");
  ASSERT_TRUE(PlatMount("E:\\", Host(folder).c_str(), PlatDriveType::Fixed));
  const std::string root = fs::canonical(root_).string();
  char text[512];
  const int32_t n = PlatErrorLineText(text, sizeof text, "%s is empty", "E:\\GAMEEXE.INI");
  // 0x51 and 0x5B, the second bytes of the first two characters, are written as "Q" and "[";
  // neither is a hex digit, so the escape before it ends in time. The accented letter becomes "?",
  // and GAMEEXE.INI, which is not in the folder, stays as given.
  const std::string expected = root + "/\x83Q\x81[\x83\x80 caf?/GAMEEXE.INI is empty";
  EXPECT_EQ(std::string(text), expected);
  // The result is the length in bytes without the NUL.
  EXPECT_EQ(n, static_cast<int32_t>(expected.size()));
  // Six bytes leave room for five and the NUL. The third two-byte character would be cut after its
  // first byte, so the text stops at 4.
  char cut[6];
  EXPECT_EQ(PlatErrorLineText(cut, sizeof cut, "\x83Q\x83Q\x83Q %s", nullptr), 4);
  EXPECT_STREQ(cut, "\x83Q\x83Q");
}

}  // namespace

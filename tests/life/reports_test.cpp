/*
 * Checks which messages the start-up reports leave in the debug message ring, and which BGM mode
 * they settle on. A test lays out the game folder and its ini, runs the start-up configuration,
 * empties the ring and only then calls a report, so that the ring holds that report's messages
 * alone. The ring is read back as lines of text and compared whole, so a missing, extra or
 * reordered message fails.
 */
#include <string>
#include <vector>

#include "core/config/texts.h"
#include "life/reports.h"
#include "tests/core/config/game_fixture.h"
#include "tests/support/save_records.h"

namespace {

class ReportsTest : public GameTest {
 public:
  // Every message of the ring as "text|detail" ("!" after an alert is not kept by the ring).
  static std::vector<std::string> Transcript() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < gDbgMessages.count; ++i) {
      // Counts from the oldest entry and wraps at the end of the array: with oldest at
      // kDbgMessageCount - 1, the second message is read from slot 0.
      const DbgMessageEntry& e = gDbgMessages.entries[(gDbgMessages.oldest + i) % kDbgMessageCount];
      // A null text or detail becomes an empty string, as std::string cannot be built from null.
      out.push_back(std::string(e.text ? e.text : "") + "|" + (e.detail ? e.detail : ""));
    }
    return out;
  }
  static std::string L(const std::string& text, const char* detail = "") {
    return text + "|" + detail;
  }
  static std::string F(const char* format, const char* value) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
  }
  // Takes the writer by value, so a test can pass a temporary and the two settings are added to a
  // copy.
  void StartDebug(GameexeWriter w) {
    w.Int("#MEMORY", 1).Int("#DEBUG_MESSAGE_LOG", 0);
    WriteIni(w);
    SysStartupConfig();
    DbgMessageFree();
    DbgMessageInit();
  }
  const std::string thin = L(kTxtThinRule, kTxtThinRule);
  const std::string thick = L(kTxtThickRule, kTxtThickRule);
};

TEST_F(ReportsTest, ASimpleGameFolderReportsWhatItLacks) {
  StartDebug(GameexeWriter());
  SysReportSetup();
  const std::vector<std::string> expected = {
      L(F(kTxtSetupNone, "ZYV\\PRODUCT")),
      L(kTxtNoCdDrive),
      L(F(kTxtMarkMissing, "DISKMARK.ENV"), kTxtMarkMissingDetail),
      L(kTxtBonusNone, kTxtBonusNoneDetail),
      L(kTxtSaveFolderMade),
      thin,
      L(kTxtSetupNeedDone, kTxtSetupNeedDetail),
      thin,
      L(kTxtBgmDs, kTxtDsOnlyDetail),
      thick,
  };
  EXPECT_EQ(Transcript(), expected);
  EXPECT_EQ(gBgmMode, 0);
}

TEST_F(ReportsTest, MissingBgmFilesAreListedAndClosedWithoutAlert) {
  Put("SAVEDATA/x", "");
  StartDebug(GameexeWriter().DsTrack(0, 0, 0, "GONE", "TITLE"));
  SysReportMissingFiles();
  char entry[256];
  // This format takes two values, so F, which passes one, does not serve.
  std::snprintf(entry, sizeof entry, kTxtBgmEntry, "GONE", "TITLE");
  const std::vector<std::string> expected = {L(kTxtBgmMissing, kTxtBgmNotPlayedDetail), L(entry),
                                             thick};
  EXPECT_EQ(Transcript(), expected);
}

TEST_F(ReportsTest, TheBgmSourceIsSettledInEveryMode) {
  struct Case {
    const char* what;
    bool debug;
    int32_t storedMode;  // what a settings file restored
    bool itemEnabled;
    int32_t iniMode;
    int32_t level, mode;
  } cases[] = {
      // Both lists with one name, an audio disc, the BGM item enabled: the stored choice stays.
      {"choice kept", false, 1, true, 0, 3, 1},
      {"no settings file", true, -1, true, 1, 3, 1},
      // No audio disc: files, whatever was stored.
      {"no disc", false, 1, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    StartOver();
    Put("BGM/OP.wav", "");
    // The expected level also decides whether the case has a disc: level 0 is the case without
    // one.
    if (c.level > 0) Disc('Q', {"DISKMARK.env"}, 3);
    GameexeWriter w;
    w.DsTrack(0, 0, 0, "OP", "OP").CdTrack({2, 0, 0, 0}, {3, 0, 0, 0}, {2, 0, 0, 0}, "OP");
    if (c.itemEnabled) w.SysCom(11, 'U', "BGM");
    w.Int("#BGM_MODE", c.iniMode).Int("#MEMORY", c.debug ? 1 : 0);
    WriteIni(w);
    SysStartupConfig();
    // Must follow the start-up configuration and precede the report, which may overrule it:
    // without a disc, a stored 1 ends as 0. With -1 the mode stays as the configuration left it.
    if (c.storedMode >= 0) gBgmMode = c.storedMode;
    DbgMessageFree();
    DbgMessageInit();
    SysReportSetup();
    EXPECT_EQ(gBgmChoiceLevel, c.level) << c.what;
    EXPECT_EQ(gBgmMode, c.mode) << c.what;
    if (!c.debug) {
      EXPECT_EQ(gDbgMessages.count, 0) << c.what;
    }
  }
}

}  // namespace

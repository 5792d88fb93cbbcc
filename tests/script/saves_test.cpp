// Save slots, the read-flag file and the global file through the system's lifecycle: a game
// folder with a start scene, started as the window would start it.
#include <filesystem>

#include "core/config/texts.h"
#include "core/services/sjis.h"
#include "core/window/pacing.h"
#include "debug/menu.h"
#include "graphics/frame.h"
#include "graphics/grpcmd.h"
#include "graphics/grpstack.h"
#include "graphics/texts.h"
#include "graphics/wipe/wipe.h"
#include "message/message.h"
#include "platform/common/files/file_limit.h"
#include "platform/plat_window_host.h"
#include "script/flow.h"
#include "script/frame.h"
#include "script/run.h"
#include "script/save_texts.h"
#include "script/savecmd.h"
#include "script/savepoint.h"
#include "script/saveslot.h"
#include "script/seen.h"
#include "script/texts.h"
#include "script/wait.h"
#include "sound/sound.h"
#include "state/command.h"
#include "state/names.h"
#include "state/readflag.h"
#include "state/snapshot.h"
#include "state/texts.h"
#include "state/var.h"
#include "tests/core/config/game_fixture.h"
#include "tests/support/main_window.h"
#include "tests/support/save_records.h"
#include "tools/lib/sceneasm.h"

namespace {

namespace sb = save_block;

// Builds a game folder with scenes and an ini, starts the system on it, and gives tests direct
// access to the slot files. Save and load can so be checked from both sides: what the running game
// wrote is read as bytes, and files made by hand are handed to the loader. The main window is
// opened after the base set-up and closed after the base tear-down.
class SavesTest : public GameTest {
 public:
  void SetUp() override {
    GameTest::SetUp();
    SupportMainWindowOpen();
    gDebugMode = 0;
  }
  void TearDown() override {
    // Lifted before the base tear-down, because the system's release writes files too, and a test
    // that stops at a failed ASSERT may have left a limit set.
    PlatFileSetWriteLimit(-1);
    GameTest::TearDown();
    SupportMainWindowClose();
    // The start-up turned memory tracking off (no debug mode); the tests after these count
    // blocks, and the release above has freed what was allocated untracked.
    gMemTracking = 1;
  }
  // The player's choice in the next slot popup (its entries are the slots from 1).
  static void PickSlot(int32_t slot) { PlatHostQueuePopupAnswer(slot + 1); }
  // Assembles the source and stores the image under the scene's file name, so scene 1 becomes
  // TXT/SEEN0001.TXT. It must run before the system looks for the scene.
  void Scene(int32_t n, const std::string& source) {
    SceneAsmOutput out;
    ASSERT_TRUE(SceneAssemble(source, &out)) << out.error;
    char name[32];
    std::snprintf(name, sizeof name, "TXT/SEEN%04d.TXT", n);
    Put(name, std::string(out.image.begin(), out.image.end()));
  }
  // Start-up and first frame of a game whose scene 1 has three read-flag markers.
  void Start(GameexeWriter w = GameexeWriter()) {
    Scene(1, "#Z00:\nflag\ntext \"a\"\nflag\ntext \"b\"\nflag\nend\n");
    // The caller's settings are already in w, and the keys every start needs are added to them.
    // With #SAVEPOINT_SEENTOP on, entering scene 1 takes a save point, so tests can write a slot
    // straight after Start.
    w.FoldName("TXT", "TXT", 0, "SEEN.TXT").Int("#SEEN_START", 1).Int("#SAVEPOINT_SEENTOP", 1);
    WriteIni(w);
    SysStartupConfig();
    SysFirstFrame();
  }
  // Reads the slot's file as raw bytes. The number is padded to three digits, so slot 7 is
  // save007.sav.
  std::string Slot(int32_t n) const {
    char name[32];
    std::snprintf(name, sizeof name, "SAVEDATA/save%03d.sav", n);
    return Get(name);
  }
  void PutSlot(int32_t n, const std::string& bytes) const {
    char name[32];
    std::snprintf(name, sizeof name, "SAVEDATA/save%03d.sav", n);
    Put(name, bytes);
  }
  // The block the running game would save now, as bytes.
  static ByteImage LiveBlock() {
    // A byte copy of the structure, so the sb offsets can address single fields in it and a test
    // can change one value without touching the live game.
    return ByteImage(std::string(reinterpret_cast<const char*>(&gSaveBlock), sizeof gSaveBlock));
  }
};

TEST_F(SavesTest, TheFirstFrameRunsTheStartSceneFromASavePoint) {
  Start();
  EXPECT_EQ(gScriptContext.scene, 1);
  EXPECT_FALSE(gScriptState.halted);
  EXPECT_EQ(gSnapshotValid, 1);
  EXPECT_EQ(gSnapshot.pointType, kSavePointScene);
  EXPECT_EQ(gReadFlags[1].bitCount, 3);
}

TEST_F(SavesTest, AStartSceneThatDoesNotLoadHaltsTheScriptOnly) {
  // Only the ini is written and no scene 5 exists. The script halts and no save point is taken,
  // yet the initialisation still counts as done.
  WriteIni(GameexeWriter().FoldName("TXT", "TXT", 0, "SEEN.TXT").Int("#SEEN_START", 5));
  SysStartupConfig();
  SysFirstFrame();
  EXPECT_TRUE(gScriptState.halted);
  EXPECT_EQ(gSnapshotValid, 0);
  EXPECT_EQ(gSysInitDone, 1);
}

TEST_F(SavesTest, ReleaseWritesAndInitialisationReadsTheGlobalsAndFlags) {
  Start();
  gVarG[5] = 55;
  gVarZ[1999] = -3;
  NameSet(700, "\x83\x5c\x83\x74\x83\x67");
  ReadSetFlag(1, 2);
  // Each restart releases, which writes the files, and then initialises, which reads them. The
  // second pass writes out what the first read back, so a value lost in either direction shows.
  for (int pass = 0; pass < 2; ++pass) SysRestart(1, 0, nullptr, nullptr, 0);
  EXPECT_EQ(gVarG[5], 55);
  EXPECT_EQ(gVarZ[1999], -3);
  EXPECT_STREQ(NameGet(700), "\x83\x5c\x83\x74\x83\x67");
  EXPECT_EQ(ReadTestFlag(1, 2), 1);
  EXPECT_EQ(ReadTestFlag(1, 1), 0);
  ByteImage globals(Get("SAVEDATA/save999.sav"));
  ASSERT_EQ(globals.Size(), global_file::kSize);
  // Integers take 4 bytes each, so entry 5 lies 20 bytes into its bank; names are records of 33
  // bytes.
  EXPECT_EQ(globals.Get32(global_file::kG + 4 * 5), 55);
  EXPECT_EQ(globals.Get32(global_file::kZ + 4 * 1999), -3);
  EXPECT_EQ(globals.GetText(global_file::kNames + 700 * 33, 33), "\x83\x5c\x83\x74\x83\x67");
  auto records = read_file::Parse(Get("SAVEDATA/read.sav"));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].scene, 1);
  EXPECT_EQ(records[0].bits, 3);
  // Flag 2 is bit 2 of the first byte, 1 << 2 = 4. The three markers of scene 1 need only this one
  // byte.
  EXPECT_EQ(records[0].bytes, std::string("\x04", 1));
}

TEST_F(SavesTest, ARestartForgetsTheLastMessageShown) {
  Start();
  StrCopyLimit(gLastMessage, "abc", kLastMessageSize);
  // The length counts the closing NUL: 4 for "abc", and 1 for the empty text after the restart.
  gLastMessageLen = 4;
  SysRestart(1, 0, nullptr, nullptr, 0);
  EXPECT_STREQ(gLastMessage, "");
  EXPECT_EQ(gLastMessageLen, 1);
}

TEST_F(SavesTest, ARestartReleasesThenInitialisesThenStartsTheScene) {
  Start(GameexeWriter().Int("#MEMORY", 1).Int("#DEBUG_MESSAGE_LOG", 0));
  // Emptying the log after the start leaves only the restart's own lines to compare.
  DbgMessageFree();
  DbgMessageInit();
  SysRestart(1, 0, "restart", "why", 0);
  std::vector<std::string> lines;
  for (int32_t i = 0; i < gDbgMessages.count; ++i) {
    // The log is a ring, so reading starts at the oldest entry and wraps at kDbgMessageCount.
    const DbgMessageEntry& e = gDbgMessages.entries[(gDbgMessages.oldest + i) % kDbgMessageCount];
    lines.push_back(std::string(e.text) + "|" + (e.detail ? e.detail : ""));
  }
  const std::string thin = kTxtThinRule;
  // The order matters as much as the lines: the release comes before any initialisation, and the
  // scene's save point comes last because the scene starts only on an initialised system.
  const std::vector<std::string> expected = {"restart|why",
                                             std::string(kTxtSysRelease) + "|",
                                             std::string(kTxtCallInit) + "|",
                                             std::string(kTxtGrpStackInit) + "|",
                                             std::string(kTxtSysInit) + "|",
                                             thin + "|" + thin,
                                             std::string(kTxtSavePoint) + "|" + kTxtPointScene};
  EXPECT_EQ(lines, expected);
}

TEST_F(SavesTest, ARestartForgetsTheBackgroundShortcutNotYetTaken) {
  Start();
  StrCopyLimit(gBgName, "BG01", sizeof gBgName);
  StrCopyLimit(gLastBgName, "BG01", kCacheNameSize);
  gWipeSameBg = 1;
  SysRestart(1, 0, nullptr, nullptr, 0);
  EXPECT_EQ(gWipeSameBg, 0);
  EXPECT_STREQ(gBgName, "");
  EXPECT_STREQ(gLastBgName, "");
}

// Every room's part of the initialisation runs again at a restart: what play changed in the
// windows, the snapshots, sound, the frame runner, the debugger's stepping and the graphics is
// back as the first start left it.
TEST_F(SavesTest, ARestartGivesEveryRoomItsPlayStateAsTheFirstStartLeftIt) {
  Start();
  const struct {
    const char* name;
    int32_t* field;
    // Must differ from the value the start leaves, or the row would pass even if the restart did
    // not touch the field.
    int32_t played;  // a value play leaves
  } fields[] = {{"gMwHidden", &gMwHidden, 1},
                {"gBackView", &gBackView, 3},
                {"gMwHideRequest", &gMwHideRequest, 1},
                {"gMsgClickState", &gMsgClickState, 1},
                {"gMsgSkipMode", &gMsgSkipMode, 1},
                {"gMsgTextState", &gMsgTextState, kMsgTextPrinting},
                {"gChoiceSnapshotArmed", &gChoiceSnapshotArmed, 1},
                {"gChoiceSnapshotPresent", &gChoiceSnapshotPresent, 1},
                {"gMsgVoiceOnly", &gMsgVoiceOnly, 1},
                {"gKoeActive", &gKoeActive, 1},
                {"gFrameSync", &gFrameSync, 1},
                {"gSysComRequest", &gSysComRequest, 1},
                {"gDbgStepKey", &gDbgStepKey, 1},
                {"gDbgStepMode", &gDbgStepMode, 1},
                {"gDrawMode", &gDrawMode, kDrawDirect},
                {"gGrpTakeScreen", &gGrpTakeScreen, 1},
                {"the halt box shown", &gScriptState.haltBoxShown, 1},
                {"gBgmChannel", &gBgmChannel, 1},
                {"gBgmOnCd", &gBgmOnCd, 1},
                {"the mouse display setting", &gPlaySettings.mouseDisp, 0},
                {"gAutoSavePoints", &gAutoSavePoints, 0}};
  // The expected values are read from the running system after the first start instead of being
  // written out, so the test compares the two starts with each other.
  std::vector<int32_t> first;
  for (const auto& f : fields) {
    first.push_back(*f.field);
    *f.field = f.played;
  }
  SysRestart(1, 0, nullptr, nullptr, 0);
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(*fields[i].field, first[i]) << fields[i].name;
}

TEST_F(SavesTest, ShutDownBeforeTheFirstFrameLeavesTheGlobalFileAlone) {
  // A recognisable filling, so that any write by the shutdown would show. The globals are read
  // only once the first frame initialises the system, and saving before that would replace the
  // player's file with values never loaded from it.
  Put("SAVEDATA/save999.sav", std::string(global_file::kSize, '\7'));
  WriteIni(GameexeWriter());
  SysStartupConfig();
  SysShutdown();
  EXPECT_EQ(Get("SAVEDATA/save999.sav"), std::string(global_file::kSize, '\7'));
}

TEST_F(SavesTest, ASlotComesBackWithEveryBankStringProcessFrameAndClock) {
  Start(GameexeWriter().Text("#SAVE_TITLE", "T1"));
  // First and last entries are used for banks and strings alike (bank 0 entry 0, bank 5 entry
  // 1999, strings 0 and 1999), so a range that stops short would show.
  gSaveBlock.vars[0][0] = 11;
  gSaveBlock.vars[5][1999] = -6;
  VarSetStr(0, "first");
  VarSetStr(1999, "\x82\xa0last");
  // Leaves a timed wait with argument 9 on the process stack and the script as the current
  // process, so that the stack can be told from the current process after the load.
  ProcPush1(ProcWaitTime, 9);
  ProcSet(ProcScript, nullptr);
  gScriptContext.calls.count = 2;
  auto frame = [](int32_t offset, int32_t kind) {
    CallFrame f{};
    f.scene = 1, f.offset = offset, f.kind = kind;
    return f;
  };
  gScriptContext.calls.frames[0] = frame(1, kCallKindFarcall);
  gScriptContext.calls.frames[1] = frame(3, kCallKindGosub);
  gGameClock = 123456;
  gFrameClock = -77;
  // A slot is written from the snapshot, not from the live game, so the point has to be taken
  // after all the values above are set.
  SaveSetPoint(&gScriptContext, &gScriptState, -1, kSavePointCommand);
  ASSERT_EQ(SaveWriteSlot(7, 0, 0), 1);
  // The scan returns the number of the newest slot, which is 7 as the only one there, and fills
  // the gSaveSlots entries checked next.
  EXPECT_EQ(SaveScanSlots(), 7);
  EXPECT_EQ(gSaveSlots[7].valid, 1);
  EXPECT_STREQ(gSaveSlots[7].title, "T1");
  ByteImage header(Slot(7).substr(0, save_slot::kHeaderSize));
  // The first field holds the header's own size, 288 bytes; the packed block follows it. The raw
  // size is that of the block once unpacked.
  EXPECT_EQ(header.Get32(0), 288);
  EXPECT_EQ(header.GetText(save_slot::kCaption, 128), "TEST");
  EXPECT_EQ(header.Get32(save_slot::kRawSize), 379576);
  // The running game moves on, then the slot is loaded back.
  gSaveBlock.vars[0][0] = 0;
  // Everything checked later is changed first, so a correct value after the load cannot be one
  // that was simply left over.
  VarSetStr(0, "changed");
  VarSetStr(1999, nullptr);
  gScriptContext.calls.count = 0;
  gGameClock = 5;
  // The second argument asks for a test only, the third for a question to the player; with both 0
  // the slot is loaded at once.
  ASSERT_EQ(SaveLoadSlot(7, 0, 0), 1);
  EXPECT_EQ(gSaveBlock.vars[0][0], 11);
  EXPECT_EQ(gSaveBlock.vars[5][1999], -6);
  EXPECT_STREQ(VarStrText(0), "first");
  EXPECT_STREQ(VarStrText(1999), "\x82\xa0last");
  EXPECT_EQ(gProcStack.depth, 1);
  EXPECT_EQ(gProcStack.codes[0], ProcWaitTime);
  EXPECT_EQ(gProcStack.args[0][0], 9);
  // The stack comes back as saved, but the current process does not: the load makes it a fade-in,
  // not the script that was running at the save.
  EXPECT_EQ(gProc.code, ProcFadeIn);
  EXPECT_EQ(gScriptContext.calls.count, 2);
  EXPECT_EQ(gScriptContext.calls.frames[1].offset, 3);
  EXPECT_EQ(gGameClock, 123456);
  EXPECT_EQ(gFrameClock, -77);
  EXPECT_EQ(gClockStarted, 0);
  EXPECT_EQ(gScriptContext.scene, 1);
  EXPECT_FALSE(gScriptState.halted);
  // Saving again right away stores the same game.
  EXPECT_EQ(std::memcmp(&gSnapshot, &gSaveBlock, offsetof(SaveBlock, proc)), 0);
}

TEST_F(SavesTest, ASlotMadeByAnotherCopyLoads) {
  Start();
  ByteImage block = LiveBlock();
  block.Put32(sb::Var(0, 7), 1234);
  // The empty first string still holds a place in the packed strings, so "two" lands in string 1;
  // after the load string 0 has no text at all rather than an empty one.
  sb::PutStrings(&block, {"", "two"});
  block.Put32(sb::kClocks, 999);
  std::string file = save_slot::Make({.caption = "TEST", .title = "other"}, block.Bytes());
  PutSlot(2, file);
  ASSERT_EQ(SaveTestSlot(2), 1);
  ASSERT_EQ(SaveLoadSlot(2, 0, 0), 1);
  EXPECT_EQ(gSaveBlock.vars[0][7], 1234);
  EXPECT_EQ(VarStrText(0), nullptr);
  EXPECT_STREQ(VarStrText(1), "two");
  EXPECT_EQ(gGameClock, 999);
}

// Every slot that cannot be loaded is refused and the game goes on as it was. A slot of this game
// whose file is cut short or whose container is not whole is listed as damaged; one whose
// snapshot holds values out of range or names a scene or resume point that is not there is found
// only by the load. Either damage is said, in a box and on the error stream; a missing slot or
// another game's file is no save of this game and says nothing.
TEST_F(SavesTest, DamagedSlotsAreListedAsSuchAndTheirLoadIsRefusedAndSaid) {
  Start();
  const ByteImage good = LiveBlock();
  // Works on a copy of the sound block and changes one integer, so each row built from it differs
  // from a loadable slot only in the value it names.
  auto with = [&](size_t at, int32_t v) {
    ByteImage b = good;
    b.Put32(at, v);
    return b.Bytes();
  };
  const std::string block = good.Bytes();
  const std::string whole = save_slot::Make({.caption = "TEST"}, block);
  // How far the scan sees. Not listed: valid is 0. Listed as damaged: valid and damaged are both 1
  // and SaveTestSlot refuses. Listed as sound: SaveTestSlot accepts, and only the load itself
  // finds the fault.
  enum Listed { kNotListed, kListedDamaged, kListedSound };
  struct Case {
    const char* what;
    std::string file;
    Listed listed;
    const char* why;  // what the error line says is damaged
  };
  const char* const cutShort = "it is cut short";
  const char* const badContainer = "its packed contents are not a saved game's";
  const char* const badBlock = "its saved game does not unpack whole, or holds values out of range";
  const char* const notResumable = "its scene or a resume point is not in the scenes";
  // The rows go from the outside in: file length, container, header fields, then values in the
  // block. Scene 10000 is out of range and gives badBlock, while scene 5 is a possible number the
  // game has no scene for and gives notResumable. Likewise 292 bytes hold the 288-byte header and
  // just 4 bytes of container, so the file is cut short. In a call frame the scene is at +0 and
  // the offset at +4.
  std::vector<Case> cases = {
      {"header only", whole.substr(0, 288), kListedDamaged, cutShort},
      {"cut in the container's header", whole.substr(0, 292), kListedDamaged, cutShort},
      {"cut in the container", whole.substr(0, whole.size() - 100), kListedDamaged, cutShort},
      {"container larger than the file",
       ByteImage(whole).Put32(save_slot::kPackedSize, static_cast<int32_t>(whole.size())).Bytes(),
       kListedDamaged, cutShort},
      {"container size below its own header",
       ByteImage(whole).Put32(save_slot::kPackedSize, 4).Bytes(), kListedDamaged, badContainer},
      {"container's own size other than the header's",
       ByteImage(whole).Put32(save_slot::kHeaderSize, 100).Bytes(), kListedDamaged, badContainer},
      {"short block", save_slot::Make({.caption = "TEST"}, block.substr(0, 1000)), kListedDamaged,
       badContainer},
      {"other caption", save_slot::Make({.caption = "OTHER"}, block), kNotListed, nullptr},
      {"caption without NUL", save_slot::Make({.caption = std::string(128, 'T')}, block),
       kNotListed, nullptr},
      {"other version", save_slot::Make({.version = 10001, .caption = "TEST"}, block), kNotListed,
       nullptr},
      {"shorter than a header", whole.substr(0, 200), kNotListed, nullptr},
      {"PROC depth 40", save_slot::Make({.caption = "TEST"}, with(sb::kProcStack, 40)),
       kListedSound, badBlock},
      {"CALL count 300", save_slot::Make({.caption = "TEST"}, with(sb::kCallCount, 300)),
       kListedSound, badBlock},
      {"window 64", save_slot::Make({.caption = "TEST"}, with(sb::kWindow, 64)), kListedSound,
       badBlock},
      {"scene 10000", save_slot::Make({.caption = "TEST"}, with(sb::kContext + sb::kScene, 10000)),
       kListedSound, badBlock},
      {"graphics stack 129", save_slot::Make({.caption = "TEST"}, with(sb::kGrpStackCount, 129)),
       kListedSound, badBlock},
      // The scene or a resume point the slot names is not in the game's scenes.
      {"scene missing", save_slot::Make({.caption = "TEST"}, with(sb::kContext + sb::kScene, 5)),
       kListedSound, notResumable},
      {"resume offset past the code",
       save_slot::Make({.caption = "TEST"}, with(sb::kContext + sb::kOffset, 100000)), kListedSound,
       notResumable},
      {"call frame in a missing scene",
       save_slot::Make({.caption = "TEST"}, ByteImage(with(sb::kCallCount, 1))
                                                .Put32(sb::kCallFrames, 5)
                                                .Put32(sb::kCallFrames + 44, 0)
                                                .Bytes()),
       kListedSound, notResumable},
      {"call frame offset past the code",
       save_slot::Make({.caption = "TEST"}, ByteImage(with(sb::kCallCount, 1))
                                                .Put32(sb::kCallFrames, 1)
                                                .Put32(sb::kCallFrames + 4, 100000)
                                                .Put32(sb::kCallFrames + 44, 1)
                                                .Bytes()),
       kListedSound, notResumable},
      {"click wait into a bank that does not exist",
       save_slot::Make({.caption = "TEST"},
                       ByteImage(with(sb::kProc, ProcWaitClick)).Put32(sb::kProc + 4, 7).Bytes()),
       kListedSound, badBlock},
      {"a process the player does not have",
       save_slot::Make({.caption = "TEST"}, with(sb::kProc, 9999)), kListedSound, badBlock},
      {"a stacked process the player does not have",
       save_slot::Make({.caption = "TEST"},
                       ByteImage(with(sb::kProcStack, 1)).Put32(sb::kProcStack + 4, 9999).Bytes()),
       kListedSound, badBlock},
  };
  // The error line names the file by its resolved host path, so the expected text has to be built
  // from the canonical folder.
  const std::string slotFile =
      std::filesystem::canonical(Game("SAVEDATA")).string() + "/save004.sav is damaged: ";
  for (const Case& c : cases) {
    PutSlot(4, c.file);
    // A mark in the live game: a refused load that had already copied part of the slot would
    // overwrite the 42 or change the scene.
    gSaveBlock.vars[0][0] = 42;
    const int32_t scene = gScriptContext.scene;
    // Has to follow PutSlot, since the list would otherwise still describe the file of the
    // previous row.
    SaveScanSlots();
    EXPECT_EQ(gSaveSlots[4].valid, c.listed != kNotListed ? 1 : 0) << c.what;
    EXPECT_EQ(gSaveSlots[4].damaged, c.listed == kListedDamaged ? 1 : 0) << c.what;
    EXPECT_EQ(SaveTestSlot(4), c.listed == kListedSound ? 1 : 0) << c.what;
    // The logs are emptied for each row, so the one box counted below belongs to this slot.
    PlatBoxLogClear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveLoadSlot(4, 1, 0), 0) << c.what;
    EXPECT_EQ(SaveLoadSlot(4, 0, 0), 0) << c.what;
    // Both the test and the real load have refused by now, yet just one box is expected in all.
    // For rows without a reason, the error stream must stay empty across all three calls.
    SaveReportRefused(4);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.why) {
      // The line, then the headless report of the box.
      const std::string line =
          "marrowline: " + slotFile + c.why + "; it is not loaded, and the game goes on\n";
      EXPECT_EQ(err.substr(0, line.size()), line) << c.what;
      ASSERT_EQ(PlatBoxLogCount(), 1) << c.what;
      EXPECT_STREQ(PlatBoxLogGet(0)->text, kTxtLoadFailed) << c.what;
    } else {
      EXPECT_EQ(err, "") << c.what;
      EXPECT_EQ(PlatBoxLogCount(), 0) << c.what;
    }
    EXPECT_EQ(gSaveBlock.vars[0][0], 42) << c.what;
    EXPECT_EQ(gScriptContext.scene, scene) << c.what;
    EXPECT_EQ(gSysInitDone, 1) << c.what;
  }
  PlatBoxLogClear();
  // Neither a slot without a file nor an empty choice slot counts as damage, so reporting them
  // leaves the box log empty.
  EXPECT_EQ(SaveLoadSlot(99, 0, 0), 0);  // missing
  SaveReportRefused(99);
  EXPECT_EQ(SaveLoadSlot(kSaveChoiceSlot, 1, 0), 0);  // no choice kept yet
  SaveReportRefused(kSaveChoiceSlot);
  EXPECT_EQ(PlatBoxLogCount(), 0);
}

// The previous-choice snapshot is slot 99999: a test says it can be loaded and changes nothing;
// the load brings the kept point back.
TEST_F(SavesTest, TheChoiceSnapshotLoadsAsSlot99999) {
  Start();
  gSaveBlock.vars[0][0] = 5;
  SaveSetPoint(&gScriptContext, &gScriptState, -1, kSavePointCommand);
  // Argument 1 keeps the point although it is a command point and not a choice. The kept copy
  // holds 5; the 9 set next is only in the live game, which is how the test call and the real load
  // are told apart.
  SaveKeepChoicePoint(1);
  gSaveBlock.vars[0][0] = 9;
  EXPECT_EQ(SaveLoadSlot(kSaveChoiceSlot, 1, 0), 1);
  EXPECT_EQ(gSaveBlock.vars[0][0], 9);
  EXPECT_EQ(SaveLoadSlot(kSaveChoiceSlot, 0, 0), 1);
  EXPECT_EQ(gSaveBlock.vars[0][0], 5);
  EXPECT_EQ(gProc.code, ProcFadeIn);
  EXPECT_EQ(gSnapshotValid, 1);
}

TEST_F(SavesTest, AWriteThatFailsHalfWayKeepsThePreviousSlot) {
  Start();
  ASSERT_EQ(SaveWriteSlot(1, 0, 0), 1);
  const std::string before = Slot(1);
  gSaveBlock.vars[0][0] = 99;
  // A new point holding 99 makes the second write differ from the first, so an overwritten slot
  // could not pass for the old one.
  SaveSetPoint(&gScriptContext, &gScriptState, -1, kSavePointCommand);
  // The limit lies past the 288-byte header, so the write gets well under way before it fails.
  PlatFileSetWriteLimit(500);
  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveWriteSlot(1, 0, 0), 0);
  // The failure names the file on the host, not as the game names it (C:\GAME\SAVEDATA\...),
  // and the system's reason.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "marrowline: cannot write the save slot " +
                std::filesystem::canonical(Game("SAVEDATA")).string() +
                "/save001.sav (No space left on device)\n");
  PlatFileSetWriteLimit(-1);
  // The old file must be there byte for byte, and loading it gives 0, the value from before the
  // 99.
  EXPECT_EQ(Slot(1), before);
  EXPECT_EQ(SaveLoadSlot(1, 0, 0), 1);
  EXPECT_EQ(gSaveBlock.vars[0][0], 0);
}

TEST_F(SavesTest, NothingIsWrittenWithoutASavePointOrWhenDeclined) {
  Start(GameexeWriter().Text("#SAVEMESSAGE_MESS_STR", "over?"));
  ASSERT_EQ(SaveWriteSlot(1, 0, 0), 1);
  // The question appears with both this switch and the last argument of SaveWriteSlot set. Slot 1
  // was written before the switch was on, so it exists when the player is asked and says no.
  gSaveConfirm = 1;
  PlatBoxQueueAnswer(kPlatBoxNo);
  EXPECT_EQ(SaveWriteSlot(1, 0, 1), 0);
  EXPECT_EQ(PlatBoxLogCount(), 1);
  gSnapshotValid = 0;
  EXPECT_EQ(SaveWriteSlot(2, 0, 0), 0);
  EXPECT_FALSE(Exists("SAVEDATA/save002.sav"));
  PlatBoxQueueAnswer(kPlatBoxNo);
  // A load the player declines returns 2, which callers can tell from 0, a slot that cannot be
  // loaded.
  EXPECT_EQ(SaveLoadSlot(1, 0, 1), 2);
}

TEST_F(SavesTest, TheNewestSlotWinsAndEqualTimesKeepTheLowerSlot) {
  Start();
  std::string block = LiveBlock().Bytes();
  // Slots 5 and 3 have the same time and 5 is stored first, so 3 wins by its number and not by the
  // order of writing. Slot 9 is a year older. Slot 100 has the latest time of all but lies outside
  // the scanned range, so it does not count.
  PutSlot(5, save_slot::Make({.time = {2001, 1, 0, 1, 0, 0, 0, 0}, .caption = "TEST"}, block));
  PutSlot(3, save_slot::Make({.time = {2001, 1, 0, 1, 0, 0, 0, 0}, .caption = "TEST"}, block));
  PutSlot(9, save_slot::Make({.time = {2000, 1, 0, 1, 0, 0, 0, 0}, .caption = "TEST"}, block));
  PutSlot(100, save_slot::Make({.time = {2009, 1, 0, 1, 0, 0, 0, 0}, .caption = "TEST"}, block));
  EXPECT_EQ(SaveScanSlots(), 3);
  EXPECT_EQ(gSaveSlots[3].newest, 1);
  EXPECT_EQ(gSaveSlots[5].newest, 0);
}

// The save group of the system command module, run on one command at a time.
class SaveCommandTest : public SavesTest {
 public:
  // Runs "cmd 1 4 op 0 args" as the handler would be handed it.
  void Command(int32_t op, const std::string& args = "") {
    SceneAsmOutput out;
    ASSERT_TRUE(
        SceneAssemble("#Z00:\ncmd 1 4 " + std::to_string(op) + " 0 " + args + "\nend\n", &out))
        << out.error;
    MemBlock block{nullptr, nullptr};
    // The assembled image lives in a local object, so it is copied into a memory block that can
    // outlast this call.
    ASSERT_TRUE(MemAllocCopy(&block.handle, &block.data, out.image.data(),
                             static_cast<int32_t>(out.image.size()), "SEEN_DATA"));
    // The scene still loaded is released before its place in the context and state is taken by the
    // new image.
    SeenFree(&gScriptContext, &gScriptState);
    ASSERT_TRUE(SeenLoadImage(&gScriptContext, &gScriptState, 2, block,
                              static_cast<int32_t>(out.image.size())));
    gScriptState.codePtr = gScriptState.codeBase + 5 + 8;  // after the line marker and the header
    // The handler is called directly, so the opcode and overload it reads have to be set by hand.
    // Clearing gCmdUnhandled makes a 1 afterwards mean that this very command was not handled.
    gCmdOpcode = op;
    gCmdOverload = 0;
    gCmdUnhandled = 0;
    ScriptCmdSystemSave(&gScriptContext, &gScriptState);
  }
  // The eight time values all differ, so a query that reads the wrong field cannot pass by chance.
  void MakeSlot(int32_t slot) {
    PutSlot(slot,
            save_slot::Make(
                {.time = {2024, 5, 3, 9, 13, 14, 15, 16}, .caption = "TEST", .title = "chapter"},
                LiveBlock().Bytes()));
  }
};

TEST_F(SaveCommandTest, SlotQueriesReadTheHeaderOfAValidSlotOnly) {
  Start();
  MakeSlot(5);
  // Commands 1402 and 1403 do not follow the stored order: 1402 gives the fourth time value, 9,
  // and 1403 the third, 3. The last rows ask for slots that are missing or out of range, and each
  // of them stores 0.
  struct Case {
    int32_t op;
    int32_t slot;
    int32_t store;
  } cases[] = {{1400, 5, 2024}, {1401, 5, 5},  {1402, 5, 9},  {1403, 5, 3}, {1404, 5, 13},
               {1405, 5, 14},   {1406, 5, 15}, {1407, 5, 16}, {1409, 5, 1}, {1409, 6, 0},
               {1400, 150, 0},  {1400, 6, 0},  {1409, -1, 0}};
  for (const Case& c : cases) {
    // A value no row expects, so the zeros below prove that the command really stored something.
    gStore = 77;
    Command(c.op, "(" + std::to_string(c.slot) + ")");
    EXPECT_EQ(gStore, c.store) << c.op << " slot " << c.slot;
  }
  gSaveBlock.vars[0][0] = -1;
  // For a missing slot only the store is set to 0; the variables named as targets keep what they
  // held, here -1.
  Command(1410, "(6, A[0], A[1], A[2], A[3])");
  EXPECT_EQ(gStore, 0);
  EXPECT_EQ(gSaveBlock.vars[0][0], -1);
  // Fills eight variables with the time values in stored order and the string with the title.
  // Command 1411 below gives only the last four, 13 to 16.
  Command(1413, "(5, A[0], A[1], A[2], A[3], A[4], A[5], A[6], A[7], S[4])");
  EXPECT_EQ(gStore, 1);
  EXPECT_EQ(gSaveBlock.vars[0][0], 2024);
  EXPECT_EQ(gSaveBlock.vars[0][7], 16);
  EXPECT_STREQ(VarStrText(4), "chapter");
  Command(1411, "(5, B[0], B[1], B[2], B[3])");
  EXPECT_EQ(gSaveBlock.vars[1][0], 13);
  EXPECT_EQ(gSaveBlock.vars[1][3], 16);
  Command(1420);
  EXPECT_EQ(gStore, gSaveCount);
}

TEST_F(SaveCommandTest, SavingAsksOnlyWhenItShouldAndStoresWhatWasWritten) {
  // With a count of 10, slot 12 picked further down is out of range and nothing is saved.
  Start(GameexeWriter().Int("#SAVE_CNT", 10));
  gSaveConfirm = 1;
  MakeSlot(3);
  PickSlot(3);
  // Command 3100 saves without asking even with gSaveConfirm on, whereas 3000 puts the question
  // for the same slot.
  Command(3100);  // no question
  EXPECT_EQ(gStore, 3);
  EXPECT_EQ(PlatBoxLogCount(), 0);
  PickSlot(3);
  PlatBoxQueueAnswer(kPlatBoxNo);
  Command(3000);  // asks, declined: nothing written
  EXPECT_EQ(PlatBoxLogCount(), 1);
  EXPECT_EQ(gStore, -1);
  PickSlot(12);  // beyond the save count
  Command(3000);
  EXPECT_EQ(gStore, -1);
  Command(3002);  // nothing chosen in the slot popup
  EXPECT_EQ(gStore, -1);
  // Without a save point nothing is written.
  Command(3503);
  Command(3006, "(4)");
  EXPECT_FALSE(Exists("SAVEDATA/save004.sav"));
  // A DATASAVE takes its save point even for a slot out of range.
  Command(3004, "(-1)");
  EXPECT_EQ(gSnapshotValid, 1);
  EXPECT_EQ(gSnapshot.pointType, kSavePointDataSave);
  // Slot 4 was not written before, so the file can only come from this command.
  Command(3005, "(4)");
  EXPECT_TRUE(Exists("SAVEDATA/save004.sav"));
  Command(3502);
  EXPECT_EQ(gAutoSavePoints, 0);
  Command(3501);
  EXPECT_EQ(gAutoSavePoints, 1);
  Command(3102);
  EXPECT_EQ(gCmdUnhandled, 1);
}

TEST_F(SaveCommandTest, LoadCommandsStartTheLoadOrReportAFault) {
  Start();
  MakeSlot(2);
  // Too short to hold a header, so it counts as no save of this game rather than as a damaged one.
  PutSlot(3, "junk");
  gSaveConfirm = 1;
  // Reset before the commands so that a store of -1, meaning nothing was picked, can be told from
  // a store the command did not touch.
  gStore = 5;
  Command(3001);  // nothing chosen in the slot popup
  EXPECT_EQ(gStore, -1);
  PickSlot(2);
  PlatBoxQueueAnswer(kPlatBoxNo);
  gStore = 5;
  Command(3001);  // declined: the store is left alone
  EXPECT_EQ(gStore, 5);
  EXPECT_EQ(gProc.code, ProcScript);
  PickSlot(2);
  Command(3101);
  EXPECT_EQ(gStore, 2);
  // The command does not load at once: the fade-out runs first, with the load waiting on top of
  // the process stack.
  EXPECT_EQ(gProc.code, ProcFadeOut);
  EXPECT_EQ(gProcStack.codes[gProcStack.depth - 1], ProcLoadSlot);
  // Drops the waiting load, so the following commands start from the script process again and a
  // refused one visibly leaves it there.
  ProcReset();
  gDebugMode = 1;
  DbgMessageInit();
  PlatBoxLogClear();
  Command(3109, "(3)");  // no save of this game: reported in debug mode only
  EXPECT_EQ(gProc.code, ProcScript);
  // The refusal goes to the debug log as one line, and no box opens for the player.
  EXPECT_EQ(gDbgMessages.count, 1);
  EXPECT_EQ(PlatBoxLogCount(), 0);
  // A damaged slot: the command that names it is told in a box that the load failed; the slot
  // picker shows it greyed, so it cannot be picked for loading.
  const std::string whole = Slot(2);
  // One missing byte at the end is enough to make the slot damaged, while its header still marks
  // it as a save of this game.
  PutSlot(4, whole.substr(0, whole.size() - 1));
  gDebugMode = 0;
  // The refused load writes a line to the error stream; it is captured and dropped, since only the
  // box matters here.
  testing::internal::CaptureStderr();
  Command(3108, "(4)");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(gProc.code, ProcScript);
  ASSERT_EQ(PlatBoxLogCount(), 1);
  EXPECT_STREQ(PlatBoxLogGet(0)->text, kTxtLoadFailed);
  PickSlot(4);
  Command(3101);
  EXPECT_EQ(gStore, -1);
  EXPECT_EQ(gProc.code, ProcScript);
  // Still the one box from the named slot: picking a greyed entry counts as picking nothing, so no
  // load is tried and no second failure is told.
  EXPECT_EQ(PlatBoxLogCount(), 1);
}

}  // namespace

// The serial-PDT viewer's three lists for known players and cache slots, as the saved game holds
// them.
#include <cstring>

#include "debug/serialpdt.h"
#include "graphics/object/spdt.h"
#include "resources/tool_dialog.h"
#include "state/saveblock.h"
#include "tests/debug/fixture.h"

namespace {

// Writes serial-PDT players and cache names straight into the saved game's bytes, opens the viewer
// on them and compares whole rows of its three lists. List 1224 holds the players, 1225 the cache
// and 1226 the frames of the selected player. The records must be in place before Open, and a
// selection needs Take to dispatch its messages before the frame list is read.
class SerialPdtViewer : public DebugToolTest {
 protected:
  void SetUp() override {
    DebugToolTest::SetUp();
    uint8_t* at = reinterpret_cast<uint8_t*>(&gSaveBlock);
    // Zeroed records mean empty cache slots and unused players, so a test sees just what it puts
    // in.
    std::memset(at + kSpdtNamesAt, 0, kSpdtSlotCount * sizeof(SpdtName));
    std::memset(at + kSpdtPlayersAt, 0, kSpdtPlayerCount * sizeof(SpdtPlayer));
  }
  void TearDown() override {
    if (d_) PlatDialogDestroy(d_);
    DebugToolTest::TearDown();
  }
  static void PutPlayer(int32_t i, const SpdtPlayer& p) {
    std::memcpy(reinterpret_cast<uint8_t*>(&gSaveBlock) + kSpdtPlayersAt + i * sizeof p, &p,
                sizeof p);
  }
  static void PutName(int32_t slot, const SpdtName& n) {
    std::memcpy(reinterpret_cast<uint8_t*>(&gSaveBlock) + kSpdtNamesAt + slot * sizeof n, &n,
                sizeof n);
  }
  // Fills all the frames whatever the count, so the length of the frame list has to come from
  // count and not from where the names stop. Frame 2, for example, is FR02 with a wait of 20.
  static SpdtPlayer Player(int32_t mode, int32_t count) {
    SpdtPlayer p{};
    p.mode = mode;
    p.count = count;
    for (int32_t f = 0; f < kSpdtFrameMax; ++f) {
      p.frames[f].slot = -1;
      p.frames[f].wait = 10 * f;
      std::snprintf(p.frames[f].name, sizeof p.frames[f].name, "FR%02d", f);
    }
    return p;
  }
  void Open() {
    d_ = PlatDialogCreate(*ResToolDialogTemplate(kResDlgDbgSerialPdt), 0, DbgSpdtDialogProc, 0);
  }
  void Take() {
    PlatMsg m;
    while (PlatPeekMessage(&m, true)) PlatDispatchMessage(m);
  }
  // Reads as many cells as the list has columns, so a comparison also fails when a column is
  // missing or added.
  std::vector<std::string> Row(int32_t id, int32_t item) const {
    std::vector<std::string> cells;
    for (int32_t c = 0; c < PlatListViewColumnCount(d_, id); ++c) {
      char text[64];
      PlatListViewGetText(d_, id, item, c, text, sizeof text);
      cells.push_back(text);
    }
    return cells;
  }
  PlatDialog d_ = 0;
};

using Cells = std::vector<std::string>;

TEST_F(SerialPdtViewer, NoPlayerInUse) {
  Open();
  ASSERT_EQ(PlatListViewCount(d_, 1224), 32);
  EXPECT_EQ(Row(1224, 0), (Cells{"000", "\x96\xa2\x8e\x67\x97\x70" /* 未使用 */, "", "", ""}));
  EXPECT_EQ(Row(1224, 31), (Cells{"031", "\x96\xa2\x8e\x67\x97\x70" /* 未使用 */, "", "", ""}));
  EXPECT_EQ(PlatListViewCount(d_, 1225), 0);
  PlatDlgInputSelect(d_, 1224, 4);
  Take();
  EXPECT_EQ(PlatListViewCount(d_, 1226), 0);
}

TEST_F(SerialPdtViewer, PlayersCacheAndFrames) {
  SpdtPlayer once = Player(1, 3);
  PutPlayer(0, once);
  SpdtPlayer prepared = Player(4, 2);
  // Hidden and paused together show as being prepared, while paused alone, as in player 2, shows
  // as a pause. The non-zero bank gives Back in place of Front.
  prepared.hidden = prepared.paused = 1;
  prepared.bank = 3;
  PutPlayer(1, prepared);
  SpdtPlayer paused = Player(2, 1);
  paused.paused = 1;
  PutPlayer(2, paused);
  // A scroll player leaves the count cell blank even though a count of 5 is stored.
  PutPlayer(3, Player(6, 5));
  SpdtPlayer broken = Player(2, 500);  // a saved count beyond the 64 frames
  // Turns FR63 into XR63, which proves that the last row really comes from frame 63 when the count
  // of 500 is held to 64.
  broken.frames[63].name[0] = 'X';
  std::memset(broken.frames[0].name, 'N', sizeof broken.frames[0].name);  // no NUL
  PutPlayer(4, broken);
  // Mode 9 has no name: its kind and count cells stay blank, but the row is still listed as in
  // use.
  PutPlayer(5, Player(9, 1));
  // Slots 7 and 9 become rows 0 and 1, since empty slots are skipped. The first field picks
  // between the unpacked and packed labels, and the last is shown as the number.
  PutName(7, SpdtName{1, "PIC_A", 2});
  PutName(9, SpdtName{0, "PIC_B", 1});
  Open();
  EXPECT_EQ(Row(1224, 0),
            (Cells{"000", "\x83\x41\x83\x6a\x83\x81(\xdc\xdd\xbc\xae\xaf\xc4)" /* アニメ(ﾜﾝｼｮｯﾄ) */,
                   "Front", "\x8d\xc4\x90\xb6\x92\x86" /* 再生中 */, "3"}));
  EXPECT_EQ(Row(1224, 1),
            (Cells{"001", "\x95\xcf\x8c\x60\xb1\xc6\xd2(\xd9\xb0\xcc\xdf)" /* 変形ｱﾆﾒ(ﾙｰﾌﾟ) */,
                   "Back", "\x8f\x80\x94\xf5\x92\x86" /* 準備中 */, "2"}));
  EXPECT_EQ(Row(1224, 2),
            (Cells{"002", "\x83\x41\x83\x6a\x83\x81(\xd9\xb0\xcc\xdf)" /* アニメ(ﾙｰﾌﾟ) */, "Front",
                   "\x83\x7c\x81\x5b\x83\x59" /* ポーズ */, "1"}));
  EXPECT_EQ(Row(1224, 3), (Cells{"003", "\xbd\xb8\xdb\xb0\xd9(\xd9\xb0\xcc\xdf)" /* ｽｸﾛｰﾙ(ﾙｰﾌﾟ) */,
                                 "Front", "\x8d\xc4\x90\xb6\x92\x86" /* 再生中 */, ""}));
  EXPECT_EQ(Row(1224, 4)[4], "64");
  EXPECT_EQ(Row(1224, 5), (Cells{"005", "", "Front", "\x8d\xc4\x90\xb6\x92\x86" /* 再生中 */, ""}));
  ASSERT_EQ(PlatListViewCount(d_, 1225), 2);
  EXPECT_EQ(Row(1225, 0), (Cells{"PIC_A", "\x89\xf0\x93\x80" /* 解凍 */, "2"}));
  EXPECT_EQ(Row(1225, 1), (Cells{"PIC_B", "\x88\xb3\x8f\x6b" /* 圧縮 */, "1"}));
  PlatDlgInputSelect(d_, 1224, 0);
  Take();
  ASSERT_EQ(PlatListViewCount(d_, 1226), 3);
  EXPECT_EQ(Row(1226, 2), (Cells{"FR02", "20"}));
  PlatDlgInputSelect(d_, 1224, 4);
  Take();
  ASSERT_EQ(PlatListViewCount(d_, 1226), 64);
  // The name fills its 20-byte field without a NUL, so the text must stop at the field's end and
  // not run into the data after it.
  EXPECT_EQ(Row(1226, 0)[0], std::string(20, 'N'));
  EXPECT_EQ(Row(1226, 63)[0], "XR63");
}

TEST_F(SerialPdtViewer, OnlyOkEndsIt) {
  Queue(kResDlgDbgSerialPdt, PlatDlgVerb::Close, 0);
  Queue(kResDlgDbgSerialPdt, PlatDlgVerb::Select, 1224, 3);
  Queue(kResDlgDbgSerialPdt, PlatDlgVerb::Click, 1252);
  DbgSerialPdtDialog();
  ASSERT_EQ(PlatHostDialogLogCount(), 1);
  // An empty queue shows that the dialog outlived Close and Select; had Close ended it, two
  // actions would be left over.
  EXPECT_EQ(PlatHostDialogActionsQueued(), 0);
}

}  // namespace

// Headless message boxes: scripted answers and the log.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/box_host.h"
#include "platform/plat_box.h"

namespace {

// Exercises message boxes that answer themselves: each test shows boxes through PlatBoxShow, then
// compares the returned button with the log, the answer queue or the error stream. A box takes its
// answer from the queue if one is waiting and otherwise from its default button, so a test that
// wants a certain answer must queue it before the box is shown. The log is shared by all the
// tests, so the fixture clears it on both sides of each one; record 0 is then the first box a test
// shows.
class PlatBox : public ::testing::Test {
 protected:
  void SetUp() override { PlatBoxLogClear(); }
  void TearDown() override { PlatBoxLogClear(); }
};

TEST_F(PlatBox, UnscriptedBoxesAnswerTheirDefaultButton) {
  struct Case {
    PlatBoxButtons buttons;
    int32_t defaultButton;
    int32_t want;
  } cases[] = {
      {PlatBoxButtons::Ok, 0, kPlatBoxOk},
      {PlatBoxButtons::OkCancel, 1, kPlatBoxCancel},
      {PlatBoxButtons::YesNo, 0, kPlatBoxYes},
      {PlatBoxButtons::YesNo, 1, kPlatBoxNo},
      {PlatBoxButtons::YesNoCancel, 2, kPlatBoxCancel},
      {PlatBoxButtons::YesNo, 7, kPlatBoxYes},  // an index outside the set means the first
      {static_cast<PlatBoxButtons>(99), 0, kPlatBoxOk},
  };
  // Nothing is queued here, so the answer can come only from defaultButton, which counts from 0:
  // in a YesNo box, 0 is Yes and 1 is No. An unknown button set, as 99 is, answers Ok.
  for (const Case& c : cases) {
    EXPECT_EQ(PlatBoxShow("t", "c", c.buttons, PlatBoxIcon::None, c.defaultButton), c.want)
        << static_cast<int>(c.buttons) << " " << c.defaultButton;
  }
}

TEST_F(PlatBox, ScriptedAnswersAreTakenInOrder) {
  ASSERT_TRUE(PlatBoxQueueAnswer(kPlatBoxNo));
  ASSERT_TRUE(PlatBoxQueueAnswer(kPlatBoxCancel));  // not offered by the next box
  ASSERT_TRUE(PlatBoxQueueAnswer(kPlatBoxYes));
  EXPECT_EQ(PlatBoxShow("a", "b", PlatBoxButtons::YesNo, PlatBoxIcon::Question), kPlatBoxNo);
  // The queued Cancel is used up by this box although Yes and No are its only buttons, and the
  // default at index 1 answers No instead. Were the Cancel kept, two answers would still be
  // waiting below.
  EXPECT_EQ(PlatBoxShow("a", "b", PlatBoxButtons::YesNo, PlatBoxIcon::Question, 1), kPlatBoxNo);
  EXPECT_EQ(PlatBoxQueuedAnswers(), 1);
  // The default here is index 2, Cancel, so a Yes can only have come from the queue.
  EXPECT_EQ(PlatBoxShow("a", "b", PlatBoxButtons::YesNoCancel, PlatBoxIcon::Question, 2),
            kPlatBoxYes);
  EXPECT_EQ(PlatBoxQueuedAnswers(), 0);
}

TEST_F(PlatBox, QueueRefusesNonResultsAndOverflow) {
  EXPECT_FALSE(PlatBoxQueueAnswer(3));
  EXPECT_FALSE(PlatBoxQueueAnswer(0));
  // Fills the queue to its limit, so that the next valid answer is refused for want of room and
  // not for its value.
  for (int32_t i = 0; i < kPlatBoxAnswerMax; ++i) ASSERT_TRUE(PlatBoxQueueAnswer(kPlatBoxOk));
  EXPECT_FALSE(PlatBoxQueueAnswer(kPlatBoxOk));
}

TEST_F(PlatBox, LogKeepsTextCaptionAndAnswer) {
  // 終了します。\nよろしいですか / 確認
  const char* text =
      "\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x81\x42\n\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5"
      "\x82\xB7\x82\xA9";
  PlatBoxQueueAnswer(kPlatBoxYes);
  PlatBoxShow(text, "\x8A\x6D\x94\x46", PlatBoxButtons::YesNo, PlatBoxIcon::Question);
  // A null text must be logged as an empty string: record 1 is compared with "" below, which a
  // null pointer would not match.
  PlatBoxShow(nullptr, nullptr, PlatBoxButtons::Ok, PlatBoxIcon::Error);
  ASSERT_EQ(PlatBoxLogCount(), 2);
  const PlatBoxRecord* r = PlatBoxLogGet(0);
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->text, text);
  EXPECT_STREQ(r->caption, "\x8A\x6D\x94\x46");
  EXPECT_EQ(r->buttons, PlatBoxButtons::YesNo);
  EXPECT_EQ(r->icon, PlatBoxIcon::Question);
  EXPECT_EQ(r->result, kPlatBoxYes);
  EXPECT_STREQ(PlatBoxLogGet(1)->text, "");
  // One past the last record and a negative index both give null.
  EXPECT_EQ(PlatBoxLogGet(2), nullptr);
  EXPECT_EQ(PlatBoxLogGet(-1), nullptr);
}

TEST_F(PlatBox, EveryBoxIsReportedOnTheErrorStreamInUtf8) {
  ::testing::internal::CaptureStderr();
  PlatBoxShow("\x8F\x49\x97\xB9", "\x8A\x6D\x94\x46", PlatBoxButtons::YesNo, PlatBoxIcon::Question,
              1);
  // The strings go in as Shift-JIS and come out as UTF-8. The line holds the caption in quotes,
  // the text, and the result as a number, 7 being No.
  std::string said = ::testing::internal::GetCapturedStderr();
  // 確認 (the caption), 終了 (the text) and the answer No
  EXPECT_NE(said.find("\"\xE7\xA2\xBA\xE8\xAA\x8D\": \xE7\xB5\x82\xE4\xBA\x86 -> 7\n"),
            std::string::npos)
      << said;
}

// A quiet box is answered and logged but only counted on the error stream's behalf.
TEST_F(PlatBox, QuietBoxesAreCountedInsteadOfPrinted) {
  // The count is compared with its value at the start, so boxes silenced earlier do not matter.
  const int64_t before = PlatBoxQuietCount();
  PlatBoxSetQuiet(true);
  ::testing::internal::CaptureStderr();
  const int32_t answer = PlatBoxShow("t", "c", PlatBoxButtons::YesNo, PlatBoxIcon::None, 1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  PlatBoxSetQuiet(false);
  EXPECT_EQ(answer, kPlatBoxNo);
  EXPECT_EQ(said, "");
  EXPECT_EQ(PlatBoxLogCount(), 1);
  EXPECT_EQ(PlatBoxQuietCount(), before + 1);
  ::testing::internal::CaptureStderr();
  PlatBoxShow("t", "c", PlatBoxButtons::Ok, PlatBoxIcon::None);
  EXPECT_NE(::testing::internal::GetCapturedStderr(), "") << "printed again once quiet is off";
  EXPECT_EQ(PlatBoxQuietCount(), before + 1);
}

TEST_F(PlatBox, LongTextIsLoggedCutAtAWholeCharacter) {
  // One single-byte letter before the two-byte characters makes every whole-character prefix odd
  // in length: 1, 3, 5 and so on. A cut at an even length would leave half a character at the end.
  std::string text = "a";
  while (text.size() < 2000) text += "\x82\xA0";  // あ
  PlatBoxShow(text.c_str(), "c", PlatBoxButtons::Ok, PlatBoxIcon::None);
  std::string logged = PlatBoxLogGet(0)->text;
  EXPECT_EQ(logged.size(), static_cast<size_t>(kPlatBoxTextSize - 1));
  EXPECT_EQ(logged, text.substr(0, logged.size()));
}

TEST_F(PlatBox, BoxesPastTheLogAreStillAnswered) {
  // Three boxes more than the log holds: each still gets its default, Cancel at index 1, while the
  // count stops at kPlatBoxLogMax.
  for (int32_t i = 0; i < kPlatBoxLogMax + 3; ++i) {
    EXPECT_EQ(PlatBoxShow("t", "c", PlatBoxButtons::OkCancel, PlatBoxIcon::None, 1),
              kPlatBoxCancel);
  }
  EXPECT_EQ(PlatBoxLogCount(), kPlatBoxLogMax);
}

}  // namespace

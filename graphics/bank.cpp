/*
 * Holds the table of pictures and moves their memory between a bank's current picture, its saved
 * copy and its kept room. New buffers come from BankPictureAlloc, which frees the old picture
 * first and prefers the bank's room to fresh memory. BankPush moves the picture aside, BankRecover
 * copies it back with the push still in force, and BankPop moves it back and ends the push.
 * BankInitTable reads the screen size, so that has to be set before it runs.
 */
#include "graphics/bank.h"

#include <algorithm>
#include <functional>

#include "blit/compose.h"
#include "core/services/fmt.h"
#include "core/services/trace.h"
#include "graphics/frame.h"

GrpBank gBankTable[kGrpBankCount];
int32_t gGrpScreenWidth = 640, gGrpScreenHeight = 480;
int32_t gScreenBankChanged;
int32_t gFullRedraw;

namespace {

constexpr const char kTag[] = "QUV_BANK";
constexpr const char kPushWarn[] =
    "\x81\x9f\x8cx\x8d\x90\x81"
    "FBANKPUSH(%03d)" /* ◆警告：BANKPUSH(%03d) */;
constexpr const char kPopWarn[] =
    "\x81\x9f\x8cx\x8d\x90\x81"
    "FBANKPOP(%03d)" /* ◆警告：BANKPOP(%03d) */;
constexpr const char kRecoverWarn[] =
    "\x81\x9f\x8cx\x8d\x90\x81"
    "FBANKRECOVER(%03d)" /* ◆警告：BANKRECOVER(%03d) */;
constexpr const char kAlreadyPushed[] =
    "\x82\xb7\x82\xc5\x82\xc9\x82"
    "a\x82`\x82m\x82j\x82o\x82t\x82r\x82g\x82\xb3\x82\xea\x82\xc4"
    "\x82\xa2\x82\xdc\x82\xb7\x81"
    "B" /* すでにＢＡＮＫＰＵＳＨされています。 */;
constexpr const char kNotPushed[] =
    "\x82"
    "a\x82`\x82m\x82j\x82o\x82t\x82r\x82g\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9"
    "\x82\xf1\x81"
    "B" /* ＢＡＮＫＰＵＳＨされていません。 */;

bool InTable(int32_t bank) { return bank >= 0 && bank < kGrpBankCount; }
bool Pushable(int32_t bank) { return bank >= 0 && bank < kGrpPushBankCount; }

void Warn(const char* format, int32_t bank, const char* detail) {
  char text[64];
  FmtString(text, sizeof text, format, bank);
  DbgMessage(text, detail, 1);
}

int32_t ScreenAlloc(GrpBank* b) { return BankPictureAlloc(b, gGrpScreenWidth, gGrpScreenHeight); }

// In 64 bits, since 32768 x 16384 pixels already make 2^31 bytes, one more than an int32_t holds.
int64_t Bytes(const GrpBank& b) { return int64_t{b.width} * b.height * 4; }

// The pictures' blocks BankFreeKeepRoom kept, each for its bank's next picture of its size: a bank
// made and freed again at every load then reuses memory the process already has.
MemHandle gRooms[kGrpBankCount];

// The room of a record of the table; null for the records outside it.
MemHandle* RoomOf(const GrpBank* b) {
  // Scratch records lie outside the table, and the plain < gives no dependable order for pointers
  // into different objects; std::less does.
  const std::less<const GrpBank*> before;
  if (before(b, gBankTable) || !before(b, gBankTable + kGrpBankCount)) return nullptr;
  return &gRooms[b - gBankTable];
}

// The bank's kept block as its zeroed picture, when it has the size.
bool TakeRoom(GrpBank* b, int32_t bytes) {
  MemHandle* room = RoomOf(b);
  return room && MemTakeKept(room, bytes, bytes, &b->pixels.handle, &b->pixels.data, kTag);
}

// A BANKPUSH copy may be the picture the window shows (bank 0 pushed while shown directly), so
// the window forgets it before it is freed.
void FreeSavedCopy(GrpBank* b) {
  GrpForgetShown(b->savedPixels.data);
  MemFree(&b->savedPixels.handle, &b->savedPixels.data);
}

}  // namespace

void BankPictureFree(GrpBank* b) {
  GrpForgetShown(b->pixels.data);
  MemFree(&b->pixels.handle, &b->pixels.data);
  b->width = b->height = 0;
}

// The old picture is gone even when the new one cannot be made, so a caller that still needs its
// pixels must build the new picture in another record, as BankPictureCutOut does.
int32_t BankPictureAlloc(GrpBank* b, int32_t width, int32_t height) {
  BankPictureFree(b);
  // This 64-bit test has to come before the int32_t products below, which rely on it not to
  // overflow.
  if (width <= 0 || height <= 0 || int64_t{width} * height * 4 > kMemMaxBlock) return 0;
  if (!TakeRoom(b, width * height * 4) &&
      !MemAlloc(&b->pixels.handle, &b->pixels.data, width * height * 4, kTag))
    return 0;
  b->width = width;
  b->height = height;
  return 1;
}

void BankPictureCopyIn(GrpBank* picture, const GrpBank& source, int32_t x, int32_t y) {
  if (!picture->pixels.data || !source.pixels.data) return;
  BltCopy(BltCopyParams{.dst = picture->pixels.data,
                        .dstWidth = picture->width,
                        .dstHeight = picture->height,
                        .src = source.pixels.data,
                        .srcWidth = source.width,
                        .srcHeight = source.height,
                        .srcX = x,
                        .srcY = y});
}

// Corners are inclusive and may come in either order. From a 64 x 48 source, (100, 50) to (-10, 9)
// becomes x 0..63 and y 9..47, a picture of 64 x 39. A rectangle outside the source leaves the
// destination as it was, while a failed allocation empties it. Without copy the new picture stays
// zeroed.
int32_t BankPictureCutOut(GrpBank* dst, const GrpBank& src, int32_t x1, int32_t y1, int32_t x2,
                          int32_t y2, int32_t copy) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 >= src.width || x2 < 0 || y1 >= src.height || y2 < 0) return 0;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, src.width - 1);
  y2 = std::min(y2, src.height - 1);
  // The new picture is built beside the source, so a bank may be cut out of itself.
  GrpBank fresh{};
  if (!BankPictureAlloc(&fresh, x2 - x1 + 1, y2 - y1 + 1)) {
    BankPictureFree(dst);
    return 0;
  }
  if (copy) BankPictureCopyIn(&fresh, src, x1, y1);
  BankPictureFree(dst);
  dst->width = fresh.width;
  dst->height = fresh.height;
  // The block now belongs to dst, so fresh must not be freed.
  dst->pixels = fresh.pixels;
  return 1;
}

void BankInitTable() {
  for (GrpBank& b : gBankTable) {
    BankPictureFree(&b);
    FreeSavedCopy(&b);
    b.pushed = 0;
  }
  // Just these two banks start with a picture; the others stay empty until something asks for a
  // buffer.
  ScreenAlloc(&gBankTable[kBankScreen]);
  ScreenAlloc(&gBankTable[kBankNext]);
}

void BankFreeTable() {
  // The start after a release makes the screen bank again, and the fade-in after a load the fade
  // bank: their rooms are kept for them.
  for (int32_t i = 0; i < kGrpBankCount; ++i)
    if (i == kBankScreen || i == kBankFadeOld)
      BankFreeKeepRoom(i);
    else
      BankFree(i);
}

void BankFree(int32_t bank) {
  if (!InTable(bank)) return;
  GrpBank& b = gBankTable[bank];
  BankPictureFree(&b);
  FreeSavedCopy(&b);
  b.pushed = 0;
}

void BankFreeKeepRoom(int32_t bank) {
  if (!InTable(bank)) return;
  GrpBank& b = gBankTable[bank];
  GrpForgetShown(b.pixels.data);
  // The block moves to the room first, which leaves the saved copy, the size and the push state
  // for BankFree to clear.
  MemKeep(&b.pixels.handle, &b.pixels.data, &gRooms[bank]);
  BankFree(bank);
}

void BankFreeRooms() {
  for (MemHandle& room : gRooms) MemFreeKept(&room);
}

void BankFreePicture(int32_t bank) {
  if (InTable(bank)) BankPictureFree(&gBankTable[bank]);
}

// The answer 0 covers a size that already fits, a bank outside the limit and a failed allocation
// alike, so it cannot be read as an error.
int32_t BankEnsureSize(int32_t bank, int32_t width, int32_t height, int32_t limit) {
  if (bank < 0 || bank >= std::min(limit, kGrpBankCount)) return 0;
  GrpBank& b = gBankTable[bank];
  if (b.pixels.handle && b.width == width && b.height == height) return 0;
  const int32_t made = BankPictureAlloc(&b, width, height);
  b.width = width;
  b.height = height;
  return made;
}

// When the allocation fails the record still comes back, with no pixels, so callers test
// pixels.data and not just the pointer.
GrpBank* BankUse(int32_t bank) {
  if (!InTable(bank)) return nullptr;
  GrpBank& b = gBankTable[bank];
  if (!b.pixels.handle) ScreenAlloc(&b);
  return &b;
}

// The picture is moved, not copied, into the saved fields. With keep 1 the bank then gets a copy
// of it to go on with; otherwise it starts empty, except that banks 0 and 1 get a zeroed
// screen-size picture.
void BankPush(int32_t bank, int32_t keep) {
  if (!Pushable(bank)) return;
  GrpBank& b = gBankTable[bank];
  if (b.pushed) {
    Warn(kPushWarn, bank, kAlreadyPushed);
    return;
  }
  b.savedWidth = b.width;
  b.savedHeight = b.height;
  b.savedPixels = b.pixels;
  b.pixels = MemBlock{};
  b.width = b.height = 0;
  // Has to be set before BankRecover is called, which refuses a bank that is not pushed.
  b.pushed = 1;
  if (keep == 1) {
    BankRecover(bank);
    return;
  }
  if (bank == kBankScreen || bank == kBankNext) ScreenAlloc(&b);
  if (bank == kBankScreen) gFullRedraw = 1;
}

// The bank bankKept keeps its contents whatever keep says. Banks already pushed are passed over,
// so BankPush has no cause to warn.
void BankPushAll(int32_t keep, int32_t bankKept) {
  for (int32_t i = 0; i < kGrpPushBankCount; ++i)
    if (!gBankTable[i].pushed) BankPush(i, i == bankKept ? 1 : keep);
}

// Drops what was drawn since the push and gives the saved block back without copying. The answer
// is 1 only when bank 0 was replaced.
int32_t BankPop(int32_t bank) {
  if (!Pushable(bank)) return 0;
  GrpBank& b = gBankTable[bank];
  if (!b.pushed) {
    Warn(kPopWarn, bank, kNotPushed);
    return 0;
  }
  BankPictureFree(&b);
  b.width = b.savedWidth;
  b.height = b.savedHeight;
  b.pixels = b.savedPixels;
  // Cleared without freeing: the block is the current picture again, and a pointer left here would
  // let FreeSavedCopy free it while in use.
  b.savedPixels = MemBlock{};
  b.savedWidth = b.savedHeight = b.pushed = 0;
  // An empty bank 0 or 1 may have been pushed, and these two get a picture again at once.
  if ((bank == kBankScreen || bank == kBankNext) && !b.pixels.handle) ScreenAlloc(&b);
  if (bank != kBankScreen) return 0;
  gFullRedraw = gScreenBankChanged = 1;
  return 1;
}

void BankPopAll() {
  for (int32_t i = 0; i < kGrpPushBankCount; ++i)
    if (gBankTable[i].pushed) BankPop(i);
}

// Copies instead of moving, so the saved picture stays and can be recovered repeatedly until
// BankPop or BankDropSaved ends the push. The answer is 1 only for bank 0.
int32_t BankRecover(int32_t bank) {
  if (!Pushable(bank)) return 0;
  GrpBank& b = gBankTable[bank];
  if (!b.pushed) {
    Warn(kRecoverWarn, bank, kNotPushed);
    return 0;
  }
  if (b.savedPixels.handle) {
    // The bank takes the saved size first, so the copy stays within both pictures.
    if (!b.pixels.handle || b.width != b.savedWidth || b.height != b.savedHeight)
      BankPictureAlloc(&b, b.savedWidth, b.savedHeight);
    if (b.pixels.data) {
      // The copy is also held to the real size of the saved block, so it does not depend on the
      // recorded width and height alone.
      int64_t bytes = std::min(Bytes(b), int64_t{MemOsSize(b.savedPixels.handle)});
      MemCopy(b.pixels.data, b.savedPixels.data, static_cast<int32_t>(bytes));
    }
  } else if (bank == kBankScreen || bank == kBankNext) {
    // The bank was empty when pushed. Banks 0 and 1 go back to a zeroed picture, where the others
    // go back to having none.
    if (b.pixels.data) {
      MemFill(b.pixels.data, static_cast<int32_t>(Bytes(b)), 0);
    } else {
      ScreenAlloc(&b);
    }
  } else {
    BankPictureFree(&b);
  }
  if (bank != kBankScreen) return 0;
  gFullRedraw = gScreenBankChanged = 1;
  return 1;
}

void BankRecoverAll() {
  for (int32_t i = 0; i < kGrpPushBankCount; ++i)
    if (gBankTable[i].pushed) BankRecover(i);
}

int32_t BankAnyPushed() {
  for (const GrpBank& b : gBankTable)
    if (b.pushed) return 1;
  return 0;
}

// Ends each push in favour of the current picture, which stays as it is; the saved one is lost.
void BankDropSaved() {
  for (int32_t i = 0; i < kGrpPushBankCount; ++i) {
    GrpBank& b = gBankTable[i];
    if (!b.pushed && !b.savedPixels.handle) continue;
    FreeSavedCopy(&b);
    b.savedWidth = b.savedHeight = b.pushed = 0;
  }
}

void BankFreeScriptBanks() {
  // Starts at 2 because the screen and the next picture outlive the script's banks.
  for (int32_t i = 2; i < kGrpPushBankCount; ++i) BankFree(i);
  BankFree(kBankKeep);
  gGrpKeepCount = -1;
}

void BankDuplicate(int32_t destination, int32_t source, int32_t copy) {
  if (!InTable(destination) || !InTable(source)) return;
  // Comes before the test for equal banks, so duplicating an empty bank onto itself still gives it
  // a screen-size picture.
  const GrpBank& src = *BankUse(source);
  if (destination == source) return;
  GrpBank& dst = gBankTable[destination];
  // Without this, BankEnsureSize would keep a buffer of the same size, and a call without copy
  // would show the old pixels instead of zeros.
  BankPictureFree(&dst);
  BankEnsureSize(destination, src.width, src.height, kGrpBankCount);
  if (copy && dst.pixels.data && src.pixels.data)
    MemCopy(dst.pixels.data, src.pixels.data, static_cast<int32_t>(Bytes(src)));
}

void BankCutOut(int32_t destination, int32_t source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t copy) {
  if (!InTable(destination) || !InTable(source)) return;
  const GrpBank& src = *BankUse(source);
  BankPictureCutOut(&gBankTable[destination], src, x1, y1, x2, y2, copy);
}

void BankSwap(int32_t a, int32_t b) {
  if (!InTable(a) || !InTable(b)) return;
  GrpBank& x = gBankTable[a];
  GrpBank& y = gBankTable[b];
  // If either bank is empty nothing changes; a swap never moves a picture into an empty bank.
  if (!x.pixels.handle || !y.pixels.handle) return;
  // Only the pictures change places: each bank keeps its own BANKPUSH state.
  std::swap(x.width, y.width);
  std::swap(x.height, y.height);
  std::swap(x.pixels, y.pixels);
}

#include "message/backlog.h"

#include <algorithm>

#include "core/config/settings.h"
#include "core/config/system.h"
#include "core/config/window.h"
#include "core/services/sjis.h"
#include "graphics/font.h"
#include "message/draw.h"
#include "message/emoji.h"
#include "message/input.h"
#include "message/window.h"
#include "state/proc.h"

MemBlock gBackRings[64];
int32_t gBackRingIndex;
int32_t gBackCount;
char gBackPageText[kBackPageTextSize];
int32_t gBackPageScene, gBackPageLine;

namespace {

int32_t gPageTextLength;

constexpr int32_t kRingBytes = kBackRingPages * static_cast<int32_t>(sizeof(BackPage));

// The slots of the rings stored into since they were made (from slot 0 on, the ring index moving
// one slot at a time); the slots after them are as the rings were made.
int32_t gSlotsStored;

// The rings' blocks kept from a release to the next start (a load releases the game and starts it
// again at once), with the count of their slots stored into: the start takes them back instead of
// new ones and zeroes only those slots.
MemHandle gRooms[64];
int32_t gRoomSlotsStored;

void FreeBlock(MemBlock* b) { MemFree(&b->handle, &b->data); }

void FreePage(BackPage* page) {
  FreeBlock(&page->log);
  page->count = page->capacity = 0;
  FreeBlock(&page->name);
}

// Frees the pages' blocks of a ring; only the slots stored into hold any.
void FreePages(MemBlock& ring) {
  auto* pages = static_cast<BackPage*>(ring.data);
  for (int32_t k = 0; pages != nullptr && k < gSlotsStored; ++k) FreePage(&pages[k]);
}

// A ring as made: the kept room with its stored slots zeroed, else a new zeroed block.
void MakeRing(MemBlock* ring, MemHandle* room) {
  const int32_t stored = gRoomSlotsStored * static_cast<int32_t>(sizeof(BackPage));
  if (MemTakeKept(room, kRingBytes, stored, &ring->handle, &ring->data, "QUV_MESS_BACK")) return;
  if (!MemAlloc(&ring->handle, &ring->data, kRingBytes, "QUV_MESS_BACK")) *ring = MemBlock{};
}

FontColor Colour(int32_t index) {
  const ColorTableEntry& e = gColorTable[std::clamp(index, 0, kColorTableSize - 1)];
  return FontColor{e.r, e.g, e.b};
}

void AppendText(const char* bytes, int32_t count, int32_t below) {
  if (gPageTextLength >= below) return;
  for (int32_t i = 0; i < count; ++i) gBackPageText[gPageTextLength++] = bytes[i];
}

// The page's text for the debug hot keys.
void AppendEntry(const MojiEntry& e) {
  if (e.kind == kMojiLineBreak) {
    AppendText("\r\n", 2, kBackPageTextSize - 3);
  } else if (e.kind == kMojiChar) {
    const char pair[2] = {static_cast<char>(e.code >> 8), static_cast<char>(e.code & 0xFF)};
    if (e.code > 0xFF)
      AppendText(pair, 2, kBackPageTextSize - 3);
    else
      AppendText(pair + 1, 1, kBackPageTextSize - 2);
  }
}

// Shadow and smoothing are dropped while paging fast through the middle of the backlog (the
// first and last pages are always drawn in full) and while skip mode is on.
bool FastDrawing(int32_t a) {
  return (gBackFastPaging && a > 0 && a < gBackCount - 1) || gMsgSkipMode != 0;
}

void SelectFont(int32_t size, bool fast) {
  FontSelect(nullptr, size, fast ? 0 : gFontUserShadow, fast ? 0 : gFontUserQuality);
}

// One picture character: plain or tinted as logged, or in the log colours; no shadow when fast.
void DrawEmoji(void* dst, int32_t w, int32_t h, int32_t x, int32_t y, int32_t number, int32_t size,
               int32_t lineHeight, bool tintedKind, int32_t textColour, int32_t shadowColour,
               bool logColours, bool fast) {
  const FontColor text = Colour(logColours ? kBackLogText : textColour);
  const FontColor shadow = Colour(logColours ? kBackLogShadow : shadowColour);
  const bool tinted = logColours || tintedKind;
  MsgDrawEmoji(dst, w, h, x, y, number, size, lineHeight, tinted ? &text : nullptr,
               fast ? nullptr : &shadow);
}

void ClearText(MwRuntime& r) {
  if (r.text.data != nullptr)
    std::fill_n(static_cast<uint8_t*>(r.text.data), int64_t{r.bufWidth} * r.bufHeight * 4, 0);
}

bool SameGeometry(int32_t n, const BackPage& p) {
  const MwRuntime& r = gMwRuntime[n];
  const MwState& s = gMwState[n];
  return p.x == s.placeX && p.y == s.placeY && p.bufferWidth == r.bufWidth &&
         p.bufferHeight == r.bufHeight && p.extentX == r.extentX && p.extentY == r.extentY &&
         p.stackOrder == s.stackOrder;
}

void DrawCharacters(int32_t n, const BackPage& p, int32_t a, bool logColours) {
  MwRuntime& r = gMwRuntime[n];
  if (p.log.data == nullptr || r.text.data == nullptr) return;
  if (gDebugMode && p.count > 0 &&
      (p.scene > gBackPageScene || (p.scene == gBackPageScene && p.line > gBackPageLine))) {
    gBackPageScene = p.scene;
    gBackPageLine = p.line;
  }
  const bool fast = FastDrawing(a);
  const auto* entries = static_cast<const MojiEntry*>(p.log.data);
  for (int32_t i = 0; i < p.count; ++i) {
    const MojiEntry& e = entries[i];
    SelectFont(e.size, fast);
    if (e.kind == kMojiChar) {
      const FontColor text = Colour(logColours ? kBackLogText : e.textColor);
      const FontColor shadow = Colour(logColours ? kBackLogShadow : e.shadowColor);
      FontDrawChar(r.text.data, nullptr, r.bufWidth, r.bufHeight, e.code, e.x, e.y, &text, &shadow,
                   nullptr, nullptr);
    } else if (e.kind == kMojiEmoji || e.kind == kMojiEmojiTinted) {
      DrawEmoji(r.text.data, r.bufWidth, r.bufHeight, e.x, e.y, e.emoji, e.size, e.lineAdvance,
                e.kind == kMojiEmojiTinted, e.textColor, e.shadowColor, logColours, fast);
    }
    if (gDebugMode) AppendEntry(e);
  }
}

// The speaker name from the name window's text position, at the configured name size.
void DrawName(int32_t n, const BackPage& p, int32_t a, bool logColours) {
  MwRuntime& r = gMwRuntime[n];
  const char* name = static_cast<const char*>(p.name.data);
  MwAllocNameWin(n, name);
  if (name == nullptr || r.nameWin.data == nullptr) return;
  const MwConfig& c = gMwConfig[n];
  const int32_t size = std::clamp(c.nameMojiSize, kFontMinSize, kFontMaxSize);
  const int32_t step = size + std::clamp(c.nameMojiRep, -size + 1, kFontMaxSize);
  const bool fast = FastDrawing(a);
  const FontColor text = Colour(logColours ? kBackLogText : p.nameStyle.textColor);
  const FontColor shadow = Colour(logColours ? kBackLogShadow : p.nameStyle.shadowColor);
  int32_t x = std::max(c.nameMojiPosX, 0);
  const int32_t y = std::max(c.nameMojiPosY, 0);
  SelectFont(size, fast);
  for (const char* q = name; *q != '\0';) {
    MsgEmojiCode e{};
    if (MsgParseEmojiCode(q, &e)) {
      DrawEmoji(r.nameWin.data, r.nameWinWidth, r.nameWinHeight, x, y, e.number, size, size,
                e.tinted != 0, p.nameStyle.textColor, p.nameStyle.shadowColor, logColours, fast);
      x += step;
      q += kEmojiCodeSize;
      continue;
    }
    const auto b = static_cast<uint8_t>(*q);
    const bool pair = StrIsLead(b) && q[1] != '\0';
    const int32_t code = pair ? b << 8 | static_cast<uint8_t>(q[1]) : b;
    FontDrawChar(r.nameWin.data, nullptr, r.nameWinWidth, r.nameWinHeight, code, x, y, &text,
                 &shadow, nullptr, nullptr);
    x += pair ? step : step / 2;
    q += pair ? 2 : 1;
  }
  ++r.nameObj.changeCounter;
}

// On older pages only the faces whose backlog value is set are shown.
void ShowFaces(int32_t n, const BackPage& p, int32_t a) {
  for (int32_t k = 0; k < kMwFaceSlots; ++k) {
    const MwFaceSlot& f = p.faces[k];
    const bool shown =
        f.name[0] != '\0' && ((a == 0 && gProc.code != ProcBackBrowse) || f.backlog != 0);
    char name[kMwFaceNameSize];
    StrCopyLimit(name, f.name, kMwFaceNameSize);
    MwSetFace(n, k, shown ? name : nullptr, 1, 0);
  }
}

void ShowWindow(int32_t n, const BackPage& p, int32_t a, bool logColours) {
  MwRuntime& r = gMwRuntime[n];
  bool cleared = false;
  if (SameGeometry(n, p)) {
    if (!(a > 0 && !r.obj.shown)) {
      ClearText(r);
      cleared = true;
    }
  } else {
    MwSetTextBufferRaw(n, p.windowWidth, p.windowHeight, p.bufferWidth, p.bufferHeight, p.extentX,
                       p.extentY);
    MwPlace(n, (p.fromRight ? 1 : 0) | (p.fromBottom ? 2 : 0), p.x, p.y);
    MwLayout(n, 0);
    if (p.stackOrder >= 0 && p.stackOrder < kMwWindowCount) gMwState[n].stackOrder = p.stackOrder;
    cleared = true;
  }
  r.obj.shown = p.open ? 1 : 0;
  if (r.obj.shown) {
    if (!cleared) ClearText(r);
    ++r.obj.changeCounter;
  }
  DrawCharacters(n, p, a, logColours);
  DrawName(n, p, a, logColours);
  ShowFaces(n, p, a);
}

// A copy of count entries (or of a NUL-terminated text) in a new block; false when it cannot be
// made, leaving the block empty.
bool CopyBlock(MemBlock* to, const void* from, int64_t bytes, const char* tag) {
  *to = MemBlock{};
  if (bytes <= 0 || bytes > kMemMaxBlock) return false;
  return MemAllocCopy(&to->handle, &to->data, from, static_cast<int32_t>(bytes), tag) != 0;
}

}  // namespace

int32_t BackRingSlot(int32_t pagesBack) {
  const int64_t slot = (int64_t{gBackRingIndex} - pagesBack) % kBackRingPages;
  return static_cast<int32_t>(slot < 0 ? slot + kBackRingPages : slot);
}

BackPage* BackRingPage(int32_t n, int32_t slot) {
  if (n < 0 || n >= kMwWindowCount || slot < 0 || slot >= kBackRingPages) return nullptr;
  auto* ring = static_cast<BackPage*>(gBackRings[n].data);
  return ring != nullptr ? &ring[slot] : nullptr;
}

void BackInit() {
  for (int32_t n = 0; n < kMwWindowCount; ++n) {
    MemBlock& ring = gBackRings[n];
    // A ring still held (a second start without a release) is let go first.
    if (ring.data != nullptr) {
      FreePages(ring);
      FreeBlock(&ring);
    }
    MakeRing(&ring, &gRooms[n]);
  }
  gSlotsStored = gRoomSlotsStored = 0;
  gBackRingIndex = gBackCount = 0;
}

void BackFree() {
  BackFreeRooms();
  for (int32_t n = 0; n < kMwWindowCount; ++n) {
    MemBlock& ring = gBackRings[n];
    FreePages(ring);
    MemKeep(&ring.handle, &ring.data, &gRooms[n]);
  }
  gRoomSlotsStored = gSlotsStored;
  gSlotsStored = 0;
  gBackRingIndex = gBackCount = 0;
}

void BackFreeRooms() {
  for (MemHandle& room : gRooms) MemFreeKept(&room);
}

void BackStorePage(int32_t advance) {
  int32_t recorded = 0;
  gSlotsStored = std::max(gSlotsStored, gBackRingIndex + 1);
  for (int32_t n = 0; n < kMwWindowCount; ++n) {
    BackPage* s = BackRingPage(n, gBackRingIndex);
    if (s == nullptr) continue;
    const BackPage& l = gMwRuntime[n].live;
    FreePage(s);
    const bool record =
        !advance || (l.open && gPlaySettings.windowMsgbkBackup && gMwState[n].msgBkBackup);
    if (record) {
      if (l.log.data != nullptr && l.count > 0 &&
          CopyBlock(&s->log, l.log.data, int64_t{l.count} * int64_t{sizeof(MojiEntry)},
                    "QUV_MOJI_BACK"))
        s->count = s->capacity = l.count;
      if (l.name.data != nullptr) {
        const char* name = static_cast<const char*>(l.name.data);
        CopyBlock(&s->name, name, StrSize(name), "QUV_NAME_BACK");
        s->nameStyle = l.nameStyle;
      }
      std::copy(l.faces, l.faces + kMwFaceSlots, s->faces);
      s->open = l.open;
      s->stackOrder = l.stackOrder;
      ++recorded;
    } else {
      s->open = 0;
    }
    s->fromRight = l.fromRight;
    s->fromBottom = l.fromBottom;
    s->x = l.x;
    s->y = l.y;
    s->windowWidth = l.windowWidth;
    s->windowHeight = l.windowHeight;
    s->bufferWidth = l.bufferWidth;
    s->bufferHeight = l.bufferHeight;
    s->extentX = l.extentX;
    s->extentY = l.extentY;
    s->scene = l.scene;
    s->line = l.line;
  }
  if (advance && recorded > 0) {
    if (gBackCount < kBackMaxCount) ++gBackCount;
    gBackRingIndex = (gBackRingIndex + 1) % kBackRingPages;
  }
}

void BackShowPage(int32_t pagesBack, int32_t fromRing, int32_t logColours) {
  if (pagesBack < 0 || pagesBack > gBackCount) return;
  gPageTextLength = 0;
  gBackPageScene = gBackPageLine = 0;
  const int32_t slot = BackRingSlot(pagesBack);
  for (int32_t n = 0; n < kMwWindowCount; ++n) {
    const BackPage* p = pagesBack == 0 && !fromRing ? &gMwRuntime[n].live : BackRingPage(n, slot);
    if (p != nullptr) ShowWindow(n, *p, pagesBack, logColours != 0);
  }
  gBackPageText[gPageTextLength] = '\0';
}

#include "graphics/object/anm.h"

#include <algorithm>
#include <cstring>

#include "core/services/bytes.h"
#include "core/services/file.h"
#include "core/services/math.h"
#include "core/services/pak.h"
#include "core/services/sjis.h"
#include "core/window/pacing.h"
#include "graphics/cachename.h"
#include "graphics/image.h"
#include "graphics/object/object.h"
#include "graphics/sprite.h"
#include "sound/lipsync.h"

AnmFile gAnmFiles[kAnmSlots];

namespace {

constexpr int32_t kStop = 1;
constexpr int32_t kGoOn = 0;
constexpr int32_t kCutHeaderSize = kChrHeaderSize + kChrPartHeaderSize;  // 208
constexpr int32_t kCutSideMax = 0xFFFF;  // a part's width and height are 16-bit
// Every walk ends within the positions of the lists; this bounds it for any state.
constexpr int32_t kWalkLimit = (kAnmAnimListMax + 1) * (kAnmSetListMax + 2) + 2;

bool InRange(int32_t slot) { return slot >= 0 && slot < kAnmSlots; }

bool HasCuts(int32_t slot) { return InRange(slot) && gAnmFiles[slot].cuts.data.handle != nullptr; }

bool ValidAnimation(int32_t slot, int32_t animation) {
  return HasCuts(slot) && animation >= 0 && animation < gAnmFiles[slot].animCount;
}

const int32_t* AnimRecord(const AnmFile& f, int32_t a) { return f.anims + a * (kAnmAnimSize / 4); }
const int32_t* SetRecord(const AnmFile& f, int32_t s) { return f.sets + s * (kAnmSetSize / 4); }
int32_t* FrameRecord(const AnmFile& f, int32_t k) { return f.frames + k * (kAnmFrameSize / 4); }

// The frame-table index at (set position s, frame position f) of an animation; -1 when the
// position holds no frame (an empty set, or a position outside the lists).
int32_t FrameAt(const AnmFile& file, int32_t a, int32_t s, int32_t f) {
  const int32_t* anim = AnimRecord(file, a);
  if (s < 0 || s >= anim[kAnmListCount]) return -1;
  const int32_t* set = SetRecord(file, anim[kAnmListFirst + s]);
  if (f < 0 || f >= set[kAnmListCount]) return -1;
  return set[kAnmListFirst + f];
}

// Normalises a position and tells whether its frame ends a group.
int32_t NextStop(const AnmFile& file, int32_t mode, int32_t a, int32_t* s, int32_t* f,
                 int32_t* end) {
  const int32_t* anim = AnimRecord(file, a);
  const int32_t n = anim[kAnmListCount];
  if (*f < 0) *f = 0;
  if (mode == kAnmLoopSet) {
    *s = anim[kAnmAnimRestart];
    if (*s >= n) {
      *f = 0;
      *end = 1;
      return kStop;
    }
    if (*f >= SetRecord(file, anim[kAnmListFirst + *s])[kAnmListCount]) {
      *f = 0;
      *end = 0;
      return kStop;
    }
  } else {
    if (*s < 0 || *s >= n) {
      *s = 0;
      *f = 0;
      *end = 1;
      return kStop;
    }
    if (*f >= SetRecord(file, anim[kAnmListFirst + *s])[kAnmListCount]) {
      *s += 1;
      *f = 0;
      *end = *s >= n ? 1 : 0;
      if (*end) *s = 0;
      return kStop;
    }
  }
  *end = 0;
  const int32_t* set = SetRecord(file, anim[kAnmListFirst + *s]);
  const int32_t wait = FrameRecord(file, set[kAnmListFirst + *f])[kAnmFrameWait];
  return wait != 0 || *f == set[kAnmListCount] - 1 ? kStop : kGoOn;
}

// Walks the group at the cursor, calling each(frame index) for its frames that exist (at most
// the 32 a part list holds); gives the frame index of the group's last position, -1 for none.
template <class Each>
int32_t WalkGroup(const AnmFile& file, int32_t mode, const AnmCursor& cursor, Each each) {
  int32_t s = cursor.set, f = cursor.frame, end = 0, drawn = 0, last = -1;
  for (int32_t guard = 0; guard < kWalkLimit; ++guard) {
    const int32_t r = NextStop(file, mode, cursor.animation, &s, &f, &end);
    last = FrameAt(file, cursor.animation, s, f);
    if (last >= 0 && drawn < kDispPartRectMax && FrameRecord(file, last)[kAnmFrameCut] != -1) {
      each(last);
      ++drawn;
    }
    if (r == kStop) break;
    ++f;
  }
  return last;
}

void ChangeCounterUp(DispObj* d) {
  d->changeCounter = static_cast<int32_t>(static_cast<uint32_t>(d->changeCounter) + 1);
}

GrpObjInstance* Instance(int32_t object, int32_t instance) {
  if (object < 0 || object >= kObjCount || instance < 0 || instance > 1) return nullptr;
  return &gGrpObjects[object].instances[instance];
}

// The lists of a file as far as they are valid: counts held to the list sizes, each list ending
// at its first number outside its table (the file's -1 end mark among them), restart positions
// below 0 taken as 0.
void TrimLists(AnmFile* f) {
  // A list's count held to 0..max and cut at its first entry outside 0..entries - 1.
  auto trim = [](int32_t* list, int32_t max, int32_t entries) {
    int32_t n = std::clamp(list[kAnmListCount], 0, max);
    for (int32_t i = 0; i < n; ++i)
      if (list[kAnmListFirst + i] < 0 || list[kAnmListFirst + i] >= entries) n = i;
    list[kAnmListCount] = n;
  };
  for (int32_t j = 0; j < f->setCount; ++j)
    trim(f->sets + j * (kAnmSetSize / 4), kAnmSetListMax, f->frameCount);
  for (int32_t a = 0; a < f->animCount; ++a) {
    int32_t* anim = f->anims + a * (kAnmAnimSize / 4);
    trim(anim, kAnmAnimListMax, f->setCount);
    if (anim[kAnmAnimRestart] < 0) anim[kAnmAnimRestart] = 0;
  }
}

// Sets the table pointers when the header and the three tables lie within the file.
bool ReadTables(AnmFile* f, int32_t size) {
  const auto* p = static_cast<const uint8_t*>(f->file.data);
  if (!p || size < kAnmHeaderSize || std::memcmp(p, kAnmMagic, 5) != 0 ||
      ReadI32(p + 8) != kAnmVersion)
    return false;
  const int32_t frames = ReadI32(p + kAnmCountsOffset);
  const int32_t sets = ReadI32(p + kAnmCountsOffset + 4);
  const int32_t anims = ReadI32(p + kAnmCountsOffset + 8);
  if (frames < 0 || sets < 0 || anims < 0) return false;
  const int64_t need = int64_t{kAnmHeaderSize} + int64_t{kAnmFrameSize} * frames +
                       int64_t{kAnmSetSize} * sets + int64_t{kAnmAnimSize} * anims;
  if (need > size) return false;
  auto* base = static_cast<uint8_t*>(f->file.data);
  f->header = base;
  f->frames = reinterpret_cast<int32_t*>(base + kAnmHeaderSize);
  f->sets = f->frames + frames * (kAnmFrameSize / 4);
  f->anims = f->sets + sets * (kAnmSetSize / 4);
  f->frameCount = frames;
  f->setCount = sets;
  f->animCount = anims;
  return true;
}

// A frame's rectangle as it is cut: the part of it on the picture, that part's corner within
// the rectangle and the rectangle's whole size.
struct CutPlan {
  int32_t x1, y1, width, height;
  int32_t partX, partY;
  int32_t frameWidth, frameHeight;
};

// Plans the cut of a frame's rectangle (corners in either order), clipped to the picture; false
// when nothing of it lies on the picture or the part cannot be placed by a part's 16-bit fields.
bool PlanCut(const int32_t* frame, const GrpImage& picture, CutPlan* c) {
  const int64_t x1 = std::min(frame[kAnmFrameX1], frame[kAnmFrameX2]);
  const int64_t x2 = std::max(frame[kAnmFrameX1], frame[kAnmFrameX2]);
  const int64_t y1 = std::min(frame[kAnmFrameY1], frame[kAnmFrameY2]);
  const int64_t y2 = std::max(frame[kAnmFrameY1], frame[kAnmFrameY2]);
  const int64_t cx1 = std::max<int64_t>(x1, 0), cy1 = std::max<int64_t>(y1, 0);
  const int64_t cx2 = std::min<int64_t>(x2, picture.width - 1);
  const int64_t cy2 = std::min<int64_t>(y2, picture.height - 1);
  if (cx1 > cx2 || cy1 > cy2) return false;
  const int64_t w = cx2 - cx1 + 1, h = cy2 - cy1 + 1;
  if (w > kCutSideMax || h > kCutSideMax || cx1 - x1 > kCutSideMax || cy1 - y1 > kCutSideMax)
    return false;
  *c = CutPlan{static_cast<int32_t>(cx1),      static_cast<int32_t>(cy1),
               static_cast<int32_t>(w),        static_cast<int32_t>(h),
               static_cast<int32_t>(cx1 - x1), static_cast<int32_t>(cy1 - y1),
               MathSat32(x2 - x1 + 1),         MathSat32(y2 - y1 + 1)};
  return true;
}

int64_t CutSize(const CutPlan& c) { return int64_t{c.width} * c.height * 4 + kCutHeaderSize; }

// Writes a planned cut as a one-part ChrSprite into its zeroed blob: the part, where it lies
// within the frame's rectangle, holds the picture's pixels as they are.
void WriteCut(uint8_t* p, const CutPlan& c, const GrpImage& picture) {
  const auto put32 = [&](int32_t at, int32_t v) { WriteI32(p + at, v); };
  const auto put16 = [&](int32_t at, int32_t v) { WriteU16(p + at, static_cast<uint32_t>(v)); };
  p[0] = 1;
  put16(2, 1);
  put32(4, c.partX);
  put32(8, c.partY);
  put32(12, c.width);
  put32(16, c.height);
  put32(28, c.frameWidth);
  put32(32, c.frameHeight);
  put16(kChrHeaderSize, c.partX);
  put16(kChrHeaderSize + 2, c.partY);
  p[kChrHeaderSize + 4] = static_cast<uint8_t>(picture.kind);
  put16(kChrHeaderSize + 6, c.width);
  put16(kChrHeaderSize + 8, c.height);
  const auto* src = static_cast<const uint8_t*>(picture.data.data);
  const size_t row = size_t(c.width) * 4;
  for (int32_t r = 0; r < c.height; ++r)
    std::memcpy(p + kCutHeaderSize + r * row,
                src + (size_t(c.y1 + r) * size_t(picture.width) + size_t(c.x1)) * 4, row);
}

// Cuts every frame in order into the container, made once at its final size; equal rectangles
// share the first one's cut, and a rectangle with nothing on the picture, or past what one block
// holds, has none. The number of cuts.
int32_t CutFrames(AnmFile* f, const GrpImage& picture) {
  MemBlock planBlock{}, sizeBlock{};
  const int32_t n = f->frameCount;
  if (!MemAlloc(&planBlock.handle, &planBlock.data, n * int32_t{sizeof(CutPlan)}, "OLDANM_TMP") ||
      !MemAlloc(&sizeBlock.handle, &sizeBlock.data, n * 4, "OLDANM_TMP")) {
    MemFree(&planBlock.handle, &planBlock.data);
    return 0;
  }
  auto* plans = static_cast<CutPlan*>(planBlock.data);
  auto* sizes = static_cast<int32_t*>(sizeBlock.data);
  int64_t end = 4 + int64_t{n} * 8 + 1;  // the container so far
  int32_t cuts = 0;
  for (int32_t k = 0; k < n; ++k) {
    int32_t* frame = FrameRecord(*f, k);
    frame[kAnmFrameCut] = -1;
    if (frame[0] == 0 && frame[1] == 0 && frame[2] == 0 && frame[3] == 0) continue;
    int32_t shared = -1;
    for (int32_t j = 0; j < k && shared < 0; ++j)
      if (std::memcmp(FrameRecord(*f, j), frame, 16) == 0) shared = j;
    if (shared >= 0 && FrameRecord(*f, shared)[kAnmFrameCut] != -1) {
      frame[kAnmFrameCut] = FrameRecord(*f, shared)[kAnmFrameCut];
      continue;
    }
    CutPlan c;
    if (!PlanCut(frame, picture, &c) || end + CutSize(c) > kMemMaxBlock) continue;
    end += CutSize(c);
    plans[cuts] = c;
    sizes[cuts] = static_cast<int32_t>(CutSize(c));
    frame[kAnmFrameCut] = cuts++;
  }
  if (cuts > 0 && MemDataLinkMake(&f->cuts.data.handle, &f->cuts.data.data, n, sizes, cuts)) {
    for (int32_t i = 0; i < cuts; ++i)
      WriteCut(MemDataLinkBlob(f->cuts.data.data, i), plans[i], picture);
  } else {
    cuts = 0;
  }
  MemFree(&planBlock.handle, &planBlock.data);
  MemFree(&sizeBlock.handle, &sizeBlock.data);
  return cuts;
}

}  // namespace

void AnmClearSlot(int32_t slot) {
  if (!InRange(slot)) return;
  gAnmNames[slot] = CacheName{};
  gAnmFiles[slot] = AnmFile{};  // the file and the cut picture are forgotten, not freed
}

void AnmClearSlots() {
  for (int32_t i = 0; i < kAnmSlots; ++i) AnmClearSlot(i);
}

void AnmFreeSlots() {
  for (int32_t i = 0; i < kAnmSlots; ++i) AnmRelease(i, 1);
}

void AnmRelease(int32_t slot, int32_t force) {
  if (!InRange(slot) || !CacheNameDrop(&gAnmNames[slot], force)) return;
  MemFree(&gAnmFiles[slot].file.handle, &gAnmFiles[slot].file.data);
  ImgFree(&gAnmFiles[slot].cuts);
  AnmClearSlot(slot);
}

void AnmReloadSlots() { CacheNameReload(gAnmNames, kAnmSlots, AnmLoad); }

int32_t AnmFind(const char* name) { return CacheNameFind(gAnmNames, kAnmSlots, name); }

int32_t AnmLoad(int32_t slot, const char* name, int32_t share) {
  if (!name) return -1;
  const CacheNamePick pick = CacheNamePickSlot(gAnmNames, kAnmSlots, slot, name, share);
  if (pick.shared || pick.slot < 0) return pick.slot;
  slot = pick.slot;
  AnmFile& f = gAnmFiles[slot];
  MemFree(&f.file.handle, &f.file.data);
  ImgFree(&f.cuts);
  f = AnmFile{};
  char path[kFilePathSize];
  StrCopyLimit(path, name, sizeof path);
  FileSetExt(path, "anm");
  const int32_t size =
      PakReadFile(nullptr, path, &f.file.handle, &f.file.data, kFileBaseData, kFileKindAnm);
  int32_t cuts = 0;
  if (ReadTables(&f, size)) {
    char picture[kAnmPictureSize];
    std::memcpy(picture, f.header + kAnmPictureOffset, sizeof picture);
    picture[sizeof picture - 1] = '\0';
    GrpImage image{};
    if (picture[0] != '\0' && picture[0] != '*' && picture[0] != '?') ImgLoad(&image, picture);
    TrimLists(&f);
    if (image.data.data && image.kind != kImgParts && f.frameCount > 0) cuts = CutFrames(&f, image);
    ImgFree(&image);
  }
  if (cuts == 0) {
    AnmRelease(slot, 1);
    return -1;
  }
  f.cuts.kind = kImgParts;
  f.cuts.width = f.cuts.height = 0;
  if (share == 1) CacheNameHold(&gAnmNames[slot], name, pick);
  return slot;
}

int32_t AnmHasAnimation(int32_t slot, int32_t animation) {
  return ValidAnimation(slot, animation) ? 1 : 0;
}

void AnmPlayerReset(AnmPlayer* player, int32_t mode) {
  player->noChange = 0;
  player->paused = 0;
  player->stepState = 1;
  player->mode = mode;
  player->passCount = 0;
  player->atEnd = 0;
  player->waitOverride = -1;
  player->previousOverride = -1;
  player->releaseRequest = 0;
}

void AnmStart(int32_t object, int32_t instance, int32_t animation, int32_t mode) {
  GrpObjInstance* in = Instance(object, instance);
  if (!in || in->kind != kObjKindAnm || !AnmHasAnimation(in->slot, animation)) return;
  in->cursor = AnmCursor{animation, 0, 0};
  AnmPlayerReset(&in->player, mode);
  AnmSeekRest(object, instance, mode);
}

void AnmSeekRest(int32_t object, int32_t instance, int32_t mode) {
  GrpObjInstance* in = Instance(object, instance);
  if (!in || in->kind != kObjKindAnm || (mode != kAnmBlink && mode != kAnmLipSync)) return;
  AnmSeekLast(in->slot, &in->cursor, &in->player);
}

void AnmSeekLast(int32_t slot, AnmCursor* cursor, AnmPlayer* player) {
  if (!ValidAnimation(slot, cursor->animation)) {
    player->mode = kAnmInvalid;
    return;
  }
  const AnmFile& file = gAnmFiles[slot];
  int32_t s = cursor->set, f = cursor->frame, end = 0;
  int32_t candS = s, candF = f;
  bool open = false;
  for (int32_t guard = 0; guard < kWalkLimit; ++guard) {
    const int32_t r = NextStop(file, player->mode, cursor->animation, &s, &f, &end);
    if (r == kStop && end == 1) {
      cursor->set = candS;
      cursor->frame = candF;
      return;
    }
    if (!open) {
      candS = s;
      candF = f;
    }
    open = r == kGoOn;
    ++f;
  }
}

void AnmSetWait(int32_t slot, const AnmCursor* cursor, AnmPlayer* player) {
  if (!ValidAnimation(slot, cursor->animation)) {
    if (!InRange(slot) || HasCuts(slot)) player->mode = kAnmInvalid;
    return;
  }
  const AnmFile& file = gAnmFiles[slot];
  const int32_t last = WalkGroup(file, player->mode, *cursor, [](int32_t) {});
  const int32_t wait = last >= 0 ? FrameRecord(file, last)[kAnmFrameWait] : 0;
  player->wait = wait != 0 ? wait : kAnmDefaultWait;
}

namespace {

uint32_t Rand() { return static_cast<uint32_t>(MathRandom(2)); }

int32_t Rand(int32_t base, uint32_t range) { return base + static_cast<int32_t>(Rand() % range); }

// The hold on the last group of a blinking animation, drawn by chance; previous is the hold last
// applied. Each draw is a new random number, in the order the rules name them.
int32_t BlinkHold(int32_t previous) {
  // The short hold when `keep`, else one time in three, otherwise a long one.
  const auto orLong = [](bool keep, auto hold) {
    if (keep || Rand() % 3 == 0) return hold();
    return Rand(2000, 3000);
  };
  switch (Rand() % 10) {
    case 0:
      return orLong(previous >= 1000, [] { return 0; });
    case 1:
      return orLong(previous >= 1000, [] { return 500; });
    case 2:
      return Rand(1000, 1000);
    case 3:
      return orLong(previous <= 5000, [] { return Rand(3000, 2000); });
    case 4:
      return orLong(previous <= 5000, [] { return Rand(4000, 2000); });
    case 5:
    case 6:
      return orLong(previous >= 1000 && previous <= 5000, [] { return Rand(0, 6000); });
    default:
      return Rand(2000, 4000);
  }
}

// What happens when a step reaches the end of the animation, by mode.
void EndRule(int32_t object, int32_t instance, const AnmFile& file, AnmCursor* cursor,
             AnmPlayer* p) {
  const int32_t restart = AnimRecord(file, cursor->animation)[kAnmAnimRestart];
  switch (p->mode) {
    case kAnmOnce:
      p->mode = kAnmStopped;
      break;
    case kAnmLoop:
      cursor->set = cursor->frame = 0;
      break;
    case kAnmOnceThenLoop:
      p->mode = kAnmLoopSet;
      cursor->set = restart;
      cursor->frame = 0;
      break;
    case kAnmLoopSet:
      cursor->set = restart;
      cursor->frame = 0;
      break;
    case kAnmOnceRemove:
      p->releaseRequest = 1;
      break;
    case kAnmBlink:
      if (p->atEnd == 1) {
        cursor->set = restart;
        cursor->frame = 0;
      } else {
        p->waitOverride = BlinkHold(p->previousOverride);
      }
      break;
    case kAnmLipSync:
      switch (KoeSyncGetBit()) {
        case 0:  // mouth shut: looked at again after 100 ms
          p->waitOverride = kAnmDefaultWait;
          p->noChange = 1;
          p->lipRest = 0;
          break;
        case 1:  // mouth open: the run from the restart position plays once
          cursor->set = restart;
          cursor->frame = 0;
          p->lipRest = 0;
          break;
        default:  // no voice or the voice is over
          if (p->lipRest == 0) {
            AnmSeekRest(object, instance, kAnmLipSync);
            p->lipRest = 1;
          }
          break;
      }
      break;
    default:
      break;
  }
  p->atEnd = 1;
}

}  // namespace

void AnmStep(int32_t object, int32_t instance, int32_t slot, AnmCursor* cursor, AnmPlayer* player) {
  if (!ValidAnimation(slot, cursor->animation)) {
    player->mode = kAnmInvalid;
    return;
  }
  const AnmFile& file = gAnmFiles[slot];
  int32_t s = cursor->set, f = cursor->frame, end = 0;
  for (int32_t guard = 0; guard < kWalkLimit; ++guard) {
    if (NextStop(file, player->mode, cursor->animation, &s, &f, &end) == kStop) break;
    ++f;
  }
  ++f;
  NextStop(file, player->mode, cursor->animation, &s, &f, &end);
  if (end == 0) {
    cursor->set = s;
    cursor->frame = f;
    player->atEnd = 0;
    return;
  }
  player->passCount = static_cast<int32_t>(static_cast<uint32_t>(player->passCount) + 1);
  EndRule(object, instance, file, cursor, player);
}

void AnmPlayerStep(int32_t object, int32_t instance) {
  GrpObjInstance* in = Instance(object, instance);
  if (!in) return;
  AnmPlayer* p = &in->player;
  if (p->mode >= kAnmIdle && p->mode <= kAnmStill) {
    if (p->stepState != 0) {
      ChangeCounterUp(&in->display);
      p->stepState = 0;
    }
    return;
  }
  if (p->mode < kAnmOnce || p->mode > kAnmLipSync) return;
  const int32_t now = gGameClock;
  if (p->stepState == 1) {
    p->stepState = 2;
    AnmSetWait(in->slot, &in->cursor, p);
    ChangeCounterUp(&in->display);
    return;
  }
  if (p->stepState != 0) {
    p->lastStep = now;
    p->stepState = 0;
    return;
  }
  if (p->paused || static_cast<uint32_t>(now) - static_cast<uint32_t>(p->lastStep) <
                       static_cast<uint32_t>(p->wait))
    return;
  p->lastStep = now;
  AnmStep(object, instance, in->slot, &in->cursor, p);
  if (!p->releaseRequest) {
    if (p->waitOverride != -1) {
      p->previousOverride = p->waitOverride;
      p->wait = p->waitOverride;
      p->waitOverride = -1;
    } else {
      AnmSetWait(in->slot, &in->cursor, p);
    }
    if (!p->noChange) ChangeCounterUp(&in->display);
  }
  p->noChange = 0;
}

// Follows AnmPlayerStep: a pending start or a lip-synced player moves every frame, a timed one
// when its hold has passed.
int32_t AnmPlayerRestMs(const AnmPlayer& p) {
  if (p.releaseRequest) return 0;
  if (p.mode >= kAnmIdle && p.mode <= kAnmStill) return p.stepState != 0 ? 0 : kRestUntilInput;
  if (p.mode < kAnmOnce || p.mode > kAnmLipSync) return kRestUntilInput;
  if (p.stepState != 0 || p.mode == kAnmLipSync) return 0;
  if (p.paused) return kRestUntilInput;
  return SysRestUntilEnd(p.lastStep, gGameClock, p.wait);
}

namespace {

// The slot's file while the player walks one of its animations; null while the slot has no cuts,
// and null with the player marked invalid for a slot out of range or an animation it lacks.
const AnmFile* WalkedFile(int32_t slot, const AnmCursor& cursor, AnmPlayer* player) {
  if (!InRange(slot)) {
    player->mode = kAnmInvalid;
    return nullptr;
  }
  if (!HasCuts(slot)) return nullptr;
  if (!ValidAnimation(slot, cursor.animation)) {
    player->mode = kAnmInvalid;
    return nullptr;
  }
  return &gAnmFiles[slot];
}

}  // namespace

void AnmCalcRects(int32_t slot, const DispObj* d, DispPartRects* list, const AnmCursor* cursor,
                  AnmPlayer* player) {
  if (player->mode == kAnmStill) {
    AnmCalcFrameRect(slot, player->stillFrame, d, list);
    return;
  }
  list->count = 0;
  const AnmFile* walked = WalkedFile(slot, *cursor, player);
  if (!walked) return;
  const AnmFile& file = *walked;
  WalkGroup(file, player->mode, *cursor, [&](int32_t k) {
    const int32_t* fr = FrameRecord(file, k);
    DispObjCalcPartRect(&file.cuts, d, list, list->count, fr[kAnmFrameCut], fr[kAnmFrameDx],
                        fr[kAnmFrameDy]);
    ++list->count;
  });
}

void AnmDraw(int32_t slot, const DispObj* d, const AnmCursor* cursor, AnmPlayer* player) {
  if (!d->shown || d->opacity == 0) return;
  if (player->mode == kAnmStill) {
    AnmDrawFrame(slot, player->stillFrame, d);
    return;
  }
  const AnmFile* walked = WalkedFile(slot, *cursor, player);
  if (!walked) return;
  const AnmFile& file = *walked;
  WalkGroup(file, player->mode, *cursor, [&](int32_t k) {
    const int32_t* fr = FrameRecord(file, k);
    DispObjDraw(&file.cuts, d, 0, fr[kAnmFrameCut], fr[kAnmFrameDx], fr[kAnmFrameDy]);
  });
}

namespace {

// The frame's record when the slot has cuts and the frame lies in its table with a cut.
const int32_t* CutFrame(int32_t slot, int32_t frame) {
  if (!HasCuts(slot) || frame < 0 || frame >= gAnmFiles[slot].frameCount) return nullptr;
  const int32_t* fr = FrameRecord(gAnmFiles[slot], frame);
  return fr[kAnmFrameCut] == -1 ? nullptr : fr;
}

}  // namespace

void AnmCalcFrameRect(int32_t slot, int32_t frame, const DispObj* d, DispPartRects* list) {
  list->count = 0;
  const int32_t* fr = CutFrame(slot, frame);
  if (!fr) return;
  DispObjCalcPartRect(&gAnmFiles[slot].cuts, d, list, 0, fr[kAnmFrameCut], fr[kAnmFrameDx],
                      fr[kAnmFrameDy]);
  list->count = 1;
}

void AnmDrawFrame(int32_t slot, int32_t frame, const DispObj* d) {
  const int32_t* fr = CutFrame(slot, frame);
  if (!fr || !d->shown || d->opacity == 0) return;
  DispObjDraw(&gAnmFiles[slot].cuts, d, 0, fr[kAnmFrameCut], fr[kAnmFrameDx], fr[kAnmFrameDy]);
}

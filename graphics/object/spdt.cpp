/*
 * Plays picture sequences and wrap-around scrolls into graphic banks, on top of a
 * reference-counted picture cache. A slot holds either the file as read, decoded anew for a
 * drawing, or its decoded pixels; a frame holds one reference on a slot, or only a name whose
 * picture is loaded for a single drawing. SpdtStepPlayers moves the players by the game clock and
 * requests drawings in gSpdtRedraw, which SpdtDraw carries out. Frames must be set before
 * SpdtSetup, which takes the picture size from frame 0. A player that runs out ends in SpdtStop,
 * which records its last picture on the graphics stack, draws it and releases its frames.
 */
#include "graphics/object/spdt.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/math.h"
#include "core/services/pak.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "core/window/display.h"
#include "core/window/pacing.h"
#include "graphics/bank.h"
#include "graphics/cgtable.h"
#include "graphics/dispmap.h"
#include "graphics/draw.h"
#include "graphics/g00.h"
#include "graphics/grpstack.h"
#include "graphics/hooks.h"
#include "graphics/image.h"
#include "graphics/pdt.h"
#include "graphics/texts.h"
#include "state/proc.h"

// Runs parallel to gSpdtNames: the same index gives the name, expand mode and reference count of
// the block held here. After a saved game is loaded, SpdtReloadCache fills these blocks again from
// the names.
SpdtImage gSpdtImages[kSpdtSlotCount];
// 0: nothing to draw; 1: a drawing is requested; 2: drawn since the last step. SpdtDraw acts only
// on 1 and leaves 2, and the next step of a running player turns 2 back to 0.
int32_t gSpdtRedraw[kSpdtPlayerCount];

namespace {

constexpr char kTagExpand[] = "SERIALPDT_EXPAND";
constexpr char kTagExpandTmp[] = "SERIALPDT_EXPAND_TMP";
constexpr char kTagExpandOne[] = "SERIALPDT_EXPAND_ONE";
constexpr char kTagSwap[] = "QUV_BANK_serialpdt_swap";
constexpr char kTagScrollRow[] = "SERIALPDT_SCROLL_ROW";
// ■ＥＲＲ：シリアルＰＤＴのアニメ枚数が%$d枚を超えました。
constexpr char kTooManyFrames[] =
    "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46\x83\x56\x83\x8a\x83\x41\x83\x8b\x82\x6f\x82\x63\x82"
    "\x73\x82\xcc\x83\x41\x83\x6a\x83\x81\x96\x87\x90\x94\x82\xaa%$d\x96\x87\x82\xf0\x92\xb4\x82"
    "\xa6\x82\xdc\x82\xb5\x82\xbd\x81\x42";

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kSpdtSlotCount; }
bool ValidPlayer(int32_t player) { return player >= 0 && player < kSpdtPlayerCount; }
// Modes 1 and 2 copy a frame unscaled, 3 and 4 stretch it to the player's rectangle. The odd ones
// stop after their end frame, the even ones loop; SpdtFinish relies on this pairing when it lowers
// the mode by one.
bool FrameMode(int32_t mode) { return mode >= 1 && mode <= 4; }
// Mode 5 scrolls once and stops, mode 6 starts over after each period.
bool ScrollMode(int32_t mode) { return mode == 5 || mode == 6; }

// The serial-picture status window of the debug tools follows each player's changes.
void Touch(int32_t player) {
  if (gGrpDbgHooks.serialPdtTouch) gGrpDbgHooks.serialPdtTouch(player);
}

// The player's frame count as it may be used (a saved record may hold anything).
int32_t Count(const SpdtPlayer& p) { return std::clamp(p.count, 0, kSpdtFrameMax); }

// A frame's name, terminated, into a buffer of the field's size.
void FrameName(const SpdtFrame& f, char* out) { StrCopyLimit(out, f.name, kCacheNameSize); }

// A picture file read whole and its header: the size (refused when not 1..kGrpMaxSide) and the
// alpha information.
struct Picture {
  // Owned by whoever holds the Picture after a successful read: it is either freed or handed on to
  // a cache slot. SpdtExpandTemp is the exception, where it only refers to the slot's own block.
  MemBlock file{};
  int32_t size = 0;
  int32_t source = 0;  // 0 G00, 1 PDT
  int32_t width = 0, height = 0, alpha = 0;
};

// Missing means that no file was found for the name, Unreadable that one was found but its data or
// header was refused. The two lead to different boxes.
enum class Read { Ok, Missing, Unreadable };

// Finds the file by name, reads it whole and lets the folder it was found in decide which header
// reader applies. Only on Ok does the caller receive a block to free; f is needed afterwards to
// name an unreadable file.
Read ReadPicture(const char* name, ImgPictureFile* f, Picture* p) {
  if (!name || !ImgFindPicture(name, f)) return Read::Missing;
  p->size = PakReadFile(nullptr, f->name, &p->file.handle, &p->file.data, kFileBaseData, f->folder);
  bool ok = p->size > 0 && p->file.data;
  if (ok && f->folder == kFileKindG00) {
    int32_t type = 0;
    ok = G00ReadInfo(p->file.data, p->size, &type, &p->width, &p->height) != 0;
    p->alpha = type == 2 ? 1 : 0;
    p->source = 0;
  } else if (ok) {
    ok = PdtReadInfo(p->file.data, p->size, &p->width, &p->height, &p->alpha) != 0;
    p->source = 1;
  }
  // A picture without pixels can be neither drawn nor scrolled through.
  ok = ok && p->width > 0 && p->height > 0 && p->width <= kGrpMaxSide && p->height <= kGrpMaxSide;
  if (ok) return Read::Ok;
  // A file may have been read and then refused for its header, so its block is released here.
  MemFree(&p->file.handle, &p->file.data);
  return Read::Unreadable;
}

// What a failed load reports: the text of its box and the name that fills it; no text, nothing.
struct Failure {
  const char* format = nullptr;
  char name[kFilePathSize] = "";
};

// Names the file that was actually found, not the name asked for.
Failure Unreadable(const ImgPictureFile& f) {
  Failure failure{kTxtFileUnreadable};
  StrCopyLimit(failure.name, f.name, kFilePathSize);
  return failure;
}

Failure ReadFailure(Read r, const char* name, const ImgPictureFile& f) {
  if (r == Read::Unreadable) return Unreadable(f);
  // No file was found, so the requested name is reported with the extension pdt; Report then has
  // the line on the error stream built from the lookup list.
  Failure failure{kTxtFileMissing};
  StrCopyLimit(failure.name, name ? name : "", kFilePathSize);
  FileSetExt(failure.name, "pdt");
  return failure;
}

// The box; a missing picture's line on the error stream names both files looked for.
void Report(const Failure& failure) {
  if (!failure.format) return;
  if (failure.format == kTxtFileMissing) {
    ImgMissingReport(failure.name, kImgPictureLookup, 2);
  } else {
    ImgFileBox(failure.format, failure.name);
  }
}

// A frame picture loaded when drawn fails again at every drawing: its box is shown once per name
// for each set-up of the player (the frames whose box was shown, a bit each), and later failures
// go to the debug log.
uint64_t gMissShown[kSpdtPlayerCount];

// The search goes by name, not by frame number: if frames 2 and 7 share a missing picture, the box
// shown for frame 2 also silences frame 7. The mask holds 64 bits, so kSpdtFrameMax must not
// exceed 64.
void ReportMiss(int32_t player, int32_t frame, const Failure& failure) {
  if (!failure.format) return;
  const SpdtFrame* frames = gSpdtPlayers[player].frames;
  bool shown = false;
  for (int32_t j = 0; j < kSpdtFrameMax && !shown; ++j)
    shown = (gMissShown[player] >> j & 1) &&
            std::strncmp(frames[j].name, frames[frame].name, kCacheNameSize) == 0;
  if (!shown) {
    gMissShown[player] |= uint64_t{1} << frame;
    Report(failure);
    return;
  }
  char text[kFilePathSize + 64];
  FmtString(text, sizeof text, failure.format, failure.name);
  DbgMessage(text, nullptr, 0);
}

int32_t LoadSlot(int32_t slot, const char* name, int32_t expand, int32_t share, Failure* failure);

// Decodes a read picture into a new block of its pixels (and gives the PDT mask result).
bool Expand(const Picture& p, MemBlock* out, const char* tag, int32_t* maskResult) {
  *out = MemBlock{};
  *maskResult = 0;
  if (p.source == 0) {
    // Four bytes for each pixel, the layout that the copying and stretching calls below are given.
    if (!MemAlloc(&out->handle, &out->data, p.width * p.height * 4, tag)) return false;
    if (G00DecodePixels(p.file.data, p.size, &out->handle, &out->data, p.width * p.height * 4,
                        kTagExpandTmp))
      return true;
  } else {
    int32_t w = 0, h = 0;
    // The decoded size must equal the header's, since later drawings step through the block with
    // the header's width and height.
    if (PdtDecode(p.file.data, p.size, &out->handle, &out->data, 0, &w, &h, maskResult) &&
        w == p.width && h == p.height)
      return true;
  }
  MemFree(&out->handle, &out->data);
  return false;
}

// The picture of a frame for one drawing: its slot, or a share loaded now (released after).
struct FramePicture {
  int32_t slot = -1;
  bool temporary = false;
};

// A frame with a slot uses it without touching the count. Otherwise the picture is looked up or
// loaded as a share: if the cache already holds it with a count of 2, the count becomes 3 until
// GiveBack returns it to 2; a picture loaded just for this drawing goes from 1 to 0 and is freed.
FramePicture TakeFrame(int32_t player, int32_t frame) {
  SpdtFrame& f = gSpdtPlayers[player].frames[frame];
  FramePicture fp{f.slot, false};
  if (fp.slot != -1) return fp;
  char name[kCacheNameSize];
  FrameName(f, name);
  if (name[0] == '\0') return fp;
  Failure failure;
  fp.slot = LoadSlot(-1, name, kSpdtEither, 1, &failure);
  fp.temporary = fp.slot >= 0;
  // The frame keeps its name as the lookup left it: as the slot holds it.
  if (fp.temporary) StrCopyLimit(f.name, gSpdtNames[fp.slot].name, kCacheNameSize);
  // Called after success too; a failure without a format reports nothing. That is also the case
  // when no cache slot was free.
  ReportMiss(player, frame, failure);
  return fp;
}

void GiveBack(const FramePicture& fp) {
  if (fp.temporary) SpdtRelease(fp.slot, 0);
}

// The bank-0 block swap of a kept whole-screen frame: the decoded block becomes the bank's
// pixels, and the presented buffer follows it at once, so nothing shows the freed block.
void SwapIntoBank(GrpBank& b, MemBlock* decoded, int32_t width, int32_t height) {
  // Must be decided before the old block is freed and replaced, while b.pixels.data still is the
  // address the presented buffer is compared with.
  const bool presented = gBackBuffer != nullptr && gBackBuffer == b.pixels.data;
  MemFree(&b.pixels.handle, &b.pixels.data);
  // The bank owns the block from here on. The caller's variable is emptied below so that its own
  // MemFree does not release the bank's pixels.
  b.pixels = *decoded;
  *decoded = MemBlock{};
  MemCheckUpdate(b.pixels.handle, -1, kTagSwap);
  if (presented) ProcSetScreenBuffer(static_cast<uint8_t*>(b.pixels.data));
  DispMapMarkRect(0, 0, width - 1, height - 1);
}

void DrawPixels(const SpdtPlayer& p, const uint8_t* pixels, int32_t w, int32_t h, int32_t alpha,
                int32_t mark) {
  // Modes 1 and 2 use only the corner (x1, y1) as the target; the stretching modes use both
  // corners and take no alpha.
  if (p.mode <= 2) {
    BankCopyFromPixels(0, 0, w - 1, h - 1, pixels, alpha, w, h, p.x1, p.y1, p.bank, mark);
  } else {
    BankStretchFromPixels(0, 0, w - 1, h - 1, pixels, w, h, p.x1, p.y1, p.x2, p.y2, p.bank, mark);
  }
}

// Decoded pixels are drawn straight from the slot, while a kept file is decoded into a temporary
// block first. The picture is given back at the end whether or not anything was drawn.
void DrawFrame(int32_t player, int32_t frame, int32_t mark) {
  const SpdtPlayer& p = gSpdtPlayers[player];
  const FramePicture fp = TakeFrame(player, frame);
  const uint8_t* pixels = nullptr;
  int32_t w = 0, h = 0, alpha = 0;
  const int32_t kind = SpdtGetImage(fp.slot, &pixels, &w, &h, &alpha);
  if (kind == 1) {
    DrawPixels(p, pixels, w, h, alpha, mark);
  } else if (kind == 2) {
    MemBlock tmp{};
    if (SpdtExpandTemp(fp.slot, &tmp)) {
      GrpBank* b = p.bank >= 0 && p.bank < kGrpBankCount ? &gBankTable[p.bank] : nullptr;
      // An unscaled picture without alpha that starts at (0, 0) and has exactly the bank's size
      // replaces all of the bank's pixels, so the block itself can change hands instead of being
      // copied.
      if (p.mode <= 2 && alpha == 0 && p.x1 == 0 && p.y1 == 0 && b && b->pixels.data &&
          b->width == w && b->height == h) {
        SwapIntoBank(*b, &tmp, w, h);
      } else {
        DrawPixels(p, static_cast<const uint8_t*>(tmp.data), w, h, alpha, mark);
      }
      MemFree(&tmp.handle, &tmp.data);
    }
  }
  GiveBack(fp);
}

}  // namespace

// ---- cache ----

void SpdtClearCache() {
  for (int32_t s = 0; s < kSpdtSlotCount; ++s) SpdtClearSlot(s);
}

// Forgets the block without freeing it. SpdtRelease therefore frees first and clears afterwards; a
// direct call suits only a slot that owns nothing.
void SpdtClearSlot(int32_t slot) {
  if (!ValidSlot(slot)) return;
  gSpdtNames[slot] = SpdtName{};
  gSpdtImages[slot] = SpdtImage{};
}

// Forced, so blocks go even while frames still count references on them.
void SpdtFreeCache() {
  for (int32_t s = 0; s < kSpdtSlotCount; ++s) SpdtRelease(s, 1);
}

void SpdtRelease(int32_t slot, int32_t force) {
  if (!ValidSlot(slot)) return;
  SpdtName& n = gSpdtNames[slot];
  // A forced release of a free slot brings the count to -1 for a moment; SpdtClearSlot below sets
  // it back to 0, the value that marks a slot as free.
  --n.refCount;
  if (!force && n.refCount > 0) return;
  MemFree(&gSpdtImages[slot].block.handle, &gSpdtImages[slot].block.data);
  SpdtClearSlot(slot);
}

namespace {

// The first slot in use with the expand mode that holds the name, its count raised; -1 when none.
// Each slot it compares with keeps its name upper-cased, and *compared tells whether there was
// one: a name stored after such a lookup is kept upper-cased as well. A name longer than the 19
// bytes a slot keeps equals no stored name.
int32_t FindSlot(const char* name, int32_t expand, bool* compared) {
  if (!name) return -1;
  const bool fits = StrSize(name) <= kCacheNameSize;
  char wanted[kCacheNameSize];
  StrCopyLimit(wanted, name, kCacheNameSize);
  StrChangeCase(wanted, 1);
  for (int32_t s = 0; s < kSpdtSlotCount; ++s) {
    SpdtName& n = gSpdtNames[s];
    // The same picture can be in the cache twice, once kept and once expanded, so a slot in the
    // other mode is no match.
    if (n.refCount == 0 || n.expandMode != expand) continue;
    *compared = true;
    n.name[kCacheNameSize - 1] = '\0';
    StrChangeCase(n.name, 1);
    // A name that is too long still walks the whole table, because the upper-casing and *compared
    // must come out as for any other lookup. Without the length test its cut form could match a
    // different picture.
    if (!fits || StrCompare(n.name, wanted) != 0) continue;
    ++n.refCount;
    return s;
  }
  return -1;
}

}  // namespace

int32_t SpdtFind(const char* name, int32_t expand) {
  bool compared = false;
  return FindSlot(name, expand, &compared);
}

// A slot is free by its count alone; -1 means the cache is full.
int32_t SpdtFindFree() {
  for (int32_t s = 0; s < kSpdtSlotCount; ++s)
    if (gSpdtNames[s].refCount == 0) return s;
  return -1;
}

namespace {

// SpdtLoad, giving what it would report instead of its box.
int32_t LoadSlot(int32_t slot, const char* name, int32_t expand, int32_t share, Failure* failure) {
  // With share set, the cache is searched first and the slot's record is written anew. With share
  // 0 the record stays as it is, including its count, which is how SpdtReloadCache fills a slot
  // that saved frames still refer to.
  bool compared = false;
  if (share) {
    int32_t found = -1;
    if (expand == kSpdtEither) {
      // A kept copy is preferred over an expanded one, and if neither exists the picture is loaded
      // as kept.
      found = FindSlot(name, kSpdtKept, &compared);
      if (found < 0) found = FindSlot(name, kSpdtExpanded, &compared);
    } else {
      found = FindSlot(name, expand, &compared);
    }
    if (found >= 0) return found;
    if (expand == kSpdtEither) expand = kSpdtKept;
  }
  if (slot == -1) slot = SpdtFindFree();
  if (gCgAutoMark && name) CgMarkSeen(name, 1);
  // Reached with -1 when no slot is free. Nothing is put into *failure, so the caller gets -1
  // without a box.
  if (!ValidSlot(slot)) return -1;
  ImgPictureFile f{};
  Picture p;
  const Read r = ReadPicture(name, &f, &p);
  if (r != Read::Ok) {
    *failure = ReadFailure(r, name, f);
    // Forced, so that the slot ends up free whatever count it had; on a reload this is what lets
    // SpdtReloadCache recognise the frames that lost their picture.
    SpdtRelease(slot, 1);
    return -1;
  }
  SpdtName& n = gSpdtNames[slot];
  if (share) {
    n.expandMode = expand;
    n.refCount = 1;
    StrCopyLimit(n.name, name, kCacheNameSize);
    // Stored as the lookup left the name: upper-cased once it was compared with a slot.
    if (compared) StrChangeCase(n.name, 1);
  }
  SpdtImage& img = gSpdtImages[slot];
  // The slot's former block goes only now, after the new file has been read and accepted.
  MemFree(&img.block.handle, &img.block.data);
  img.source = p.source;
  img.width = p.width;
  img.height = p.height;
  img.alpha = p.alpha;
  // The record's mode decides, not the argument: with share 0 the record was not written above.
  if (n.expandMode != kSpdtKept) {
    int32_t mask = 0;
    const bool ok = Expand(p, &img.block, kTagExpand, &mask);
    MemFree(&p.file.handle, &p.file.data);
    if (!ok) {
      *failure = Unreadable(f);
      SpdtRelease(slot, 1);
      return -1;
    }
  } else {
    // The file block passes to the slot and must not be freed here. Its byte size is stored with
    // it because decoding needs it later.
    img.block = p.file;
    img.size = p.size;
  }
  return slot;
}

}  // namespace

// The loading call for outside callers: a failure shows its box at once, whereas TakeFrame goes
// through LoadSlot and ReportMiss to keep repeated drawings quiet.
int32_t SpdtLoad(int32_t slot, const char* name, int32_t expand, int32_t share) {
  Failure failure;
  const int32_t loaded = LoadSlot(slot, name, expand, share, &failure);
  Report(failure);
  return loaded;
}

// Brings the saved records into range, then loads their pictures into the same slot numbers, so
// that the frames' slot values and the reference counts stay valid.
void SpdtReloadCache() {
  for (int32_t s = 0; s < kSpdtSlotCount; ++s) {
    SpdtName& n = gSpdtNames[s];
    n.name[kCacheNameSize - 1] = '\0';
    if (n.refCount < 0) n = SpdtName{};  // a saved count below 0 holds nothing
    if (n.refCount == 0) continue;
    if (n.expandMode != kSpdtKept && n.expandMode != kSpdtExpanded) n.expandMode = kSpdtKept;
    char name[kCacheNameSize];
    // A copy, because a failed load clears the record that n.name lies in.
    StrCopyLimit(name, n.name, kCacheNameSize);
    SpdtLoad(s, name, n.expandMode, 0);
  }
  // A frame whose slot could not be loaded again loads its picture by name when drawn; it
  // holds no reference on the slot, which a later load may give to another picture.
  for (int32_t i = 0; i < kSpdtPlayerCount; ++i)
    for (SpdtFrame& f : gSpdtPlayers[i].frames)
      if (f.slot != -1 && (!ValidSlot(f.slot) || gSpdtNames[f.slot].refCount <= 0)) f.slot = -1;
}

// Answers 0 for no picture, with the outputs left alone; 1 for decoded pixels; 2 for a kept file,
// where size and alpha are set but *pixels is not, and SpdtExpandTemp must supply the pixels.
int32_t SpdtGetImage(int32_t slot, const uint8_t** pixels, int32_t* width, int32_t* height,
                     int32_t* alpha) {
  if (!ValidSlot(slot) || gSpdtNames[slot].refCount <= 0 || !gSpdtImages[slot].block.data) return 0;
  const SpdtImage& img = gSpdtImages[slot];
  *width = img.width;
  *height = img.height;
  *alpha = img.alpha;
  if (gSpdtNames[slot].expandMode == kSpdtKept) return 2;
  *pixels = static_cast<const uint8_t*>(img.block.data);
  return 1;
}

// Gives the caller a decoded block of its own to free; the slot keeps its file. Answers 0 for a
// slot that is not in kept mode.
int32_t SpdtExpandTemp(int32_t slot, MemBlock* out) {
  *out = MemBlock{};
  if (!ValidSlot(slot) || gSpdtNames[slot].refCount <= 0 ||
      gSpdtNames[slot].expandMode != kSpdtKept)
    return 0;
  const SpdtImage& img = gSpdtImages[slot];
  if (!img.block.data) return 0;
  Picture p;
  // Shares the slot's block without taking it over, so p.file must not be freed here.
  p.file = img.block;
  p.size = img.size;
  p.source = img.source;
  p.width = img.width;
  p.height = img.height;
  int32_t mask = 0;
  return Expand(p, out, kTagExpandOne, &mask) ? 1 : 0;
}

// ---- players ----

void SpdtClearPlayers() {
  for (int32_t i = 0; i < kSpdtPlayerCount; ++i) SpdtClearPlayer(i);
}

// Forgets the frames' slots without releasing their references; SpdtFreePlayer is the call that
// gives them back.
void SpdtClearPlayer(int32_t player) {
  if (!ValidPlayer(player)) return;
  SpdtPlayer& p = gSpdtPlayers[player];
  p.mode = 0;
  for (SpdtFrame& f : p.frames) f.slot = -1;
  gSpdtRedraw[player] = 0;
  gMissShown[player] = 0;
}

void SpdtFreePlayers() {
  for (int32_t i = 0; i < kSpdtPlayerCount; ++i) SpdtFreePlayer(i);
}

void SpdtFreePlayer(int32_t player) {
  if (!ValidPlayer(player)) return;
  SpdtPlayer& p = gSpdtPlayers[player];
  if (p.mode != 0) {
    p.mode = 0;
    for (SpdtFrame& f : p.frames) {
      // One reference for each frame that has a slot. Two frames on the same slot therefore need a
      // count of two.
      if (f.slot != -1) SpdtRelease(f.slot, 0);
      f.slot = -1;
      MemFill(f.name, kCacheNameSize, 0);
    }
  }
  Touch(player);
}

// Starts a player whose frames were already given through SpdtSetFrame. Scroll points are held
// inside frame 0's picture, and a start frame outside the count is moved to the nearest valid one:
// with 8 frames, 12 becomes 7 and -3 becomes 0.
void SpdtSetup(int32_t player, int32_t bank, int32_t mode, int32_t paused, int32_t hidden,
               int32_t redraw, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t startX,
               int32_t startY, int32_t endX, int32_t endY, int32_t count, int32_t start,
               int32_t period) {
  if (!ValidPlayer(player)) return;
  SpdtPlayer& p = gSpdtPlayers[player];
  p.mode = mode;
  p.paused = paused;
  p.hidden = hidden;
  p.bank = bank;
  p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
  p.keep = 1;
  p.transient = 0;
  // Without a picture for frame 0 no size is known: the scroll points then stay at 0.
  const uint8_t* pixels = nullptr;
  int32_t w = 0, h = 0, alpha = 0;
  if (!SpdtGetImage(p.frames[0].slot, &pixels, &w, &h, &alpha)) w = h = 0;
  auto clampTo = [](int32_t v, int32_t size) { return size > 0 ? std::clamp(v, 0, size - 1) : 0; };
  p.startX = clampTo(startX, w), p.startY = clampTo(startY, h);
  p.endX = clampTo(endX, w), p.endY = clampTo(endY, h);
  p.curX = p.startX, p.curY = p.startY;
  // Counts positions with both ends included: a scroll from 10 to 0 has 11.
  p.spanX = std::abs(p.startX - p.endX) + 1;
  p.spanY = std::abs(p.startY - p.endY) + 1;
  p.width = w, p.height = h;
  p.period = period;
  // Must come before the start frame is set, which depends on the limited count.
  SpdtSetCount(player, count);
  p.current = start >= p.count ? p.count - 1 : start < 0 ? 0 : start;
  // -1 makes the first step only take the time, so frame 0 gets its full wait however long ago the
  // set-up was.
  p.lastAdvance = -1;
  p.lastDrawn = p.lastX = p.lastY = -1;
  gSpdtRedraw[player] = redraw;
  gMissShown[player] = 0;
  // Without frames there is nothing to play: the player stays free.
  if (p.count == 0) p.mode = 0;
  Touch(player);
}

// Stores the slot without raising its count: the frame takes over a reference the caller holds,
// and SpdtFreePlayer releases it. A slot of -1 with a name makes the picture load whenever the
// frame is drawn.
void SpdtSetFrame(int32_t player, int32_t frame, int32_t slot, const char* name, int32_t wait) {
  if (!ValidPlayer(player) || frame < 0 || frame >= kSpdtFrameMax) return;
  SpdtFrame& f = gSpdtPlayers[player].frames[frame];
  // The frame may have a new picture, whose failure deserves its own box.
  gMissShown[player] &= ~(uint64_t{1} << frame);
  f.slot = slot;
  f.wait = wait;
  MemFill(f.name, kCacheNameSize, 0);
  if (name) StrCopyLimit(f.name, name, kCacheNameSize);
  Touch(player);
}

void SpdtSetCount(int32_t player, int32_t count) {
  if (!ValidPlayer(player)) return;
  if (count > kSpdtFrameMax) {
    char text[160];
    FmtString(text, sizeof text, kTooManyFrames, kSpdtFrameMax);
    DbgMessage(text, nullptr, 1);
    count = kSpdtFrameMax;
  }
  SpdtPlayer& p = gSpdtPlayers[player];
  p.count = std::max(count, 0);
  // Becomes -1 for a count of 0. SpdtFinish may later set an earlier end.
  p.end = p.count - 1;
}

void SpdtSetPause(int32_t player, int32_t paused) {
  if (!ValidPlayer(player)) return;
  SpdtPlayer& p = gSpdtPlayers[player];
  p.paused = paused;
  // Resuming also requests a drawing and makes the player visible to the transition calls, which
  // skip hidden ones.
  if (paused == 0) {
    gSpdtRedraw[player] = 1;
    p.hidden = 0;
  }
  Touch(player);
}

void SpdtSetPauseAll(int32_t paused) {
  for (int32_t i = 0; i < kSpdtPlayerCount; ++i) SpdtSetPause(i, paused);
}

void SpdtMarkTransient(int32_t player) {
  if (!ValidPlayer(player)) return;
  gSpdtPlayers[player].transient = 1;
  gSpdtPlayers[player].hidden = 0;
}

// A scroll stops at once; a frame sequence plays on to endFrame, or to its last frame if endFrame
// is out of range. With 10 frames in mode 2, frame 7 current and endFrame 3, it becomes mode 1,
// shows 7, 8, 9, 0, 1, 2, 3 and then stops.
void SpdtFinish(int32_t player, int32_t endFrame) {
  if (!ValidPlayer(player)) return;
  SpdtPlayer& p = gSpdtPlayers[player];
  if (ScrollMode(p.mode)) {
    SpdtStop(player);
    return;
  }
  if (!FrameMode(p.mode)) return;
  if (p.mode == 2 || p.mode == 4) --p.mode;
  p.end = endFrame >= 0 && endFrame < Count(p) ? endFrame : Count(p) - 1;
}

void SpdtStop(int32_t player) {
  if (!ValidPlayer(player)) return;
  // Must precede the drawing. After the last of 10 frames, current is already 10, and SpdtDraw
  // copies it into lastDrawn, which the push would then reject as out of range. Freeing comes last
  // because both calls need the mode and the frames.
  SpdtPushStack(player);
  SpdtDraw(player, 1, 1);
  SpdtFreePlayer(player);
  Touch(player);
}

int32_t SpdtIsPlaying(int32_t player) {
  if (!ValidPlayer(player)) return 0;
  const SpdtPlayer& p = gSpdtPlayers[player];
  // Looping modes and both scroll modes count as not playing, so a wait on them ends immediately.
  return (p.mode == 1 || p.mode == 3) && !p.paused ? 1 : 0;
}

int32_t SpdtAnyPlaying() {
  for (int32_t i = 0; i < kSpdtPlayerCount; ++i)
    if (SpdtIsPlaying(i)) return 1;
  return 0;
}

void SpdtWaitProc(int32_t player) {
  // -1 waits for any player. A player number out of range is not playing, so its wait ends too.
  if (player == -1 ? !SpdtAnyPlaying() : !SpdtIsPlaying(player)) ProcPop();
}

namespace {

void StepFrames(int32_t i, SpdtPlayer& p, uint32_t now) {
  // The step after a drawing only clears the mark; the sequence advances at a later one.
  if (gSpdtRedraw[i] == 2) {
    gSpdtRedraw[i] = 0;
    return;
  }
  const int32_t count = Count(p);
  if (count == 0 || p.current < 0 || p.current >= count) {
    SpdtStop(i);
    return;
  }
  // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32.
  if (now - static_cast<uint32_t>(p.lastAdvance) < static_cast<uint32_t>(p.frames[p.current].wait))
    return;
  p.lastAdvance = static_cast<int32_t>(now);
  gSpdtRedraw[i] = 1;
  // At most one frame per step, however late the step comes: the wait starts again from now, so
  // frames are delayed rather than skipped.
  ++p.current;
  if (p.mode == 1 || p.mode == 3) {
    // Tests for equality, not for greater: after SpdtFinish the end may lie before the current
    // frame, which must first run to the last frame and wrap to 0.
    if (p.current == p.end + 1) {
      SpdtStop(i);
      return;
    }
  }
  if (p.current >= count) p.current = 0;
}

// Turns elapsed time into a position along the line from start to end. With a span of 101 and a
// period of 1000, t = 500 gives point 50 and t = 999 gives point 100, the end.
void StepScroll(int32_t i, SpdtPlayer& p, uint32_t now) {
  if (gSpdtRedraw[i] == 2) gSpdtRedraw[i] = 0;
  const int64_t span = std::max(p.spanX, p.spanY);
  int64_t n;
  bool finished = false;
  if (p.period <= 0) {
    // A period of no time: the scroll is over at once, at its end point.
    n = span - 1;
    finished = true;
  } else {
    const uint32_t e = now - static_cast<uint32_t>(p.lastAdvance);
    const auto period = static_cast<uint32_t>(p.period);
    uint32_t t;
    if (p.mode == 5) {
      finished = e >= period;
      t = finished ? period - 1 : e;
    } else {
      t = e % period;
    }
    // Mode 6 carries the remainder over: with a period of 1000 and 1250 elapsed, t is 250 and the
    // new period counts as begun 250 ago, so late steps do not make the scroll drift.
    if (e >= period) p.lastAdvance = static_cast<int32_t>(now - t);
    n = span * t / period;
  }
  int32_t x = 0, y = 0;
  MathLineStep(p.startX, p.startY, p.endX, p.endY, &x, &y, MathSat32(n));
  // A finished scroll must pass even if its position did not change, or it would not be stopped.
  if (x != p.curX || y != p.curY || finished) {
    p.curX = x;
    p.curY = y;
    gSpdtRedraw[i] = 1;
    // The position and the redraw request are set before this, since SpdtStop records and draws
    // curX and curY.
    if (finished) SpdtStop(i);
  }
}

}  // namespace

void SpdtStepPlayers() {
  const auto now = static_cast<uint32_t>(gGameClock);
  for (int32_t i = 0; i < kSpdtPlayerCount; ++i) {
    SpdtPlayer& p = gSpdtPlayers[i];
    if (p.mode == 0 || p.paused) continue;
    if (p.lastAdvance == -1) {
      p.lastAdvance = static_cast<int32_t>(now);
      continue;
    }
    // StepFrames may free the player and set its mode to 0, which the scroll test below then
    // rejects.
    if (FrameMode(p.mode)) StepFrames(i, p, now);
    if (ScrollMode(p.mode)) StepScroll(i, p, now);
  }
}

// Players are drawn in number order, so on the same bank a higher number covers a lower one.
void SpdtDrawBank(int32_t bank, int32_t mark) {
  for (int32_t i = 0; i < kSpdtPlayerCount; ++i)
    if (gSpdtPlayers[i].bank == bank) SpdtDraw(i, mark, 0);
}

void SpdtDraw(int32_t player, int32_t mark, int32_t useLast) {
  if (!ValidPlayer(player)) return;
  SpdtPlayer& p = gSpdtPlayers[player];
  if (p.mode == 0 || gSpdtRedraw[player] != 1) return;
  // SpdtStop passes useLast because current may already have moved past the end frame.
  const int32_t frame = useLast ? p.lastDrawn : p.current;
  if (frame < 0 || frame >= Count(p)) return;
  if (FrameMode(p.mode)) {
    DrawFrame(player, frame, mark);
  } else if (ScrollMode(p.mode)) {
    const uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0, alpha = 0;
    // Scrolling reads rows directly from the slot, so it needs decoded pixels; a kept file is not
    // drawn, and the redraw request stays.
    if (SpdtGetImage(p.frames[frame].slot, &pixels, &w, &h, &alpha) != 1) return;
    SpdtDrawScroll(p.x1, p.y1, p.x2, p.y2, p.curX, p.curY, pixels, w, h, alpha, p.bank, mark);
  } else {
    return;
  }
  // Set even if the frame's picture could not be loaded, so the same failed load is not repeated
  // until another drawing is requested.
  p.lastDrawn = p.current;
  p.lastX = p.curX;
  p.lastY = p.curY;
  gSpdtRedraw[player] = 2;
}

void SpdtDrawScroll(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sourceX,
                    int32_t sourceY, const uint8_t* pixels, int32_t width, int32_t height,
                    int32_t alpha, int32_t bank, int32_t mark) {
  if (!pixels || width <= 0 || height <= 0) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Only the part on the bank can show.
  int32_t bx1 = x1, by1 = y1, bx2 = x2, by2 = y2;
  const GrpBank* b = bank >= 0 && bank < kGrpBankCount ? &gBankTable[bank] : nullptr;
  const int32_t bw = b && b->pixels.data ? b->width : gGrpScreenWidth;
  const int32_t bh = b && b->pixels.data ? b->height : gGrpScreenHeight;
  if (!MathRectClip(0, 0, bw - 1, bh - 1, &bx1, &by1, &bx2, &by2)) return;
  const int32_t sx = std::clamp(sourceX, 0, width - 1), sy = std::clamp(sourceY, 0, height - 1);
  // The picture is laid from (x1, y1) with wrap-around: the rows within the bank start at the
  // picture point the wrap reaches there. Each picture row is laid out once across the width and
  // copied to every bank row that shows it, so a tiny picture costs what its area on the bank
  // does, not one copy per repetition.
  const int32_t w = bx2 - bx1 + 1, h = by2 - by1 + 1;
  // For x1 = -10, a source x of 5 and a picture 8 wide, bank column 0 shows picture column (5 +
  // 10) % 8 = 7.
  const int64_t col = (sx + (int64_t{bx1} - x1)) % width, row = (sy + (int64_t{by1} - y1)) % height;
  MemBlock line{};
  if (!MemAlloc(&line.handle, &line.data, w * 4, kTagScrollRow)) return;
  auto* out = static_cast<uint8_t*>(line.data);
  for (int32_t j = 0; j < std::min(h, height); ++j) {
    const uint8_t* in = pixels + (row + j) % height * width * 4;
    // Only the first run starts at col, later ones at 0. With a width of 8, col 7 and 20 pixels to
    // fill, the runs are 1, 8, 8 and 3.
    for (int64_t done = 0, from = col; done < w; from = 0) {
      const int64_t n = std::min<int64_t>(width - from, w - done);
      std::memcpy(out + done * 4, in + from * 4, static_cast<size_t>(n) * 4);
      done += n;
    }
    // 64-bit, so that adding the height cannot overflow near the bottom row.
    for (int64_t y = by1 + j; y <= by2; y += height)
      BankCopyFromPixels(0, 0, w - 1, 0, out, alpha, w, 1, bx1, static_cast<int32_t>(y), bank,
                         mark);
  }
  MemFree(&line.handle, &line.data);
}

// Records the last drawn picture in the form SpdtReplayEntry draws from. Nothing is recorded for a
// player that has not drawn yet or whose keep flag was dropped.
void SpdtPushStack(int32_t player) {
  if (!ValidPlayer(player)) return;
  SpdtPlayer& p = gSpdtPlayers[player];
  if (p.mode == 0 || !p.keep || p.lastDrawn < 0 || p.lastDrawn >= Count(p)) return;
  SpdtFrame& f = p.frames[p.lastDrawn];
  FramePicture fp;
  if (ScrollMode(p.mode))
    fp.slot = f.slot;
  else if (FrameMode(p.mode))
    fp = TakeFrame(player, p.lastDrawn);
  else
    return;
  const uint8_t* pixels = nullptr;
  int32_t w = 0, h = 0, alpha = 0;
  const int32_t kind = SpdtGetImage(fp.slot, &pixels, &w, &h, &alpha);
  // A kept file counts only for frame modes, since SpdtDraw does not show one in a scroll.
  if (kind == 1 || (kind == 2 && FrameMode(p.mode))) {
    GrpStkEntry e = GrpStkNewEntry(p.mode <= 2   ? kGrpStkSerialPdtAnm
                                   : p.mode <= 4 ? kGrpStkSerialPdtStretchAnm
                                                 : kGrpStkSerialPdtScroll);
    char name[kCacheNameSize];
    FrameName(f, name);
    GrpStkSetName(e.name, name);
    e.dstBank = p.bank;
    e.dx1 = p.x1, e.dy1 = p.y1, e.dx2 = p.x2, e.dy2 = p.y2;
    if (ScrollMode(p.mode)) {
      // For a scroll the source corner is the reached position, not a rectangle; SpdtReplayEntry
      // passes it on as the wrap start.
      e.sx1 = p.curX, e.sy1 = p.curY;
    } else {
      e.sx1 = 0, e.sy1 = 0, e.sx2 = w - 1, e.sy2 = h - 1;
    }
    GrpStkPush(e);
  }
  GiveBack(fp);
}

void SpdtMarkRedraw() {
  for (int32_t i = 0; i < kSpdtPlayerCount; ++i)
    if (gSpdtPlayers[i].mode != 0 && gSpdtPlayers[i].lastDrawn != -1) gSpdtRedraw[i] = 1;
}

// Prepares SpdtEndWipe: visible players on the screen bank lose their keep flag, either all of
// them or just the transient ones, and are then freed there unless something restores it.
void SpdtDropScreenKeep(int32_t all) {
  for (int32_t i = 0; i < kSpdtPlayerCount; ++i) {
    SpdtPlayer& p = gSpdtPlayers[i];
    if (!p.hidden && p.bank == kBankScreen && (all || p.transient)) p.keep = 0;
  }
}

// Visible players prepared on another bank move to the screen. Of those already there, the ones
// without the keep flag are freed, with no stack entry or last drawing, and the others are drawn
// again if they had drawn before.
void SpdtEndWipe() {
  for (int32_t i = 0; i < kSpdtPlayerCount; ++i) {
    SpdtPlayer& p = gSpdtPlayers[i];
    if (p.hidden) continue;
    if (p.bank != kBankScreen) {
      p.bank = kBankScreen;
    } else if (!p.keep) {
      SpdtFreePlayer(i);
    } else if (p.lastDrawn != -1) {
      gSpdtRedraw[i] = 1;
    }
    Touch(i);
  }
}

bool SpdtReadName(int32_t slot, SpdtName* out) {
  if (!ValidSlot(slot)) return false;
  *out = gSpdtNames[slot];
  return true;
}

bool SpdtReadPlayer(int32_t player, SpdtPlayer* out) {
  if (!ValidPlayer(player)) return false;
  *out = gSpdtPlayers[player];
  return true;
}

// Draws a recorded entry without the cache: the file is read, decoded, drawn with mark 0 and freed
// again. A failure shows its box and draws nothing.
void SpdtReplayEntry(const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t bank,
                     int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2, int32_t kind) {
  ImgPictureFile f{};
  Picture p;
  const Read r = ReadPicture(name, &f, &p);
  if (r != Read::Ok) {
    Report(ReadFailure(r, name, f));
    return;
  }
  MemBlock px{};
  int32_t mask = 0;
  const bool ok = Expand(p, &px, kTagExpand, &mask);
  MemFree(&p.file.handle, &p.file.data);
  if (!ok) {
    Report(Unreadable(f));
    return;
  }
  // For a G00 the header's type decides about alpha, for a PDT the mask result of the decoding.
  const int32_t alpha = p.source == 0 ? p.alpha : mask;
  const auto* pixels = static_cast<const uint8_t*>(px.data);
  if (kind == kGrpStkSerialPdtAnm)
    BankCopyFromPixels(x1, y1, x2, y2, pixels, alpha, p.width, p.height, dx1, dy1, bank, 0);
  else if (kind == kGrpStkSerialPdtStretchAnm)
    BankStretchFromPixels(x1, y1, x2, y2, pixels, p.width, p.height, dx1, dy1, dx2, dy2, bank, 0);
  else if (kind == kGrpStkSerialPdtScroll)
    SpdtDrawScroll(dx1, dy1, dx2, dy2, x1, y1, pixels, p.width, p.height, alpha, bank, 0);
  MemFree(&px.handle, &px.data);
}

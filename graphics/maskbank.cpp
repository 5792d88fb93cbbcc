#include "graphics/maskbank.h"

#include <algorithm>

#include "blit/tables.h"
#include "core/services/file.h"
#include "core/services/pak.h"
#include "core/services/sjis.h"
#include "graphics/bank.h"
#include "graphics/g00.h"
#include "graphics/image.h"
#include "graphics/m00.h"
#include "graphics/pdt.h"
#include "graphics/texts.h"
#include "graphics/wipe/mask_draw.h"

MaskBank gMaskBanks[kMaskBankCount];

namespace {

constexpr char kTagBank[] = "QUV_MASK_BANK";
constexpr char kTagLevels[] = "QUVMASK";
constexpr char kTagBankTmp[] = "QUV_G00_EXPAND_TMP";
constexpr char kTagRecordTmp[] = "QUV_M00_EXPAND_TMP";

bool ValidBank(int32_t n) { return n >= 0 && n < kMaskBankCount; }

bool WithinLimit(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= int64_t{kMaskScreensMax} * gGrpScreenWidth &&
         height <= int64_t{kMaskScreensMax} * gGrpScreenHeight;
}

// Gives the record width x height zero levels; false (record empty) outside the limit or when
// the block cannot be had.
bool AllocLevels(MaskBank* m, int32_t width, int32_t height, const char* tag) {
  MaskFreeRecord(m);
  m->param1 = m->param2 = 0;
  if (!WithinLimit(width, height)) return false;
  if (!MemAlloc(&m->handle, &m->data, width * height, tag)) return false;
  m->width = width;
  m->height = height;
  return true;
}

// The file a mask name stands for: the name with the extension that exists, and its folder.
struct MaskFile {
  char name[kFilePathSize];
  int32_t folder;  // 0 when none exists
};

// The search order: an M00 file, then the picture of the name.
constexpr ImgLookup kMaskLookup[] = {
    {"m00", kFileKindM00}, kImgPictureLookup[0], kImgPictureLookup[1]};

bool FindMask(const char* name, MaskFile* f) {
  for (const ImgLookup& o : kMaskLookup) {
    StrCopyLimit(f->name, name, kFilePathSize);
    FileSetExt(f->name, o.ext);
    if (PakFileExists(nullptr, f->name, kFileBaseData, o.folder)) {
      f->folder = o.folder;
      return true;
    }
  }
  f->folder = 0;
  return false;
}

bool LoadM00(MaskBank* m, const MemBlock& file, int32_t size) {
  return M00Decode(file.data, size, &m->handle, &m->data, &m->width, &m->height, kTagLevels) != 0;
}

// The tags of a load's blocks: the levels made from a picture, and the picture's temporary pixels.
struct LoadTags {
  const char* levels;
  const char* pixels;
};

// Each loader gives false when the file cannot be read. A picture beyond the size limit or
// without pixels is read all the same: it leaves the record empty and is no error.
bool LoadG00(MaskBank* m, const MemBlock& file, int32_t size, const LoadTags& tags) {
  int32_t type = 0, w = 0, h = 0;
  if (!G00ReadInfo(file.data, size, &type, &w, &h)) return false;
  if (!AllocLevels(m, w, h, tags.levels)) return true;
  MemBlock tmp{};
  const bool decoded =
      G00DecodePixels(file.data, size, &tmp.handle, &tmp.data, 0, tags.pixels) != 0;
  const auto* px = static_cast<const uint8_t*>(tmp.data);
  if (decoded && type == 0) MaskFromGrey(m, px, w, h);
  if (decoded && type == 1) MaskFromGreen(m, px, w, h);
  if (decoded && type != 0 && type != 1) MaskFromAlpha(m, m->width, m->height, px, w, h);
  MemFree(&tmp.handle, &tmp.data);
  if (!decoded) MaskFreeRecord(m);
  return decoded;
}

bool LoadPdt(MaskBank* m, const MemBlock& file, int32_t size) {
  int32_t w = 0, h = 0, maskOffset = 0, maskResult = 0;
  if (!PdtReadInfo(file.data, size, &w, &h, &maskOffset)) return false;
  MaskFreeRecord(m);
  if (!WithinLimit(w, h)) return true;
  if (PdtDecodeMask(file.data, size, &m->handle, &m->data, 0, &w, &h, &maskResult) && m->data &&
      w > 0 && h > 0) {
    m->width = w;
    m->height = h;
    return true;
  }
  MaskFreeRecord(m);
  return false;
}

// Loads by the search order; a missing or unreadable file shows its box and leaves the record
// empty. A missing one's line on the error stream names every file looked for.
void Load(MaskBank* m, const char* name, const LoadTags& tags) {
  MaskFile f;
  if (!name || !FindMask(name, &f)) {
    StrCopyLimit(f.name, name ? name : "", kFilePathSize);
    FileSetExt(f.name, "pdt");
    ImgMissingReport(f.name, kMaskLookup, 3);
    return;
  }
  MemBlock file{};
  const int32_t size =
      PakReadFile(nullptr, f.name, &file.handle, &file.data, kFileBaseData, f.folder);
  bool ok = size > 0 && file.data;
  if (ok && f.folder == kFileKindM00) ok = LoadM00(m, file, size);
  if (ok && f.folder == kFileKindG00) ok = LoadG00(m, file, size, tags);
  if (ok && f.folder == kFileKindPdt) ok = LoadPdt(m, file, size);
  MemFree(&file.handle, &file.data);
  if (ok) return;
  MaskFreeRecord(m);
  ImgFileBox(kTxtFileUnreadable, f.name);
}

int64_t Count(const MaskBank* m, int32_t width, int32_t height) {
  if (!m->data || width <= 0 || height <= 0 || m->width <= 0 || m->height <= 0) return 0;
  return std::min(int64_t{width} * height, int64_t{m->width} * m->height);
}

}  // namespace

void MaskInitBanks() {
  for (int32_t n = 0; n < kMaskBankCount; ++n) MaskClearBank(n);
}

void MaskClearBank(int32_t n) {
  if (ValidBank(n)) gMaskBanks[n] = MaskBank{};
}

void MaskFreeBanks() {
  for (int32_t n = 0; n < kMaskBankCount; ++n) MaskFreeBank(n);
}

void MaskFreeBank(int32_t n) {
  if (!ValidBank(n)) return;
  MaskFreeRecord(&gMaskBanks[n]);
  gMaskBanks[n].param1 = gMaskBanks[n].param2 = 0;
}

void MaskAllocBank(int32_t n, int32_t width, int32_t height) {
  if (ValidBank(n) && WithinLimit(width, height))
    AllocLevels(&gMaskBanks[n], width, height, kTagBank);
}

void MaskBankLoad(int32_t n, const char* name) {
  if (!ValidBank(n)) return;
  MaskFreeBank(n);
  Load(&gMaskBanks[n], name, LoadTags{kTagBank, kTagBankTmp});
}

void MaskBankCopyAlpha(int32_t n, int32_t bank) {
  if (!ValidBank(n) || bank < 0 || bank >= kGrpBankCount) return;
  const GrpBank& b = gBankTable[bank];
  if (!b.pixels.data || b.width <= 0 || b.height <= 0) return;
  MaskFreeBank(n);
  MaskAllocBank(n, b.width, b.height);
  MaskBank& m = gMaskBanks[n];
  if (m.data)
    MaskFromAlpha(&m, m.width, m.height, static_cast<const uint8_t*>(b.pixels.data), b.width,
                  b.height);
}

void MaskLoadInto(MaskBank* record, int32_t param1, int32_t param2, const char* name) {
  MaskFreeRecord(record);
  Load(record, name, LoadTags{kTagLevels, kTagRecordTmp});
  record->param1 = param1;
  record->param2 = param2;
}

int32_t MaskCheckFile(const char* name, char* outName) {
  if (!name || name[0] == '\0') return 2;
  MaskFile f;
  if (FindMask(name, &f)) return 1;
  if (outName) StrCopy(outName, name);
  return 0;
}

void MaskFromGrey(MaskBank* mask, const uint8_t* pixels, int32_t width, int32_t height) {
  const int64_t n = pixels ? Count(mask, width, height) : 0;
  for (int64_t i = 0; i < n; ++i) {
    const uint8_t* p = pixels + i * 4;
    mask->data[i] =
        static_cast<uint8_t>((gMonoTableR[p[2]] + gMonoTableG[p[1]] + gMonoTableB[p[0]]) >> 8);
  }
}

void MaskFromGreen(MaskBank* mask, const uint8_t* pixels, int32_t width, int32_t height) {
  const int64_t n = pixels ? Count(mask, width, height) : 0;
  for (int64_t i = 0; i < n; ++i) mask->data[i] = pixels[i * 4 + 1];
}

void MaskFromAlpha(MaskBank* mask, int32_t maskWidth, int32_t maskHeight, const uint8_t* pixels,
                   int32_t width, int32_t height) {
  // The mask's own size bounds every write, whatever size the caller names.
  maskWidth = std::min(maskWidth, mask->width);
  maskHeight = std::min(maskHeight, mask->height);
  if (!mask->data || maskWidth <= 0 || maskHeight <= 0) return;
  for (int32_t y = 0; y < maskHeight; ++y)
    MemFill(mask->data + int64_t{y} * mask->width, maskWidth, 255);
  if (!pixels) return;
  const int32_t rows = std::min(height, maskHeight), cols = std::min(width, maskWidth);
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* out = mask->data + int64_t{y} * mask->width;
    const uint8_t* in = pixels + int64_t{y} * width * 4;
    for (int32_t x = 0; x < cols; ++x) out[x] = in[x * 4 + 3];
  }
}

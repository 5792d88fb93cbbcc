#include "graphics/image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "blit/compose.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/pak.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "graphics/bank.h"
#include "graphics/cgtable.h"
#include "graphics/draw.h"
#include "graphics/pdt.h"
#include "graphics/texts.h"
#include "platform/plat_box.h"
#include "platform/plat_sys.h"
#include "state/saveblock.h"

bool ImgFindPicture(const char* name, ImgPictureFile* f) {
  StrCopyLimit(f->name, name, kFilePathSize);
  for (const ImgLookup& l : kImgPictureLookup) {
    FileSetExt(f->name, l.ext);
    if (PakFileExists(nullptr, f->name, kFileBaseData, l.folder)) {
      f->folder = l.folder;
      return true;
    }
  }
  f->folder = 0;
  return false;
}

namespace {

constexpr int32_t kInfoBytes = 64;

// The scratch picture of load-and-copy; not one of the script's banks.
GrpBank gLoadScratch;

void MarkSeen(const char* name) {
  if (gCgAutoMark) CgMarkSeen(name, 1);
}

// A picture read whole.
struct FileImage {
  MemBlock block;
  int32_t size;
};

bool ReadWhole(const ImgPictureFile& f, FileImage* image) {
  image->block = MemBlock{};
  image->size = PakReadFile(nullptr, f.name, &image->block.handle, &image->block.data,
                            kFileBaseData, f.folder);
  if (image->size > 0 && image->block.data) return true;
  MemFree(&image->block.handle, &image->block.data);
  return false;
}

void FreeImage(FileImage* image) { MemFree(&image->block.handle, &image->block.data); }

// The picture's size from its header; false when it is not a usable size.
bool PictureSize(const ImgPictureFile& f, const FileImage& image, int32_t* width, int32_t* height) {
  int32_t type = 0, mask = 0;
  if (f.folder == kFileKindG00) {
    G00ReadInfo(image.block.data, image.size, &type, width, height);
  } else if (!PdtReadInfo(image.block.data, image.size, width, height, &mask)) {
    return false;
  }
  return *width > 0 && *height > 0 && *width <= kGrpMaxSide && *height <= kGrpMaxSide;
}

// Decodes into the bank record: in place when the sizes agree, else through a temporary picture
// composed at (0, 0).
// The decoder's result: 0 nothing decoded, 1 decoded, 2 a G00 whose pixels end early.
int32_t DecodeInto(GrpBank* b, const ImgPictureFile& f, const FileImage& image, int32_t width,
                   int32_t height) {
  const int32_t room = b->width * b->height * 4;
  int32_t w = 0, h = 0, mask = 0;
  if (b->width == width && b->height == height) {
    if (f.folder == kFileKindG00)
      return G00DecodePixels(image.block.data, image.size, &b->pixels.handle, &b->pixels.data, room,
                             f.name);
    return PdtDecode(image.block.data, image.size, &b->pixels.handle, &b->pixels.data, room, &w, &h,
                     &mask);
  }
  MemBlock tmp{};
  const int32_t ok =
      f.folder == kFileKindG00
          ? G00DecodePixels(image.block.data, image.size, &tmp.handle, &tmp.data, 0,
                            "QUV_G00_EXPAND_TMP")
          : PdtDecode(image.block.data, image.size, &tmp.handle, &tmp.data, 0, &w, &h, &mask);
  if (ok)
    BltCompose(BltParams{.dst = b->pixels.data,
                         .dstWidth = b->width,
                         .dstHeight = b->height,
                         .src = tmp.data,
                         .srcWidth = width,
                         .srcHeight = height});
  MemFree(&tmp.handle, &tmp.data);
  return ok;
}

// The place on the host a picture would have under a name and an extension.
void PicturePath(const char* name, const char* ext, int32_t folder, char* path) {
  char file[kFilePathSize];
  StrCopyLimit(file, name, sizeof file);
  FileSetExt(file, ext);
  if (!FileMakePath(file, kFileBaseData, folder, path)) StrCopyLimit(path, file, kFilePathSize);
}

// A picture found under neither name: the box, the line and the debug log name both.
void ReportMissing(const ImgPictureFile& f) { ImgMissingReport(f.name, kImgPictureLookup, 2); }

// The place a file looked for is named by: its folder's path with the name as a game folder holds
// its files, upper case with the folder's extension ("C:\GAME\G00\DECK.G00").
void LookedForPath(const char* name, const ImgLookup& place, char* path) {
  char file[kFilePathSize];
  StrCopyLimit(file, name, sizeof file);
  FileSetExt(file, place.ext);
  StrChangeCase(file, 1);
  if (!FileMakePath(file, kFileBaseData, place.folder, path))
    StrCopyLimit(path, file, kFilePathSize);
}

// A picture drawn as far as its file goes: named on the error stream.
void ReportCutShort(const ImgPictureFile& f) {
  char path[kFilePathSize];
  PicturePath(f.name, f.folder == kFileKindG00 ? "g00" : "pdt", f.folder, path);
  PlatErrorLineFile("%s is cut short: drawn as far as it goes", path);
}

// A picture found but not readable: the box, and one line on the error stream.
void ReportUnreadable(const ImgPictureFile& f) {
  ImgFileBox(kTxtFileUnreadable, f.name);
  char path[kFilePathSize];
  PicturePath(f.name, f.folder == kFileKindG00 ? "g00" : "pdt", f.folder, path);
  PlatErrorLineFile("%s is damaged: it cannot be read as a picture", path);
}

// Loads into a bank record; `screen` keeps it at the screen size. False (the record untouched)
// when the picture is missing or unreadable, after the box.
bool LoadInto(GrpBank* b, const char* name, bool screen) {
  MarkSeen(name);
  ImgPictureFile f;
  if (!ImgFindPicture(name, &f)) {
    ReportMissing(f);
    return false;
  }
  FileImage image;
  int32_t width = 0, height = 0;
  if (!ReadWhole(f, &image) || !PictureSize(f, image, &width, &height)) {
    FreeImage(&image);
    ReportUnreadable(f);
    return false;
  }
  int32_t bw = screen ? gGrpScreenWidth : std::max(gGrpScreenWidth, width);
  int32_t bh = screen ? gGrpScreenHeight : std::max(gGrpScreenHeight, height);
  if (BankPictureAlloc(b, bw, bh) && DecodeInto(b, f, image, width, height) == 2) ReportCutShort(f);
  FreeImage(&image);
  return true;
}

}  // namespace

void ImgMissingReport(const char* name, const ImgLookup* tried, int32_t count) {
  count = std::clamp(count, 2, 3);
  char paths[3][kFilePathSize] = {};
  for (int32_t i = 0; i < count; ++i) LookedForPath(name, tried[i], paths[i]);
  // The line with "%s" for each path: the error stream shows them as their host places.
  char line[160] = "";
  // Where the command stands; nothing before a scene has run.
  if (gScriptContext.scene >= 0)
    std::snprintf(line, sizeof line, "scene %d line %d: ", gScriptContext.scene,
                  gScriptContext.line);
  const size_t used = std::strlen(line);
  std::snprintf(line + used, sizeof line - used, "%s",
                count == 3 ? "a picture is missing: none of %s, %s or %s is there"
                           : "a picture is missing: neither %s nor %s is there");
  PlatErrorLineFile(line, paths[0], paths[1], count == 3 ? paths[2] : nullptr);
  // The system's box names the last name looked for; the same box carries the line, and the
  // debug log records both.
  char system[kFilePathSize + 64], file[kFilePathSize];
  StrCopyLimit(file, name, sizeof file);
  FileSetExt(file, tried[count - 1].ext);
  FmtString(system, sizeof system, kTxtFileMissing, file);
  char places[3][kFilePathSize] = {};
  for (int32_t i = 0; i < count; ++i) PlatHostPlaceSjis(paths[i], places[i], kFilePathSize);
  char said[4 * kFilePathSize];
  std::snprintf(said, sizeof said, line, places[0], places[1], places[2]);
  char text[sizeof system + sizeof said];
  std::snprintf(text, sizeof text, "%s\n%s", system, said);
  PlatBoxShow(text, kTxtFileErrorCaption, PlatBoxButtons::Ok, PlatBoxIcon::None);
  DbgMessage(system, said, 0);
}

void ImgFileBox(const char* format, const char* name) {
  char text[kFilePathSize + 64];
  FmtString(text, sizeof text, format, name);
  PlatBoxShow(text, kTxtFileErrorCaption, PlatBoxButtons::Ok, PlatBoxIcon::None);
}

int32_t ImgReadFileInfo(const char* name, int32_t* kind, int32_t* width, int32_t* height) {
  *kind = *width = *height = 0;
  ImgPictureFile f;
  if (!ImgFindPicture(name, &f)) {
    ReportMissing(f);
    return 0;
  }
  FileImage image{};
  image.size = PakReadPart(nullptr, f.name, &image.block.handle, &image.block.data, 0, kInfoBytes,
                           kFileBaseData, f.folder);
  bool ok = image.size > 0 && image.block.data;
  if (ok && f.folder == kFileKindG00) {
    ok = G00ReadInfo(image.block.data, image.size, kind, width, height) != 0;
  } else if (ok) {
    ok = PdtReadInfo(image.block.data, image.size, width, height, kind) != 0;
  }
  FreeImage(&image);
  if (ok) return 1;
  *kind = *width = *height = 0;
  ImgFileBox(kTxtFileUnreadable, f.name);
  return 0;
}

int32_t ImgFileExists(const char* name) {
  ImgPictureFile f;
  return ImgFindPicture(name, &f) ? 1 : 0;
}

void ImgLoad(GrpImage* image, const char* name) {
  MarkSeen(name);
  ImgPictureFile f;
  if (!ImgFindPicture(name, &f)) {
    ReportMissing(f);
    return;
  }
  // Pictures read this way (frames, the title) get the same reports as the banks' pictures.
  FileImage file;
  if (!ReadWhole(f, &file)) {
    ReportUnreadable(f);
    return;
  }
  int32_t decoded = 0;
  if (f.folder == kFileKindG00) {
    decoded = G00DecodeImage(file.block.data, file.size, image, f.name);
  } else {
    int32_t mask = 0;
    decoded = PdtDecode(file.block.data, file.size, &image->data.handle, &image->data.data, 0,
                        &image->width, &image->height, &mask);
    if (decoded) image->kind = mask ? kImgAlpha : kImgOpaque;
  }
  FreeImage(&file);
  if (!decoded) ReportUnreadable(f);
  if (decoded == 2) ReportCutShort(f);
}

void ImgFree(GrpImage* image) {
  if (!image) return;
  MemFree(&image->data.handle, &image->data.data);
}

void BankLoadImage(int32_t bank, const char* name) {
  if (bank < 0 || bank >= kGrpBankCount || !name) return;
  // The picture replaces only the bank's current picture: a BANKPUSH copy stays.
  LoadInto(&gBankTable[bank], name, bank == kBankScreen);
  if (bank == kBankScreen) gFullRedraw = gScreenBankChanged = 1;
}

void BankLoadImageRect(int32_t bank, const char* name, int32_t x1, int32_t y1, int32_t x2,
                       int32_t y2, int32_t x, int32_t y, int32_t opacity, int32_t copyKind) {
  if (bank < 0 || bank >= kGrpBankCount || !name) return;
  if (LoadInto(&gLoadScratch, name, false))
    BankComposeRectFrom(gLoadScratch, BankComposeArgs{.x1 = x1,
                                                      .y1 = y1,
                                                      .x2 = x2,
                                                      .y2 = y2,
                                                      .x = x,
                                                      .y = y,
                                                      .dstBank = bank,
                                                      .opacity = opacity,
                                                      .copyKind = copyKind});
  BankPictureFree(&gLoadScratch);
}

// Picture loading: a name is looked up with the extension "g00" in the G00 folder, then with
// "pdt" in the PDT folder; a missing or unreadable picture is reported in a message box captioned
// "ファイルエラー". Loads into a GrpImage or into a graphic bank. Main thread; reads block.
#pragma once
#include <cstdint>

#include "core/services/file.h"
#include "graphics/g00.h"
#include "state/saveblock.h"

// A found picture file: its name with the extension that exists and its kind of folder.
struct ImgPictureFile {
  char name[kFilePathSize];
  int32_t folder;  // kFileKindG00 or kFileKindPdt; 0 when neither exists
};
// A place a picture name is looked for: the extension it takes and the kind of folder.
struct ImgLookup {
  const char* ext;
  int32_t folder;
};
// A picture's places in lookup order: "g00" in the G00 folder, then "pdt" in the PDT folder.
inline constexpr ImgLookup kImgPictureLookup[] = {{"g00", kFileKindG00}, {"pdt", kFileKindPdt}};
// Tries the places of kImgPictureLookup in order; the name keeps the extension last tried.
bool ImgFindPicture(const char* name, ImgPictureFile* f);
// A picture found nowhere (`count` places in lookup order, two or three): one line on the error
// stream, with the scene and line of the command, names each file looked for at its place on the
// host, as a game folder holds its files ("/games/x/G00/DECK.G00"); the system's box for the last
// name looked for ("DECK.pdt が見つかりません。") carries the same line under its text, and the
// debug log records both.
void ImgMissingReport(const char* name, const ImgLookup* tried, int32_t count);

// The box about a data file that is missing (kTxtFileMissing) or cannot be read
// (kTxtFileUnreadable), the name filled in; captioned "ファイルエラー".
void ImgFileBox(const char* format, const char* name);
// Reads only the first 64 bytes: for a G00 the kind is its type byte, for a PDT the mask-stream
// offset. 1, or 0 with the outputs 0 after the error box.
int32_t ImgReadFileInfo(const char* name, int32_t* kind, int32_t* width, int32_t* height);
// 1 when the name exists as g00 or pdt; never a box.
int32_t ImgFileExists(const char* name);
// Loads into an empty GrpImage; a missing picture shows the box, an unreadable one leaves the
// image empty without one.
void ImgLoad(GrpImage* image, const char* name);
void ImgFree(GrpImage* image);
// Loads a picture into a bank: bank 0 keeps the screen size, any other bank takes per axis the
// larger of the screen and the picture. A picture that cannot be read leaves the bank as it was.
void BankLoadImage(int32_t bank, const char* name);
// Loads a picture into a private scratch picture and composes its rectangle (x1, y1)-(x2, y2) to
// (x, y) of the destination bank with the opacity and copy kind (BankComposeRect).
void BankLoadImageRect(int32_t bank, const char* name, int32_t x1, int32_t y1, int32_t x2,
                       int32_t y2, int32_t x, int32_t y, int32_t opacity, int32_t copyKind);

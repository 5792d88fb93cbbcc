#include "message/fontdialog.h"

#include "core/services/sjis.h"
#include "core/window/dialog.h"
#include "core/window/window.h"
#include "graphics/font.h"
#include "message/message.h"
#include "platform/plat_box.h"
#include "platform/plat_dialog.h"
#include "platform/plat_font.h"
#include "resources/dialog.h"

namespace {

constexpr int32_t kFaces = 1002;
constexpr int32_t kSample = 1015;
constexpr int32_t kQualityNone = 1020;  // 1021 low, 1022 high
constexpr int32_t kShadow = 1025;
constexpr int32_t kBold = 1253;
constexpr int32_t kFaceSize = 32;  // bytes of a face name with the NUL

// フォント設定
char gCaption[kFontDlgCaptionSize] = "\x83\x74\x83\x48\x83\x93\x83\x67\x90\xdd\x92\xe8";

struct Enumeration {
  FontList* list;
  bool failed;
};

bool AddFace(const char* face, void* user) {
  Enumeration* e = static_cast<Enumeration*>(user);
  FontList* list = e->list;
  int32_t bytes = (list->count + 1) * static_cast<int32_t>(sizeof(MemBlock));
  bool grown = list->names.handle
                   ? MemReAlloc(&list->names.handle, &list->names.data, bytes) != 0
                   : MemAlloc(&list->names.handle, &list->names.data, bytes, "FONTLIST") != 0;
  MemBlock* names = static_cast<MemBlock*>(list->names.data);
  if (grown) {
    names[list->count] = MemBlock{};
    grown = MemAllocCopy(&names[list->count].handle, &names[list->count].data, face, StrSize(face),
                         "FontListName") != 0;
  }
  if (!grown) {
    e->failed = true;
    // メモリの確保に失敗しました。
    PlatBoxShow(
        "\x83\x81\x83\x82\x83\x8a\x82\xcc\x8a\x6d\x95\xdb\x82\xc9\x8e\xb8\x94\x73\x82\xb5"
        "\x82\xdc\x82\xb5\x82\xbd\x81\x42",
        "FontListFunk_ERR", PlatBoxButtons::Ok, PlatBoxIcon::None);
    return false;
  }
  ++list->count;
  return true;
}

// The quality radio that is checked (0 none, 1 low, 2 high).
int32_t CheckedQuality(PlatDialog d) {
  for (int32_t q = 2; q > 0; --q)
    if (PlatCtlGetCheck(d, kQualityNone + q)) return q;
  return 0;
}

// The sample line in the selected face, as tall as the sample's area inside its edge.
void SampleFont(PlatDialog d) {
  int32_t sel = PlatListGetSel(d, kFaces);
  const char* face = FontListName(&gFontDlgFaces, sel);
  PlatRect r;
  DlgGetItemRect(d, kSample, &r, 1);
  PlatCtlSetFont(d, kSample, face, r.bottom - r.top + 1 - 4);
}

void InitDialog(PlatDialog d) {
  for (int32_t i = 0; i < gFontDlgFaces.count; ++i)
    PlatListAdd(d, kFaces, FontListName(&gFontDlgFaces, i));
  int32_t sel = 0;
  for (int32_t i = 0; i < gFontDlgFaces.count; ++i)
    if (StrCompare(FontListName(&gFontDlgFaces, i), gFontFace) == 0) sel = i;
  PlatListSetSel(d, kFaces, sel);
  DlgSetCheck(d, kShadow, gFontUserShadow == 1);
  DlgSetCheck(d, kBold, gFontBold == 1);
  PlatCtlEnable(d, kBold, gFontUserQuality == 2);
  for (int32_t q = 0; q < 3; ++q) DlgSetCheck(d, kQualityNone + q, gFontUserQuality == q);
  SampleFont(d);
  PlatCtlSetFocus(d, 2);
  PlatDialogSetCaption(d, gCaption);
  WinCenterWindow(d, 0, 0);
}

void StoreChoice(PlatDialog d) {
  char face[kFaceSize] = "";
  PlatListGetText(d, kFaces, PlatListGetSel(d, kFaces), face, kFaceSize);
  int32_t shadow = PlatCtlGetCheck(d, kShadow);
  int32_t bold = PlatCtlGetCheck(d, kBold);
  int32_t quality = CheckedQuality(d);
  bool differs = StrCompare(face, gFontFace) != 0 || shadow != gFontShadow ||
                 quality != gFontQuality || bold != gFontBold;
  StrCopyLimit(gFontUserFace, face, kFaceSize);
  gFontUserShadow = shadow;
  gFontBold = bold;
  gFontUserQuality = quality;
  if (differs) gFontChanged = 1;
}

void Command(const PlatDlgMsg& msg) {
  const PlatDialog d = msg.dialog;
  if (msg.id == kFaces && msg.code == kPlatSelChange) SampleFont(d);
  if (msg.id == kQualityNone || msg.id == kQualityNone + 1) PlatCtlEnable(d, kBold, false);
  if (msg.id == kQualityNone + 2) PlatCtlEnable(d, kBold, true);
  if (msg.id == 1) StoreChoice(d);
  if (msg.id == 1 || msg.id == 2) PlatDialogEnd(d, msg.id);
}

}  // namespace

FontList gFontDlgFaces;

int32_t FontDlgProc(const PlatDlgMsg& msg) {
  static constexpr DlgHandlers kHandlers{.init = [](const PlatDlgMsg& m) { InitDialog(m.dialog); },
                                         .command = Command};
  return DlgDispatch(msg, kHandlers);
}

void FontListBuild(FontList* list) {
  FontListFree(list);
  Enumeration e{list, false};
  PlatFontEnumFaces(AddFace, &e);
}

void FontListFree(FontList* list) {
  MemBlock* names = static_cast<MemBlock*>(list->names.data);
  for (int32_t i = 0; names && i < list->count; ++i) MemFree(&names[i].handle, &names[i].data);
  if (list->names.handle) MemFree(&list->names.handle, &list->names.data);
  list->count = 0;
}

const char* FontListName(const FontList* list, int32_t index) {
  if (index < 0 || index >= list->count) return nullptr;
  return static_cast<const char*>(static_cast<const MemBlock*>(list->names.data)[index].data);
}

void FontSetDialogTitle(const char* title) { StrCopyLimit(gCaption, title, kFontDlgCaptionSize); }

void FontChooseDialog() {
  FontListBuild(&gFontDlgFaces);
  if (gFontDlgFaces.count > 0) {
    const PlatDialogTemplate* t = ResDialogTemplate(kResDlgFont);
    if (t) PlatDialogRun(*t, gMainWnd, FontDlgProc, 0);
  }
  FontListFree(&gFontDlgFaces);
}

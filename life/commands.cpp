/*
 * Turns a menu command id into a changed setting and sets the popup's check marks from the
 * settings. WinOnCommand looks the id up in tables of item values and hands an id found in none of
 * them to the debug menu. WinUpdateMenuChecks walks the same tables against the current settings,
 * so one row serves both an item's effect and its mark. The marks therefore follow the globals,
 * such as gPriority, and not the item last chosen.
 */
#include "life/commands.h"

#include "core/window/pacing.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "debug/menu.h"
#include "graphics/font.h"
#include "message/fontdialog.h"
#include "sound/ds.h"

namespace {

struct IdValue {
  int32_t id;
  int32_t value;
};

constexpr IdValue kSizeItems[] = {{kCmdFullScreen, 0},
                                  {kCmdWindow640, 1},
                                  {kCmdWindow320, 2},
                                  {kCmdToolSize, 5},
                                  {kCmdWindow480, 6}};

// The output formats in item order: 11025, 22050, 44100 and 48000 Hz, each mono 8 bits, stereo
// 8 bits, mono 16 bits, stereo 16 bits.
constexpr int32_t kDsCodes[] = {1,   2,   4,    8,    16,      32,      64,      128,
                                256, 512, 1024, 2048, 1000003, 1000002, 1000001, 1000000};
// WinOnCommand indexes the table with id - kCmdDsFirst, so the range needs one code per id:
// kCmdDsFirst + 7 gives 128, 22050 Hz stereo 16 bits.
static_assert(sizeof kDsCodes / sizeof kDsCodes[0] == kCmdDsLast - kCmdDsFirst + 1);

constexpr IdValue kPriorityItems[] = {{kCmdPriorityCoexist, 0}, {kCmdPriorityTop, 1}};

// The CPU load items: the fraction of the machine left to the game. 40178 is no item.
constexpr IdValue kLoadItems[] = {{40168, 0},  {40169, 1},  {40170, 2}, {40171, 3}, {40172, 4},
                                  {40173, 5},  {40174, 6},  {40175, 7}, {40176, 8}, {40177, 9},
                                  {40179, 10}, {40180, 11}, {40181, 12}};

// The value a table gives an id; false when the id is not in it.
template <size_t N>
bool ValueOf(const IdValue (&table)[N], int32_t id, int32_t* value) {
  for (const IdValue& e : table)
    if (e.id == id) {
      *value = e.value;
      return true;
    }
  // The output stays untouched here, so WinOnCommand can try its next table with the same
  // variable.
  return false;
}

template <size_t N>
void CheckTable(PlatMenu menu, const IdValue (&table)[N], int32_t current) {
  for (const IdValue& e : table) WinCheckMenuIfEqual(menu, e.id, e.value, current);
}

}  // namespace

void WinOnCommand(int32_t id) {
  int32_t value = 0;
  if (id == kCmdFont) {
    FontChooseDialog();
    FontSelect(gFontUserFace, -1, gFontUserShadow, gFontUserQuality);
    return;
  }
  if (id == kCmdClose) {
    PlatPostMessage(gMainWnd, PlatMsgKind::Close, 0);
    return;
  }
  if (ValueOf(kSizeItems, id, &value)) {
    WinSetSizeMode(value);
  } else if (id >= kCmdDsFirst && id <= kCmdDsLast) {
    DsSetFormat(kDsCodes[id - kCmdDsFirst]);
  } else if (ValueOf(kPriorityItems, id, &value)) {
    gPriority = value;
  } else if (ValueOf(kLoadItems, id, &value)) {
    gCpuLoad = value;
  } else {
    // The return skips the refresh below, which serves the settings changed in the branches above.
    DbgMenuCommand(id);
    return;
  }
  WinUpdateMenuChecks();
}

void WinUpdateMenuChecks() {
  if (!gDbgMenuPresent) return;
  PlatMenu menu = PlatWindowGetMenu(gMainWnd);
  CheckTable(menu, kSizeItems, gSizeMode);
  for (int32_t i = 0; i <= kCmdDsLast - kCmdDsFirst; ++i)
    WinCheckMenuIfEqual(menu, kCmdDsFirst + i, kDsCodes[i], gDsFormatCode);
  CheckTable(menu, kPriorityItems, gPriority);
  CheckTable(menu, kLoadItems, gCpuLoad);
  DbgUpdateMenu();
}

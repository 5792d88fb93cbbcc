#include "message/editbox.h"

#include <algorithm>

#include "core/services/mem.h"
#include "core/services/sjis.h"
#include "core/window/display.h"
#include "core/window/env.h"
#include "core/window/window.h"
#include "graphics/font.h"

EditCtl gEditCtls[kEditBoxCount];

namespace {

bool InRange(int32_t box) { return box >= 0 && box < kEditBoxCount; }

// A box's start on one axis of the client area: below 0 it becomes 0; a far edge past the
// client's last pixel moves the box back to end there, and a box larger than the client starts
// at 0. Reckoned in 64 bits: a script or a saved game may give any start and size.
int32_t PlaceStart(int32_t start, int32_t size, int32_t client) {
  int64_t at = start < 0 ? 0 : start;
  if (at + size - 1 >= client) at = int64_t{client} - 1 - (int64_t{size} - 1);
  return at < 0 ? 0 : static_cast<int32_t>(at);
}

// What of a box from start on lies inside the client area: a larger box is cut there.
int32_t InsideSize(int32_t start, int32_t size, int32_t client) {
  const int64_t room = int64_t{client} - start;
  return room < 0 ? 0 : static_cast<int32_t>(size < room ? size : room);
}

bool Live(int32_t box) { return InRange(box) && gEditBoxes[box].inUse && gEditCtls[box].entry; }

// The box whose entry this is, -1 none.
int32_t BoxOf(PlatEntry entry) {
  if (!entry) return -1;
  for (int32_t i = 0; i < kEditBoxCount; ++i)
    if (gEditBoxes[i].inUse && gEditCtls[i].entry == entry) return i;
  return -1;
}

// The nearest box in use with an entry, from box + step on, wrapping; 15 candidates; -1 none.
int32_t Nearest(int32_t box, int32_t step) {
  for (int32_t k = 1; k < kEditBoxCount; ++k) {
    const int32_t i = ((box + step * k) % kEditBoxCount + kEditBoxCount) % kEditBoxCount;
    if (Live(i)) return i;
  }
  return -1;
}

void OnEntry(PlatEntry entry, PlatEntryEvent event, int32_t other) {
  const int32_t box = BoxOf(entry);
  if (box < 0) return;
  switch (event) {
    case PlatEntryEvent::FocusIn:
      gEditCtls[box].hasFocus = 1;
      if (BoxOf(other) < 0) SysImeEnable();
      return;
    case PlatEntryEvent::FocusOut:
      gEditCtls[box].hasFocus = 0;
      if (BoxOf(other) < 0) SysImeDisable();
      return;
    case PlatEntryEvent::Tab: {
      const int32_t next = Nearest(box, other ? -1 : 1);
      if (next >= 0) PlatEntrySetFocus(gEditCtls[next].entry);
      return;
    }
  }
}

}  // namespace

void EditClear(int32_t box) {
  if (!InRange(box)) return;
  if (gEditCtls[box].entry) PlatEntryDestroy(gEditCtls[box].entry);
  gEditBoxes[box].inUse = 0;
  MemFill(gEditBoxes[box].text, kEditTextSize, 0);
  gEditCtls[box] = EditCtl{};
}

void EditInitAll() {
  gEditFocus = -1;
  for (int32_t i = 0; i < kEditBoxCount; ++i) EditClear(i);
}

void EditCreate(int32_t box, int32_t x, int32_t y, int32_t width, int32_t height, int32_t fontSize,
                int32_t textR, int32_t textG, int32_t textB, int32_t backR, int32_t backG,
                int32_t backB) {
  if (!InRange(box)) return;
  if (gEditBoxes[box].inUse) EditDestroy(box, 1);
  if (width < 0 || height < 0) return;
  EditBox& r = gEditBoxes[box];
  r.x = x, r.y = y, r.width = width, r.height = height, r.fontSize = fontSize;
  const auto level = [](int32_t v) { return std::clamp(v, 0, 255); };
  r.textR = level(textR), r.textG = level(textG), r.textB = level(textB);
  r.backR = level(backR), r.backG = level(backG), r.backB = level(backB);
  // Inside the client area: moved left and up so its far edges stay inside, cut when larger.
  x = PlaceStart(x, width, gClientWidth);
  y = PlaceStart(y, height, gClientHeight);
  width = InsideSize(x, width, gClientWidth);
  height = InsideSize(y, height, gClientHeight);
  EditCtl& c = gEditCtls[box];
  c.fontSize = fontSize < height - 2 ? fontSize : height - 2;
  // The entry keeps its font by description (the face in use and the size), so no font of the
  // glyph cache is shared with it.
  PlatEntryDesc d{};
  d.x = x, d.y = y, d.width = width, d.height = height;
  d.textRgb = static_cast<uint32_t>(r.textR << 16 | r.textG << 8 | r.textB);
  d.backRgb = static_cast<uint32_t>(r.backR << 16 | r.backG << 8 | r.backB);
  d.face = gFontFace;
  d.fontPixels = c.fontSize;
  d.maxBytes = kEditMaxBytes;
  d.id = kEditFirstId + box;
  d.proc = OnEntry;
  c.entry = PlatEntryCreate(gMainWnd, d);
  if (!c.entry) return;
  SysImeEnable();
  SysImeOpen();
  r.inUse = 1;
}

void EditDestroy(int32_t box, int32_t imeOffIfNone) {
  if (InRange(box) && gEditBoxes[box].inUse) {
    EditCtl& c = gEditCtls[box];
    if (c.entry) PlatEntryDestroy(c.entry);  // only an entry that exists
    c = EditCtl{};
    gEditBoxes[box].inUse = 0;
    MemFill(gEditBoxes[box].text, kEditTextSize, 0);
  }
  if (imeOffIfNone) EditImeOffIfNone();
}

void EditDestroyAll() {
  for (int32_t i = 0; i < kEditBoxCount; ++i) EditDestroy(i, 0);
  EditImeOffIfNone();
}

void EditImeOffIfNone() {
  for (int32_t i = 0; i < kEditBoxCount; ++i)
    if (gEditBoxes[i].inUse) return;
  SysImeClose();
  SysImeDisable();
}

void EditSetText(int32_t box, const char* text) {
  if (Live(box)) PlatEntrySetText(gEditCtls[box].entry, text ? text : "");
}

void EditGetText(int32_t box, char* out, int32_t size) {
  if (!out || size <= 0) return;
  out[0] = '\0';
  if (Live(box)) PlatEntryGetText(gEditCtls[box].entry, out, size);
}

void EditSetFocus(int32_t box) {
  if (!InRange(box)) box = (box % kEditBoxCount + kEditBoxCount) % kEditBoxCount;
  const int32_t target = Live(box) ? box : Nearest(box, 1);
  if (target >= 0) PlatEntrySetFocus(gEditCtls[target].entry);
}

void EditStoreAll() {
  gEditFocus = -1;
  for (int32_t i = 0; i < kEditBoxCount; ++i) {
    if (!gEditBoxes[i].inUse) continue;
    EditGetText(i, gEditBoxes[i].text, kEditTextSize);
    if (gEditCtls[i].hasFocus) gEditFocus = i;
  }
}

void EditRestoreAll() {
  for (int32_t i = 0; i < kEditBoxCount; ++i) {
    EditBox& r = gEditBoxes[i];
    if (!r.inUse) continue;
    char text[kEditTextSize];
    r.text[kEditTextSize - 1] = '\0';  // a text from a file need not end
    StrCopyLimit(text, r.text, kEditTextSize);
    // The record says "in use" but no entry exists after a load: nothing is destroyed first.
    r.inUse = 0;
    gEditCtls[i] = EditCtl{};
    EditCreate(i, r.x, r.y, r.width, r.height, r.fontSize, r.textR, r.textG, r.textB, r.backR,
               r.backG, r.backB);
    EditSetText(i, text);
  }
  if (gEditFocus != -1) EditSetFocus(gEditFocus);
}

int32_t EditUnderMouse() {
  int32_t x = 0, y = 0;
  if (!PlatCursorGetPos(&x, &y)) return 0;
  for (int32_t i = 0; i < kEditBoxCount; ++i) {
    PlatRect r{};
    if (Live(i) && PlatEntryGetRect(gEditCtls[i].entry, &r) && x >= r.left && x <= r.right &&
        y >= r.top && y <= r.bottom)
      return 1;
  }
  return 0;
}

int32_t EditHasFocus() { return BoxOf(PlatEntryFocus()) >= 0 ? 1 : 0; }

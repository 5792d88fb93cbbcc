// Text entries over a window: the model both backends keep (the desktop mirrors it into GTK
// entries and reports what the player typed), and the headless player's typing into them.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/common/text/text.h"
#include "platform/common/text/ui_font.h"
#include "platform/common/window/window_model.h"
#include "platform/plat_window.h"

// Holds the text entries in a fixed table of slots and passes changes between the game, the window
// presenter and typed input. The game's calls change a slot and then call a presenter hook; what
// the desktop reports comes in through WinEntryTyped and WinEntryFocused, while the WinEntryTake
// functions feed keys, characters and clicks straight into the model. Focus is one handle for all
// windows, and MoveFocus tells the entries' procs when it changes. WinEntryDraw paints the slots
// into a window's picture.
WinEntrySlot gWinEntries[kWinEntrySlots];

namespace {

PlatEntry gEntryFocus = 0;

// One more than the slot's index, so 0 is free to mean no entry; a slot used again gets the same
// handle.
PlatEntry HandleOf(const WinEntrySlot* e) { return static_cast<PlatEntry>(e - gWinEntries) + 1; }

void Present(void (*WinPresenter::*hook)(PlatEntry), PlatEntry entry) {
  const WinPresenter* p = WinModelPresenter();
  if (p && p->*hook) (p->*hook)(entry);
}

void Notify(PlatEntry entry, PlatEntryEvent event, int32_t other) {
  WinEntrySlot* e = WinEntry(entry);
  if (e && e->desc.proc) e->desc.proc(entry, event, other);
}

// The text cut to the entry's limit on a whole character.
void Store(WinEntrySlot* e, std::string_view sjis) {
  const size_t limit = static_cast<size_t>(std::max(e->desc.maxBytes, 0));
  // One byte more for the NUL that TextCopyWhole writes; it is not kept in e->text. With limit 5,
  // three double-byte characters are cut to four bytes.
  std::vector<char> out(limit + 1);
  const size_t n = TextCopyWhole(sjis, out.data(), out.size());
  e->text.assign(out.data(), out.data() + n);
}

// Moves the focus and tells both entries, the one losing it first.
void MoveFocus(PlatEntry to) {
  const PlatEntry from = gEntryFocus;
  if (from == to) return;
  // Set before the calls, so a proc that asks PlatEntryFocus gets the new entry.
  gEntryFocus = to;
  if (from) Notify(from, PlatEntryEvent::FocusOut, to);
  // Notify looks the handle up again, so an entry that the FocusOut proc destroyed is not called.
  if (to) Notify(to, PlatEntryEvent::FocusIn, from);
}

}  // namespace

WinEntrySlot* WinEntry(PlatEntry entry) {
  if (entry < 1 || entry > kWinEntrySlots || !gWinEntries[entry - 1].used) return nullptr;
  return &gWinEntries[entry - 1];
}

PlatEntry PlatEntryCreate(PlatWindow parent, const PlatEntryDesc& desc) {
  if (!WinModelSlot(parent) || desc.width <= 0 || desc.height <= 0) return 0;
  for (WinEntrySlot& e : gWinEntries) {
    if (e.used) continue;
    e = WinEntrySlot{};
    e.used = true;
    e.parent = parent;
    e.desc = desc;
    TextCopyWhole(desc.face ? desc.face : "", e.face, sizeof e.face);
    // desc.face still points at the caller's string, so it is turned to the slot's own copy, which
    // lives as long as the entry.
    e.desc.face = e.face;
    const PlatEntry handle = HandleOf(&e);
    Present(&WinPresenter::entryChanged, handle);
    return handle;
  }
  return 0;
}

void PlatEntryDestroy(PlatEntry entry) {
  WinEntrySlot* e = WinEntry(entry);
  if (!e) return;
  // Done while the slot is still in use; once cleared, its proc would be gone and FocusOut would
  // not arrive.
  if (gEntryFocus == entry) MoveFocus(0);
  Present(&WinPresenter::entryReleased, entry);
  *e = WinEntrySlot{};
}

void PlatEntrySetText(PlatEntry entry, const char* sjis) {
  WinEntrySlot* e = WinEntry(entry);
  if (!e) return;
  Store(e, sjis ? sjis : "");
  Present(&WinPresenter::entryChanged, entry);
}

int32_t PlatEntryGetText(PlatEntry entry, char* out, int32_t size) {
  if (!out || size <= 0) return 0;
  out[0] = '\0';
  const WinEntrySlot* e = WinEntry(entry);
  if (!e) return 0;
  return static_cast<int32_t>(TextCopyWhole(std::string_view(e->text.data(), e->text.size()), out,
                                            static_cast<size_t>(size)));
}

void PlatEntrySetFocus(PlatEntry entry) {
  if (entry && !WinEntry(entry)) return;
  MoveFocus(entry);
  if (entry) Present(&WinPresenter::entryChanged, entry);
}

PlatEntry PlatEntryFocus() { return gEntryFocus; }

bool PlatEntryGetRect(PlatEntry entry, PlatRect* screen) {
  const WinEntrySlot* e = WinEntry(entry);
  if (!e || !screen) return false;
  int32_t x = e->desc.x, y = e->desc.y;
  PlatWindowClientToScreen(e->parent, &x, &y);
  *screen = PlatRect{x, y, x + e->desc.width, y + e->desc.height};
  return true;
}

bool WinEntryTakeKey(int32_t vk, bool down, bool shiftHeld) {
  WinEntrySlot* e = WinEntry(gEntryFocus);
  if (!e) return false;
  if (down && vk == PlatVkTab) {
    WinEntryTab(gEntryFocus, shiftHeld);
  } else if (down && vk == PlatVkBackspace && !e->text.empty()) {
    // The last character goes, both bytes of a double-byte one.
    size_t i = 0, last = 0;
    // Runs from the start since a trail byte may look like a lead byte. For 41 82 A0, last ends at
    // 1 and only the 41 stays.
    while (i < e->text.size()) {
      last = i;
      i += TextIsLead(static_cast<unsigned char>(e->text[i])) && i + 1 < e->text.size() ? 2 : 1;
    }
    e->text.resize(last);
  }
  return true;
}

bool WinEntryTakeChar(int32_t sjisChar) {
  WinEntrySlot* e = WinEntry(gEntryFocus);
  if (!e) return false;
  // Control characters (a tab) are swallowed, and so is a code that is no character: a lead
  // byte alone, or with a NUL, would cut the text.
  if (sjisChar < 0x20 || sjisChar == 0x7F || !TextIsCharacter(sjisChar)) return true;
  std::string typed(e->text.begin(), e->text.end());
  if (sjisChar > 0xFF) typed += static_cast<char>(sjisChar >> 8);
  typed += static_cast<char>(sjisChar & 0xFF);
  // A character that does not fit is dropped whole: with two bytes held and a limit of 3, a
  // double-byte one would make four.
  if (static_cast<int32_t>(typed.size()) <= e->desc.maxBytes)
    e->text.assign(typed.begin(), typed.end());
  return true;
}

bool WinEntryTakeClick(PlatWindow window, int32_t x, int32_t y, bool down) {
  for (WinEntrySlot& e : gWinEntries) {
    if (!e.used || e.parent != window) continue;
    const PlatEntryDesc& d = e.desc;
    if (x < d.x || y < d.y || x >= d.x + d.width || y >= d.y + d.height) continue;
    if (down) MoveFocus(HandleOf(&e));
    return true;
  }
  // A press outside the window's entries takes the focus away, even from an entry of another
  // window.
  if (down) MoveFocus(0);
  return false;
}

bool WinEntryHoldsFocus(PlatWindow window) {
  const WinEntrySlot* e = WinEntry(gEntryFocus);
  return e && e->parent == window;
}

void WinEntryTyped(PlatEntry entry, const char* sjis) {
  // Unlike PlatEntrySetText, no entryChanged follows, so reported text is not sent back to where
  // it was typed.
  if (WinEntrySlot* e = WinEntry(entry)) Store(e, sjis ? sjis : "");
}

void WinEntryFocused(PlatEntry entry) {
  if (entry && !WinEntry(entry)) return;
  MoveFocus(entry);
}

void WinEntryTab(PlatEntry entry, bool shiftHeld) {
  Notify(entry, PlatEntryEvent::Tab, shiftHeld ? 1 : 0);
}

void WinEntryDraw(PlatWindow window, uint8_t* bgra, int32_t width, int32_t height) {
  for (const WinEntrySlot& e : gWinEntries) {
    if (!e.used || e.parent != window) continue;
    const PlatEntryDesc& d = e.desc;
    // The sums are made in 64 bits so that a large position or size cannot overflow before the cut
    // to the picture.
    const PlatRect box{std::max(d.x, 0), std::max(d.y, 0),
                       static_cast<int32_t>(std::min<int64_t>(int64_t{d.x} + d.width, width)),
                       static_cast<int32_t>(std::min<int64_t>(int64_t{d.y} + d.height, height))};
    for (int32_t y = box.top; y < box.bottom; ++y)
      for (int32_t x = box.left; x < box.right; ++x) {
        uint8_t* p = bgra + (static_cast<size_t>(y) * width + x) * 4;
        p[0] = static_cast<uint8_t>(d.backRgb);
        p[1] = static_cast<uint8_t>(d.backRgb >> 8);
        p[2] = static_cast<uint8_t>(d.backRgb >> 16);
        p[3] = 255;
      }
    UiFont* font = d.fontPixels > 0 ? UiFontGet(d.face, std::min(d.fontPixels, 256)) : nullptr;
    if (!font || e.text.empty() || box.left >= box.right || box.top >= box.bottom) continue;
    // One pixel in from the left, centred on the height, as the desktop's entry shows it.
    const int32_t top = d.y + (d.height - UiFontHeight(font)) / 2;
    UiFontDraw(font, bgra, width, height, d.x + 1, top,
               TextSjisToUtf8Lossy(std::string_view(e.text.data(), e.text.size())), d.textRgb, box);
  }
}

void WinEntryReset() {
  // PlatEntryDestroy is used and not a plain clearing, so that FocusOut and entryReleased still go
  // out; handles not in use are passed over.
  for (int32_t i = 1; i <= kWinEntrySlots; ++i) PlatEntryDestroy(i);
  gEntryFocus = 0;
}

void WinEntryForgetWindow(PlatWindow window) {
  for (int32_t i = 1; i <= kWinEntrySlots; ++i)
    if (WinEntrySlot* e = WinEntry(i); e && e->parent == window) PlatEntryDestroy(i);
}

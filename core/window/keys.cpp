// The key table and the pointer focus.
#include "core/window/keys.h"

#include "core/window/display.h"
#include "core/window/pacing.h"
#include "core/window/window.h"

KeyState gKeyState;
int32_t gCtrlState;
int32_t gShiftDown;
int32_t gMouseFocus;
WinMouseView gMouseView;

namespace {

constexpr int32_t kNoSource = 10000;

bool IsDownIn(const uint8_t state[256], int32_t vk) { return (state[vk & 0xFF] & 0x80) != 0; }

void MarkDown(KeyState* keys, int32_t record) { keys->records[record].down = 1; }

// Logical records fed by several keys: a record is down when any of its keys is.
struct LogicalKey {
  int32_t record;
  int32_t vk1, vk2, vk3;
};
constexpr LogicalKey kPlainKeys[] = {
    {kKeyUp, PlatVkUp, PlatVkNumpad0 + 8, 0},
    {kKeyRight, PlatVkRight, PlatVkNumpad0 + 6, 0},
    {kKeyDown, PlatVkDown, PlatVkNumpad0 + 2, 0},
    {kKeyLeft, PlatVkLeft, PlatVkNumpad0 + 4, 0},
    {kKeySpace, PlatVkSpace, 0, 0},
    {kKeyPageUp, PlatVkPageUp, 0, 0},
    {kKeyPageDown, PlatVkPageDown, 0, 0},
};

bool AnyDown(const uint8_t state[256], const LogicalKey& k) {
  return IsDownIn(state, k.vk1) || (k.vk2 && IsDownIn(state, k.vk2)) ||
         (k.vk3 && IsDownIn(state, k.vk3));
}

// Decide and cancel: their keys, or their button while the pointer is in the game. A button
// held outside leaves the record ignored; returns true then, so that the step after it keeps
// the record ignored (the button is not let go yet) instead of counting it as up.
bool FeedButtonKey(KeyState* keys, const uint8_t state[256], const LogicalKey& k, int32_t button) {
  if (AnyDown(state, k)) {
    MarkDown(keys, k.record);
  } else if (IsDownIn(state, button)) {
    if (gMouseFocus == 0) {
      MarkDown(keys, k.record);
    } else {
      keys->records[k.record].state = kKeyIgnored;
      return true;
    }
  }
  return false;
}

void StepRecord(KeyRecord* r) {
  uint32_t now = static_cast<uint32_t>(gFrameClock);
  if (r->down) {
    if (r->state == kKeyIsUp) {
      r->state = kKeyIsDown;
      r->pressed = 1;
      r->pressLatch = 1;
      r->time = now;
    } else if (r->state == kKeyIsDown) {
      if (now - r->time >= static_cast<uint32_t>(kKeyRepeatMs)) {
        r->time = now;
        r->state = kKeyRepeating;
      }
    } else if (r->state == kKeyRepeating) {
      r->repeatTime = now - r->time;
    }
  } else {
    // A key that was up and went down and up again since the last update (a tap, a fast click)
    // gets its press as well as its release, so that readers acting on a press and then its
    // release see both. A key held before gets only its release, whatever repeats it sent.
    if (r->state == kKeyIsUp && r->events >= 2) {
      r->pressed = 1;
      r->pressLatch = 1;
      r->time = now;
    }
    if (r->state == kKeyIsDown || r->state == kKeyRepeating || r->events >= 2) {
      r->released = 1;
      r->releaseLatch = 1;
    }
    r->state = kKeyIsUp;
  }
  r->events = 0;
}

void CountRecord(KeyState* keys, int32_t record) {
  KeyRecord& r = keys->records[record];
  if (r.events < 255) ++r.events;
}

}  // namespace

void KeyUpdate(PlatWindow window, KeyState* keys) {
  gMouseView.leftHeld = 0;
  gMouseView.rightHeld = 0;
  if (keys->reset) {
    for (KeyRecord& r : keys->records) r = KeyRecord{};
    keys->reset = 0;
  } else {
    for (KeyRecord& r : keys->records) {
      r.down = 0;
      r.pressed = 0;
      r.released = 0;
      r.repeatTime = 0;
      if (r.consume) {
        r.pressLatch = 0;
        r.releaseLatch = 0;
        r.events = 0;
        r.state = kKeyIgnored;
        r.consume = 0;
      }
    }
  }
  uint8_t state[256] = {};
  if (PlatWindowHasFocus(window)) PlatKeyGetState(state);

  for (const LogicalKey& k : kPlainKeys) {
    if (AnyDown(state, k)) MarkDown(keys, k.record);
  }
  bool decideIgnored = FeedButtonKey(
      keys, state, {kKeyDecide, PlatVkEnter, PlatVkLetterA + ('X' - 'A'), 0}, PlatVkLeftButton);
  bool cancelIgnored = FeedButtonKey(
      keys, state, {kKeyCancel, PlatVkEscape, PlatVkLetterA + ('Z' - 'A'), PlatVkBackspace},
      PlatVkRightButton);
  bool left = IsDownIn(state, PlatVkLeftButton);
  bool right = IsDownIn(state, PlatVkRightButton);
  if (left) MarkDown(keys, kKeyLeftButton);
  if (right) MarkDown(keys, kKeyRightButton);
  gMouseView.leftHeld = left;
  gMouseView.rightHeld = right;
  gMouseView.leftPending = left;
  gMouseView.rightPending = right;

  for (int32_t v = 0; v < 256; ++v) {
    if (IsDownIn(state, v)) MarkDown(keys, kKeyVkBase + v);
  }
  for (KeyRecord& r : keys->records) StepRecord(&r);
  if (decideIgnored) keys->records[kKeyDecide].state = kKeyIgnored;
  if (cancelIgnored) keys->records[kKeyCancel].state = kKeyIgnored;
}

void KeyCountEvent(KeyState* keys, int32_t vk) {
  vk &= 0xFF;
  CountRecord(keys, kKeyVkBase + vk);
  switch (vk) {
    case PlatVkUp:
    case PlatVkNumpad0 + 8:
      CountRecord(keys, kKeyUp);
      break;
    case PlatVkRight:
    case PlatVkNumpad0 + 6:
      CountRecord(keys, kKeyRight);
      break;
    case PlatVkDown:
    case PlatVkNumpad0 + 2:
      CountRecord(keys, kKeyDown);
      break;
    case PlatVkLeft:
    case PlatVkNumpad0 + 4:
      CountRecord(keys, kKeyLeft);
      break;
    case PlatVkEscape:
    case PlatVkLetterA + ('Z' - 'A'):
    case PlatVkBackspace:
      CountRecord(keys, kKeyCancel);
      break;
    case PlatVkEnter:
    case PlatVkLetterA + ('X' - 'A'):
      CountRecord(keys, kKeyDecide);
      break;
    case PlatVkLeftButton:
      CountRecord(keys, kKeyDecide);
      CountRecord(keys, kKeyLeftButton);
      break;
    case PlatVkRightButton:
      CountRecord(keys, kKeyCancel);
      CountRecord(keys, kKeyRightButton);
      break;
    case PlatVkSpace:
      CountRecord(keys, kKeySpace);
      break;
    case PlatVkPageUp:
      CountRecord(keys, kKeyPageUp);
      break;
    case PlatVkPageDown:
      CountRecord(keys, kKeyPageDown);
      break;
    default:
      break;
  }
}

int32_t KeyIsDown(int32_t vk) {
  return PlatWindowHasFocus(gMainWnd) && PlatKeyIsDown(vk & 0xFF) ? 1 : 0;
}

void KeyPollCtrlShift() {
  if (KeyIsDown(PlatVkCtrl)) {
    if (gCtrlState < 2) ++gCtrlState;
  } else {
    gCtrlState = 0;
  }
  gShiftDown = KeyIsDown(PlatVkShift);
}

void WinMouseFocusState(int32_t* state) {
  bool focus = PlatWindowHasFocus(gMainWnd) != 0 || (gKeyEditHasFocus && gKeyEditHasFocus() != 0);
  if (focus) {
    int32_t x = 0;
    int32_t y = 0;
    if (PlatCursorGetPos(&x, &y)) {
      PlatWindowScreenToClient(gMainWnd, &x, &y);
      if (x >= 0 && x < gClientWidth && y >= 0 && y < gClientHeight) {
        *state = 0;
        return;
      }
    }
  }
  *state = *state == 0 ? 1 : 2;
}

void MathInvertPermutation(int32_t* destination, const int32_t* source, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    destination[i] = kNoSource;
    for (int32_t j = 0; j < n; ++j) {
      if (source[j] == i) {
        destination[i] = j;
        break;
      }
    }
  }
}

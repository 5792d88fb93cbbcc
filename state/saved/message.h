// The message windows' saved state: one MwState per window inside the SaveBlock, byte for byte,
// so every field is fixed-width and every offset is checked. Loaded records come from files and
// are put in range by MwNormalizeStates before use.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kMwWindowCount = 64;
constexpr int32_t kMwFaceSlots = 8;
constexpr int32_t kMwFaceNameSize = 20;

// One face slot: the picture, the part of it drawn, then the FACE.k values of the configuration.
struct MwFaceSlot {
  char name[kMwFaceNameSize];  // NUL-terminated, upper case; empty = no face
  int32_t part;
  int32_t x, y;     // offset from the frame's corner
  int32_t layer;    // 1 drawn before the back, 0 after the frame
  int32_t keep;     // 1 the face stays across page clears
  int32_t backlog;  // not 0: also shown when the backlog shows an older page
};
static_assert(sizeof(MwFaceSlot) == 44);

// Placement modes: x from the right, y from the bottom, or both (mode values 0..3; the getters
// answer fromBottom x 2 + fromRight).
struct MwState {
  int32_t reqX, reqY;                       // requested position
  int32_t reqFromRight, reqFromBottom;      // 0/1
  int32_t placeFromRight, placeFromBottom;  // the placement in force
  int32_t placeX, placeY;                   //
  int32_t placeLeft, placeTop;              // its rectangle, inclusive corners
  int32_t placeRight, placeBottom;          //
  int32_t stackOrder;                       // 0..63, 63 drawn last (on top)
  int32_t x, y;                             // the window on the screen
  int32_t anmMod;                           // 1 show and hide fade
  int32_t wakuSetNo;                        // frame set 0..63, -1 none
  int32_t wakuNo;                           // frame number of the set 0..7
  int32_t wakuMod;                          // 1 the window's own frame, 0 the player's
  int32_t attrMod;                          // 1 the window's own background, 0 the player's
  int32_t attr[5];                          // red, green, blue, alpha, filter flag
  int32_t charSize;                         // 8..64
  int32_t pitchX, pitchY;                   // added to the size: advance, line advance
  int32_t textColor, shadowColor;           // indexes into gColorTable
  int32_t cursorX, cursorY;                 // text cursor in the text buffer
  int32_t lineStartX;                       // where a new line begins
  int32_t keep;                             // the page survives a click wait
  int32_t moveUse, clearUse, msgBkUse, msgBkBackup, messageMod;
  MwFaceSlot faces[kMwFaceSlots];
};
static_assert(sizeof(MwState) == 508);
static_assert(offsetof(MwState, placeFromRight) == 16);
static_assert(offsetof(MwState, placeLeft) == 32);
static_assert(offsetof(MwState, stackOrder) == 48);
static_assert(offsetof(MwState, x) == 52);
static_assert(offsetof(MwState, anmMod) == 60);
static_assert(offsetof(MwState, wakuSetNo) == 64);
static_assert(offsetof(MwState, attrMod) == 76);
static_assert(offsetof(MwState, attr) == 80);
static_assert(offsetof(MwState, charSize) == 100);
static_assert(offsetof(MwState, textColor) == 112);
static_assert(offsetof(MwState, cursorX) == 120);
static_assert(offsetof(MwState, lineStartX) == 128);
static_assert(offsetof(MwState, keep) == 132);
static_assert(offsetof(MwState, moveUse) == 136);
static_assert(offsetof(MwState, messageMod) == 152);
static_assert(offsetof(MwState, faces) == 156);

// One text-input box inside the SaveBlock: what the script asked for and, when the game is
// saved, the text the player typed (NUL-terminated; a loaded text is terminated again).
constexpr int32_t kEditBoxCount = 16;
constexpr int32_t kEditTextSize = 33;
struct EditBox {
  int32_t inUse;
  int32_t x, y;           // client pixels, as requested
  int32_t width, height;  // as requested
  int32_t textR, textG, textB;
  int32_t backR, backG, backB;
  int32_t fontSize;
  char text[kEditTextSize];
  uint8_t pad[3];
};
static_assert(sizeof(EditBox) == 84);
static_assert(offsetof(EditBox, fontSize) == 44);
static_assert(offsetof(EditBox, text) == 48);

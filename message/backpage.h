// One page of one window's text as the backlog keeps it: the characters logged while the page was
// written (MojiEntry), the speaker name, the faces and the window's geometry. Each window writes
// its live page; the backlog's rings store committed copies.
#pragma once
#include <cstdint>

#include "core/services/mem.h"
#include "state/saved/message.h"

// One logged character.
struct MojiEntry {
  int16_t x, y;         // in the text buffer
  uint16_t code;        // Shift-JIS code or single byte; 0 for a picture character
  uint8_t size;         // character size
  uint8_t textColor;    // colour-table indexes
  uint8_t shadowColor;  //
  uint8_t kind;         // kMoji* below
  uint8_t emoji;        // picture-character number 0..99
  uint8_t lineAdvance;  // picture characters only
};
static_assert(sizeof(MojiEntry) == 12);

constexpr uint8_t kMojiChar = 0;
constexpr uint8_t kMojiEmoji = 1;
constexpr uint8_t kMojiEmojiTinted = 2;
constexpr uint8_t kMojiLineBreak = 3;
constexpr int32_t kMojiLogStep = 1024;  // the live log grows by this many entries

// Where and how the speaker name was drawn in the name window.
struct BackNameStyle {
  int16_t x, y;
  uint8_t size;
  uint8_t textColor;
  uint8_t shadowColor;
};

struct BackPage {
  MemBlock log;  // MojiEntry array ("QUV_MOJI" live)
  int32_t count;
  int32_t capacity;
  MemBlock name;  // speaker name, NUL-terminated ("QUV_NAME" live); null = none
  BackNameStyle nameStyle;
  MwFaceSlot faces[kMwFaceSlots];
  int32_t open;
  int32_t stackOrder;
  int32_t fromRight, fromBottom;
  int32_t x, y;
  int32_t windowWidth, windowHeight;
  int32_t bufferWidth, bufferHeight;
  int32_t extentX, extentY;
  int32_t scene, line;
};

// The display length of a text in bytes: a single-byte character counts 1, a double-byte one 2,
// and a picture-character code (＃Ａnn or ＃Ｂnn, 8 bytes) 2 as a whole; null counts 0.
int32_t MsgDisplayLength(const char* text);

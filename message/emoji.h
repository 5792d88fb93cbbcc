// Picture characters: small pictures written into message text as ＃Ａnn (plain) or ＃Ｂnn
// (tinted with the text colour), nn two full-width digits. Up to eight pictures #E_MOJI.n are
// loaded at start-up, each a row of square cells of its height; a character is drawn from the
// picture as high as the character size, else from the highest one below it.
#pragma once
#include <cstdint>

#include "graphics/font.h"
#include "graphics/g00.h"

constexpr int32_t kEmojiCodeSize = 8;  // ＃, Ａ or Ｂ, two full-width digits

extern GrpImage gEmojiImages[8];

// A ＃ code as read from text.
struct MsgEmojiCode {
  int32_t codes[4];  // the four character codes
  int32_t set;       // 1 Ａ, 2 Ｂ
  int32_t tinted;    // 1 for Ｂ
  int32_t number;    // 0..99
};
// 1 when the NUL-terminated text starts with a valid code (out, when given, is then filled).
int32_t MsgParseEmojiCode(const char* text, MsgEmojiCode* out);

void MsgInitEmoji();
void MsgLoadEmoji();
void MsgFreeEmoji();
// 2 when the picture is not named, else 1 when it exists and 0 (the name copied out, 20 bytes)
// when it does not.
int32_t MsgCheckEmojiFile(int32_t n, char* outName);
// Draws picture character `number` into a 32-bit picture at x, y for a character of that size on
// a line of that height; a null tint draws the cell's own colours, a null shadow no shadow.
void MsgDrawEmoji(void* dst, int32_t width, int32_t height, int32_t x, int32_t y, int32_t number,
                  int32_t size, int32_t lineHeight, const FontColor* tint, const FontColor* shadow);

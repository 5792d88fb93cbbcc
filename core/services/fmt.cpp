// The formatter. Each call keeps its own state (kana mode, positions, argument cursor); output
// stops for good at the first character that does not fit, so a text is cut at a whole
// character and never shows gaps.
#include "core/services/fmt.h"

#include "core/services/sjis.h"

namespace {

using u8 = uint8_t;

// Hiragana for the half-width kana 0xA1..0xDF (kana mode 2):
// 。「」、・をぁぃぅぇぉゃゅょっーあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわん゛゜
constexpr uint16_t kHiragana[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x82F0, 0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7,
    0x82E1, 0x82E3, 0x82E5, 0x82C1, 0x815B, 0x82A0, 0x82A2, 0x82A4, 0x82A6, 0x82A8, 0x82A9,
    0x82AB, 0x82AD, 0x82AF, 0x82B1, 0x82B3, 0x82B5, 0x82B7, 0x82B9, 0x82BB, 0x82BD, 0x82BF,
    0x82C2, 0x82C4, 0x82C6, 0x82C8, 0x82C9, 0x82CA, 0x82CB, 0x82CC, 0x82CD, 0x82D0, 0x82D3,
    0x82D6, 0x82D9, 0x82DC, 0x82DD, 0x82DE, 0x82DF, 0x82E0, 0x82E2, 0x82E4, 0x82E6, 0x82E7,
    0x82E8, 0x82E9, 0x82EA, 0x82EB, 0x82ED, 0x82F1, 0x814A, 0x814B};

constexpr uint16_t kFullBlank = 0x8140;  // 　
constexpr uint16_t kFullMinus = 0x817C;  // －
constexpr char kHalfDigits[] = "0123456789ABCDEF";
// ０１２３４５６７８９ＡＢＣＤＥＦ
constexpr uint16_t kFullDigits[16] = {0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254,
                                      0x8255, 0x8256, 0x8257, 0x8258, 0x8260, 0x8261,
                                      0x8262, 0x8263, 0x8264, 0x8265};
constexpr int32_t kWidthLimit = 65535;  // wider fields are cut by the capacity anyway

struct FmtState {
  char* out;
  int32_t capacity;
  int32_t pos;
  bool full;
  int32_t kanaMode;
  const FmtArg* args;
  int32_t count;
  int32_t next;
};

struct FmtSpecFlags {
  bool fullWidth;
  bool left;
  bool sign;
  bool zero;
  bool hasWidth;
  int32_t width;
};

// Writes one character of n bytes (1 or 2) when it fits before the NUL.
void Put(FmtState* s, u8 b0, u8 b1, int32_t n) {
  if (s->full || s->pos + n > s->capacity - 1) {
    s->full = true;
    return;
  }
  s->out[s->pos++] = static_cast<char>(b0);
  if (n == 2) s->out[s->pos++] = static_cast<char>(b1);
}

void PutByte(FmtState* s, u8 b) { Put(s, b, 0, 1); }
void PutCode(FmtState* s, uint16_t code) {
  Put(s, static_cast<u8>(code >> 8), static_cast<u8>(code), 2);
}

// A half-width kana byte 0xA0..0xDF in the current kana mode.
void PutKana(FmtState* s, u8 b) {
  if (s->kanaMode == 0) return PutByte(s, b);
  if (b == 0xA0) return PutCode(s, kFullBlank);
  PutCode(s, s->kanaMode == 1 ? StrKanaFullCode(b) : kHiragana[b - 0xA1]);
}

// Writes the character at p (format text or string argument); returns the bytes consumed, 0 at
// the end of the text (also for a lead byte directly before the NUL). Every byte of 0x80 or more
// outside 0xA0..0xDF leads a two-byte character here, 0xFE and 0xFF included.
int32_t PutChar(FmtState* s, const char* p) {
  u8 b = static_cast<u8>(p[0]);
  if (b == 0) return 0;
  if (b < 0x80) {
    PutByte(s, b);
    return 1;
  }
  if (b <= 0xDF && b >= 0xA0) {
    PutKana(s, b);
    return 1;
  }
  if (p[1] == 0) return 0;
  Put(s, b, static_cast<u8>(p[1]), 2);
  return 2;
}

const FmtArg* NextArg(FmtState* s) { return s->next < s->count ? &s->args[s->next++] : nullptr; }

void PutRepeat(FmtState* s, int32_t n, uint16_t fullCode, u8 halfByte, bool fullWidth) {
  for (int32_t i = 0; i < n && !s->full; ++i)
    fullWidth ? PutCode(s, fullCode) : PutByte(s, halfByte);
}

void FmtPutNumber(FmtState* s, uint32_t value, uint32_t base, const FmtSpecFlags& f) {
  bool minus = f.sign && static_cast<int32_t>(value) < 0;
  if (minus) value = 0u - value;
  u8 digits[32];
  int32_t n = 0;
  do {
    digits[n++] = static_cast<u8>(value % base);
    value /= base;
  } while (value != 0);
  if (f.hasWidth && n > f.width) return PutRepeat(s, f.width, kFullMinus, '?', f.fullWidth);
  int32_t pad = f.hasWidth ? f.width - n : 0;
  if (minus) f.fullWidth ? PutCode(s, kFullMinus) : PutByte(s, '-');
  if (!f.left) {
    uint16_t fullPad = f.zero ? kFullDigits[0] : kFullBlank;
    PutRepeat(s, pad, fullPad, f.zero ? '0' : ' ', f.fullWidth);
  }
  while (n > 0) {
    u8 d = digits[--n];
    f.fullWidth ? PutCode(s, kFullDigits[d]) : PutByte(s, static_cast<u8>(kHalfDigits[d]));
  }
  if (f.left) PutRepeat(s, f.fullWidth ? pad * 2 : pad, 0, ' ', false);
}

void FmtPutString(FmtState* s, const char* text, const FmtSpecFlags& f) {
  int32_t measured = FmtCharWidth(text, s->kanaMode);
  int32_t pad = f.hasWidth && measured < f.width ? f.width - measured : 0;
  int32_t start = s->pos;
  if (!f.left) PutRepeat(s, pad, 0, ' ', false);
  for (const char* p = text; p && !s->full;) {
    // The field is counted in bytes written, so the last two-byte character may end one past it.
    if (f.hasWidth && f.width > 0 && s->pos - start >= f.width) break;
    int32_t used = PutChar(s, p);
    if (used == 0) break;
    p += used;
  }
  if (f.left) PutRepeat(s, pad, 0, ' ', false);
}

// One conversion after "%"; returns the format position after it.
const char* FmtSpec(FmtState* s, const char* p) {
  FmtSpecFlags f{};
  for (;;) {
    u8 b = static_cast<u8>(*p);
    if (b == 0) return p;
    ++p;
    if (b > 0x60) b = static_cast<u8>(b - 0x20);
    switch (b) {
      case 'C': {
        const FmtArg* a = NextArg(s);
        if (!a || a->kind == FmtArg::kInt) PutByte(s, a ? static_cast<u8>(a->value) : u8{0});
        return p;
      }
      case 'S': {
        const FmtArg* a = NextArg(s);
        FmtPutString(s, a && a->kind == FmtArg::kText ? a->text : nullptr, f);
        return p;
      }
      case 'D':
      case 'X': {
        const FmtArg* a = NextArg(s);
        FmtPutNumber(s, a && a->kind == FmtArg::kInt ? a->value : 0u, b == 'D' ? 10u : 16u, f);
        return p;
      }
      case '!':
        f.fullWidth = true;
        break;
      case '-':
        f.left = true;
        break;
      case '$':
        f.sign = true;
        break;
      default:
        if (b >= '0' && b <= '9') {
          if (b == '0') f.zero = true;
          int32_t w = b - '0';
          while (*p >= '0' && *p <= '9') {
            w = w * 10 + (*p++ - '0');
            if (w > kWidthLimit) w = kWidthLimit;
          }
          f.hasWidth = true;
          f.width = w;
        }
        break;
    }
  }
}

}  // namespace

int32_t FmtCharWidth(const char* text, int32_t kanaMode) {
  if (!text) return 0;
  int32_t width = 0;
  for (const char* p = text; *p;) {
    u8 b = static_cast<u8>(*p);
    if (b < 0x80) {
      width += 1;
      p += 1;
    } else if (b >= 0xA0 && b <= 0xDF) {
      width += kanaMode == 0 ? 1 : 2;
      p += 1;
    } else {
      if (p[1] == 0) break;
      width += 2;
      p += 2;
    }
  }
  return width;
}

int32_t FmtStringArgs(char* destination, int32_t capacity, const char* format, const FmtArg* args,
                      int32_t count) {
  if (!destination || capacity <= 0) return 0;
  FmtState s{destination, capacity, 0, false, 0, args, count, 0};
  for (const char* p = format; p && *p && !s.full;) {
    u8 b = static_cast<u8>(*p);
    if (b == '^') {
      if (p[1] == 0) break;
      PutByte(&s, static_cast<u8>(p[1]));
      p += 2;
    } else if (b == '%') {
      p = FmtSpec(&s, p + 1);
    } else if (b == '&' || b == '@' || b == '#') {
      s.kanaMode = b == '&' ? 0 : b == '@' ? 1 : 2;
      ++p;
    } else {
      int32_t used = PutChar(&s, p);
      if (used == 0) break;
      p += used;
    }
  }
  destination[s.pos] = 0;
  return s.pos;
}

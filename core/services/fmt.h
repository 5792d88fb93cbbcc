// The system's formatter: %d %x %s %c with the flags ! $ - 0 and a width, "^" escapes the next
// format byte, "@" "#" "&" switch half-width katakana to full-width katakana, hiragana and back.
// It writes at most `capacity` bytes (NUL included), never splitting a two-byte character, and
// takes typed arguments.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct FmtArg {
  enum Kind : uint8_t { kInt, kText };
  Kind kind;
  uint32_t value;
  const char* text;
};

template <class T>
constexpr FmtArg FmtMakeArg(T v) {
  if constexpr (std::is_pointer_v<T>) {
    static_assert(std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>,
                  "a text argument must be a char pointer");
    return FmtArg{FmtArg::kText, 0, v};
  } else if constexpr (std::is_null_pointer_v<T>) {
    return FmtArg{FmtArg::kText, 0, nullptr};
  } else {
    static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "a number argument must be integral");
    return FmtArg{FmtArg::kInt, static_cast<uint32_t>(v), nullptr};
  }
}

// Writes the formatted text and a NUL into destination (capacity bytes including the NUL);
// returns the bytes written before the NUL. A conversion without an argument of its kind writes
// 0 (numbers) or nothing (texts).
int32_t FmtStringArgs(char* destination, int32_t capacity, const char* format, const FmtArg* args,
                      int32_t count);

template <class... A>
int32_t FmtString(char* destination, int32_t capacity, const char* format, A... args) {
  const FmtArg list[sizeof...(A) + 1] = {FmtMakeArg(args)..., FmtArg{FmtArg::kInt, 0, nullptr}};
  return FmtStringArgs(destination, capacity, format, list, static_cast<int32_t>(sizeof...(A)));
}

// Display width of a text in a kana mode (0 half-width kana stay, 1 and 2 they become full-width).
int32_t FmtCharWidth(const char* text, int32_t kanaMode);

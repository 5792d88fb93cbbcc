// CP932 <-> UTF-8 through iconv. Each thread keeps its own pair of converters, opened on first use.
#include "platform/common/text/text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/plat_text.h"

namespace {

// Converts text between CP932 and UTF-8, and cuts Shift-JIS text without splitting a character.
// The strict and lossy entry points all run through Convert, with the calling thread's descriptor
// from ToUtf8 or ToSjis; the Plat functions then put the result into a caller's buffer as a C
// string. Emit refuses a result that does not fit, while PlatSjisToUtf8Lossy shortens it on a
// character boundary.
struct Converter {
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
};

iconv_t ToUtf8() {
  thread_local Converter c("UTF-8", "CP932");
  return c.cd;
}
iconv_t ToSjis() {
  thread_local Converter c("CP932", "UTF-8");
  return c.cd;
}

// Converts in; with lossy, a character that fails is replaced by '?' and skipped (one byte, or a
// whole two-byte character when the input is Shift-JIS).
bool Convert(iconv_t cd, std::string_view in, std::string* out, bool lossy, bool inputSjis) {
  out->clear();
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // The descriptor outlives each call, so state left by a conversion that stopped midway is
  // cleared first.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buf[256];
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    // What was converted before an error or a full buffer is valid output, so it is kept before r
    // is looked at.
    out->append(buf, static_cast<size_t>(dst - buf));
    if (r != static_cast<size_t>(-1)) continue;
    // A full buf is no failure: src and srcLeft already stand after the converted part, and the
    // loop goes on from there.
    if (errno == E2BIG) continue;
    if (!lossy) return false;
    // EILSEQ or EINVAL (a cut character at the end): skip one character.
    size_t skip = 1;
    if (inputSjis && srcLeft >= 2 && TextIsLead(static_cast<unsigned char>(*src))) skip = 2;
    // Continuation bytes go with their first byte, so F0 9F 98 80, which CP932 lacks, gives one
    // "?" and not four.
    if (!inputSjis) {
      while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
    }
    out->push_back('?');
    src += skip;
    srcLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buf;
  size_t dstLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out->append(buf, static_cast<size_t>(dst - buf));
  return true;
}

int32_t Emit(bool ok, const std::string& s, char* out, int32_t size) {
  if (size <= 0 || !out) return -1;
  // Room for the NUL is needed: with size 4, three bytes fit and four are refused.
  if (!ok || s.size() >= static_cast<size_t>(size)) {
    out[0] = '\0';
    return -1;
  }
  std::memcpy(out, s.data(), s.size());
  out[s.size()] = '\0';
  return static_cast<int32_t>(s.size());
}

// The longest prefix of a UTF-8 text of at most limit bytes that ends on a whole character.
size_t Utf8WholePrefix(const std::string& s, size_t limit) {
  if (s.size() <= limit) return s.size();
  // s[n] is the first byte left out; while it is a continuation byte its character is cut, so n
  // backs up. Two three-byte characters with limit 5 give 3.
  size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

bool TextSjisToUtf8(std::string_view sjis, std::string* out) {
  return Convert(ToUtf8(), sjis, out, false, true);
}

bool TextUtf8ToSjis(std::string_view utf8, std::string* out) {
  return Convert(ToSjis(), utf8, out, false, false);
}

bool TextIsCharacter(int32_t code) {
  if (code <= 0 || code > 0xFFFF) return false;
  const auto lead = static_cast<unsigned char>(code > 0xFF ? code >> 8 : code);
  // Turns down a lead byte alone (0x82) and a pair whose first byte cannot lead (0x4142).
  if (TextIsLead(lead) != (code > 0xFF)) return false;
  std::string bytes(1, static_cast<char>(lead));
  if (code > 0xFF) bytes += static_cast<char>(code & 0xFF);
  std::string utf8;
  return TextSjisToUtf8(bytes, &utf8) && !utf8.empty();
}

std::string TextSjisToUtf8Lossy(std::string_view sjis) {
  std::string out;
  Convert(ToUtf8(), sjis, &out, true, true);
  return out;
}

std::string TextUtf8ToSjisLossy(std::string_view utf8) {
  std::string out;
  Convert(ToSjis(), utf8, &out, true, false);
  return out;
}

size_t TextWholePrefix(std::string_view sjis, size_t limit) {
  size_t i = 0;
  while (i < sjis.size()) {
    // Walks from the start because a trail byte can have the value of a lead byte. Two double-byte
    // characters with limit 3 give 2.
    size_t w = (TextIsLead(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size()) ? 2 : 1;
    if (i + w > limit) break;
    i += w;
  }
  return i;
}

size_t TextCopyWhole(std::string_view sjis, char* out, size_t size) {
  if (!out || size == 0) return 0;
  size_t n = TextWholePrefix(sjis, size - 1);
  if (n > 0) std::memcpy(out, sjis.data(), n);  // an empty text may have no storage at all
  out[n] = '\0';
  return n;
}

int32_t PlatSjisToUtf8(const char* sjis, char* out, int32_t size) {
  std::string s;
  bool ok = TextSjisToUtf8(sjis ? sjis : "", &s);
  return Emit(ok, s, out, size);
}

int32_t PlatUtf8ToSjis(const char* utf8, char* out, int32_t size) {
  std::string s;
  bool ok = TextUtf8ToSjis(utf8 ? utf8 : "", &s);
  return Emit(ok, s, out, size);
}

int32_t PlatSjisToUtf8Lossy(const char* sjis, char* out, int32_t size) {
  if (size <= 0 || !out) return 0;
  std::string s = TextSjisToUtf8Lossy(sjis ? sjis : "");
  size_t n = Utf8WholePrefix(s, static_cast<size_t>(size) - 1);
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
  return static_cast<int32_t>(n);
}

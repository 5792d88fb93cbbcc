// Windows-style wildcard matching of Shift-JIS names: "*" any run, "?" one character, one-byte
// letters without regard to case. As on Windows, "*.*" matches every name, a run of "?" just
// before a "." or the end may also match fewer characters ("save???.sav" matches "save1.sav"),
// and a "." that only wildcards follow may match the end of a name without a dot ("a.*" matches
// "a").
#include <cstring>
#include <vector>

#include "platform/common/text.h"
#include "platform/plat_file.h"

namespace {

// A character as a number: one byte (letters folded up) or lead << 8 | trail.
std::vector<uint32_t> Characters(const char* s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; s[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (TextIsLead(c) && s[i + 1]) {
      out.push_back(uint32_t{c} << 8 | static_cast<unsigned char>(s[i + 1]));
      ++i;
    } else {
      out.push_back((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
    }
  }
  return out;
}

bool OnlyWildcardsFrom(const std::vector<uint32_t>& p, size_t i) {
  for (; i < p.size(); ++i) {
    if (p[i] != '*' && p[i] != '?' && p[i] != '.') return false;
  }
  return true;
}

}  // namespace

bool PlatWildcardMatch(const char* pattern, const char* name) {
  if (!pattern || !name) return false;
  if (std::strcmp(pattern, "*.*") == 0) return true;
  std::vector<uint32_t> p = Characters(pattern);
  std::vector<uint32_t> n = Characters(name);
  // ok[i][j]: pattern from i matches name from j. Filled from the ends backwards.
  const size_t cols = n.size() + 1;
  std::vector<char> ok((p.size() + 1) * cols, 0);
  auto at = [&](size_t i, size_t j) -> char& { return ok[i * cols + j]; };
  at(p.size(), n.size()) = 1;
  for (size_t i = p.size(); i-- > 0;) {
    // Whether this "?" belongs to a run that ends at a "." or the end of the pattern.
    bool shortRun = false;
    if (p[i] == '?') {
      size_t k = i;
      while (k < p.size() && p[k] == '?') ++k;
      shortRun = k == p.size() || p[k] == '.';
    }
    bool dotEnd = p[i] == '.' && OnlyWildcardsFrom(p, i + 1);
    for (size_t j = n.size() + 1; j-- > 0;) {
      bool more = j < n.size();
      char v = 0;
      if (p[i] == '*') {
        v = at(i + 1, j) || (more && at(i, j + 1));
      } else if (p[i] == '?') {
        v = (more && at(i + 1, j + 1)) || (shortRun && (!more || n[j] == '.') && at(i + 1, j));
      } else {
        v = more && n[j] == p[i] && at(i + 1, j + 1);
        if (!v && dotEnd && !more) v = at(i + 1, j);
      }
      at(i, j) = v;
    }
  }
  return at(0, 0) != 0;
}

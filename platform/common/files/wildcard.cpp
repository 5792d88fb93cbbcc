// Windows-style wildcard matching of Shift-JIS names, letters without regard to case.
// Plain "*" matches any run and other characters match themselves; the rest follows Windows:
//   "?"  one character other than "."; at a "." or the end of the name it matches nothing, so
//        "save???.sav" matches "save1.sav";
//   "*." a "*" before a "." may not swallow the name's last "." ("*." matches names without
//        a dot, "*.*" every name);
//   "."  before "?", "*" or the end of the pattern also matches the end of the name ("a.*"
//        matches "a").
#include <vector>

#include "platform/common/files/name_fold.h"
#include "platform/plat_file.h"

bool PlatWildcardMatch(const char* pattern, const char* name) {
  if (!pattern || !name) return false;
  std::vector<uint32_t> p = NameFoldSjis(pattern);
  std::vector<uint32_t> n = NameFoldSjis(name);
  // dotAfter[j]: the name has a "." after position j.
  std::vector<char> dotAfter(n.size() + 1, 0);
  for (size_t j = n.size(); j-- > 0;)
    dotAfter[j] = j + 1 < n.size() && (n[j + 1] == '.' || dotAfter[j + 1]);
  // ok[i][j]: the pattern from i matches the name from j; filled from the ends backwards.
  const size_t cols = n.size() + 1;
  std::vector<char> ok((p.size() + 1) * cols, 0);
  auto at = [&](size_t i, size_t j) -> char& { return ok[i * cols + j]; };
  at(p.size(), n.size()) = 1;
  for (size_t i = p.size(); i-- > 0;) {
    uint32_t next = i + 1 < p.size() ? p[i + 1] : 0;
    for (size_t j = n.size() + 1; j-- > 0;) {
      bool more = j < n.size();
      bool atDot = more && n[j] == '.';
      char v = 0;
      switch (p[i]) {
        case '*':
          v = at(i + 1, j) || (more && (next != '.' || !atDot || dotAfter[j]) && at(i, j + 1));
          break;
        case '?':
          v = (!more || atDot) ? at(i + 1, j) : at(i + 1, j + 1);
          break;
        case '.':
          v = (atDot && at(i + 1, j + 1)) ||
              (!more && (next == '?' || next == '*' || next == 0) && at(i + 1, j));
          break;
        default:
          v = more && n[j] == p[i] && at(i + 1, j + 1);
          break;
      }
      at(i, j) = v;
    }
  }
  return at(0, 0) != 0;
}

/*
 * Packs a buffer by greedy longest match against the last 4,095 positions. Each step forward takes
 * the slot about to be reused out of a binary search tree and, while input remains, inserts the
 * string now starting there; that insertion reports the match for the next item. Items collect in
 * groups of eight behind a flag byte, and the two header sizes go in last.
 */
#include "tests/support/lzss_oracle.h"

#include <algorithm>

#include "tools/lib/bytewrite.h"

namespace {

constexpr int32_t kWindow = 4096;
constexpr int32_t kMaxMatch = 17;
// A pseudo node past the window whose right child is the real root, so Relink needs no special
// case for the top.
constexpr int32_t kRoot = kWindow;
constexpr int32_t kNone = kWindow + 1;

struct Tree {
  std::vector<int32_t> parent = std::vector<int32_t>(kWindow + 2, kNone);
  std::vector<int32_t> left = std::vector<int32_t>(kWindow + 2, kNone);
  std::vector<int32_t> right = std::vector<int32_t>(kWindow + 2, kNone);

  void Relink(int32_t from, int32_t to) {
    int32_t up = parent[from];
    (right[up] == from ? right[up] : left[up]) = to;
    if (to != kNone) parent[to] = up;
  }

  void Remove(int32_t n) {
    if (parent[n] == kNone) return;
    if (right[n] == kNone) {
      Relink(n, left[n]);
    } else if (left[n] == kNone) {
      Relink(n, right[n]);
    } else {
      // The largest node of the left subtree takes n's place. It has no right child, so the inner
      // Remove goes no deeper, and n's links are copied only afterwards because q may be n's own
      // left child.
      int32_t q = left[n];
      while (right[q] != kNone) q = right[q];
      Remove(q);
      left[q] = left[n];
      right[q] = right[n];
      if (left[q] != kNone) parent[left[q]] = q;
      parent[right[q]] = q;
      Relink(n, q);
    }
    parent[n] = kNone;
  }

  // Inserts node r for the string at p; the first node met of the longest match wins.
  void Insert(const uint8_t* in, int32_t p, int32_t r, int32_t limit, int32_t* length,
              int32_t* node) {
    *length = 0;
    *node = 0;
    left[r] = right[r] = kNone;
    int32_t q = right[kRoot];
    if (q == kNone) {
      right[kRoot] = r;
      parent[r] = kRoot;
      return;
    }
    for (;;) {
      // With p = 5000 and r = 904, slot 900 is position 4996, but slot 1000 is from the lap
      // before, position 1000.
      int32_t qpos = q <= r ? p - r + q : p - r - kWindow + q;
      int32_t i = 0;
      while (i < limit && in[qpos + i] == in[p + i]) ++i;
      if (i > *length) *length = i, *node = q;
      // An equal string: r takes q's place, so the tree keeps only the newer position, and q's
      // cleared parent makes its later Remove a no-op.
      if (i == limit) {
        left[r] = left[q];
        right[r] = right[q];
        if (left[r] != kNone) parent[left[r]] = r;
        if (right[r] != kNone) parent[right[r]] = r;
        Relink(q, r);
        parent[q] = kNone;
        return;
      }
      int32_t& link = in[p + i] >= in[qpos + i] ? right[q] : left[q];
      if (link == kNone) {
        link = r;
        parent[r] = q;
        return;
      }
      q = link;
    }
  }
};

}  // namespace

std::vector<uint8_t> LzOracleCompress(const uint8_t* data, int32_t length) {
  std::vector<uint8_t> out(8, 0);
  Tree tree;
  tree.right[kRoot] = 0;
  tree.parent[0] = kRoot;
  std::vector<uint8_t> group{0};
  int32_t items = 0, p = 0, r = 0, advance = 0, matchLength = 0, matchNode = 0;
  for (;;) {
    for (int32_t k = 0; k < advance; ++k) {
      ++p;
      r = (r + 1) % kWindow;
      tree.Remove(r);
      int32_t limit = std::min(kMaxMatch, length - p);
      if (limit > 0) tree.Insert(data, p, r, limit, &matchLength, &matchNode);
    }
    if (p >= length) break;
    if (matchLength >= 2) {
      // Distance 300 and length 17 give 300 * 16 + 15 = 4815, stored as CF 12.
      uint32_t word = static_cast<uint32_t>((r - matchNode + kWindow) % kWindow) * 16u +
                      static_cast<uint32_t>(matchLength - 2);
      group.push_back(static_cast<uint8_t>(word));
      group.push_back(static_cast<uint8_t>(word >> 8));
      advance = matchLength;
    } else {
      group[0] |= static_cast<uint8_t>(1u << items);
      group.push_back(data[p]);
      advance = 1;
    }
    if (++items == 8) {
      out.insert(out.end(), group.begin(), group.end());
      group.assign(1, 0);
      items = 0;
    }
  }
  if (items > 0) out.insert(out.end(), group.begin(), group.end());
  BytesPutU32(&out, 0, static_cast<uint32_t>(out.size()));
  BytesPutU32(&out, 4, static_cast<uint32_t>(length));
  return out;
}

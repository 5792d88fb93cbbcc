// The LZSS codec. The compressor keeps one exact search-tree discipline (stored files depend on
// its output: among equal match lengths the first node met wins); the decoders take the size
// of their source and the room of their destination and never step outside either.
//
// Which node the tree gives among equal lengths: the tree holds one node per distinct 17-byte
// string (a repeated string takes its old node's place), and a removed node with two children
// is replaced by its predecessor. Each place in the tree thus keeps the age of the node first
// put there, and a place's age is older than any below it. The walk meets the shallowest node
// of those sharing the longest prefix, which is the one in the oldest place: neither the
// nearest nor the farthest position. A string already in the window is the one exception that
// can be found without the walk: the walk would end on its place, held by its latest position.
//
// So the repeats come first: for each whole string, how far back the window last holds it, from
// a hash of the string with a chain of earlier positions per hash. One back is a run of one byte
// (no node moves until the run ends), further back is that node's place taken over, and only a
// string the window does not hold walks the tree. On inputs of kLzAheadMin bytes or more a worker
// thread finds the repeats a chunk ahead of the search, which finds the next chunk itself when it
// catches up (a worker can take a millisecond to start). The distances depend on the input alone,
// so the stream is the same bytes at any timing or load.
//
// Where the window holds one string only (after a run of one byte of 4,095 strings), the tree is
// that string's node alone whatever came before, so the rest of the input can be searched from
// there apart: a save's block with most of its work before its first such run (the variables
// come first) has the rest searched on a second thread, and the stream is the same.
#include "core/services/lzss.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <iterator>
#include <new>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

#include "core/services/bytes.h"

namespace {

constexpr int32_t kMaxMatch = 17;
constexpr int32_t kRoot = kLzWindow;      // its right child is the tree
constexpr int32_t kNone = kLzWindow + 1;  // no node
constexpr int32_t kProgressSteps = 10240;
// The most bytes one stream byte can stand for: a flag byte and eight words of 17 bytes.
constexpr int64_t kMaxBytesPerInput = 8;
constexpr int64_t kMaxPixelBytesPerInput = 32;

// The compressor's search tree: one node per distinct whole string in the window, each a place
// of the tree held by the latest window position with that string. A repeated string hands its
// place on to the new position and leaves the tree's links as they are; only a new string or a
// position leaving the window changes them. A step of the walk reads one 8-byte record, the key
// (the first four bytes of the string as a big-endian number, which order most strings without
// a read of the window) and both links, so the records a walk reads stay in the first-level
// cache; the first eight bytes, for keys that tie, the parents and the holders, read only when
// the tree changes, lie apart. Entry kNone stands for no place: a link to no place writes its
// parent there, and no one reads it, so relinking needs no test.
struct LzNode {
  uint32_t key;
  uint16_t child[2];  // the left (smaller strings) and the right
};
static_assert(sizeof(LzNode) == 8);
static_assert(kNone <= UINT16_MAX);
constexpr int32_t kLeft = 0, kRight = 1;
constexpr uint16_t kNoNode = kNone;
constexpr int32_t kPlaces = kLzWindow + 2;  // the places, the root and kNone
struct LzTree {
  LzNode node[kPlaces];
  uint16_t parent[kPlaces];
  uint64_t prefix[kPlaces];     // the first eight bytes as a big-endian number
  uint16_t holder[kPlaces];     // the window position holding each place
  uint16_t placeOf[kLzWindow];  // each window position's place, kNone when it holds none
  uint16_t unused[kLzWindow];   // the places not in the tree, taken from the end
  int32_t unusedCount;
};
static_assert((kLzWindow & (kLzWindow - 1)) == 0, "positions wrap by a mask");
constexpr int32_t kWindowMask = kLzWindow - 1;

void TreeReset(LzTree* t) {
  std::fill(std::begin(t->node), std::end(t->node), LzNode{0, {kNoNode, kNoNode}});
  std::fill(std::begin(t->parent), std::end(t->parent), kNoNode);
  std::fill(std::begin(t->placeOf), std::end(t->placeOf), kNoNode);
  for (int32_t i = 0; i < kLzWindow; ++i) t->unused[i] = static_cast<uint16_t>(kLzWindow - 1 - i);
  t->unusedCount = kLzWindow;
}

// Gives window position r a new place for its string (whose first eight bytes, as a big-endian
// number, are prefix) and returns it; the place is not linked yet. The window has room for as many
// places as positions, and a position takes one only when it holds none.
int32_t TreeTake(LzTree* t, int32_t r, uint64_t prefix) {
  const int32_t n = t->unused[--t->unusedCount];
  t->prefix[n] = prefix;
  t->node[n].key = static_cast<uint32_t>(prefix >> 32);
  t->holder[n] = static_cast<uint16_t>(r);
  t->placeOf[r] = static_cast<uint16_t>(n);
  return n;
}

// Makes window position r's new place the whole tree (the tree is empty).
void TreeStart(LzTree* t, int32_t r, uint64_t prefix) {
  const int32_t n = TreeTake(t, r, prefix);
  t->node[kRoot].child[kRight] = static_cast<uint16_t>(n);
  t->parent[n] = kRoot;
}

// Points the child link of `from`'s parent at `to`: the link that held `from`, picked by index.
void TreeRelink(LzTree* t, int32_t from, int32_t to) {
  const uint16_t up = t->parent[from];
  LzNode& u = t->node[up];
  u.child[u.child[kRight] == from] = static_cast<uint16_t>(to);
  t->parent[to] = up;
}

// Takes place n out of the links; a place with two children gives its spot to its predecessor.
void TreeUnlink(LzTree* t, int32_t n) {
  LzNode* nodes = t->node;
  if (nodes[n].child[kRight] == kNone) {
    TreeRelink(t, n, nodes[n].child[kLeft]);
  } else if (nodes[n].child[kLeft] == kNone) {
    TreeRelink(t, n, nodes[n].child[kRight]);
  } else {
    int32_t q = nodes[n].child[kLeft];
    while (nodes[q].child[kRight] != kNone) q = nodes[q].child[kRight];
    TreeUnlink(t, q);
    nodes[q].child[kLeft] = nodes[n].child[kLeft];
    nodes[q].child[kRight] = nodes[n].child[kRight];
    t->parent[nodes[q].child[kLeft]] = static_cast<uint16_t>(q);
    t->parent[nodes[q].child[kRight]] = static_cast<uint16_t>(q);
    TreeRelink(t, n, q);
  }
  t->parent[n] = kNoNode;
}

// Window position r, which holds a place, leaves the window: the place leaves the tree.
void TreeRemove(LzTree* t, int32_t r) {
  const int32_t n = t->placeOf[r];
  TreeUnlink(t, n);
  t->placeOf[r] = kNoNode;
  t->unused[t->unusedCount++] = static_cast<uint16_t>(n);
}

// Window position r, which repeats position q's string, takes q's place.
void TreeReplace(LzTree* t, int32_t q, int32_t r) {
  const uint16_t n = t->placeOf[q];
  t->holder[n] = static_cast<uint16_t>(r);
  t->placeOf[r] = n;
  t->placeOf[q] = kNoNode;
}

struct LzMatch {
  int32_t length;
  int32_t node;
};

uint64_t ReadU64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// How a new string stands to a node's: the length of their common prefix (at most the limit)
// and whether the new string sorts after the node's (the walk's right turn).
struct LzOrder {
  int32_t length;
  bool after;
};

// A whole string as three words: bytes 0-7 as a big-endian number (as the nodes' prefixes), 8-15
// and 9-16 as they lie (the last overlaps the second).
struct LzWords {
  uint64_t w0, w8, w9;
};

LzWords WordsOf(const uint8_t* s) {
  return {__builtin_bswap64(ReadU64(s)), ReadU64(s + 8), ReadU64(s + 9)};
}

// The first differing byte of a word pair orders the strings: as big-endian numbers the words
// compare as the bytes do. No difference gives 8 from the count of trailing zeros.
LzOrder CompareWords(uint64_t node, uint64_t s, int32_t at) {
  return {at + std::countr_zero(node ^ s) / 8, __builtin_bswap64(s) > __builtin_bswap64(node)};
}

// Compares the rest of a node's whole string with the new one when their first eight bytes are
// equal: two words loaded at once, neither waiting on the other's outcome.
LzOrder CompareWhole(const uint8_t* node, const LzWords& s) {
  const uint64_t a8 = ReadU64(node + 8), a9 = ReadU64(node + 9);
  if (a8 != s.w8) return CompareWords(a8, s.w8, 8);
  return CompareWords(a9, s.w9, 9);
}

// Compares the strings cut short at the end of the data, byte by byte.
LzOrder CompareShort(const uint8_t* node, const uint8_t* s, int32_t limit) {
  int32_t i = 0;
  while (i < limit && node[i] == s[i]) ++i;
  return {i, i < limit && s[i] > node[i]};
}

// How a new whole string stands to place q's when their keys are equal: by the first eight bytes
// unless they are equal too, then by the rest read from the window at qs.
LzOrder CompareTied(const LzTree* t, int32_t q, const uint8_t* qs, const LzWords& s) {
  const uint64_t k = t->prefix[q];
  if (k != s.w0) return {std::countl_zero(k ^ s.w0) / 8, s.w0 > k};
  return CompareWhole(qs, s);
}

// Enters the string at window position r (p in the input, limit bytes compared) and returns the
// longest match met: the first place met of the longest length, as the position holding it.
// kWhole: the string is whole (the limit is the longest match).
template <bool kWhole>
LzMatch TreeInsert(LzTree* t, const uint8_t* in, int32_t p, int32_t r, int32_t shortLimit) {
  const int32_t limit = kWhole ? kMaxMatch : shortLimit;
  const uint8_t* s = in + p;
  const LzWords words = kWhole ? WordsOf(s) : LzWords{};
  const uint32_t key = static_cast<uint32_t>(words.w0 >> 32);
  LzNode* nodes = t->node;
  // Place q's string lies (r - its holder) mod 4,096 bytes back.
  const auto stringOf = [&](int32_t q) { return s - ((r - t->holder[q]) & kWindowMask); };
  int32_t q = nodes[kRoot].child[kRight];
  if (q == kNone) {
    TreeStart(t, r, words.w0);
    return LzMatch{0, 0};
  }
  int32_t bestLength = 0, bestNode = 0;
  // Keys that differ below this bound (their xor) share more leading bytes than the best match
  // so far: one test per step, which holds most of the walk.
  uint32_t longerBelow = 1u << 24;
  for (;;) {
    // One record gives the key and both links, read before the turn is known.
    const LzNode n = nodes[q];
    uint32_t links;
    std::memcpy(&links, n.child, sizeof links);
    bool after;
    const uint32_t differ = n.key ^ key;
    if (kWhole && differ != 0) [[likely]] {  // the key orders the two
      if (differ < longerBelow) [[unlikely]] {
        bestNode = q;
        bestLength = std::countl_zero(differ) / 8;
        longerBelow = 1u << (24 - 8 * bestLength);
      }
      after = key > n.key;
    } else {
      const LzOrder o =
          kWhole ? CompareTied(t, q, stringOf(q), words) : CompareShort(stringOf(q), s, limit);
      if (o.length > bestLength) {
        bestNode = q;
        bestLength = o.length;
        longerBelow = 0;  // four bytes or more: only another tie can give more
      }
      if (o.length == limit) {
        const LzMatch match{bestLength, t->holder[bestNode]};
        TreeReplace(t, t->holder[q], r);
        return match;
      }
      after = o.after;
    }
    const uint32_t next = after ? links >> 16 : links & 0xFFFF;
    if (next == kNone) {
      const int32_t m = TreeTake(t, r, words.w0);
      nodes[q].child[after] = static_cast<uint16_t>(m);
      nodes[m].child[kLeft] = nodes[m].child[kRight] = kNoNode;
      t->parent[m] = static_cast<uint16_t>(q);
      return LzMatch{bestLength, t->holder[bestNode]};
    }
    q = static_cast<int32_t>(next);
  }
}

// The repeats of the whole strings (the 17 bytes a node is sorted by), found ahead of the search:
// for each position, how far back the window last holds its string (1 to 4,095), or 0 when it
// does not. Positions are hashed by their string; each hash keeps its latest position and each
// window position the one before it with the same hash, so a chain visits the window's positions
// of one hash, latest first, and the first that holds the string is its latest.
constexpr int32_t kHashBits = 15;
struct LzChains {
  int32_t head[1 << kHashBits];  // -kLzWindow: none yet
  int32_t before[kLzWindow];
};

uint32_t StringHash(const uint8_t* s) {
  const uint64_t a = ReadU64(s), b = ReadU64(s + 8);
  const uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ ((b ^ s[16]) * 0xC2B2AE3D27D4EB4Full);
  return static_cast<uint32_t>((h ^ (h >> 29)) >> (64 - kHashBits));
}

bool SameString(const uint8_t* a, const uint8_t* b) {
  return ReadU64(a) == ReadU64(b) && ReadU64(a + 8) == ReadU64(b + 8) && a[16] == b[16];
}

// Enters position p as the latest of its hash.
void ChainAdd(LzChains* chains, const uint8_t* in, int32_t p) {
  int32_t& head = chains->head[StringHash(in + p)];
  chains->before[p & kWindowMask] = head;
  head = p;
}

// A run of one byte repeats the string one back at each position: the run's positions take no
// hash and no chain search, and only the last enters its chain, when the run ends, as the latest
// place of the run's string (the positions before it are never the latest again).
void FindRepeats(const uint8_t* in, int32_t from, int32_t to, LzChains* chains, uint16_t* back) {
  int32_t runLast = -1;  // the run's latest position, -1 outside a run
  for (int32_t p = from; p < to; ++p) {
    if (p > 0 && SameString(in + p - 1, in + p)) {
      back[p] = 1;
      runLast = p;
      continue;
    }
    if (runLast >= 0) ChainAdd(chains, in, runLast);
    runLast = -1;
    uint16_t distance = 0;
    for (int32_t c = chains->head[StringHash(in + p)]; c > p - kLzWindow;
         c = chains->before[c & kWindowMask]) {
      if (SameString(in + c, in + p)) {
        distance = static_cast<uint16_t>(p - c);
        break;
      }
    }
    ChainAdd(chains, in, p);
    back[p] = distance;
  }
  if (runLast >= 0) ChainAdd(chains, in, runLast);  // the next chunk goes on from the latest
}

// The finder of one input. The worker thread touches nothing of the caller's but what these
// pointers give it.
struct LzFinder {
  const uint8_t* in;
  int32_t end;  // the whole strings begin below it
  LzChains* chains;
  uint16_t* back;
  std::atomic<int32_t> ready{0};  // the distances below it are final
  // Past `ready` while a thread finds the chunk from there: the chunks go in order, each found by
  // whichever thread takes it first, so that no one waits on a worker that has not started yet.
  std::atomic<int32_t> taken{0};
};

constexpr int32_t kFindChunk = 4096;

// Finds the chunk from `ready` unless another thread has taken it; returns whether it did.
bool FindNext(LzFinder* f) {
  int32_t from = f->ready.load(std::memory_order_acquire);
  if (from >= f->end || !f->taken.compare_exchange_strong(from, from + kFindChunk)) return false;
  const int32_t to = std::min(from + kFindChunk, f->end);
  FindRepeats(f->in, from, to, f->chains, f->back);
  f->ready.store(to, std::memory_order_release);
  return true;
}

// Finds the repeats chunk by chunk, publishing each; a stop request ends it after a chunk.
void FindAhead(LzFinder* f, const std::stop_token& stop) {
  while (!stop.stop_requested() && f->ready.load(std::memory_order_acquire) < f->end)
    if (!FindNext(f)) std::this_thread::yield();  // the search has the chunk
}

// Starts a worker that finds the repeats ahead of the search on an input of kLzAheadMin bytes or
// more; on a smaller one, or when no thread can start, finds them all now. The distances are the
// same either way, and the worker's thread is joined when the returned object goes.
std::jthread FindStart(LzFinder* f, int32_t length) {
  if (length >= kLzAheadMin) {
    try {
      return std::jthread([f](const std::stop_token& stop) { FindAhead(f, stop); });
    } catch (const std::system_error&) {
    }
  }
  FindAhead(f, {});
  return {};
}

// How far the distances are final, once position p's is: a search that has caught up with the
// worker finds the next chunk itself, or waits while the worker has it.
int32_t FindWait(LzFinder* f, int32_t p) {
  int32_t ready;
  while ((ready = f->ready.load(std::memory_order_acquire)) <= p)
    if (!FindNext(f)) std::this_thread::yield();
  return ready;
}

// A run of one byte: while the string at p repeats the one at p - 1 (eighteen equal bytes), each
// new position would take the place from the one before, and the match is the longest, one back.
// The place is handed on once, when the run ends, from the position that held it when the run
// began; the positions between leave as they come.
struct LzRun {
  int32_t node = kNone;  // the position holding the run's place, kNone outside a run
  int32_t last = kNone;  // the run's latest position, which takes the place at the end
};

void RunEnd(LzTree* t, LzRun* run) {
  if (run->node == kNone) return;
  if (run->last != run->node) TreeReplace(t, run->node, run->last);
  run->node = kNone;
}

// The search of one window position: the tree, the distances and the run.
struct LzSearch {
  LzTree* tree;
  const uint16_t* back;
  LzRun run;
};

// Window position r leaves the window and takes the string at p (limit bytes before the end);
// returns the longest match met, as the tree's walk gives it. The latest position holding a whole
// string holds its place, so its distance back decides: one back goes on with a run, further back
// takes over the place there, and a string the window does not hold walks the tree (meeting no
// equal string).
// Kept inline in each of the three search loops: a call per position costs a tenth of the time
// on a block of runs and repeats.
[[gnu::always_inline]] inline LzMatch SearchAt(LzSearch* search, const uint8_t* in, int32_t p,
                                               int32_t r, int32_t limit) {
  LzTree* t = search->tree;
  LzRun& run = search->run;
  if (r == run.node) RunEnd(t, &run);  // the place goes on before its node's turn to leave
  if (t->placeOf[r] != kNone) TreeRemove(t, r);  // most leave replaced already
  if (limit < kMaxMatch) {
    RunEnd(t, &run);
    return TreeInsert<false>(t, in, p, r, limit);
  }
  const int32_t back = search->back[p];
  const int32_t before = (r - 1) & kWindowMask;
  if (back == 1) {
    if (run.node == kNone) run.node = before;
    run.last = r;
    return LzMatch{kMaxMatch, before};
  }
  RunEnd(t, &run);
  if (back != 0) {
    const int32_t q = (r - back) & kWindowMask;
    TreeReplace(t, q, r);
    return LzMatch{kMaxMatch, q};
  }
  return TreeInsert<true>(t, in, p, r, kMaxMatch);
}

// Inside a run the positions after a copy repeat the string before them: only the positions
// leaving the window change the tree. Takes up to `count` such positions after p (their distances
// known), stopping before the position holding the run's place leaves; returns how many it took.
[[gnu::always_inline]] inline int32_t RunSteps(LzSearch* search, int32_t p, int32_t r,
                                               int32_t count) {
  LzTree* t = search->tree;
  const int32_t held = search->run.node;
  int32_t k = 0;
  for (; k < count && search->back[p + 1 + k] == 1; ++k) {
    const int32_t n = (r + 1 + k) & kWindowMask;
    if (n == held) break;
    if (t->placeOf[n] != kNone) TreeRemove(t, n);
  }
  if (k > 0) search->run.last = (r + k) & kWindowMask;
  return k;
}

// The growing output block of the compressor.
struct LzOut {
  MemHandle handle;
  uint8_t* data;
  int32_t capacity;
  int32_t size;
};

int32_t OutAppend(LzOut* o, const uint8_t* bytes, int32_t n) {
  if (o->capacity <= o->size + n) {
    MemHandle grown = MemOsReAlloc(o->handle, o->capacity + kLzGrow);
    if (!grown) return 0;
    o->handle = grown;
    o->data = static_cast<uint8_t*>(MemOsLock(grown));
    o->capacity += kLzGrow;
  }
  std::memcpy(o->data + o->size, bytes, static_cast<size_t>(n));
  o->size += n;
  return 1;
}

// One group: a flag byte and up to eight items.
struct LzGroup {
  uint8_t bytes[1 + 16];
  int32_t size;
  int32_t items;
};

void GroupStart(LzGroup* g) {
  g->bytes[0] = 0;
  g->size = 1;
  g->items = 0;
}

// The word a copy is coded as: its distance back (r - node in the window) times 16 and its length
// less 2; 0 for a literal, since no copy comes from distance 0.
uint16_t WordOf(const LzMatch& m, int32_t r) {
  if (m.length < 2) return 0;
  return static_cast<uint16_t>(((r - m.node) & kWindowMask) << 4 | (m.length - 2));
}
constexpr uint16_t kRunWord = 1 << 4 | (kMaxMatch - 2);  // the longest copy, one back

// A segment of the input searched apart from the rest, on a thread of its own. It begins at a
// position whose window holds one string only (a run of one byte 4,095 strings long ends just
// before it), so the tree there is that string's node alone whatever came before, and the search
// from there gives what the search of the whole input would. It keeps the word of every
// position's longest match (the phase of the items through it is known only once the segment
// before is coded).
struct LzSegment {
  int32_t from, to;
  LzTree* tree;
};

// Searches positions from..to - 1 of a segment into words.
void SearchSegment(const uint8_t* in, int32_t length, const LzSegment& seg, LzFinder* finder,
                   uint16_t* words) {
  LzTree* t = seg.tree;
  TreeReset(t);
  TreeStart(t, (seg.from - 1) & kWindowMask, __builtin_bswap64(ReadU64(in + seg.from - 1)));
  LzSearch search{t, finder->back, {}};
  int32_t found = 0;
  for (int32_t p = seg.from; p < seg.to;) {
    const int32_t r = p & kWindowMask;
    const int32_t limit = std::min(kMaxMatch, length - p);
    if (limit == kMaxMatch && p >= found) found = FindWait(finder, p);
    if (search.run.node != kNone && limit == kMaxMatch) {
      const int32_t n =
          RunSteps(&search, p - 1, (r - 1) & kWindowMask, std::min(seg.to, found) - p);
      if (n > 0) {
        std::fill(words + p, words + p + n, kRunWord);
        p += n;
        continue;
      }
    }
    words[p] = WordOf(SearchAt(&search, in, p, r, limit), r);
    ++p;
  }
}

// Where a second segment may begin: after the first run of one byte long enough that the window
// holds its string alone (4,095 strings; the last 16 bytes before the run's end begin none), at
// kLzSegmentMin positions or more. The first segment is searched on the caller's thread, so the
// split pays only when it holds at least as much of the work as the rest, reckoned by the bytes
// that differ from the one before them (a run costs next to nothing, other bytes a replace or a
// walk each). Returns that position, or 0 for none.
constexpr int32_t kLzSegmentMin = 16384;
int32_t FindSplit(const uint8_t* in, int32_t length) {
  constexpr int32_t kLongRun = kLzWindow - 1 + kMaxMatch - 1;  // bytes, its strings all equal
  int32_t before = 0;  // the runs so far, each begun by a byte that differs
  for (int32_t a = 0; a < length; ++before) {
    const uint64_t eight = in[a] * 0x0101010101010101ull;
    int32_t b = a + 1;
    while (b + 8 <= length && ReadU64(in + b) == eight) b += 8;
    while (b < length && in[b] == in[a]) ++b;
    const int32_t start = b - (kMaxMatch - 1);  // the first string that is not the run's
    if (b - a >= kLongRun && b < length && start >= kLzSegmentMin) {
      int32_t after = 0;  // counted a chunk at a time, which the compiler turns into vector code
      for (int32_t i = b; i < length && after <= before; i += kFindChunk) {
        const int32_t end = std::min(i + kFindChunk, length);
        for (int32_t j = i; j < end; ++j) after += in[j] != in[j - 1];
      }
      return after <= before ? start : 0;
    }
    a = b;
  }
  return 0;
}

// Codes the input into out, group by group. Positions below searchEnd are searched here, the
// search taking each whole string's distance once the finder has it; the words of positions from
// searchEnd come from the second segment's search, once awaitSegment has waited for it. False
// when cancelled (looked at every kProgressSteps items, with the bar's progress) or when the
// output cannot grow. kSplit: there is a second segment (the loop without one is kept apart, free
// of its tests).
template <bool kSplit, typename Await>
bool EncodeStream(const uint8_t* in, int32_t length, LzSearch* search, LzFinder* finder,
                  int32_t split, const uint16_t* words, Await awaitSegment, LzOut* out,
                  const LzProgressBar* bar, const int32_t* cancel) {
  const int32_t searchEnd = kSplit ? split : length;
  LzGroup group;
  GroupStart(&group);
  LzMatch match{0, 0};
  int32_t p = 0, r = 0, advance = 0, steps = 0, found = 0;
  bool segmentDone = false;
  for (;;) {
    int32_t k = 0;
    if (search->run.node != kNone && p + advance < std::min(found, searchEnd)) {
      k = RunSteps(search, p, r, advance);
      if (k > 0) {
        p += k;
        r = (r + k) & kWindowMask;
        match = LzMatch{kMaxMatch, (r - 1) & kWindowMask};
      }
    }
    for (; k < advance; ++k) {
      ++p;
      r = (r + 1) & kWindowMask;
      if (kSplit && p >= searchEnd) continue;  // the second segment's search has it
      // Past the end nothing is coded any more, so nothing need be searched.
      const int32_t limit = std::min(kMaxMatch, length - p);
      if (limit == kMaxMatch && p >= found) found = FindWait(finder, p);
      if (limit > 0) match = SearchAt(search, in, p, r, limit);
    }
    if (p >= length) break;
    if (kSplit && p >= searchEnd && !segmentDone) {
      awaitSegment();
      segmentDone = true;
    }
    const uint16_t word = !kSplit || p < searchEnd ? WordOf(match, r) : words[p];
    if (word != 0) {
      group.bytes[group.size++] = static_cast<uint8_t>(word);
      group.bytes[group.size++] = static_cast<uint8_t>(word >> 8);
      advance = (word & 15) + 2;
    } else {
      group.bytes[0] |= static_cast<uint8_t>(1u << group.items);
      group.bytes[group.size++] = in[p];
      advance = 1;
    }
    ++group.items;
    if (++steps >= kProgressSteps) {
      steps = 0;
      if (bar) LzDrawProgress(bar, p, length, 0);
      if (cancel && *cancel) return false;
    }
    if (group.items == 8) {
      ++steps;
      if (!OutAppend(out, group.bytes, group.size)) return false;
      GroupStart(&group);
    }
  }
  return group.items == 0 || OutAppend(out, group.bytes, group.size);
}

// The per-position arrays of the compressor: each thread keeps its own between calls, grown to
// the largest input it met.
struct LzBuffers {
  std::vector<uint16_t> back, words;
};

// Room for n entries in v; false when it cannot grow.
bool Grow(std::vector<uint16_t>* v, int32_t n) {
  try {
    if (v->size() < static_cast<size_t>(n)) v->resize(static_cast<size_t>(n));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// For a distance under 8, the low bytes of a word the copy repeats and the factor that repeats
// them over 16 bytes: byte i of the product is byte i % distance of the source.
struct LzRepeat {
  uint64_t mask;
  unsigned __int128 factor;
};
constexpr auto kRepeats = [] {
  std::array<LzRepeat, 8> t{};
  for (int32_t d = 1; d < 8; ++d) {
    t[d].mask = (uint64_t{1} << 8 * d) - 1;
    for (int32_t bit = 0; bit < 128; bit += 8 * d)
      t[d].factor |= static_cast<unsigned __int128>(1) << bit;
  }
  return t;
}();
// For a distance under 16, the largest multiple of it up to 16: a copy repeats its first 16 bytes
// that far on.
constexpr auto kStrides = [] {
  std::array<uint8_t, 16> t{};
  for (int32_t d = 1; d < 16; ++d) t[d] = static_cast<uint8_t>(16 - 16 % d);
  return t;
}();
// The bytes past its end a copy may write.
constexpr int32_t kCopySlack = 31;
// The room a group of the byte variant needs for what its items write: eight longest copies and
// the slack of a copy.
constexpr int32_t kGroupRoom = 8 * kMaxMatch + kCopySlack + 1;

// 16 bytes in a register.
using LzBlock16 = uint8_t __attribute__((vector_size(16)));

// Writes the first 17 bytes at d of a copy from s = d - dist (dist 1 or more) as a copy byte by
// byte would (a copy may overlap its own output), and at most 32. A move from fewer than 16 bytes
// back reads what the move before it wrote; a pattern shorter than a word is read as a word and
// the bytes past it masked off.
[[gnu::always_inline]] inline void CopyShort(uint8_t* d, const uint8_t* s, uint32_t dist) {
  if (dist >= 8) {
    std::memcpy(d, s, 8);
    std::memcpy(d + 8, s + 8, 8);
    d[16] = s[16];
  } else if (dist == 1) {
    const LzBlock16 run = LzBlock16{} + *s;
    std::memcpy(d, &run, 16);
    std::memcpy(d + 16, &run, 16);
  } else {
    const LzRepeat& r = kRepeats[dist];
    const unsigned __int128 pattern = (ReadU64(s) & r.mask) * r.factor;
    std::memcpy(d, &pattern, 16);
    d[16] = s[16];  // 16 - dist or more into the copy
  }
}

// Copies the bytes from d to end from dist bytes back as a copy byte by byte would, in blocks of
// 16 bytes that may write up to kCopySlack bytes past the end: those lie inside the output and are
// overwritten by what follows, or cleared when nothing follows. From fewer than 32 bytes back the
// copy repeats its first bytes, which are kept in registers and written over and over: reading
// back blocks just written would make each load wait for the stores it straddles.
void CopyBack(uint8_t* d, uint32_t dist, const uint8_t* end) {
  const uint8_t* s = d - dist;
  LzBlock16 head, tail;
  if (dist >= 32) {
    do {
      std::memcpy(&head, s, 16);
      std::memcpy(d, &head, 16);
      d += 16;
      s += 16;
    } while (d < end);
  } else if (dist >= 16) {
    // The source's first and last 16 bytes, written at each repeat of it.
    std::memcpy(&head, s, 16);
    std::memcpy(&tail, d - 16, 16);
    do {
      std::memcpy(d, &head, 16);
      d += dist;
      std::memcpy(d - 16, &tail, 16);
    } while (d < end);
  } else {
    // The first 16 bytes, written at each multiple of the distance up to 16 apart.
    CopyShort(d, s, dist);
    std::memcpy(&head, d, 16);
    const uint32_t stride = kStrides[dist];
    for (d += stride; d < end; d += stride) std::memcpy(d, &head, 16);
  }
}

// Whether a copy's distance lies outside the format: 0, or before the start of the output.
bool OutsideOutput(uint32_t dist, int64_t op) { return dist - 1 >= static_cast<uint64_t>(op); }

// One group of the byte variant, from its flag byte at *pIo to the output at *dIo, when the source
// holds the group's longest form and the output kGroupRoom: no item needs a bound check. Runs of
// literals move as one 8-byte chunk and a copy as 17 bytes: the bytes past an item's length are
// overwritten by what follows. False when a copy lies outside the output, with *dIo where it would
// start.
[[gnu::always_inline]] inline bool DecodeGroupFast(const uint8_t** pIo, uint8_t** dIo,
                                                   const uint8_t* out) {
  const uint8_t* p = *pIo;
  uint8_t* d = *dIo;
  uint32_t flags = *p++;
  // Eight equal copies (the runs of a mostly-zero block): each starts where the one before ended
  // and copies from as far back, so together they copy eight times the length.
  if (flags == 0 && ((ReadU64(p) ^ ReadU64(p + 2)) | (ReadU64(p + 6) ^ ReadU64(p + 8))) == 0) {
    const uint32_t w = ReadU16(p);
    if (OutsideOutput(w >> 4, d - out)) return false;
    uint8_t* const end = d + 8 * ((w & 15) + 2);
    CopyBack(d, w >> 4, end);
    *pIo = p + 16;
    *dIo = end;
    return true;
  }
  for (int32_t bit = 0; bit < 8;) {
    if (flags & 1) {
      const int32_t run = __builtin_ctz(~flags);  // the bits above the group are 0: run <= 8 - bit
      std::memcpy(d, p, 8);
      p += run;
      d += run;
      bit += run;
      flags >>= run;
      continue;
    }
    const uint32_t w = ReadU16(p);
    p += 2;
    const uint32_t dist = w >> 4;
    if (OutsideOutput(dist, d - out)) {
      *dIo = d;
      return false;
    }
    CopyShort(d, d - dist, dist);
    d += (w & 15) + 2;
    ++bit;
    flags >>= 1;
  }
  *pIo = p;
  *dIo = d;
  return true;
}

// The stream reader of both variants. Bytes: a literal is one byte, a word copies (w & 15) + 2
// bytes from w >> 4 back. Pixels: a literal is B, G, R made opaque, a word copies (w & 15) + 1
// pixels from w >> 4 pixels back. Returns the bytes the items produced; the chunked copies may
// have written past them.
template <bool kPixels>
int32_t DecodeItems(const uint8_t* in, int32_t inSize, uint8_t* out, int32_t capacity) {
  constexpr int32_t kUnit = kPixels ? 4 : 1;
  constexpr int32_t kMinLength = kPixels ? 1 : 2;
  int32_t ip = static_cast<int32_t>(sizeof(LzHeader));
  int32_t op = 0;
  // The bytes' groups while the source holds a flag byte and its eight longest items and the
  // output the room of a group.
  if (!kPixels && inSize - ip > 24) {
    const uint8_t* p = in + ip;
    uint8_t* d = out;
    const uint8_t* const inEnd = in + inSize;
    const uint8_t* const outEnd = out + capacity;
    while (inEnd - p > 24 && outEnd - d >= kGroupRoom) {
      if (!DecodeGroupFast(&p, &d, out)) return static_cast<int32_t>(d - out);
    }
    ip = static_cast<int32_t>(p - in);
    op = static_cast<int32_t>(d - out);
  }
  while (op < capacity && ip < inSize) {
    uint32_t flags = in[ip++];
    for (int32_t bit = 0; bit < 8 && op < capacity; ++bit, flags >>= 1) {
      if (flags & 1) {
        if (!kPixels) {
          if (ip >= inSize) return op;
          out[op++] = in[ip++];
          continue;
        }
        if (ip + 3 > inSize || op + 4 > capacity) return op;
        out[op] = in[ip];
        out[op + 1] = in[ip + 1];
        out[op + 2] = in[ip + 2];
        out[op + 3] = 255;
        ip += 3;
        op += 4;
        continue;
      }
      if (ip + 2 > inSize) return op;
      uint32_t w = ReadU16(in + ip);
      ip += 2;
      const uint32_t dist = (w >> 4) * kUnit;
      int32_t n = (static_cast<int32_t>(w & 15) + kMinLength) * kUnit;
      // A copy from before the start of the output lies outside the format: decoding ends.
      if (OutsideOutput(dist, op)) return op;
      n = std::min(n, (capacity - op) / kUnit * kUnit);
      if (n == 0) return op;
      uint8_t* d = out + op;
      if (capacity - op - n >= kCopySlack) {
        CopyBack(d, dist, d + n);
      } else {
        const uint8_t* s = d - dist;
        for (int32_t i = 0; i < n; ++i) d[i] = s[i];
      }
      op += n;
    }
  }
  return op;
}

// Decodes, then clears from the last byte produced to the end: a stream that ends early (or a
// copy that reaches before the start) leaves zeros, never the bytes a chunked copy wrote ahead.
template <bool kPixels>
int32_t Decode(const uint8_t* in, int32_t inSize, uint8_t* out, int32_t capacity) {
  const int32_t op = DecodeItems<kPixels>(in, inSize, out, capacity);
  const int32_t end = kPixels ? capacity / 4 * 4 : capacity;  // no partial pixel is written
  if (end > op) std::memset(out + op, 0, static_cast<size_t>(end - op));
  return op;
}

// The unpacked size of an LZSS image when the header lies inside the source and the stream could
// produce it; 0 otherwise.
int32_t CheckedUnpackedSize(const uint8_t* in, int32_t inSize, int64_t perInput) {
  if (!in || inSize < static_cast<int32_t>(sizeof(LzHeader))) return 0;
  int32_t unpacked = static_cast<int32_t>(ReadU32(in + 4));
  if (unpacked <= 0) return 0;
  int64_t most = (int64_t{inSize} - static_cast<int64_t>(sizeof(LzHeader))) * perInput;
  return unpacked <= most ? unpacked : 0;
}

}  // namespace

void LzDrawProgress(const LzProgressBar* bar, int32_t done, int32_t total, int32_t fill) {
  if (!bar || !bar->fill) return;
  const int32_t w = bar->clientWidth, h = bar->clientHeight;
  if (done == 0 || total == 0) {
    bar->fill(bar->owner, bar->controlId, 1, 2, w - 1, h - 2, kLzBarEmpty);
    return;
  }
  while (total > 655350) {
    done /= 2;
    total /= 2;
  }
  int64_t filled = std::min<int64_t>(int64_t{done} * w / total, w);
  int64_t d = filled - 2;
  int32_t e = h - 4;
  if (d <= 0 || e <= 0) return;
  int64_t x = 0;
  for (int64_t k = 0; k < d / e; ++k, x += e)
    bar->fill(bar->owner, bar->controlId, static_cast<int32_t>(x + 1), 2,
              static_cast<int32_t>(x + e - 1), h - 2, kLzBarFilled);
  if (d % e != 0)
    bar->fill(bar->owner, bar->controlId, static_cast<int32_t>(x + 1), 2, static_cast<int32_t>(d),
              h - 2, kLzBarFilled);
}

int32_t LzCompress(const void* data, int32_t length, MemHandle* handleOut, const LzProgressBar* bar,
                   const int32_t* cancel) {
  *handleOut = nullptr;
  if (length < 0 || (length > 0 && !data)) return 0;
  const uint8_t* in = static_cast<const uint8_t*>(data);
  const int32_t wholeEnd = std::max(length - kMaxMatch + 1, 0);
  LzOut out{MemOsAlloc(kLzGrow), nullptr, kLzGrow, static_cast<int32_t>(sizeof(LzHeader))};
  // One distance for each whole string, kept between calls (with the second segment's words) so
  // that the next save finds the pages in place.
  thread_local LzBuffers buffers;
  if (!out.handle || !Grow(&buffers.back, wholeEnd)) {
    MemOsFree(out.handle);
    return 0;
  }
  out.data = static_cast<uint8_t*>(MemOsLock(out.handle));
  uint16_t* back = buffers.back.data();

  thread_local LzTree tree;  // kept off the stack
  thread_local LzChains chains;
  TreeReset(&tree);
  TreeStart(&tree, 0, length >= kMaxMatch ? __builtin_bswap64(ReadU64(in)) : 0);
  std::fill(std::begin(chains.head), std::end(chains.head), -kLzWindow);
  if (bar) LzDrawProgress(bar, 0, 0, 0);

  thread_local LzTree segmentTree;
  bool coded;
  {
    LzFinder finder{in, wholeEnd, &chains, back};
    const std::jthread worker = FindStart(&finder, length);
    // Without a bar or a cancel flag to look after, the stretch after a long run of one byte may
    // be searched on a thread of its own, beside this one's search of what comes before; it is
    // looked for while the finder starts, and with no room for its words all is searched here.
    int32_t split = !bar && !cancel && length >= kLzAheadMin ? FindSplit(in, length) : 0;
    if (split > 0 && !Grow(&buffers.words, length)) split = 0;
    uint16_t* words = buffers.words.data();
    std::jthread segment;  // joined before the finder's worker
    if (split > 0) {
      const LzSegment seg{split, length, &segmentTree};
      const auto search = [=, &finder] { SearchSegment(in, length, seg, &finder, words); };
      try {
        segment = std::jthread(search);
      } catch (const std::system_error&) {
        search();
      }
    }
    const auto awaitSegment = [&] {
      if (segment.joinable()) segment.join();
    };
    LzSearch search{&tree, back, {}};
    coded = split > 0 ? EncodeStream<true>(in, length, &search, &finder, split, words, awaitSegment,
                                           &out, bar, cancel)
                      : EncodeStream<false>(in, length, &search, &finder, 0, nullptr, awaitSegment,
                                            &out, bar, cancel);
  }  // the finder is asked to stop and joined here, before the blocks it writes go
  if (bar) LzDrawProgress(bar, 0, 0, 0);
  if (!coded) {
    MemOsFree(out.handle);
    return 0;
  }
  WriteU32(out.data, static_cast<uint32_t>(out.size));
  WriteU32(out.data + 4, static_cast<uint32_t>(length));
  MemOsUnlock(out.handle);
  *handleOut = out.handle;
  return out.size;
}

int32_t LzDecodeBytes(const void* source, int32_t sourceSize, void* destination, int32_t capacity) {
  if (!source || !destination || capacity <= 0) return 0;
  return Decode<false>(static_cast<const uint8_t*>(source), sourceSize,
                       static_cast<uint8_t*>(destination), capacity);
}

int32_t LzDecodePixels(const void* source, int32_t sourceSize, void* destination,
                       int32_t capacity) {
  if (!source || !destination || capacity <= 0) return 0;
  return Decode<true>(static_cast<const uint8_t*>(source), sourceSize,
                      static_cast<uint8_t*>(destination), capacity);
}

int32_t LzDecompress(const void* source, int32_t sourceSize, MemHandle* handle, void** data) {
  int32_t unpacked =
      CheckedUnpackedSize(static_cast<const uint8_t*>(source), sourceSize, kMaxBytesPerInput);
  if (unpacked == 0) return 0;
  MemHandle block = MemOsAlloc(unpacked);
  if (!block) return 0;
  void* out = MemOsLock(block);
  LzDecodeBytes(source, sourceSize, out, unpacked);
  *handle = block;
  *data = out;
  return unpacked;
}

int32_t LzDecompressPixels(const void* source, int32_t sourceSize, MemHandle* handle, void** data,
                           int32_t capacity) {
  int32_t unpacked =
      CheckedUnpackedSize(static_cast<const uint8_t*>(source), sourceSize, kMaxPixelBytesPerInput);
  if (unpacked == 0) return 0;
  if (*handle) {
    if (!*data || unpacked > capacity) return 0;
    LzDecodePixels(source, sourceSize, *data, unpacked);
    return unpacked;
  }
  MemHandle block = MemOsAlloc(unpacked);
  if (!block) return 0;
  void* out = MemOsLock(block);
  LzDecodePixels(source, sourceSize, out, unpacked);
  *handle = block;
  *data = out;
  return unpacked;
}

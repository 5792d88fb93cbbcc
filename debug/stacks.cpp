/*
 * Writes the rows of the graphics-stack and call-stack windows. A graphics entry's kind number is
 * mapped to a Shape, the Shape to a set of parts, and each part to the text of one cell; a call
 * frame is simple enough to be written directly. The show, clear and refresh functions look up
 * their window at every call and return at once if there is none, so the stacks may call them
 * whether or not it is open. The two row formatters take the window and list as arguments and
 * aren't tied to these windows. The stacks themselves, in gSaveBlock and gScriptContext, are only
 * read.
 */
#include "debug/stacks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/services/fmt.h"
#include "core/window/dialog.h"
#include "debug/window.h"
#include "graphics/texts.h"
#include "platform/plat_box.h"
#include "state/saveblock.h"

namespace {

struct KindName {
  int32_t kind;
  const char* name;
};

// A RECT kind is its BOX twin plus 1000, as with 100 and 1100, and ShapeOf depends on that. The
// search is linear, so the order of the lines doesn't matter. Any kind ShapeOf gives a shape other
// than kUnknown must have a name here, since the row formatter prints the name without a null
// test.
constexpr KindName kKindNames[] = {
    {0, "NOP"},
    {10, "GRPKEEP"},
    {15, "BANKALLOC"},
    {16, "BANKFREE"},
    {17, "BANKBANK"},
    {20, "PDTEXPANDMASK"},
    {21, "MASKBANKCOPY"},
    {30, "KANJI"},
    {31, "GCLS"},
    {34, "PIXELPUT"},
    {50, "BOXPDTEXPAND"},
    {51, "BOXPDTEXPANDCHR"},
    {52, "BOXWAIP"},
    {53, "BOXBG"},
    {54, "BOXCHR"},
    {55, "BOXBGCHR"},
    {56, "BOXGRP"},
    {57, "BOXBGCHRDC"},
    {58, "BOXBGCHRKEEP"},
    {70, "PDTEXPAND"},
    {71, "PDTEXPANDCHR"},
    {72, "WAIP"},
    {73, "BG"},
    {74, "CHR"},
    {75, "BGCHR"},
    {76, "GRP"},
    {77, "BGCHRDC"},
    {78, "BGCHRKEEP"},
    {100, "BOXCOPY"},
    {101, "BOXCOPYMASK"},
    {102, "BOXCOPYMASKBLEND"},
    {120, "BOXMASKCOPY"},
    {121, "BOXMASKCOPYMASK"},
    {140, "BOXANTIMASKCOPY"},
    {141, "BOXANTIMASKCOPYMASK"},
    {200, "BOXEMPTY"},
    {201, "BOXFILL"},
    {220, "BOXMASKEMPTY"},
    {221, "BOXMASKFILL"},
    {240, "BOXANTIMASKEMPTY"},
    {241, "BOXANTIMASKFILL"},
    {300, "BOXNEGA"},
    {301, "BOXMONO"},
    {302, "BOXRGB"},
    {303, "BOXDARK"},
    {320, "BOXMASKNEGA"},
    {321, "BOXMASKMONO"},
    {322, "BOXMASKRGB"},
    {323, "BOXMASKDARK"},
    {340, "BOXANTIMASKNEGA"},
    {341, "BOXANTIMASKMONO"},
    {342, "BOXANTIMASKRGB"},
    {343, "BOXANTIMASKDARK"},
    {400, "BOXXCHG"},
    {401, "BOXSTRETCH"},
    {402, "BOXSTRETCHMOVE"},
    {403, "BOXFADE"},
    {406, "BOXSCROLL"},
    {407, "BOXSHIFT"},
    {408, "BOXSLIDE"},
    {409, "BOXSTRETCHMASK"},
    {1050, "RECTPDTEXPAND"},
    {1051, "RECTPDTEXPANDCHR"},
    {1052, "RECTWAIP"},
    {1053, "RECTBG"},
    {1054, "RECTCHR"},
    {1055, "RECTBGCHR"},
    {1056, "RECTGRP"},
    {1057, "RECTBGCHRDC"},
    {1058, "RECTBGCHRKEEP"},
    {1100, "RECTCOPY"},
    {1101, "RECTCOPYMASK"},
    {1102, "RECTCOPYMASKBLEND"},
    {1120, "RECTMASKCOPY"},
    {1121, "RECTMASKCOPYMASK"},
    {1140, "RECTANTIMASKCOPY"},
    {1141, "RECTANTIMASKCOPYMASK"},
    {1200, "RECTEMPTY"},
    {1201, "RECTFILL"},
    {1220, "RECTMASKEMPTY"},
    {1221, "RECTMASKFILL"},
    {1240, "RECTANTIMASKEMPTY"},
    {1241, "RECTANTIMASKFILL"},
    {1300, "RECTNEGA"},
    {1301, "RECTMONO"},
    {1302, "RECTRGB"},
    {1303, "RECTDARK"},
    {1320, "RECTMASKNEGA"},
    {1321, "RECTMASKMONO"},
    {1322, "RECTMASKRGB"},
    {1323, "RECTMASKDARK"},
    {1340, "RECTANTIMASKNEGA"},
    {1341, "RECTANTIMASKMONO"},
    {1342, "RECTANTIMASKRGB"},
    {1343, "RECTANTIMASKDARK"},
    {1400, "RECTXCHG"},
    {1401, "RECTSTRETCH"},
    {1402, "RECTSTRETCHMOVE"},
    {1403, "RECTFADE"},
    {1406, "RECTSCROLL"},
    {1407, "RECTSHIFT"},
    {1408, "RECTSLIDE"},
    {1409, "RECTSTRETCHMASK"},
    {2000, "SERIALPDTANM"},
    {2001, "SERIALPDTSTRETCHANM"},
    {2002, "SERIALPDTSCROLL"},
};

constexpr char kTxtDummyFrame[] = "\x83_\x83~\x81[";  // ダミー

// The columns of a graphics-stack row.
enum Column { kCommand = 1, kFile, kSrc, kDst, kColour, kMask, kSize, kLastColumn = kSize };

// What a kind shows, by group.
enum class Shape {
  // The position of each value is its index into kShapeParts, so a new shape needs its line at the
  // same place there, and kUnknown has to stay last.
  kNothing,
  kAlloc,
  kFree,
  kBankBank,
  kExpandMask,
  kMaskBankCopy,
  kKanji,
  kGcls,
  kPixel,
  kWaip,
  kExpand,
  kPicture,
  kCopy,
  kFill,
  kNega,
  kMono,
  kTone,
  kSrcDst3,
  kSrcDst5,
  kFade,
  kStretch,
  kSerial,
  kSerialStretch,
  kSerialScroll,
  kUnknown,
};

// Settles the irregular kinds first, then the picture ranges, and only then folds the RECT kinds
// onto the BOX ones to classify both by range.
Shape ShapeOf(int32_t kind) {
  switch (kind) {
    case 0:
    case 10:
      return Shape::kNothing;
    case 15:
      return Shape::kAlloc;
    case 16:
      return Shape::kFree;
    case 17:
      return Shape::kBankBank;
    case 20:
      return Shape::kExpandMask;
    case 21:
      return Shape::kMaskBankCopy;
    case 30:
      return Shape::kKanji;
    case 31:
      return Shape::kGcls;
    case 34:
      return Shape::kPixel;
    case 52:
    case 72:
      return Shape::kWaip;
    case 50:
    case 51:
    case 70:
    case 71:
    case 1050:
    case 1051:
      return Shape::kExpand;
    // RECTWAIP shows one source like a copy, unlike 52 and 72, which show the second source bank.
    // It needs its own case: folded to 52 it would match no range below and end as unknown.
    case 1052:
      return Shape::kCopy;
    case 2000:
      return Shape::kSerial;
    case 2001:
      return Shape::kSerialStretch;
    case 2002:
      return Shape::kSerialScroll;
    default:
      break;
  }
  if ((kind >= 53 && kind <= 58) || (kind >= 73 && kind <= 78) || (kind >= 1053 && kind <= 1058))
    return Shape::kPicture;
  // The ranges below are wider than the kinds that exist. 110 lies between 100 and 141 but has no
  // name, so it stops here instead of passing as a copy.
  if (!DbgGrpStackKindName(kind)) return Shape::kUnknown;
  // 1403 becomes 403 and so shares the case of BOXFADE. The serial kinds 2000 to 2002 have already
  // returned and are never folded.
  const int32_t k = kind >= 1000 ? kind - 1000 : kind;
  if (k >= 100 && k <= 141) return Shape::kCopy;
  if (k >= 200 && k <= 241) return Shape::kFill;
  if (k >= 300 && k <= 343) {
    // The plain, mask and antimask forms are 20 apart and start at multiples of 20, so the
    // remainder alone tells the effect: 301, 321 and 341 all leave 1. Remainders 2 and 3 both show
    // the three channel tones.
    switch (k % 20) {
      case 0:
        return Shape::kNega;
      case 1:
        return Shape::kMono;
      default:
        return Shape::kTone;
    }
  }
  switch (k) {
    case 400:
    case 406:
    case 407:
    case 408:
      return Shape::kSrcDst3;
    case 402:
      return Shape::kSrcDst5;
    case 403:
      return Shape::kFade;
    case 401:
    case 409:
      return Shape::kStretch;
    default:
      return Shape::kUnknown;
  }
}

// A saved name field of 20 bytes, which may lack its NUL, as a text; a two-byte character cut
// by the field's end is left out.
void SavedName(const char* field, int32_t size, char* out) {
  // The output needs size + 1 bytes, for a field that is full and has no NUL.
  int32_t n = 0;
  while (n < size && field[n]) {
    const uint8_t b = static_cast<uint8_t>(field[n]);
    // These are the lead bytes of Shift-JIS two-byte characters. The bytes from 0xA0 to 0xDF
    // between the two ranges, half-width katakana among them, count as one byte each.
    const bool lead = (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFD);
    // With a size of 20 and a lead byte at index 19 the text ends at 19 bytes. A lead byte
    // followed by a NUL stops it too; stepping two bytes there would jump over the terminator and
    // take in whatever follows.
    if (lead && (n + 1 >= size || !field[n + 1])) break;
    n += lead ? 2 : 1;
  }
  std::memcpy(out, field, static_cast<size_t>(n));
  out[n] = '\0';
}

// Holds the window, list and row, so that a caller names just the column and the format. It writes
// the cells it is told to and blanks none.
class RowWriter {
 public:
  RowWriter(PlatDialog window, int32_t listId, int32_t row)
      : window_(window), list_(listId), row_(row) {}
  template <class... A>
  void Put(int32_t column, const char* format, A... args) {
    char text[96];
    FmtString(text, sizeof text, format, args...);
    PlatListViewSetText(window_, list_, row_, column, text);
  }

 private:
  PlatDialog window_;
  int32_t list_;
  int32_t row_;
};

// What a row shows in its columns, each a part of the entry.
enum Part : uint32_t {
  // Parts that share a column are alternatives. PutParts tests them one after another, and a
  // second text for the same cell would replace the first, so a shape should name at most one part
  // for each column.
  kName = 1u << 0,          // file: the name
  kNames = 1u << 1,         // file: both names one after the other
  kNameReused = 1u << 2,    // file: the name, marked when the entry reuses the one before
  kSrcBank = 1u << 3,       // source: the bank
  kSrcBankRect = 1u << 4,   // source: the bank and its rectangle
  kSrc2BankRect = 1u << 5,  // source: the second bank and its rectangle
  kSrcRect = 1u << 6,       // source: the rectangle
  kSrcPoint = 1u << 7,      // source: the first corner
  kDstBank = 1u << 8,       // destination: the bank
  kDstPoint = 1u << 9,      // destination: the bank and the point
  kDstRect = 1u << 10,      // destination: the bank and its rectangle
  kRgb = 1u << 11,          // colour: red, green, blue
  kOpacity = 1u << 12,      // colour: the opacity
  kRgbOpacity = 1u << 13,   // colour: red, green, blue and the opacity
  kNega = 1u << 14,         // colour: the negative's level
  kMono = 1u << 15,         // colour: the monochrome's level
  kTone = 1u << 16,         // colour: the signed tone of each channel
  kTextSize = 1u << 17,     // size: the text size
  kMaskBank = 1u << 18,     // mask: the bank, when there is one
};

// The parts each shape shows; a kind drawn from a whole bank shows `whole` instead.
struct ShapeParts {
  // Used while the entry's whole field is 0; any other value selects the second set.
  uint32_t parts;
  uint32_t whole;
};
// For shapes that show the same columns either way; only kBankBank and kExpand tell the two cases
// apart.
constexpr ShapeParts Same(uint32_t parts) { return {parts, parts}; }
// Indexed by Shape, so the lines must keep the order of that enum. For a BANKBANK entry from bank
// 3 to bank 5, the whole form shows just 003 and 005, while the other adds the source rectangle
// and the destination point.
constexpr ShapeParts kShapeParts[] = {
    Same(0),                                                      // kNothing
    Same(kDstPoint),                                              // kAlloc
    Same(kDstBank),                                               // kFree
    {kSrcBankRect | kDstPoint, kSrcBank | kDstBank},              // kBankBank
    Same(kName | kDstBank),                                       // kExpandMask
    Same(kSrcBank | kDstBank),                                    // kMaskBankCopy
    Same(kNames | kDstPoint | kRgb | kTextSize),                  // kKanji
    Same(kDstBank | kRgb),                                        // kGcls
    Same(kDstPoint | kRgb),                                       // kPixel
    Same(kSrc2BankRect | kDstPoint | kOpacity),                   // kWaip
    {kName | kSrcRect | kDstPoint | kOpacity, kName | kDstBank},  // kExpand
    Same(kNameReused | kSrcBankRect | kDstPoint | kOpacity),      // kPicture
    Same(kSrcBankRect | kDstPoint | kOpacity | kMaskBank),        // kCopy
    Same(kDstRect | kRgbOpacity | kMaskBank),                     // kFill
    Same(kDstRect | kNega | kMaskBank),                           // kNega
    Same(kDstRect | kMono | kMaskBank),                           // kMono
    Same(kDstRect | kTone | kMaskBank),                           // kTone
    Same(kSrcBankRect | kDstPoint),                               // kSrcDst3
    Same(kSrcBankRect | kDstRect),                                // kSrcDst5
    Same(kDstRect | kRgb),                                        // kFade
    Same(kSrcBankRect | kDstRect | kOpacity),                     // kStretch
    Same(kName | kSrcRect | kDstPoint),                           // kSerial
    Same(kName | kSrcRect | kDstRect),                            // kSerialStretch
    Same(kName | kSrcPoint | kDstRect),                           // kSerialScroll
    Same(0),                                                      // kUnknown
};
// Catches a shape added without its line here, or the reverse. It compares counts only, so two
// lines in the wrong order still compile.
static_assert(std::size(kShapeParts) == static_cast<size_t>(Shape::kUnknown) + 1);

// A part that isn't in the set leaves its cell untouched, so the row should be blank beforehand if
// it held another entry.
void PutParts(RowWriter& w, uint32_t parts, const GrpStkEntry& e, const char* name,
              const char* name2) {
  if (parts & kName) w.Put(kFile, "%s", name);
  if (parts & kNames) w.Put(kFile, "%s%s", name, name2);
  if (parts & kNameReused) w.Put(kFile, e.nameReused ? "%s ( ?\?? )" : "%s", name);
  if (parts & kSrcBank) w.Put(kSrc, "%03d", e.srcBank);
  if (parts & kSrcBankRect)
    w.Put(kSrc, "%03d : %$d, %$d, %$d, %$d", e.srcBank, e.sx1, e.sy1, e.sx2, e.sy2);
  if (parts & kSrc2BankRect)
    w.Put(kSrc, "%03d : %$d, %$d, %$d, %$d", e.src2Bank, e.s2x1, e.s2y1, e.s2x2, e.s2y2);
  if (parts & kSrcRect) w.Put(kSrc, "%$d, %$d, %$d, %$d", e.sx1, e.sy1, e.sx2, e.sy2);
  if (parts & kSrcPoint) w.Put(kSrc, "%$d, %$d", e.sx1, e.sy1);
  if (parts & kDstBank) w.Put(kDst, "%03d", e.dstBank);
  if (parts & kDstPoint) w.Put(kDst, "%03d : %$d, %$d", e.dstBank, e.dx1, e.dy1);
  if (parts & kDstRect)
    w.Put(kDst, "%03d : %$d, %$d, %$d, %$d", e.dstBank, e.dx1, e.dy1, e.dx2, e.dy2);
  if (parts & kRgb) w.Put(kColour, "%d, %d, %d", e.red, e.green, e.blue);
  if (parts & kOpacity) w.Put(kColour, "%d", e.opacity);
  if (parts & kRgbOpacity) w.Put(kColour, "%d, %d, %d, (%d)", e.red, e.green, e.blue, e.opacity);
  if (parts & kNega) w.Put(kColour, "%d", e.nega);
  if (parts & kMono) w.Put(kColour, "%d", e.mono);
  if (parts & kTone) w.Put(kColour, "%$d, %$d, %$d", e.toneR, e.toneG, e.toneB);
  if (parts & kTextSize) w.Put(kSize, "%d", e.textSize);
  // A bank of -1 means no mask, and the cell is then not written.
  if ((parts & kMaskBank) && e.maskBank != -1) w.Put(kMask, "%03d", e.maskBank);
}

// An unknown kind is reported once per whole refresh, not twice for every row it has.
bool gQuietUnknown = false;
bool gUnknownShown = false;

// One report is two message boxes in a row. Three unknown entries in a whole refresh therefore
// bring up two boxes, while three separate row updates bring up six.
void ReportUnknownKind() {
  if (gQuietUnknown && gUnknownShown) return;
  gUnknownShown = true;
  for (int32_t i = 0; i < 2; ++i)
    PlatBoxShow(kTxtGrpUnknownKind, "GRPSTACKSTATUS", PlatBoxButtons::Ok, PlatBoxIcon::Warning);
}

// Fetched anew at each use rather than kept, because the slot is null while there is no window.
PlatDialog GrpWindow() { return gDbgWindows[kDbgSlotGrpStack]; }
PlatDialog CallWindow() { return gDbgWindows[kDbgSlotCallStack]; }

// The row range excludes its end and the column range includes its last. Column 0 is skipped, so
// the row numbers stay.
void BlankRows(PlatDialog window, int32_t from, int32_t to, int32_t lastColumn) {
  for (int32_t r = from; r < to; ++r)
    for (int32_t c = 1; c <= lastColumn; ++c) PlatListViewSetText(window, kDbgListId, r, c, "");
}

// Row -1 addresses every item of a list view, so the first call takes selection and focus from all
// rows before one gets them. Without it, a list that allows several selected rows would keep the
// earlier ones.
void SelectOnly(PlatDialog window, int32_t row, int32_t fromBottom) {
  PlatListViewSetState(window, kDbgListId, -1, 0, kPlatLvSelected | kPlatLvFocused);
  DlgListSelectShow(row, window, kDbgListId, fromBottom ? -1 : 0);
}

}  // namespace

const char* DbgGrpStackKindName(int32_t kind) {
  for (const KindName& k : kKindNames)
    if (k.kind == kind) return k.name;
  return nullptr;
}

void DbgFormatGrpStackRow(int32_t row, PlatDialog window, int32_t listId, const GrpStkEntry& e) {
  const Shape shape = ShapeOf(e.kind);
  // An unknown kind is reported and no cell is written, not even the command, so the row keeps
  // what it had.
  if (shape == Shape::kUnknown) {
    ReportUnknownKind();
    return;
  }
  RowWriter w(window, listId, row);
  w.Put(kCommand, "%s", DbgGrpStackKindName(e.kind));
  // One byte more than the saved field, for the NUL that SavedName adds.
  char name[kCacheNameSize + 1], name2[kCacheNameSize + 1];
  SavedName(e.name, kCacheNameSize, name);
  SavedName(e.name2, kCacheNameSize, name2);
  const ShapeParts& p = kShapeParts[static_cast<size_t>(shape)];
  PutParts(w, e.whole == 0 ? p.parts : p.whole, e, name, name2);
}

void DbgFormatCallStackRow(int32_t row, PlatDialog window, int32_t listId, const CallFrame& f) {
  RowWriter w(window, listId, row);
  w.Put(1, "Seen%04d", f.scene);
  w.Put(2, "%d", f.line);
  if (f.kind == -1)
    w.Put(3, "%s", kTxtDummyFrame);
  else if (f.kind == 0)
    w.Put(3, "GOSUB");
  else
    w.Put(3, "FARCALL(%04d)", f.targetScene);
}

// The text is taken from the save block, so the entry must be stored there before this is called.
// An index outside the 128 rows is ignored.
void DbgGrpStackShowRow(int32_t entry, int32_t select) {
  const PlatDialog w = GrpWindow();
  if (!w || entry < 0 || entry >= kDbgGrpStackRows) return;
  DbgFormatGrpStackRow(entry, w, kDbgListId, gSaveBlock.grpStack[entry]);
  if (select) SelectOnly(w, entry, 1);
}

void DbgGrpStackClearRow(int32_t entry, int32_t select) {
  const PlatDialog w = GrpWindow();
  if (!w || entry < 0 || entry >= kDbgGrpStackRows) return;
  BlankRows(w, entry, entry + 1, kLastColumn);
  // With the entry gone, the one below it is selected. For entry 0 the lower bound keeps the
  // selection on row 0, which is now blank.
  if (select) SelectOnly(w, std::max(entry - 1, 0), 1);
}

// For a stack cut down to its first entries: 5 blanks rows 5 to 127 and selects row 4, the last
// one left.
void DbgGrpStackClearFrom(int32_t entry, int32_t select) {
  const PlatDialog w = GrpWindow();
  if (!w || entry < 0 || entry >= kDbgGrpStackRows) return;
  BlankRows(w, entry, kDbgGrpStackRows, kLastColumn);
  if (select) SelectOnly(w, std::max(entry - 1, 0), 1);
}

void DbgGrpStackRefreshAll(int32_t select) {
  const PlatDialog w = GrpWindow();
  if (!w) return;
  BlankRows(w, 0, kDbgGrpStackRows, kLastColumn);
  // The clamp keeps a count that is negative or above 128 from running outside the rows and the
  // loop below from reading beyond them.
  const int32_t n = std::clamp(gGrpStackCount, 0, kDbgGrpStackRows);
  // From here to the end of the loop, only the first unknown kind is reported. The second flag
  // must be cleared as well, or a report made earlier would silence this refresh.
  gQuietUnknown = true;
  gUnknownShown = false;
  for (int32_t i = 0; i < n; ++i) DbgFormatGrpStackRow(i, w, kDbgListId, gSaveBlock.grpStack[i]);
  // Put back so that later updates of single rows report an unknown kind each time.
  gQuietUnknown = false;
  // An empty stack has no top entry, so nothing is selected.
  if (select && n > 0) SelectOnly(w, n - 1, 1);
}

// The frames come from the running script context, not from the save block as the graphics entries
// do, and must be stored there first.
void DbgCallStackShowRow(int32_t frame, int32_t select) {
  const PlatDialog w = CallWindow();
  if (!w || frame < 0 || frame >= kDbgCallStackRows) return;
  DbgFormatCallStackRow(frame, w, kDbgListId, gScriptContext.calls.frames[frame]);
  if (select) SelectOnly(w, frame, 1);
}

void DbgCallStackClearRow(int32_t frame, int32_t select) {
  const PlatDialog w = CallWindow();
  if (!w || frame < 0 || frame >= kDbgCallStackRows) return;
  BlankRows(w, frame, frame + 1, 3);
  if (select) SelectOnly(w, std::max(frame - 1, 0), 1);
}

// Works like its graphics counterpart: 3 blanks rows 3 to 255 and selects row 2, and 0 blanks them
// all and selects row 0.
void DbgCallStackClearFrom(int32_t frame, int32_t select) {
  const PlatDialog w = CallWindow();
  if (!w || frame < 0 || frame >= kDbgCallStackRows) return;
  BlankRows(w, frame, kDbgCallStackRows, 3);
  if (select) SelectOnly(w, std::max(frame - 1, 0), 1);
}

// Blanks every row before writing, so frames removed since the last refresh leave no text behind.
// The quiet flags aren't needed, because each frame kind has a text.
void DbgCallStackRefreshAll(int32_t select) {
  const PlatDialog w = CallWindow();
  if (!w) return;
  BlankRows(w, 0, kDbgCallStackRows, 3);
  const int32_t n = std::clamp(gScriptContext.calls.count, 0, kDbgCallStackRows);
  for (int32_t i = 0; i < n; ++i)
    DbgFormatCallStackRow(i, w, kDbgListId, gScriptContext.calls.frames[i]);
  if (select && n > 0) SelectOnly(w, n - 1, 1);
}

void DbgGrpStackWinInit(int32_t slot, PlatDialog window) {
  // The titles stand in the order of enum Column, after the row number in column 0; a column added
  // or moved has to change in both.
  static const DbgColumn kColumns[] = {{"Ind", 30},
                                       {"Command", 120},
                                       {"FileName", 80},
                                       {"Src(Bank:X1,Y1,X2,Y2)", 140},
                                       {"Dst(Bank:X1,Y1,X2,Y2)", 140},
                                       {"R,G,B,(Tr/Rate)", 100},
                                       {"Mask", 40},
                                       {"Size", 40}};
  DbgWindowInit(slot, window, kColumns, 8);
  // The rows must exist before the refresh, which only sets the texts of rows already in the list.
  DbgWindowAddNumberedRows(window, kDbgGrpStackRows);
  DbgGrpStackRefreshAll(1);
  DbgWindowRestoreRows(slot, window);
}

void DbgCallStackWinInit(int32_t slot, PlatDialog window) {
  // Columns 1 to 3 are those DbgFormatCallStackRow writes, and the 3 passed to BlankRows above is
  // the last of them, so a further column has to be added in all these places.
  static const DbgColumn kColumns[] = {{"Ind", 30}, {"SeenNo", 70}, {"Line", 50}, {"Command", 120}};
  DbgWindowInit(slot, window, kColumns, 4);
  DbgWindowAddNumberedRows(window, kDbgCallStackRows);
  DbgCallStackRefreshAll(1);
  DbgWindowRestoreRows(slot, window);
}

// Window-frame, backlog-panel, cursor and system-command settings from Gameexe.ini: 64 sets of 8
// window frames (#WAKU.), the backlog panel (#MSGBK_WINDOW.), 32 key-wait and choice cursors
// (#CURSOR.), 64 mouse cursors (#MOUSE_CURSOR.) and the 32 system-command entries (#SYSCOM.).
#include "core/config/frame.h"

#include "core/config/scan.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"

WakuConfig gWakuConfigs[kWakuSetCount][kWakuPerSet];
int32_t gWakuType[kWakuSetCount];
MsgBkWindowConfig gMsgBkWindowConfig;
CursorConfig gCursorConfigs[kCursorCount];
MouseCursorConfig gMouseCursorConfigs[kMouseCursorCount];
// Entry 15 can still change after the scan: with gIniKoeOnOffMenuMod at 0, IniFixUps blanks its
// first two sub-texts and, when no gKoeOnOffNames entry has text, sets its mode to 0.
SysComConfig gSysComConfigs[kSysComCount];
int32_t gIniSysComUse;
int32_t gIniSysComMod;
int32_t gVolumeMenuLines[kVolumeLineCount];

// Must run before the scan: a key handler stores only the fields its own line names, so whatever
// the text leaves out keeps the value given here.
void IniFrameDefaults() {
  for (auto& set : gWakuConfigs) {
    for (WakuConfig& w : set) {
      w = WakuConfig{};
      w.moveBox = WakuBox{0, 0, 0, 16, 8};
      w.clearBox = WakuBox{1, 0, 0, 16, 8};
      w.msgBkBox = WakuBox{3, 0, 0, 16, 8};
    }
  }
  for (int32_t& t : gWakuType) t = 0;

  MsgBkWindowConfig& b = gMsgBkWindowConfig;
  b = MsgBkWindowConfig{};
  b.sizeW = b.baseSizeW = b.spareSizeW = b.leftSizeW = b.rightSizeW = 112;
  b.sizeH = b.baseSizeH = b.spareSizeH = b.leftSizeH = b.rightSizeH = 80;
  b.moveBox = WakuBox{0, 0, 0, 64, 8};
  b.leftBox = WakuBox{0, 8, 8, 64, 32};
  b.rightBox = WakuBox{0, 8, 72, 64, 32};

  // The values follow the field order of the record, where cont stands before speed: 8 frames,
  // speed 1000, and here a size of 16 by 16.
  for (CursorConfig& c : gCursorConfigs) c = CursorConfig{{}, 8, 1000, 16, 16};
  for (MouseCursorConfig& c : gMouseCursorConfigs) c = MouseCursorConfig{{}, 8, 1000};

  // Zero is also the hidden mode, so an entry stays hidden until a line gives it U or G.
  MemFill(gSysComConfigs, sizeof(gSysComConfigs), 0);
  gIniSysComUse = 0;
  gIniSysComMod = 0;
  for (int32_t& v : gVolumeMenuLines) v = 1;
}

// The frame, backlog-panel, cursor and system-command keys: #WAKU., #MSGBK_WINDOW., #CURSOR.,
// #MOUSE_CURSOR. and #SYSCOM.
namespace {

// A box written as mode:x,y,w,h.
void ReadModeBox(IniScan* s, WakuBox* box) {
  // A list that cannot be read leaves the box untouched, with its default or the value of an
  // earlier line.
  int32_t mode;
  if (!IniReadModeList(s, &mode)) return;
  *box = WakuBox{mode, s->list[0], s->list[1], s->list[2], s->list[3]};
}

// One frame's sub-key after #WAKU.s.t.
void WakuFrame(IniScan* s, WakuConfig* w) {
  // The key for a text includes its opening quote, so the string reader starts on the first
  // character; NAME= without a quote matches no branch and ends as an unknown key.
  if (IniTake(s, "NAME=\"")) {
    IniReadStringTo(s, w->name, kFrameNameSize);
  } else if (IniTake(s, "BACK=\"")) {
    IniReadStringTo(s, w->back, kFrameNameSize);
  } else if (IniTake(s, "AREA=")) {
    if (!IniReadList(s)) return;
    // The file's order differs from the order of the fields, so the values are placed one by one:
    // AREA=1,2,3,4 gives top 1, bottom 2, left 3, right 4.
    w->areaTop = s->list[0];
    w->areaBottom = s->list[1];
    w->areaLeft = s->list[2];
    w->areaRight = s->list[3];
  } else if (IniTake(s, "MOVE_BOX=")) {
    ReadModeBox(s, &w->moveBox);
  } else if (IniTake(s, "CLEAR_BOX=")) {
    ReadModeBox(s, &w->clearBox);
  } else if (IniTake(s, "MSGBK_BOX=")) {
    ReadModeBox(s, &w->msgBkBox);
  } else {
    IniFailUnknown(s);
  }
}

// The sub-keys a key-wait cursor and a mouse cursor share.
int32_t CursorCommon(IniScan* s, char* name, int32_t* speed, int32_t* cont) {
  // Returns 1 once a key matched, even if its value could not be read, and 0 when none did, so the
  // caller can try further keys or report an unknown one.
  int32_t v;
  if (IniTake(s, "NAME=\"")) {
    IniReadStringTo(s, name, kFrameNameSize);
  } else if (IniTake(s, "SPEED=")) {
    if (IniReadInt(s, &v)) IniApplyRule(IniAtLeast(0), v, speed);
  } else if (IniTake(s, "CONT=")) {
    if (IniReadInt(s, &v)) IniApplyRule(IniAtMost(32), v, cont);
  } else {
    return 0;
  }
  return 1;
}

// A text written as "text" after its opening quote, cut to the entry's text size; stored only
// when target is given.
void ReadSysComText(IniScan* s, char* target) {
  // The text is read even without a target, so an entry outside the table is still parsed and
  // merely not stored.
  if (!IniReadString(s)) return;
  if (target) StrCopyLimit(target, s->text, kSysComTextSize);
}

// Only the three capitals count; -1 is no stored mode and tells the caller to refuse the line.
int32_t SysComMode(char letter) {
  switch (letter) {
    case 'N':
      return 0;
    case 'U':
      return 1;
    case 'G':
      return 2;
    default:
      return -1;
  }
}

}  // namespace

void IniKeyWaku(IniScan* s) {
  const int32_t set = IniReadSlot(s, kWakuSetCount);
  if (set < 0) return;
  if (!IniTake(s, ".")) return;
  if (IniTake(s, "TYPE=")) {
    int32_t v;
    // A type outside 0..5 becomes 0 instead of keeping the old value: TYPE=7 stores 0.
    if (IniReadInt(s, &v)) gWakuType[set] = (v >= 0 && v <= 5) ? v : 0;
    return;
  }
  const int32_t frame = IniReadSlotThen(s, kWakuPerSet, ".");
  if (frame >= 0) WakuFrame(s, &gWakuConfigs[set][frame]);
}

void IniKeyMsgBkWindow(IniScan* s) {
  MsgBkWindowConfig& b = gMsgBkWindowConfig;
  if (IniTake(s, "NAME=\"")) {
    IniReadStringTo(s, b.name, kFrameNameSize);
    return;
  }
  // first points at the first of two neighbouring int32 fields and the second is reached as
  // first[1], so each X/Y or W/H pair must stay adjacent in MsgBkWindowConfig.
  struct Pair {
    const char* key;
    int32_t* first;
  };
  const Pair pairs[] = {{"POS=", &b.posX},
                        {"SIZE=", &b.sizeW},
                        {"BASE_SIZE=", &b.baseSizeW},
                        {"LEFT_SIZE=", &b.leftSizeW},
                        {"RIGHT_SIZE=", &b.rightSizeW},
                        {"KAGE_POS=", &b.kagePosX},
                        {"LEFT_POS=", &b.leftPosX},
                        {"RIGHT_POS=", &b.rightPosX}};
  for (const Pair& p : pairs) {
    if (!IniTake(s, p.key)) continue;
    // The key is used up whether or not its list can be read; a failed list changes neither field
    // of the pair.
    if (IniReadList(s)) {
      p.first[0] = s->list[0];
      p.first[1] = s->list[1];
    }
    return;
  }
  struct Box {
    const char* key;
    WakuBox* box;
  };
  const Box boxes[] = {
      {"MOVE_BOX=", &b.moveBox}, {"LEFT_BOX=", &b.leftBox}, {"RIGHT_BOX=", &b.rightBox}};
  for (const Box& p : boxes) {
    if (!IniTake(s, p.key)) continue;
    // The panel's boxes are always measured from its top-left corner.
    if (IniReadList(s)) *p.box = WakuBox{0, s->list[0], s->list[1], s->list[2], s->list[3]};
    return;
  }
}

void IniKeyCursor(IniScan* s) {
  const int32_t n = IniReadSlotThen(s, kCursorCount, ".");
  if (n < 0) return;
  CursorConfig& c = gCursorConfigs[n];
  // The shared keys go first; SIZE= is tried only when none of them matched, and what is left
  // after that is an unknown key.
  if (CursorCommon(s, c.name, &c.speed, &c.cont)) return;
  if (!IniTake(s, "SIZE=")) {
    IniFailUnknown(s);
    return;
  }
  if (!IniReadList(s)) return;
  IniApplyRule(IniAtMost(64), s->list[0], &c.width);
  IniApplyRule(IniAtMost(64), s->list[1], &c.height);
}

void IniKeyMouseCursor(IniScan* s) {
  const int32_t n = IniReadSlotThen(s, kMouseCursorCount, ".");
  if (n < 0) return;
  MouseCursorConfig& c = gMouseCursorConfigs[n];
  // A mouse cursor has no size, so a sub-key the shared reader does not know is already an unknown
  // one.
  if (!CursorCommon(s, c.name, &c.speed, &c.cont)) IniFailUnknown(s);
}

// Takes three forms after the number n: =U:"text" for the entry itself, .BGM= and its like for the
// volume switches, and .m="text" for a sub-item.
void IniKeySysCom(IniScan* s) {
  int32_t n;
  if (!IniReadIndex(s, &n)) return;
  // An n outside 0..31 does not end the call: the line is still parsed and checked, but no entry
  // is written.
  const bool entry = n >= 0 && n < kSysComCount;
  if (IniTake(s, "=")) {
    // =U:"text": the entry's mode and text.
    const int32_t mode = SysComMode(*s->cursor);
    // Checked before the cursor moves, so the failure points at the wrong letter itself.
    if (mode < 0) {
      IniFailWants(s, s->cursor,
                   "N, U or G (hidden, shown or greyed), a colon and a text in quotes");
      return;
    }
    ++s->cursor;
    if (!IniExpect(s, ":\"")) return;
    ReadSysComText(s, entry ? gSysComConfigs[n].text : nullptr);
    // The mode is stored last and only without an error, so a text that cannot be read leaves the
    // entry's earlier mode in place.
    if (entry && !s->error) gSysComConfigs[n].mode = mode;
    return;
  }
  if (!IniExpect(s, ".")) return;
  // The volume-dialog switches, whatever n is.
  static const IniValueKey kLines[] = {
      {"BGM=", &gVolumeMenuLines[kVolumeLineBgm], 0, 1, kIniAny},
      {"KOE=", &gVolumeMenuLines[kVolumeLineKoe], 0, 1, kIniAny},
      {"PCM=", &gVolumeMenuLines[kVolumeLinePcm], 0, 1, kIniAny},
      {"SE=", &gVolumeMenuLines[kVolumeLineSe], 0, 1, kIniAny},
  };
  // The 4 is the number of rows in kLines and must change with them. The names are tried before a
  // sub-item number is read at the same place.
  if (IniTryValueKeys(s, kLines, 4, nullptr)) return;
  // .m="text": sub-item m's text.
  int32_t m;
  if (!IniReadIndex(s, &m)) return;
  if (!IniExpect(s, "=\"")) return;
  // Both numbers must fit: .5.9 is stored as the last sub-text of entry 5, while .5.10 is read and
  // dropped.
  const bool item = entry && m >= 0 && m < kSysComSubCount;
  ReadSysComText(s, item ? gSysComConfigs[n].subTexts[m] : nullptr);
}

#include "graphics/picturecmd.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/config/graphics.h"
#include "core/services/file.h"
#include "core/services/math.h"
#include "core/services/sjis.h"
#include "graphics/bank.h"
#include "graphics/draw.h"
#include "graphics/grpcmd.h"
#include "graphics/grpstack.h"
#include "graphics/image.h"
#include "graphics/object/spdt.h"
#include "graphics/wipe/wipe.h"
#include "state/cmdargs.h"
#include "state/code.h"

namespace {

constexpr int32_t kListMax = 20;       // list items drawn and recorded
constexpr int32_t kItemArgs = 8;       // arguments of the longest item form
constexpr int32_t kItemFirstArg = 20;  // where an item's arguments are read, behind the command's
constexpr int32_t kMaxItemForm = 4;

bool Blends(int32_t op) { return op >= 1 && op <= 254; }
int32_t Opacity(int32_t op) { return Blends(op) ? op : 255; }

// What a transition command shows and how: the rectangle, where it lands, the opacity and the
// transition's values.
struct Show {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, dx = 0, dy = 0;
  int32_t op = 255;
  int32_t duration = 0, effect = 0, sub = 0, p[5] = {}, layer = 0;
};

// The forms of the transition commands' arguments after the leading ones: a preset; a preset and
// an opacity; a preset and a rectangle; both and an opacity; every value written out.
enum class Form { Preset, PresetOp, PresetRect, PresetRectOp, Full, None };

const char* FormSignature(Form f) {
  switch (f) {
    case Form::Preset:
      return "$";
    case Form::PresetOp:
      return "$$";
    case Form::PresetRect:
      return "$$$$$$$";
    case Form::PresetRectOp:
      return "$$$$$$$$";
    default:
      return "$$$$$$$$$$$$$$$$";
  }
}

void Rect(int32_t first, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, int32_t* dx,
          int32_t* dy) {
  *x1 = ScriptArgInt(first);
  *y1 = ScriptArgInt(first + 1);
  *x2 = ScriptArgInt(first + 2);
  *y2 = ScriptArgInt(first + 3);
  *dx = ScriptArgInt(first + 4);
  *dy = ScriptArgInt(first + 5);
  GrpRectFromSize(x1, y1, x2, y2);
}

void FromPreset(int32_t n, Show* s) {
  SelConfig c;
  WipeSelGet(n, &c);
  *s = Show{.x1 = c.x1,
            .y1 = c.y1,
            .x2 = c.x2,
            .y2 = c.y2,
            .dx = c.dx,
            .dy = c.dy,
            .op = Opacity(c.rate),
            .duration = c.duration,
            .effect = c.effect,
            .sub = c.subKind,
            .p = {c.p[0], c.p[1], c.p[2], c.p[3], c.p[4]},
            .layer = c.layerLimit};
}

// Reads the arguments of the form from gCmdArgs[first] on (after the command's leading ones).
Show ReadShow(Form form, int32_t first) {
  Show s;
  if (form == Form::Full) {
    Rect(first, &s.x1, &s.y1, &s.x2, &s.y2, &s.dx, &s.dy);
    s.duration = std::max(ScriptArgInt(first + 6), 0);
    s.effect = ScriptArgInt(first + 7);
    s.sub = ScriptArgInt(first + 8);
    for (int32_t k = 0; k < 5; ++k) s.p[k] = ScriptArgInt(first + 9 + k);
    s.op = Opacity(ScriptArgInt(first + 14));
    s.layer = ScriptArgInt(first + 15);
    return s;
  }
  FromPreset(ScriptArgInt(first), &s);
  if (form == Form::PresetRect || form == Form::PresetRectOp)
    Rect(first + 1, &s.x1, &s.y1, &s.x2, &s.y2, &s.dx, &s.dy);
  if (form == Form::PresetOp) s.op = Opacity(ScriptArgInt(first + 1));
  if (form == Form::PresetRectOp) s.op = Opacity(ScriptArgInt(first + 7));
  return s;
}

Form FormOfOverload(int32_t overload) {
  return overload >= 0 && overload <= 4 ? static_cast<Form>(overload) : Form::None;
}

int32_t Covers(const Show& s) {
  return GrpStkCoversScreen(s.x1, s.y1, s.x2, s.y2, s.dx, s.dy, s.op);
}

// A picture name as the commands take it: "???" stands for the background last shown (when
// allowed and known); any other name beginning with "?" and a missing name load nothing. The
// name to record goes into out in every case.
bool ResolveName(const char* given, bool mayReuse, char (&out)[kFilePathSize], int32_t* reused) {
  *reused = 0;
  StrCopyLimit(out, given ? given : "", kFilePathSize);
  if (!given || given[0] == '\0') return false;
  if (given[0] != '?') return true;
  if (!mayReuse || given[1] != '?' || given[2] != '?' || gLastBgName[0] == '\0') return false;
  StrCopyLimit(out, gLastBgName, kCacheNameSize);
  *reused = 1;
  return true;
}

// A background into bank 1: blended over a copy of the screen, or loaded whole. Gives whether it
// was loaded whole.
int32_t LoadBackground(const char* name, bool load, int32_t op, int32_t copyKind) {
  if (!Blends(op)) {
    if (load) BankLoadImage(kBankNext, name);
    return 1;
  }
  if (load) {
    BankDuplicate(kBankNext, kBankScreen, 1);
    BankLoadImageRect(kBankNext, name, 0, 0, gGrpScreenWidth - 1, gGrpScreenHeight - 1, 0, 0, op,
                      copyKind);
  }
  return 0;
}

void Start(const Show& s, int32_t srcBank) {
  WipeSetParams(s.x1, s.y1, s.x2, s.y2, srcBank, s.dx, s.dy, kBankScreen, s.duration, s.effect,
                s.sub, s.p[0], s.p[1], s.p[2], s.p[3], s.p[4], s.layer);
}

void SetShown(GrpStkEntry* e, const Show& s, int32_t srcBank) {
  e->sx1 = s.x1;
  e->sy1 = s.y1;
  e->sx2 = s.x2;
  e->sy2 = s.y2;
  e->opacity = s.op;
  e->dstBank = kBankScreen;
  e->dx1 = s.dx;
  e->dy1 = s.dy;
  e->srcBank = srcBank;
}

// A name cut to what a stack entry holds.
void CutName(char* name) {
  char cut[kCacheNameSize];
  GrpStkSetName(cut, name);
  StrCopy(name, cut);
}

// The stack is about to describe a new background on the whole screen: the same background again
// completes at once, then the stack starts afresh.
// The whole name is compared, so a name longer than the 19 bytes kept never matches.
void NewBackground(char* name) {
  char shown[kCacheNameSize];
  StrChangeCase(name, 1);
  StrCopyLimit(shown, gBgName, sizeof shown);
  StrChangeCase(shown, 1);
  if (StrCompare(shown, name) == 0 && !gGrpTakeScreen) gWipeSameBg = 1;
  CutName(name);
  GrpStkInit();
}

// One item of a BGCHR list: its form and arguments, the name block taken from the records.
struct ListItem {
  int32_t form;
  MemBlock name;
  int32_t v[kItemArgs];
};

const char* ItemSignature(int32_t form) {
  static const char* const kSignatures[] = {"S", "S$", "S$$", "S$$$$$$", "S$$$$$$$"};
  return kSignatures[form];
}

// Reads the gCmdCount items of the list at the code pointer, keeping the first kListMax; the
// command's closing byte is stepped over. Gives the items kept.
int32_t ReadList(ScriptState* state, ListItem (&items)[kListMax]) {
  const uint8_t* p = state->codePtr;
  ScriptArg* const rec = &gCmdArgs[kItemFirstArg];
  for (int32_t i = 0; i < gCmdCount; ++i) {
    const int32_t form = CodeByte(p + 1);  // behind the item's marker byte
    p += 2;
    if (i < kListMax) items[i].form = form;
    if (form <= kMaxItemForm) {
      ExprReadArgs(p, &p, ItemSignature(form), rec);
      if (i < kListMax) {
        items[i].name = rec[0].string;
        rec[0].string = MemBlock{};
        for (int32_t k = 0; k < kItemArgs; ++k) items[i].v[k] = rec[k].value;
      }
      ExprFreeArgs(rec, kItemArgs);
    }
    ExprSkipSeparators(p, &p);
  }
  state->codePtr = p + 1;
  return std::min(gCmdCount, kListMax);
}

// Draws an item over bank 1 with source alpha, at its opacity within the command's; fills its
// stack entry.
void DrawItem(const ListItem& item, int32_t commandOp, GrpStkEntry* e) {
  const char* name = static_cast<const char*>(item.name.data);
  const int32_t* v = item.v;
  int32_t x1, y1, x2, y2, dx = 0, dy = 0, op = 255;
  switch (item.form) {
    case 0:
      ImgFileRect(name, &x1, &y1, &x2, &y2, &dx, &dy);
      break;
    case 1:
    case 2:
      WipeSelGetRect(v[1], &x1, &y1, &x2, &y2, &dx, &dy, &op);
      if (item.form == 2) op = v[2];
      break;
    default:
      x1 = v[1], y1 = v[2], x2 = v[3], y2 = v[4], dx = v[5], dy = v[6];
      GrpRectFromSize(&x1, &y1, &x2, &y2);
      if (item.form == 4) op = v[7];
      break;
  }
  if (op < 1 || op > 255) op = 255;
  op = op * commandOp / 255;
  BankLoadImageRect(kBankNext, name, x1, y1, x2, y2, dx, dy, op, 1);
  GrpStkSetName(e->name, name);
  e->sx1 = x1, e->sy1 = y1, e->sx2 = x2, e->sy2 = y2;
  e->dx1 = dx, e->dy1 = dy;
  e->opacity = op;
}

}  // namespace

void GrpRectFromSize(int32_t* x, int32_t* y, int32_t* x2OrWidth, int32_t* y2OrHeight) {
  if (gCmdOpcode < 1000) return;
  auto corner = [](int32_t at, int32_t size) {
    return size == 0 ? at : MathSat32(int64_t{at} + size - 1);
  };
  *x2OrWidth = corner(*x, *x2OrWidth);
  *y2OrHeight = corner(*y, *y2OrHeight);
}

int32_t GrpReadAreaArgs(ScriptState* state, const char* signature, bool rect, GrpStkEntry* e) {
  if (!signature) {
    gCmdUnhandled = 1;
    return -1;
  }
  ScriptReadCmdArgs(state, signature);
  *e = GrpStkNewEntry(gCmdOpcode);
  int32_t at = 0;
  if (rect) {
    e->dx1 = ScriptArgInt(0);
    e->dy1 = ScriptArgInt(1);
    e->dx2 = ScriptArgInt(2);
    e->dy2 = ScriptArgInt(3);
    GrpRectFromSize(&e->dx1, &e->dy1, &e->dx2, &e->dy2);
    at = 4;
  }
  e->dstBank = ScriptArgInt(at++);
  if (!rect) BankRect(e->dstBank, &e->dx1, &e->dy1, &e->dx2, &e->dy2, nullptr, nullptr);
  return at;
}

void ImgFileRect(const char* name, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, int32_t* dx,
                 int32_t* dy) {
  int32_t kind = 0, w = 0, h = 0;
  if (!name || !ImgReadFileInfo(name, &kind, &w, &h)) w = gGrpScreenWidth, h = gGrpScreenHeight;
  *x1 = *y1 = 0;
  *x2 = w - 1;
  *y2 = h - 1;
  if (dx) *dx = 0;
  if (dy) *dy = 0;
}

void BankRect(int32_t bank, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, int32_t* dx,
              int32_t* dy) {
  int32_t w = gGrpScreenWidth, h = gGrpScreenHeight;
  if (bank >= 0 && bank < kGrpBankCount && gBankTable[bank].pixels.handle)
    w = gBankTable[bank].width, h = gBankTable[bank].height;
  *x1 = *y1 = 0;
  *x2 = w - 1;
  *y2 = h - 1;
  if (dx) *dx = 0;
  if (dy) *dy = 0;
}

void GrpCmdExpand(ScriptContext*, ScriptState* state) {
  const int32_t kind = GrpCmdBaseKind(gCmdOpcode);
  if (kind != kGrpStkBoxPdtExpand && kind != kGrpStkBoxPdtExpandChr && kind != kGrpStkPdtExpand &&
      kind != kGrpStkPdtExpandChr) {
    gCmdUnhandled = 1;
    return;
  }
  static const char* const kSignatures[] = {"S$", "S$$", "S$$$$$$$", "S$$$$$$$$"};
  if (gCmdOverload < 0 || gCmdOverload > 3) {
    gCmdUnhandled = 1;
    return;
  }
  ScriptReadCmdArgs(state, kSignatures[gCmdOverload]);
  const bool withAlpha = kind == kGrpStkBoxPdtExpandChr || kind == kGrpStkPdtExpandChr;
  const char* name = ScriptArgText(0);
  GrpStkEntry e = GrpStkNewEntry(gCmdOpcode);
  e.dstBank = ScriptArgInt(1);
  if (gCmdOverload <= 1) {
    ImgFileRect(name, &e.sx1, &e.sy1, &e.sx2, &e.sy2, &e.dx1, &e.dy1);
    e.whole = 1;
    if (gCmdOverload == 1) {
      const int32_t op = ScriptArgInt(2);
      e.whole = Blends(op) ? 0 : 1;
      // The plain kinds take the picture opaque.
      if (withAlpha) e.opacity = op;
    }
  } else {
    Rect(2, &e.sx1, &e.sy1, &e.sx2, &e.sy2, &e.dx1, &e.dy1);
    if (gCmdOverload == 3) e.opacity = ScriptArgInt(8);
  }
  if (!ScriptBank(e.dstBank)) return;
  if (!withAlpha && e.whole) {
    BankLoadImage(e.dstBank, name);
  } else {
    BankLoadImageRect(e.dstBank, name, e.sx1, e.sy1, e.sx2, e.sy2, e.dx1, e.dy1, e.opacity,
                      withAlpha ? 1 : 0);
  }
  GrpStkSetName(e.name, name);
  GrpStkPush(e);
}

void GrpCmdLoadWipe(ScriptContext*, ScriptState* state) {
  const int32_t kind = GrpCmdBaseKind(gCmdOpcode);
  const bool waip = kind == kGrpStkBoxWaip || kind == kGrpStkWaip;
  const bool bg = kind == kGrpStkBoxBg || kind == kGrpStkBg;
  const bool chr = kind == kGrpStkBoxChr || kind == kGrpStkChr;
  if (!waip && !bg && !chr && kind != kGrpStkBoxGrp && kind != kGrpStkGrp) {
    gCmdUnhandled = 1;
    return;
  }
  // A WAIP takes no separate opacity: its overloads are the preset, the preset with a
  // rectangle, and every value.
  static const Form kWaipForms[] = {Form::Preset, Form::PresetRect, Form::Full};
  const Form form =
      waip ? (gCmdOverload >= 0 && gCmdOverload <= 2 ? kWaipForms[gCmdOverload] : Form::None)
           : FormOfOverload(gCmdOverload);
  if (form == Form::None) {
    gCmdUnhandled = 1;
    return;
  }
  ScriptReadCmdArgs(state, (std::string(waip ? "$" : "S") + FormSignature(form)).c_str());
  Show s = ReadShow(form, 1);
  GrpStkEntry e = GrpStkNewEntry(gCmdOpcode);
  char name[kFilePathSize] = "";
  int32_t srcBank = kBankNext;
  bool covers = false, newBackground = false;
  if (waip) {
    srcBank = ScriptArgInt(0);
    e.src2Bank = srcBank;
    e.s2x1 = s.x1, e.s2y1 = s.y1, e.s2x2 = s.x2, e.s2y2 = s.y2;
    if (Blends(s.op) && srcBank != kBankNext) {
      // The blend is made in bank 1 over a copy of the screen's destination area, which is then
      // what the transition shows.
      const int32_t x2 = MathSat32(s.dx + std::abs(int64_t{s.x2} - s.x1));
      const int32_t y2 = MathSat32(s.dy + std::abs(int64_t{s.y2} - s.y1));
      BankCopyRect(kBankScreen, s.dx, s.dy, x2, y2, kBankNext, s.dx, s.dy);
      BankCopyRect(srcBank, s.x1, s.y1, s.x2, s.y2, kBankNext, s.dx, s.dy, s.op);
      srcBank = kBankNext;
      s.x1 = s.dx, s.y1 = s.dy, s.x2 = x2, s.y2 = y2;
    } else {
      s.op = 255;
      e.whole = 1;
      covers = Covers(s);
    }
  } else {
    const bool load = ResolveName(ScriptArgText(0), !chr, name, &e.nameReused);
    if (chr) {
      if (load) {
        BankDuplicate(kBankNext, kBankScreen, 1);
        BankLoadImageRect(kBankNext, name, 0, 0, gGrpScreenWidth - 1, gGrpScreenHeight - 1, 0, 0,
                          s.op, 1);
      }
    } else {
      e.whole = LoadBackground(name, load, s.op, 0);
      covers = Covers(s);
      newBackground = bg && load && e.whole && covers;
    }
  }
  SetShown(&e, s, srcBank);
  if (!ScriptBank(srcBank)) return;
  SpdtDropScreenKeep(covers ? 1 : 0);
  if (newBackground) NewBackground(name);
  Start(s, srcBank);
  GrpStkSetName(e.name, name);
  GrpStkPush(e);
  if (newBackground) {
    StrCopyLimit(gBgName, name, kCacheNameSize);
    StrCopyLimit(gLastBgName, name, kCacheNameSize);
  }
}

void GrpCmdLoadMulti(ScriptContext*, ScriptState* state) {
  const int32_t kind = GrpCmdBaseKind(gCmdOpcode);
  const bool bgchr = kind == kGrpStkBoxBgChr || kind == kGrpStkBgChr;
  const bool direct = kind == kGrpStkBoxBgChrDc || kind == kGrpStkBgChrDc;
  if (!bgchr && !direct && kind != kGrpStkBoxBgChrKeep && kind != kGrpStkBgChrKeep) {
    gCmdUnhandled = 1;
    return;
  }
  const Form form = FormOfOverload(gCmdOverload);
  if (form == Form::None) {
    gCmdUnhandled = 1;
    return;
  }
  const char* lead = bgchr ? "S" : direct ? "$" : "";
  const int32_t first = bgchr || direct ? 1 : 0;
  const bool hasList = gCmdCount > 0;
  ScriptReadCmdArgs(state,
                    (std::string(lead) + FormSignature(form) + (hasList ? "@" : "")).c_str());
  const Show s = ReadShow(form, first);
  GrpStkEntry e = GrpStkNewEntry(gCmdOpcode);
  char name[kFilePathSize] = "";
  bool load = false;
  if (bgchr) load = ResolveName(ScriptArgText(0), true, name, &e.nameReused);
  const int32_t srcArg = direct ? ScriptArgInt(0) : kBankKeep;
  ListItem items[kListMax] = {};
  const int32_t n = hasList ? ReadList(state, items) : 0;

  SetShown(&e, s, kBankNext);
  bool newBackground = false;
  if (bgchr) {
    e.whole = LoadBackground(name, load, s.op, 0);
    newBackground = load && e.whole && Covers(s);
  } else if (srcArg != kBankNext) {
    BankDuplicate(kBankNext, srcArg, 1);
  }
  const bool covers = Covers(s) != 0;
  // An item of an unknown form brought no arguments: there is nothing to draw or record.
  GrpStkEntry itemEntries[kListMax];
  int32_t drawn = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (items[i].form > kMaxItemForm) continue;
    GrpStkEntry& item = itemEntries[drawn++];
    item = GrpStkNewEntry(kGrpStkPdtExpandChr);
    item.dstBank = kBankNext;
    DrawItem(items[i], s.op, &item);
  }
  SpdtDropScreenKeep(covers ? 1 : 0);
  if (newBackground) {
    CutName(name);
    GrpStkInit();
  }
  Start(s, kBankNext);
  if (newBackground) StrCopyLimit(gLastBgName, name, kCacheNameSize);
  GrpStkSetName(e.name, name);
  if (!bgchr) e.srcBank = srcArg;
  GrpStkPush(e);
  for (int32_t i = 0; i < drawn; ++i) GrpStkPush(itemEntries[i]);
  GrpStkEntry copy = e;
  copy.kind = kGrpStkBoxCopy;
  copy.srcBank = kBankNext;
  copy.opacity = 255;
  GrpStkPush(copy);
  for (ListItem& item : items) MemFree(&item.name.handle, &item.name.data);
}

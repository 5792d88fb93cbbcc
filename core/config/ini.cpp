// The Gameexe.ini reader: defaults, reading, stripping, the scan in the fixed key order and the
// fix-ups.
#include "core/config/ini.h"

#include <cstdio>
#include <cstring>

#include "core/config/say.h"
#include "core/config/scan.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/window/display.h"
#include "platform/plat_box.h"
#include "platform/plat_file.h"
#include "platform/plat_sys.h"
#include "platform/plat_text.h"

namespace {

constexpr int32_t kStripStep = 2048;    // the stripped text grows by this much
constexpr int32_t kStripReserve = 512;  // ... whenever this much or less is free
constexpr int32_t kIniMessageSize = 512;

// INIﾌｧｲﾙｴﾗｰ
constexpr char kMissingCaption[] = "INI\xCC\xA7\xB2\xD9\xB4\xD7\xB0";
// 修正警告
constexpr char kKeyCurCaption[] =
    "\x8F"
    "C\x90\xB3\x8Cx\x8D\x90";
// Gameexe.ini の設定が変更になりました。\n　　WINDOW.000.KEYCUR_MOD=0:0,0　　←(:x,y)が追加されまし
// た。\n\n（※一度、最新バージョンの Gameexe.ini をご確認ください。）
constexpr char kKeyCurNotice[] =
    "Gameexe.ini "
    "\x82\xCC\x90\xDD\x92\xE8\x82\xAA\x95\xCF\x8DX\x82\xC9\x82\xC8\x82\xE8\x82\xDC\x82\xB5"
    "\x82\xBD\x81"
    "B\n\x81@\x81@WINDOW.000.KEYCUR_MOD=0:0,0\x81@\x81@\x81\xA9(:x,y)\x82\xAA\x92\xC7"
    "\x89\xC1\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD\x81"
    "B\n\n\x81i\x81\xA6\x88\xEA\x93x\x81"
    "A\x8D\xC5"
    "\x90V\x83o\x81[\x83W\x83\x87\x83\x93\x82\xCC Gameexe.ini \x82\xF0\x82\xB2\x8Am\x94"
    "F\x82\xAD\x82\xBE"
    "\x82\xB3\x82\xA2\x81"
    "B\x81j";

// Says a fault of Gameexe.ini in one line naming the file by its place on the host: "FILE:N:
// what" about a line, "FILE what" about the whole file; with box, the system's own box carries it.
void IniSay(const char* fileName, int32_t line, const char* what, const char* box = nullptr,
            const char* caption = nullptr) {
  char path[kFilePathSize];
  if (!FileMakePath(fileName ? fileName : "", kFileBaseProgram, -1, path))
    StrCopyLimit(path, fileName ? fileName : "", sizeof path);
  char form[kIniMessageSize];
  if (line > 0)
    std::snprintf(form, sizeof form, "%%s:%d: %s", line, what);
  else
    std::snprintf(form, sizeof form, "%%s %s", what);
  ConfigSayFault(form, path, box, caption);
}

// ---- Stripping -------------------------------------------------------------------------------

// The stripped text being written: a tagged block that grows as bytes are added.
struct StripOut {
  MemHandle handle;
  char* data;
  int32_t capacity;
  int32_t size;
  int32_t failed;  // memory ran out
};

void StripPut(StripOut* o, char c) {
  if (o->failed) return;
  if (o->capacity - o->size <= kStripReserve) {
    const int32_t grown = o->capacity + kStripStep;
    if (!MemReAlloc(&o->handle, &o->data, grown)) {
      o->failed = 1;
      return;
    }
    o->capacity = grown;
  }
  o->data[o->size++] = c;
}

// The source: a byte past the end or a NUL both read as the end of the text.
struct StripIn {
  const uint8_t* data;
  int32_t size;
  int32_t pos;
  uint8_t At(int32_t k) const { return pos + k < size ? data[pos + k] : 0; }
};

// A line end at the cursor (CR LF or LF): its length, 0 when none.
int32_t LineEndAt(const StripIn& in) {
  if (in.At(0) == '\r' && in.At(1) == '\n') return 2;
  return in.At(0) == '\n' ? 1 : 0;
}

// Copies the line end at the cursor and counts it; 0 when there is none.
int32_t StripCopyLineEnd(StripIn* in, StripOut* out, int32_t* line) {
  const int32_t n = LineEndAt(*in);
  for (int32_t k = 0; k < n; ++k) StripPut(out, static_cast<char>(in->At(k)));
  in->pos += n;
  if (n) ++*line;
  return n;
}

// Steps over one character, copying it when out is given; 0 at the end of the text (a lead byte
// right before the end counts as the end, so nothing reads past it).
int32_t StripStepChar(StripIn* in, StripOut* out) {
  const uint8_t c = in->At(0);
  if (c == 0) return 0;
  const int32_t n = StrIsLead(c) ? 2 : 1;
  if (n == 2 && in->At(1) == 0) return 0;
  if (out) {
    for (int32_t k = 0; k < n; ++k) StripPut(out, static_cast<char>(in->At(k)));
  }
  in->pos += n;
  return 1;
}

IniStripResult StripText(StripIn* in, StripOut* out, int32_t* line) {
  for (;;) {
    const uint8_t c = in->At(0);
    if (c == 0) return IniStripResult::kOk;
    if (StrIsLead(c)) {
      if (!StripStepChar(in, out)) return IniStripResult::kOk;
      continue;
    }
    if (StripCopyLineEnd(in, out, line)) continue;
    if (c == '"') {
      StripPut(out, '"');
      ++in->pos;
      for (;;) {
        if (in->At(0) == '"') {
          StripPut(out, '"');
          ++in->pos;
          break;
        }
        if (LineEndAt(*in)) return IniStripResult::kReturnInQuote;
        if (!StripStepChar(in, out)) return IniStripResult::kOpenQuote;
      }
      continue;
    }
    if (c == ';' || (c == '/' && in->At(1) == '/')) {
      while (!LineEndAt(*in) && StripStepChar(in, nullptr)) {
      }
      continue;  // the line end is copied and counted by the loop
    }
    if (c == '/' && in->At(1) == '*') {
      const int32_t startLine = *line;
      in->pos += 2;
      for (;;) {
        if (in->At(0) == '*' && in->At(1) == '/') {
          in->pos += 2;
          break;
        }
        if (StripCopyLineEnd(in, out, line)) continue;
        if (!StripStepChar(in, nullptr)) {
          *line = startLine;
          return IniStripResult::kOpenComment;
        }
      }
      continue;
    }
    if (c != ' ' && c != '\t') StripPut(out, static_cast<char>(c));
    ++in->pos;
  }
}

const char* StripErrorFormat(IniStripResult e) {
  switch (e) {
    case IniStripResult::kReturnInQuote:
      // %!d行目： " ～ " の半角コードの途中でリターンを見つけました。
      return "%!d\x8Ds\x96\xDA\x81"
             "F \" \x81` \" \x82\xCC\x94\xBC\x8Ap\x83R\x81[\x83h\x82\xCC\x93r\x92\x86"
             "\x82\xC5\x83\x8A\x83^\x81["
             "\x83\x93\x82\xF0\x8C\xA9\x82\xC2\x82\xAF\x82\xDC\x82\xB5\x82\xBD\x81"
             "B";
    case IniStripResult::kOpenQuote:
      // %!d行目： " ～ " の半角コードが閉じられていません。
      return "%!d\x8Ds\x96\xDA\x81"
             "F \" \x81` \" \x82\xCC\x94\xBC\x8Ap\x83R\x81[\x83h\x82\xAA\x95\xC2\x82\xB6"
             "\x82\xE7\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
             "B";
    case IniStripResult::kOpenComment:
      // %!d行目： /* ～ */ のコメントが閉じられていません。
      return "%!d\x8Ds\x96\xDA\x81"
             "F /* \x81` */ \x82\xCC\x83R\x83\x81\x83\x93\x83g\x82\xAA\x95\xC2\x82\xB6"
             "\x82\xE7\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
             "B";
    case IniStripResult::kEmpty:
      // 設定が何もありません。
      return "\x90\xDD\x92\xE8\x82\xAA\x89\xBD\x82\xE0\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
             "B";
    case IniStripResult::kOk:
    case IniStripResult::kNoMemory:
      break;
  }
  return "";
}

// ---- The scan --------------------------------------------------------------------------------

using IniHandler = void (*)(IniScan*);

// One key of the main list: a handler, an integer field with its rule, or a string field.
struct IniTopKey {
  const char* key;
  IniHandler handler;
  int32_t* field;
  IniRule rule;
  char* text;
  int32_t textSize;
};

constexpr IniTopKey Call(const char* key, IniHandler handler) {
  return {key, handler, nullptr, kIniAny, nullptr, 0};
}
constexpr IniTopKey Int(const char* key, int32_t* field, IniRule rule = kIniAny) {
  return {key, nullptr, field, rule, nullptr, 0};
}
constexpr IniTopKey Text(const char* key, char* field, int32_t size) {
  return {key, nullptr, nullptr, kIniAny, field, size};
}

// The main list in its fixed order; the variable keys come after it.
const IniTopKey kIniKeys[] = {
    Int("#MEMORY=", &gDebugMode),
    Int("#DEBUG_MESSAGE_LOG=", &gDebugLogCount),
    Int("#DEBUG_GAMEEND_WARNING=", &gIniDebugGameEndWarning),
    Text("#VERSION_STR=\"", gIniVersionStr, kIniVersionStrSize),
    Call("#SEEN_", IniKeySeen),
    Text("#CAPTION=\"", gCaption, kIniCaptionSize),
    Int("#SUBTITLE=", &gSubtitleOn),
    Text("#REGNAME=\"", gRegName, kIniRegNameSize),
    Text("#DISKMARK=\"", gDiskMark, kIniDiskMarkSize),
    Call("FOLDNAME.", IniKeyFoldName),
    Int("#CDDA_DAT_SETUP_NEED=", &gIniCddaDatSetupNeed),
    Int("#CDDA_BGM_SETUP_NEED=", &gIniCddaBgmSetupNeed),
    Int("#CDDA_KOE_SETUP_NEED=", &gIniCddaKoeSetupNeed),
    Int("#CDDA_MOV_SETUP_NEED=", &gIniCddaMovSetupNeed),
    Call("#SAVE_", IniKeySave),
    Int("#KOEFILE_MOD=", &gIniKoeFileMod),
    Int("#KOEWAIT_TIME=", &gIniKoeWaitTime),
    Int("#KOEONOFF_MENU_MOD=", &gIniKoeOnOffMenuMod),
    Call("#KOEONOFF.", IniKeyKoeOnOff),
    Int("#GRAPHIC_DISP_MODE=", &gIniGraphicDispMode),
    Int("#SAVEPOINT_MESSAGE=", &gIniSavePointMessage),
    Int("#SAVEPOINT_SELCOM=", &gIniSavePointSelCom),
    Int("#SAVEPOINT_SEENTOP=", &gIniSavePointSeenTop),
    Text("#KOESYNC_FILENAME=\"", gIniKoeSyncFileName, kKoeSyncNameSize),
    Text("#CGTABLE_FILENAME=\"", gIniCgTableFileName, kGraphicNameSize),
    Int("#MOUSE_MOVE=", &gIniMouseMove),
    Int("#MOUSE_DISP=", &gIniMouseDisp),
    Int("#MOUSE_CURSOR=", &gIniMouseCursor),
    Int("#BGM_KOEFADE_USE=", &gIniBgmKoeFadeUse),
    Int("#BGM_KOEFADE_VOL=", &gIniBgmKoeFadeVol, IniClamp(0, 255)),
    Call("#BGM_KOEFADE_TIME=", IniKeyBgmKoeFadeTime),
    Int("#SOUND_DEFAULT=", &gIniSoundDefault),
    Int("#WAIP_WINDOWCLOSE=", &gIniWaipWindowClose),
    Int("#GRPCOM_WINDOWCLOSE=", &gIniGrpComWindowClose),
    Int("#INIT_SELPOINT_USE=", &gIniInitSelPointUse),
    Int("#CTRL_USE=", &gIniCtrlUse),
    Int("#MESSAGE_KEY_WAIT_USE=", &gIniMessageKeyWaitUse),
    Int("#MESSAGE_KEY_WAIT_TIME=", &gIniMessageKeyWaitTime, IniAtLeast(0)),
    Int("#RETURN_CURSOR_DISP=", &gIniReturnCursorDisp),
    Int("#DEFAULT_SEL_WINDOW=", &gIniDefaultSelWindow, IniInsideOnly(0, 63)),
    Int("#DEMONSTRATION=", &gIniDemonstration, IniInsideOnly(0, 63)),
    Int("#ALT_ENTER_USE=", &gIniAltEnterUse, IniInsideOnly(0, 63)),
    Int("#SEL_MOUSESET=", &gIniSelMouseSet),
    Int("#SEL_WINDOWCLOSE=", &gIniSelWindowClose),
    Int("#SEL_WINDOWCLEAR=", &gIniSelWindowClear),
    Int("#SEL_FLUSH_USE=", &gIniSelFlushUse),
    Int("#SEL_FLUSH_CNT=", &gIniSelFlushCnt),
    Int("#SEL_WAIT_USE=", &gIniSelWaitUse),
    Int("#SEL_WAIT=", &gIniSelWait, IniClamp(0, 3000)),
    Int("#SEL_CURSOR=", &gIniSelCursor, IniOutside(0, 31, -1)),
    Call("#WINDOW_", IniKeyWindowShared),
    Call("#WINDOW.", IniKeyWindow),
    Call("#WAKU.", IniKeyWaku),
    Call("#MSGBK_WINDOW.", IniKeyMsgBkWindow),
    Int("#KEYWAIT_R_CURSOR=", &gIniKeyWaitRCursor, IniOutside(0, 31, 0)),
    Int("#KEYWAIT_P_CURSOR=", &gIniKeyWaitPCursor, IniOutside(0, 31, 0)),
    Call("#E_MOJI.", IniKeyEmoji),
    Int("#E_MOJI_KINSOKU=", &gIniEmojiKinsoku),
    Call("#CURSOR.", IniKeyCursor),
    Call("#MOUSE_CURSOR.", IniKeyMouseCursor),
    Call("#COLOR_TABLE.", IniKeyColorTable),
    Int("#SYSCOM_USE=", &gIniSysComUse),
    Int("#SYSCOM_MOD=", &gIniSysComMod),
    Call("#SYSCOM.", IniKeySysCom),
    Call("#MASK.", IniKeyMask),
    Call("#SEL.", IniKeySel),
    Call("#SELR.", IniKeySelR),
    Call("#OBJECT.", IniKeyObject),
    Call("#DSTRACK=", IniKeyDsTrack),
    Call("#CDTRACK=", IniKeyCdTrack),
    Call("#SE.", IniKeySe),
    Call("#SHAKE.", IniKeyShake),
    Call("#SHAKEZOOM.", IniKeyShakeZoom),
    Int("#BGM_MODE=", &gIniBgmMode),
    Int("#INIT_FONT_TYPE=", &gIniInitFontType),
    Int("#INIT_FONT_QUALITY=", &gIniInitFontQuality),
    Int("#INIT_FONT_WEIGHT=", &gIniInitFontWeight),
    Int("#INIT_MESSAGE_SPEED=", &gIniInitMessageSpeed, IniOutside(0, 6, 2)),
    Int("#INIT_SCREENMODE=", &gIniInitScreenMode, IniOutside(0, 1, 0)),
    Int("#INIT_KOEMODE=", &gIniInitKoeMode, IniOutside(0, 2, 0)),
    Text("#SYSTEM_SAVELOADMESSAGE_STR=\"", gIniSystemSaveLoadMessageStr, kIniConfirmTextSize),
    Text("#SAVEMESSAGE_TITLE_STR=\"", gIniSaveMessageTitleStr, kIniConfirmTextSize),
    Text("#SAVEMESSAGE_MESS_STR=\"", gIniSaveMessageMessStr, kIniConfirmTextSize),
    Text("#LOADMESSAGE_TITLE_STR=\"", gIniLoadMessageTitleStr, kIniConfirmTextSize),
    Text("#LOADMESSAGE_MESS_STR=\"", gIniLoadMessageMessStr, kIniConfirmTextSize),
    Call("#NAME.", IniKeyName),
};

// Tries the main list at the cursor; 1 when a key matched (its value is read).
int32_t IniTryTopKeys(IniScan* s) {
  for (const IniTopKey& k : kIniKeys) {
    if (!IniTake(s, k.key)) continue;
    if (k.handler) {
      k.handler(s);
    } else if (k.text) {
      IniReadStringTo(s, k.text, k.textSize);
    } else {
      int32_t v;
      if (IniReadInt(s, &v)) IniApplyRule(k.rule, v, k.field);
    }
    return 1;
  }
  return 0;
}

// Steps over one byte of text that is no key, counting line ends.
void IniStepOver(IniScan* s) {
  const char* p = s->cursor;
  if (p[0] == '\r' && p[1] == '\n') {
    s->cursor += 2;
    ++s->line;
  } else if (p[0] == '\n') {
    s->cursor += 1;
    ++s->line;
  } else {
    s->cursor += 1;
  }
}

// ---- Fix-ups ---------------------------------------------------------------------------------

void IniFixUps() {
  if (gIniDemonstration != 0) {
    gIniInitScreenMode = 0;
    gIniSaveUse = 0;
    gIniSysComUse = 0;
    gIniAltEnterUse = 0;
    gIniCtrlUse = 0;
    gIniMouseMove = 0;
    gIniMouseDisp = 0;
  }
  for (MwConfig& c : gMwConfig) {
    if (c.wakuSetNo == -1 && c.nameMod == 1) c.nameMod = 2;
  }
  if (gIniKoeOnOffMenuMod == 0) {
    int32_t named = 0;
    for (const char* name : gKoeOnOffNames) named |= name[0] != 0;
    SysComConfig& entry = gSysComConfigs[kSysComKoeOnOff];
    if (!named) entry.mode = 0;
    entry.subTexts[0][0] = 0;
    entry.subTexts[1][0] = 0;
  }
}

// Whether the bytes of a line of the file (1 the first), up to its end, are Shift-JIS text.
bool LineIsSjis(const uint8_t* raw, int32_t size, int32_t line) {
  int32_t at = 0;
  for (int32_t n = 1; n < line && at < size; ++at)
    if (raw[at] == '\n') ++n;
  // Whole characters only: a line cut through a two-byte character would not read as Shift-JIS.
  char text[kIniMessageSize];
  int32_t length = 0;
  while (at + length < size && raw[at + length] != '\r' && raw[at + length] != '\n' &&
         raw[at + length] != 0) {
    const int32_t step = StrIsLead(raw[at + length]) && at + length + 1 < size ? 2 : 1;
    if (length + step > kIniMessageSize - 1) break;
    length += step;
  }
  MemCopy(text, raw + at, length);
  text[length] = '\0';
  char utf8[kIniMessageSize * 3];
  return PlatSjisToUtf8(text, utf8, sizeof utf8) >= 0;
}

// The line (1 the first) of the first character beyond ASCII when the text up to its end (or a
// NUL) is UTF-8 throughout and holds one; 0 otherwise. Japanese text in Shift-JIS seldom reads
// as UTF-8 throughout, so such a file was saved in the wrong encoding.
int32_t Utf8FirstLine(const uint8_t* raw, int32_t size) {
  int32_t line = 1;
  int32_t first = 0;
  for (int32_t at = 0; at < size && raw[at] != 0;) {
    const uint8_t c = raw[at];
    if (c < 0x80) {
      if (c == '\n') ++line;
      ++at;
      continue;
    }
    // The bytes that follow the first, and the range of the second (no overlong form, no
    // surrogate, nothing past U+10FFFF).
    int32_t follow = 0;
    uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      follow = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      follow = 2;
      lo = c == 0xE0 ? 0xA0 : 0x80;
      hi = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
      follow = 3;
      lo = c == 0xF0 ? 0x90 : 0x80;
      hi = c == 0xF4 ? 0x8F : 0xBF;
    } else {
      return 0;
    }
    if (at + follow >= size) return 0;
    for (int32_t k = 1; k <= follow; ++k) {
      const uint8_t b = raw[at + k];
      if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return 0;
    }
    if (first == 0) first = line;
    at += follow + 1;
  }
  return first;
}

// The box and the line when the file gives no text: missing, a folder, unreadable (why, from
// the file layer) or empty.
void SayNoText(const char* fileName, int32_t rawSize, const char* why) {
  char box[kIniMessageSize];
  // [ %s ] ファイルが見つかりません。
  FmtString(box, kIniMessageSize,
            "[ %s ] \x83t\x83@\x83"
            "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
            "B",
            fileName ? fileName : "");
  const int32_t kind = FileExists(fileName, kFileBaseProgram, -1);
  char what[160];
  if (kind == 1 && rawSize == 0) {
    IniSay(fileName, 0, "is empty: the built-in settings are used", box, kMissingCaption);
  } else if (kind == 1) {
    std::snprintf(what, sizeof what, "cannot be read (%s): the built-in settings are used", why);
    IniSay(fileName, 0, what, box, kMissingCaption);
  } else if (kind == 2) {
    IniSay(fileName, 0, "is a folder, not a file: the built-in settings are used", box,
           kMissingCaption);
  } else {
    ConfigSayFault("no Gameexe.ini in the game folder %s: the built-in settings are used",
                   gBaseDirs[kFileBaseProgram], box, kMissingCaption);
  }
}

// Why stripping refused the text, in the words of its line.
const char* StripWhy(IniStripResult result, bool sjisLine, bool utf8) {
  switch (result) {
    case IniStripResult::kEmpty:
      return "holds no settings: the built-in settings are used";
    case IniStripResult::kOpenComment:
      return "a comment opened here (/*) is never closed: the file is damaged, and none of its "
             "settings are read";
    case IniStripResult::kReturnInQuote:
    case IniStripResult::kOpenQuote:
      // Text of another encoding read as Shift-JIS: a lead byte takes the closing quote.
      if (utf8)
        return "a quoted text here is not closed on its line: the file is UTF-8 text where it "
               "must be Shift-JIS (a character took the closing quote), and none of its settings "
               "are read";
      if (!sjisLine)
        return "a quoted text here is not closed on its line: the file is not Shift-JIS text, and "
               "none of its settings are read";
      return "a quoted text here is not closed on its line: the file is damaged, and none of its "
             "settings are read";
    case IniStripResult::kOk:
    case IniStripResult::kNoMemory:
      break;
  }
  return "";
}

}  // namespace

void IniDropEntry(const IniScan* s, const char* why) { IniSay(s->fileName, s->line, why); }

void IniSetDefaults(const char* commandLine) {
  IniSystemDefaults();
  IniWindowDefaults(gScreenWidth, gScreenHeight);
  IniFrameDefaults();
  IniGraphicsDefaults(gScreenWidth, gScreenHeight);
  IniSoundDefaults();
  IniVarsDefaults();

  int32_t scene;
  if (commandLine && StrCompareN(commandLine, "/SEEN", 5) == 0 &&
      StrParseInt(commandLine + 5, nullptr, &scene) == 0) {
    gSeenStart = scene;
    gSeenStartFromCommandLine = 1;
  }
}

IniStripResult IniStripText(const uint8_t* source, int32_t size, MemHandle* handle, char** data,
                            int32_t* strippedSize, int32_t* line) {
  *handle = nullptr;
  *data = nullptr;
  *strippedSize = 0;
  *line = 1;
  StripOut out{nullptr, nullptr, kStripStep, 0, 0};
  if (!MemAlloc(&out.handle, &out.data, kStripStep, "GAMEEXEINI_ERASE_COMMENT"))
    return IniStripResult::kNoMemory;
  StripIn in{source, source ? size : 0, 0};
  IniStripResult result = StripText(&in, &out, line);
  const int32_t written = out.size;
  StripPut(&out, 0);
  if (result == IniStripResult::kOk && written == 0) result = IniStripResult::kEmpty;
  if (result == IniStripResult::kOk && out.failed) result = IniStripResult::kNoMemory;
  if (result != IniStripResult::kOk) {
    MemFree(&out.handle, &out.data);
    return result;
  }
  MemReAlloc(&out.handle, &out.data, out.size);  // shrinking keeps the block when refused
  *handle = out.handle;
  *data = out.data;
  *strippedSize = out.size;
  return IniStripResult::kOk;
}

int32_t IniLoadText(MemHandle* handle, char** data, int32_t* size, PlatWindow owner,
                    const char* fileName) {
  (void)owner;
  *handle = nullptr;
  *data = nullptr;
  *size = 0;

  MemHandle rawHandle = nullptr;
  uint8_t* raw = nullptr;
  const int32_t rawSize =
      FileRead(fileName, &rawHandle, &raw, "QUV_GAMEEXEINI", kFileBaseProgram, -1);
  if (rawSize <= 0 || !raw) {
    char why[96];
    StrCopyLimit(why, PlatFileError(), sizeof why);  // before the next call of the file layer
    if (rawHandle) MemFree(&rawHandle, &raw);
    SayNoText(fileName, rawSize, why);
    return 0;
  }

  const int32_t utf8Line = Utf8FirstLine(raw, rawSize);
  int32_t line = 1;
  const IniStripResult result = IniStripText(raw, rawSize, handle, data, size, &line);
  const bool quote =
      result == IniStripResult::kReturnInQuote || result == IniStripResult::kOpenQuote;
  // Said once: a refused quote says it in its own line.
  if (utf8Line && !quote)
    IniSay(fileName, utf8Line,
           "the file is UTF-8 text (its first character beyond ASCII is on this line), not "
           "Shift-JIS: save it as Shift-JIS, or its Japanese texts come out garbled");
  if (result != IniStripResult::kOk && result != IniStripResult::kNoMemory) {
    char box[kIniMessageSize];
    FmtString(box, kIniMessageSize, StripErrorFormat(result), line);
    const bool sjisLine = !quote || LineIsSjis(raw, rawSize, line);
    IniSay(fileName, result == IniStripResult::kEmpty ? 0 : line,
           StripWhy(result, sjisLine, utf8Line != 0), box, fileName);
  }
  MemFree(&rawHandle, &raw);
  return result == IniStripResult::kOk ? 1 : 0;
}

int32_t IniParseKeys(const char* text, PlatWindow owner, const char* fileName) {
  static IniScan scan;  // 8 KB of buffers; the scan runs once, on the main thread
  IniScan* s = &scan;
  IniScanStart(s, text, owner, fileName);
  for (;;) {
    if (s->error) break;
    const uint8_t c = static_cast<uint8_t>(*s->cursor);
    if (c == 0) return 1;
    if (StrIsLead(c)) {
      s->cursor += s->cursor[1] ? 2 : 1;  // no key inside a two-byte character
      continue;
    }
    s->key = s->cursor;
    if (IniTryTopKeys(s) || IniTryVarKeys(s)) continue;
    IniStepOver(s);
  }
  char what[sizeof s->why + 64];
  FmtString(what, sizeof what, "%s, and the settings after this line are not read", s->why);
  // A KEYCUR_MOD= of the older form is announced by the box of its own, which carries the line.
  IniSay(fileName, s->line, what, s->keyCurNotice ? kKeyCurNotice : nullptr, kKeyCurCaption);
  if (gDebugMode) {
    char message[kIniMessageSize];
    FmtString(message, kIniMessageSize, "Gameexe.ini Err ( %d )", s->line);
    PlatBoxShow(message, "Gameexe.ini Err", PlatBoxButtons::Ok, PlatBoxIcon::None);
  }
  return 0;
}

int32_t IniLoad(PlatWindow owner, const char* fileName) {
  MemHandle handle;
  char* data;
  int32_t size;
  int32_t result = 0;
  if (IniLoadText(&handle, &data, &size, owner, fileName)) {
    // Text without a single key (garbage, or a file of another kind) sets nothing.
    if (std::memchr(data, '#', static_cast<size_t>(size)) == nullptr)
      IniSay(fileName, 0, "holds no settings (no line starts a key with #)");
    result = IniParseKeys(data, owner, fileName);
    MemFree(&handle, &data);
  }
  IniFixUps();
  return result;
}

int32_t IniMatchKey(const char* text, const char** next, const char* key) {
  // The first byte decides for nearly every key the scan tries at every position.
  if (!text || !key || (key[0] != 0 && text[0] != key[0])) return 1;
  const int32_t n = StrSize(key) - 1;
  if (StrCompareN(text, key, n) != 0) return 1;
  if (next) *next = text + n;
  return 0;
}

/*
 * Carries out the script's debug commands: message boxes, input dialogs and picture dumps to BMP
 * files. DbgExecCommand picks the work by gCmdOpcode, and gCmdOverload chooses the signature by
 * which the arguments are read. Commands with arguments read them before gDebugMode is tested, so
 * a script is read the same way outside debug mode. Answers go back through gStore or into an
 * argument. A dump settles its name, path, folder and pixels in that order, and a failure on the
 * way is reported through DumpFailed.
 */
#include "debug/command.h"

#include "core/config/settings.h"
#include "core/config/system.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "core/window/display.h"
#include "core/window/env.h"
#include "debug/input.h"
#include "debug/tooldlg.h"
#include "graphics/bank.h"
#include "platform/plat_box.h"
#include "platform/plat_file.h"
#include "platform/plat_sys.h"
#include "state/cmdargs.h"

char gDebugText[kDebugTextSize];
int32_t gDbgBankSaveCount;

namespace {

constexpr char kDumpFolder[] = "_DebugBankSave";
// BANKSAVE用のフォルダを作成しました。\n　%s\n※製品時には必要の無いフォルダですので削除して下さい。
constexpr char kTxtFolderMade[] =
    "BANKSAVE\x97p\x82\xcc\x83t\x83H\x83\x8b\x83_\x82\xf0\x8d\xec\x90\xac\x82\xb5\x82\xdc\x82\xb5"
    "\x82\xbd\x81\x42\n\x81\x40%s\n\x81\xa6\x90\xbb\x95i\x8e\x9e\x82\xc9\x82\xcd\x95K\x97v\x82\xcc"
    "\x96\xb3\x82\xa2\x83t\x83H\x83\x8b\x83_\x82\xc5\x82\xb7\x82\xcc\x82\xc5\x8d\xed\x8f\x9c\x82"
    "\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81\x42";
constexpr char kTxtConfirm[] = "\x8am\x94\x46";  // 確認
constexpr int32_t kNumberRange = 16383;

// Overload 0 takes a value, overload 1 a text; the text formatted into gDebugText, false when
// overload 1 has no text.
bool ValueOrText(ScriptState* state) {
  ScriptReadCmdArgs(state, gCmdOverload == 0 ? "$" : "S");
  if (gCmdOverload == 0) {
    FmtString(gDebugText, kDebugTextSize, "%d", ScriptArgInt(0));
    return true;
  }
  const char* text = ScriptArgText(0);
  if (!text) return false;
  FmtString(gDebugText, kDebugTextSize, "%s", text);
  return true;
}

// A box of the given buttons, or the answer of a box that could not be shown (no text).
int32_t Box(ScriptState* state, const char* caption, PlatBoxButtons buttons, int32_t none) {
  // ValueOrText stands first, so the arguments are read even when no box may be shown.
  if (!ValueOrText(state) || !gDebugMode) return none;
  return PlatBoxShow(gDebugText, caption, buttons, PlatBoxIcon::None);
}

void InputString(ScriptState* state) {
  ScriptReadCmdArgs(state, gCmdOverload == 0 ? "S&" : "S&S");
  if (!gDebugMode) return;
  MemHandle handle = nullptr;
  char* entered = nullptr;
  const char* initial = gCmdOverload == 1 ? ScriptArgText(2) : nullptr;
  DbgInputString(ExprArgText(&gCmdArgs[0]), initial, &handle, &entered);
  // The text is handed to the script before the block it was returned with is freed.
  ScriptArgSetStr(1, entered);
  if (handle) MemFree(&handle, &entered);
}

void InputNumber(ScriptState* state) {
  static constexpr const char* kSignatures[3] = {"S%", "S%$", "S%$$$"};
  // The index relies on DbgExecCommand, which lets only overloads 0 to 2 through.
  ScriptReadCmdArgs(state, kSignatures[gCmdOverload]);
  if (!gDebugMode) return;
  const int32_t initial = ScriptArgInt(2);
  int32_t minimum = -kNumberRange, maximum = kNumberRange;
  if (gCmdOverload == 2) {
    minimum = ScriptArgInt(3);
    maximum = ScriptArgInt(4);
  }
  // The value that stands if the dialog leaves v alone: the script's initial number, or 0 when it
  // gave none.
  int32_t v = gCmdOverload >= 1 ? initial : 0;
  DbgInputNumber(ExprArgText(&gCmdArgs[0]), gCmdOverload >= 1 ? &initial : nullptr, &v, minimum,
                 maximum);
  // Holds for the starting value too: an initial 20000 with the default range comes back as 16383.
  // If the script's minimum is above its maximum, the minimum wins, being applied last.
  if (v > maximum) v = maximum;
  if (v < minimum) v = minimum;
  ScriptArgSetInt(1, v);
}

// Says why a dump wrote nothing: the script's name, or the path (with its host path) it failed
// on.
void DumpFailed(const char* why, const char* name, const char* path) {
  char what[256], shown[kFilePathSize * 2 + 8];
  FmtString(what, sizeof what, "picture dump %s", why);
  if (path) FileShownPath(path, shown, sizeof shown);
  DbgToolFailed(what, path ? shown : name);
}

void Dump(ScriptState* state, int32_t numbered) {
  ScriptReadCmdArgs(state, gCmdOverload == 0 ? "S" : "S$");
  if (!gDebugMode) return;
  const char* given = ExprArgText(&gCmdArgs[0]);
  char name[kFilePathSize];
  if (!DbgBankSaveName(given, numbered, name, sizeof name)) {
    DumpFailed(FileIsPlainName(given) ? "refused: the name leaves no room for its number and .bmp"
                                      : "refused: the name is not a plain file name",
               given ? given : "", nullptr);
    return;
  }
  char path[kFilePathSize], file[kFilePathSize];
  FmtString(path, sizeof path, "%s\\%s", gBaseDirs[kFileBaseProgram], kDumpFolder);
  // Detects a cut path by its length. StrSize counts the closing NUL: for the path "ab" and the
  // name "c.bmp" it gives 3 + 6 - 1 = 8, the length of "ab\c.bmp". A shorter result means the text
  // did not fit.
  if (FmtString(file, sizeof file, "%s\\%s", path, name) != StrSize(path) + StrSize(name) - 1) {
    DumpFailed("refused: the path is longer than a path may be", name, nullptr);
    return;
  }
  // The name is taken, and with it its number; the folder comes next: a dump of an empty bank
  // still makes it (and says so).
  if (numbered) ++gDbgBankSaveCount;
  if (!DbgBankSaveFolder(path, sizeof path)) {
    char why[128];
    FmtString(why, sizeof why, "failed: the folder cannot be made (%s)", PlatFileError());
    DumpFailed(why, nullptr, path);
    return;
  }
  const uint8_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  if (gCmdOverload == 1) {
    const int32_t bank = ScriptArgInt(1);
    // The range test must come first, since the bank number is the script's own and indexes
    // gBankTable.
    if (bank < 0 || bank >= kGrpBankCount || !gBankTable[bank].pixels.handle) {
      char why[64];
      FmtString(why, sizeof why, "nothing written: bank %d holds no picture", bank);
      DumpFailed(why, nullptr, file);
      return;
    }
    pixels = static_cast<const uint8_t*>(gBankTable[bank].pixels.data);
    width = gBankTable[bank].width;
    height = gBankTable[bank].height;
  } else {
    // Overload 0 names no bank and dumps the back buffer at the screen's size.
    pixels = gBackBuffer;
    width = gScreenWidth;
    height = gScreenHeight;
  }
  if (!FileSaveBmp(pixels, width, height, file, -1, -1)) {
    char why[128];
    FmtString(why, sizeof why, "failed: cannot write (%s)", PlatFileError());
    DumpFailed(why, nullptr, file);
  }
}

}  // namespace

// Builds the file name and reads the counter without advancing it; Dump does that once the whole
// path is known to fit.
int32_t DbgBankSaveName(const char* given, int32_t numbered, char* out, int32_t size) {
  if (size <= 0) return 0;
  out[0] = '\0';
  if (!given || !FileIsPlainName(given) || StrSize(given) > size) return 0;
  StrCopyLimit(out, given, size);
  if (numbered) {
    // The given extension goes before the number is added: "pic.bmp" with the counter at 7 becomes
    // "pic", then "pic0007", and at the end "pic0007.bmp".
    FileSetExt(out, nullptr, size);
    // A copy, because FmtString writes into out and must not read its text from there.
    char base[kFilePathSize];
    StrCopyLimit(base, out, sizeof base);
    FmtString(out, size, "%s%04d", base, gDbgBankSaveCount);
  }
  FileSetExt(out, "bmp", size);
  const int32_t length = StrSize(out) - 1;
  // In a short buffer the extension may be cut off, which shows only in the result. The test looks
  // for lower case, so it comes before StrChangeCase.
  if (length < 4 || StrCompare(out + length - 4, ".bmp") != 0) return 0;  // no room for it
  StrChangeCase(out, 0);
  return 1;
}

int32_t DbgBankSaveFolder(char* out, int32_t size) {
  FmtString(out, size, "%s\\%s", gBaseDirs[kFileBaseProgram], kDumpFolder);
  // A folder that exists returns early, so the message box appears only when the folder was made
  // just now.
  if (PlatPathGetKind(out) == PlatPathKind::Folder) return 1;
  FileCreateDirs(out);
  // Success is judged by looking for the folder again, not by what FileCreateDirs returns.
  if (PlatPathGetKind(out) != PlatPathKind::Folder) return 0;
  char shown[kFilePathSize * 2 + 8], text[kFilePathSize * 2 + 256];
  FileShownPath(out, shown, sizeof shown);
  FmtString(text, sizeof text, kTxtFolderMade, shown);
  PlatBoxShow(text, kTxtConfirm, PlatBoxButtons::Ok, PlatBoxIcon::None);
  return 1;
}

void DbgExecNopCommand(ScriptContext*, ScriptState*) {
  // Opcode 0 is accepted and does nothing; others are reported as unhandled.
  if (gCmdOpcode != 0) gCmdUnhandled = 1;
}

void DbgExecCommand(ScriptContext*, ScriptState* state) {
  // An overload outside a command's forms does nothing: gStore keeps its value and gCmdUnhandled
  // is not set.
  const bool twoForms = gCmdOverload == 0 || gCmdOverload == 1;
  switch (gCmdOpcode) {
    case 0:
      if (twoForms) Box(state, "DEBUG_MESSAGEBOX_OK", PlatBoxButtons::Ok, 0);
      return;
    case 1:
      if (twoForms) {
        const int32_t r = Box(state, "DEBUG_MESSAGEBOX_OKCANCEL", PlatBoxButtons::OkCancel, 0);
        // OK stores 0 and Cancel 1. Outside debug mode no box appears and the script gets 0, as if
        // OK had been pressed.
        gStore = !gDebugMode ? 0 : r == kPlatBoxOk ? 0 : 1;
      }
      return;
    case 2:
      if (twoForms) {
        const int32_t r = Box(state, "DEBUG_MESSAGEBOX_YESNO", PlatBoxButtons::YesNo, 0);
        gStore = !gDebugMode ? 0 : r == kPlatBoxYes ? 0 : 1;
      }
      return;
    case 10:
      if (twoForms && ValueOrText(state) && gDebugMode) DbgMessage("DEBUG_MESSAGE", gDebugText, 1);
      return;
    case 20:
      gStore = gDebugMode ? gDbgDebugFlag : 0;
      return;
    case 21:
      gStore = gDebugMode;
      return;
    case 30:
      if (twoForms) InputString(state);
      return;
    case 31:
      if (gCmdOverload >= 0 && gCmdOverload <= 2) InputNumber(state);
      return;
    case 100:
    case 101:
      // The two opcodes differ only in the number that 101 adds to the name.
      if (twoForms) Dump(state, gCmdOpcode == 101);
      return;
    default:
      gCmdUnhandled = 1;
      return;
  }
}

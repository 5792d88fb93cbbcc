#include "debug/editor.h"

#include <cstring>

#include "core/config/settings.h"
#include "core/config/system.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "core/window/env.h"
#include "debug/tooldlg.h"
#include "platform/plat_box.h"
#include "platform/plat_process.h"
#include "resources/tool_dialog.h"

namespace {

constexpr int32_t kPathSize = 260;
constexpr int32_t kFolderField = 1257;
constexpr int32_t kEditorField = 1258;

constexpr char kTxtEditorFailed[] = "the editor cannot be started";
constexpr char kTxtEditorNoPath[] = "the editor setting names no program (give its path)";

constexpr const char* kKnownPrograms[] = {"MIW.EXE", "WZEDITOR.EXE", "WZEDIT32.EXE",
                                          "HIDEMARU.EXE"};

// Both separators count, as in every path of the system: "\" and "/".
bool IsSeparatorAt(const char* text, int32_t i) { return text[i] == '\\' || text[i] == '/'; }

// The index of the last separator, never a trail byte of a two-byte character; -1 none.
int32_t LastSeparator(const char* text) {
  int32_t last = -1;
  for (int32_t i = 0; text[i]; ++i) {
    if (!StrIsSingleByte(static_cast<uint8_t>(text[i]))) {
      if (text[i + 1]) ++i;
      continue;
    }
    if (IsSeparatorAt(text, i)) last = i;
  }
  return last;
}

// The file as the editor on this host names it: the host's absolute path (the path unchanged
// when it has no host name).
void HostFile(const char* file, char* out) {
  if (!PlatPathHostName(file, out, kPathSize)) StrCopyLimit(out, file, kPathSize);
}

// Starts the program part of the setting in the folder part, with the arguments. Any program
// file is started (a host's programs need no extension); one that cannot be is reported.
void StartFromSetting(const char* setting, int32_t cut, const char* const* args, int32_t count) {
  char folder[kPathSize];
  StrCopyLimit(folder, setting, cut + 1 < kPathSize ? cut + 1 : kPathSize);
  const char* program = setting + cut + 1;
  if (*program && DbgLaunchProgram(folder, folder, program, args, count)) return;
  char shown[kPathSize * 2 + 8];
  FileShownPath(setting, shown, sizeof shown);
  // The error stream has the reason already; the debug messages get what was asked.
  DbgMessage(kTxtEditorFailed, shown, 1);
}

int32_t FieldDropped(PlatDialog d, int32_t field) {
  char path[kPathSize];
  if (PlatDialogDroppedFile(d, 0, path, kPathSize) < 0) return 0;
  if (field == kEditorField) {
    char target[kPathSize];
    WinResolveShortcut(0, path, target);
    PlatCtlSetText(d, field, target);
  } else {
    PlatCtlSetText(d, field, path);
  }
  return 1;
}

DbgToolFrame gSettingsFrame;

}  // namespace

DbgEditorKind DbgEditorKnown(const char* setting) {
  if (!setting) return DbgEditorKind::None;
  int32_t cut = LastSeparator(setting);
  if (cut < 0) return DbgEditorKind::None;
  char program[kPathSize];
  StrCopyLimit(program, setting + cut + 1, kPathSize);
  StrChangeCase(program, 1);
  for (int32_t k = 0; k < 4; ++k)
    if (StrCompare(program, kKnownPrograms[k]) == 0) return static_cast<DbgEditorKind>(k);
  return DbgEditorKind::None;
}

void EditerProc(const char* setting, const char* file, int32_t line) {
  if (!gDebugMode || !setting || !*setting) return;
  MemBlock work{};
  if (!StrDupAlloc(&work.handle, reinterpret_cast<char**>(&work.data), setting, "EditerProc"))
    return;
  char* upper = static_cast<char*>(work.data);
  StrChangeCase(upper, 1);
  char path[kPathSize], joined[kPathSize + 16], lineArg[16];
  HostFile(file ? file : "", path);
  FmtString(lineArg, sizeof lineArg, "%d", line);
  int32_t cut = LastSeparator(setting);
  // Matched without regard to case; started by the setting as the author wrote it, since host
  // file names keep their case.
  switch (DbgEditorKnown(setting)) {
    case DbgEditorKind::Miw: {  // file+line
      FmtString(joined, sizeof joined, "%s+%d", path, line);
      const char* args[] = {joined};
      StartFromSetting(setting, cut, args, 1);
      break;
    }
    case DbgEditorKind::WzEditor: {  // file /Jline
      FmtString(joined, sizeof joined, "/J%d", line);
      const char* args[] = {path, joined};
      StartFromSetting(setting, cut, args, 2);
      break;
    }
    case DbgEditorKind::WzEdit32: {  // file
      const char* args[] = {path};
      StartFromSetting(setting, cut, args, 1);
      break;
    }
    case DbgEditorKind::Hidemaru: {  // /jline file
      FmtString(joined, sizeof joined, "/j%d", line);
      const char* args[] = {joined, path};
      StartFromSetting(setting, cut, args, 2);
      break;
    }
    case DbgEditorKind::None:
      if (StrCompare(upper, "VC++") == 0 || StrCompare(upper, "MIFES") == 0) {
        int32_t w = DbgFindWindow(upper[0] == 'V' ? "Microsoft Visual C++" : "MIFES", 1);
        if (w) DbgDropFileOnWindow(w, file);
      } else if (cut >= 0) {
        StartFromSetting(setting, cut, nullptr, 0);
      } else {
        DbgToolFailed(kTxtEditorNoPath, setting);
      }
      break;
  }
  MemFree(&work.handle, &work.data);
}

bool DbgLaunchProgram(const char* folder, const char* workFolder, const char* program,
                      const char* const* args, int32_t count) {
  if (!program || !*program) return false;
  char full[kPathSize * 2];
  if (folder && *folder)
    FmtString(full, sizeof full, "%s\\%s", folder, program);
  else
    StrCopyLimit(full, program, sizeof full);
  return PlatProcessStart(full, args, count, workFolder && *workFolder ? workFolder : nullptr);
}

int32_t DbgFindWindow(const char*, int32_t) { return 0; }

void DbgDropFileOnWindow(int32_t, const char*) {
  PlatBoxShow(
      "NT / 2000 \x82\xcd\x96\xa2\x91\xce\x89\x9e\x82\xc5\x82\xb7\x81\x42" /* NT / 2000
                                                                              は未対応です。 */
      ,
      "\x8c\x78\x8d\x90" /* 警告 */, PlatBoxButtons::Ok, PlatBoxIcon::None);
}

int32_t DbgSettingsDlgProc(const PlatDlgMsg& msg) {
  PlatDialog d = msg.dialog;
  if (DbgToolResize(gSettingsFrame, msg)) return 1;
  switch (msg.kind) {
    case PlatDlgMsgKind::Init: {
      static const DbgAnchorSpec kAnchors[] = {{kDbgOk, kDlgAnchorBottomRight},
                                               {kFolderField, kDlgAnchorTopWide},
                                               {kEditorField, kDlgAnchorTopWide}};
      DbgToolInit(&gSettingsFrame, d, kAnchors, 3, false);
      PlatCtlSetText(d, kFolderField, gDbgOrgFolder);
      PlatCtlSetText(d, kEditorField, gDbgEditorPath);
      WinCenterWindow(d, 0, 0);
      return 1;
    }
    case PlatDlgMsgKind::DropFiles:
      return FieldDropped(d, msg.id);
    case PlatDlgMsgKind::Command:
      if (msg.id == kDbgOk) {
        PlatCtlGetText(d, kFolderField, gDbgOrgFolder, kPathSize);
        PlatCtlGetText(d, kEditorField, gDbgEditorPath, kPathSize);
        PlatDialogEnd(d, 1);
      }
      return 1;
    case PlatDlgMsgKind::Close:
      return 1;  // only OK ends it
    default:
      return 0;
  }
}

void DbgSettingsDialog() { DbgToolRun(kResDlgDbgSettings, DbgSettingsDlgProc); }

#include "script/saveslot.h"

#include "core/config/ini.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/lzss.h"
#include "core/services/trace.h"
#include "core/window/pacing.h"
#include "core/window/sizemode.h"
#include "debug/window.h"
#include "graphics/area.h"
#include "graphics/grpstack.h"
#include "graphics/imgcache.h"
#include "graphics/object/anm.h"
#include "graphics/object/object.h"
#include "graphics/object/spdt.h"
#include "life/lifecycle.h"
#include "life/settings.h"
#include "message/message.h"
#include "platform/plat_box.h"
#include "platform/plat_file.h"
#include "platform/plat_sys.h"
#include "script/code.h"
#include "script/flow.h"
#include "script/proc.h"
#include "script/readflag.h"
#include "script/save_texts.h"
#include "script/savepoint.h"
#include "script/seen.h"
#include "script/switches.h"
#include "script/var.h"
#include "sound/sound.h"

SaveSlotInfo gSaveSlots[kSaveSlotCount];

namespace {

constexpr int32_t kSeSave = 4;
constexpr int32_t kSysComChoiceLoad = 14;  // the item whose text names the choice snapshot

bool SlotInRange(int32_t slot) { return slot >= 0 && slot < kSaveSlotCount; }

// The file's size, -1 when it cannot be opened.
int64_t SlotFileSize(const char* name) {
  char path[kFilePathSize];
  if (!FileMakePath(name, kFileBaseSave, kFileKindSaveData, path)) return -1;
  PlatFile f = PlatFileOpen(path, PlatOpenMode::Read);
  if (f == kPlatFileNone) return -1;
  int64_t size = PlatFileSize(f);
  PlatFileClose(f);
  return size;
}

// The caption field must equal the current caption within its 128 bytes.
bool SameCaption(const char (&field)[128]) {
  char caption[129];
  MemCopy(caption, field, 128);
  caption[128] = '\0';
  return StrCompare(caption, gCaption) == 0;
}

bool Confirm(const char* message, const char* caption) {
  char text[kIniConfirmTextSize + 96];
  FmtString(text, sizeof text, kTxtConfirm, message);
  return PlatBoxShow(text, caption, PlatBoxButtons::YesNo, PlatBoxIcon::Question) == kPlatBoxYes;
}

// A process's arguments that name variables must name real ones.
bool ProcArgsValid(int32_t code, const int32_t* args) {
  if (code != ProcWaitClick && code != ProcWaitClickTime) return true;
  for (int32_t i = 0; i < 4; i += 2) {
    const int32_t kind = args[i];
    if (kind == kVarKindStore) continue;
    if (kind < 0 || kind >= kVarKindCount || gVarSizes[kind] == 0 || kind % 26 == kVarKindS)
      return false;
    if (args[i + 1] < 0 || args[i + 1] >= gVarSizes[kind]) return false;
  }
  return true;
}

// A request's text field, terminated within its size.
template <size_t N>
void RequestText(const char (&field)[N], char* out) {
  MemCopy(out, field, N);
  out[N - 1] = '\0';
}

void RestartLoopingSound() {
  const SndRequest& bgm = gSaveBlock.bgmRequests.current;
  char name[kSndNameSize];
  RequestText(bgm.name, name);
  if (name[0] && bgm.playCount == 0) BgmPlay(name, 0, 0, -1, 0);
  for (int32_t line = 0; line < kPcmLineCount; ++line) {
    const SndRequest& pcm = gSaveBlock.pcmRequests[line].current;
    char file[kSndFileNameSize];
    RequestText(pcm.fileName, file);
    if (file[0] && pcm.playCount == 0) PcmPlay(line, file, 0, 0, pcm.extra);
  }
}

// Reads and checks a slot file and unpacks its block into out; 1 when the whole file is sound.
int32_t ReadSlot(int32_t slot, SaveBlock* out) {
  char name[kFilePathSize];
  SaveSlotName(slot, name, sizeof name);
  MemHandle h = nullptr;
  uint8_t* data = nullptr;
  const int32_t size = FileRead(name, &h, &data, "QUV_LOAD_TMP", kFileBaseSave, kFileKindSaveData);
  int32_t ok = 0;
  if (size >= kSaveHeaderSize + static_cast<int32_t>(sizeof(LzHeader))) {
    SaveSlotHeader header;
    MemCopy(&header, data, sizeof header);
    LzHeader lz;
    MemCopy(&lz, data + kSaveHeaderSize, sizeof lz);
    if (SaveCheckHeader(&header) && header.packedSize >= 8 &&
        header.packedSize <= size - kSaveHeaderSize && lz.packedSize == header.packedSize &&
        lz.unpackedSize == kSaveBlockSize) {
      ok = LzDecodeBytes(data + kSaveHeaderSize, header.packedSize, out, kSaveBlockSize) ==
                       kSaveBlockSize &&
                   SaveCheckBlock(out)
               ? 1
               : 0;
    }
  }
  if (h) MemFree(&h, &data);
  return ok;
}

// The block a load reads into before it may become the running game.
SaveBlock gLoadBlock;

// The code length of a scene as it loads, -1 when it does not. The scene is loaded beside the
// running one, which keeps its code area and last file time.
int32_t SceneCodeLength(int32_t scene) {
  ScriptContext context{};
  ScriptState state{};
  const SysDateTime time = gSeenFileTime;
  const int32_t length = SeenLoad(&context, &state, scene, 0) ? state.codeLength : -1;
  SeenFree(&context, &state);
  CodeSetArea(gScriptState.codeBase, gScriptState.codeLength);
  gSeenFileTime = time;
  return length;
}

// A block can become the running game: its scene loads, and the resume offset and every saved
// call's return offset lie within the code of their scenes. Checked before the running game is
// released, so a damaged slot leaves it as it was.
bool Resumable(const SaveBlock& b) {
  const int32_t length = SceneCodeLength(b.context.scene);
  if (length <= 0 || b.context.offset >= length) return false;
  for (int32_t i = 0; i < b.context.calls.count; ++i) {
    const CallFrame& f = b.context.calls.frames[i];
    if (f.kind < 0) continue;  // a dummy frame returns nowhere
    const int32_t frameLength = f.scene == b.context.scene ? length : SceneCodeLength(f.scene);
    if (frameLength <= 0 || f.offset >= frameLength) return false;
  }
  return true;
}

int32_t RefuseDamaged(const char* what) {
  char line[kFilePathSize + 96];
  FmtString(line, sizeof line,
            "%s is damaged: its scene or a resume point is not in the scenes; the game goes on",
            what);
  PlatErrorLine(line);
  return 0;
}

}  // namespace

void SaveSlotName(int32_t slot, char* out, int32_t size) {
  FmtString(out, size, "save%03d.sav", slot);
}

int32_t SaveCheckHeader(const SaveSlotHeader* h) {
  return h->headerSize == kSaveHeaderSize && h->rawSize == kSaveBlockSize &&
                 h->version == kSaveVersion && SameCaption(h->caption)
             ? 1
             : 0;
}

int32_t SaveTestSlot(int32_t slot) {
  char name[kFilePathSize];
  SaveSlotName(slot, name, sizeof name);
  const int64_t fileSize = SlotFileSize(name);
  if (fileSize < kSaveHeaderSize) return 0;
  MemHandle h = nullptr;
  uint8_t* data = nullptr;
  const int32_t got = FileReadPart(name, &h, &data, "QUV_LOAD_TMP", 0, kSaveHeaderSize,
                                   kFileBaseSave, kFileKindSaveData);
  int32_t ok = 0;
  if (got >= kSaveHeaderSize) {
    SaveSlotHeader header;
    MemCopy(&header, data, sizeof header);
    ok = SaveCheckHeader(&header) && header.packedSize >= 8 &&
                 kSaveHeaderSize + int64_t{header.packedSize} <= fileSize
             ? 1
             : 0;
  }
  if (h) MemFree(&h, &data);
  return ok;
}

int32_t SaveScanSlots() {
  int32_t newest = -1;
  for (int32_t slot = 0; slot < kSaveSlotCount; ++slot) {
    SaveSlotInfo& info = gSaveSlots[slot];
    info.valid = info.newest = 0;
    char name[kFilePathSize];
    SaveSlotName(slot, name, sizeof name);
    MemHandle h = nullptr;
    uint8_t* data = nullptr;
    const int32_t got = FileReadPart(name, &h, &data, "QUV_SAVE_HEADER_TMP", 0, kSaveHeaderSize,
                                     kFileBaseSave, kFileKindSaveData);
    if (got >= kSaveHeaderSize) {
      SaveSlotHeader header;
      MemCopy(&header, data, sizeof header);
      if (SaveCheckHeader(&header)) {
        info.valid = 1;
        info.time = header.time;
        header.title[sizeof header.title - 1] = '\0';
        StrCopyLimit(info.title, header.title, sizeof info.title);
        if (newest < 0 || FileCompareTime(&info.time, &gSaveSlots[newest].time) == 1) newest = slot;
      }
    }
    if (h) MemFree(&h, &data);
  }
  if (newest >= 0) gSaveSlots[newest].newest = 1;
  return newest;
}

int32_t SaveWriteSlot(int32_t slot, int32_t playSe, int32_t confirm) {
  if (!SlotInRange(slot)) return 0;
  char name[kFilePathSize];
  SaveSlotName(slot, name, sizeof name);
  if (gSaveConfirm && confirm && FileExists(name, kFileBaseSave, kFileKindSaveData) == 1 &&
      SaveTestSlot(slot) && !Confirm(gIniSaveMessageMessStr, gIniSaveMessageTitleStr))
    return 0;
  if (playSe) SePlay(kSeSave);
  if (!gSnapshotValid) return 0;
  MemHandle packed = nullptr;
  const int32_t packedSize = LzCompress(&gSnapshot, kSaveBlockSize, &packed, nullptr, nullptr);
  int32_t ok = 0;
  if (packedSize > 0) {
    const int32_t total = kSaveHeaderSize + packedSize;
    MemHandle h = nullptr;
    uint8_t* data = nullptr;
    if (MemAlloc(&h, &data, total, "QUV_SAVE_TMP")) {
      SaveSlotHeader header{};
      header.headerSize = kSaveHeaderSize;
      header.version = kSaveVersion;
      SysGetLocalDateTime(&header.time);
      StrCopyLimit(header.caption, gCaption, sizeof header.caption);
      char title[sizeof gSnapshot.title + 1];
      MemCopy(title, gSnapshot.title, sizeof gSnapshot.title);
      title[sizeof gSnapshot.title] = '\0';
      StrCopyLimit(header.title, title, sizeof header.title);
      header.rawSize = kSaveBlockSize;
      header.packedSize = packedSize;
      MemCopy(data, &header, sizeof header);
      MemCopy(data + kSaveHeaderSize, MemOsLock(packed), packedSize);
      MemOsUnlock(packed);
      ok = FileWriteReplace(name, data, total, kFileBaseSave, kFileKindSaveData);
      MemFree(&h, &data);
    }
    MemOsFree(packed);
  }
  if (!ok) {
    char line[kFilePathSize + 64];
    FmtString(line, sizeof line, "cannot write the save slot %s\\SAVEDATA\\%s",
              gBaseDirs[kFileBaseSave], name);
    PlatErrorLine(line);
    return 0;
  }
  SysSaveSystemFile();
  ReadSaveFlagFile();
  SaveWriteGlobals();
  DbgMessage(kTxtSaved, nullptr, 0);
  return 1;
}

int32_t SaveCheckBlock(const SaveBlock* b) {
  if (b->procStack.depth < 0 || b->procStack.depth > kProcStackDepth) return 0;
  if (b->context.calls.count < 0 || b->context.calls.count > kCallStackSize) return 0;
  if (b->grpStackCount < 0 || b->grpStackCount > 128) return 0;
  if (b->context.scene < 0 || b->context.scene >= kSeenCount || b->context.offset < 0) return 0;
  if (b->context.window < 0 || b->context.window >= kMwWindowCount) return 0;
  for (int32_t i = 0; i < b->context.calls.count; ++i) {
    const CallFrame& f = b->context.calls.frames[i];
    if (f.scene < 0 || f.scene >= kSeenCount || f.offset < 0) return 0;
  }
  if (!ProcArgsValid(b->proc.code, b->proc.args)) return 0;
  for (int32_t i = 0; i < b->procStack.depth; ++i)
    if (!ProcArgsValid(b->procStack.codes[i], b->procStack.args[i])) return 0;
  return 1;
}

void SaveApplySnapshot() {
  if (!gSnapshotValid) return;
  MemCopy(&gSaveBlock, &gSnapshot, sizeof gSnapshot);
  const char* pack = gSaveBlock.strPack;
  int32_t at = 0;
  for (int32_t i = 0; i < kVarStrCount && at < kVarStrPackSize; ++i) {
    if (pack[at] == '\0') {
      ++at;
      continue;
    }
    char text[kVarStrPackSize];
    int32_t n = 0;
    while (at + n < kVarStrPackSize && pack[at + n]) ++n;
    MemCopy(text, pack + at, n);
    text[n] = '\0';
    VarSetStr(i, text);
    at += n + 1;
  }
  WinUpdateCaption();
  WinSetMouseDisp(gPlaySettings.mouseDisp);
  CurSelectMouse(gPlaySettings.mouseCursor);
  ScriptContext& context = gScriptContext;
  if (SeenLoad(&context, &gScriptState, context.scene, 0)) {
    int32_t offset = context.offset;
    if (ScriptFixOffset(gScriptState.codeBase, gScriptState.codeLength, &offset, context.sample)) {
      context.offset = offset;
      ScriptSetCodePtr(&context, &gScriptState);
    } else {
      DbgMessage(kTxtErrLoad, kTxtResumeLost, 1);
      gScriptState.halted = 1;
    }
  } else {
    gScriptState.halted = 1;
  }
  MwNormalizeStates();
  MwReloadFaces();
  AnmReloadSlots();
  ImgCacheReload();
  ObjCheckLoaded();
  SpdtReloadCache();
  SpdtMarkRedraw();
  AreaReload();
  GrpStkReplay();
  RestartLoopingSound();
  if (gDebugMode) DbgRefreshWindows(1);
  const int32_t* c = gSaveBlock.clocks;
  gGameClock = c[0];
  gFrameClock = c[1];
  gThreadClock = c[2];
  gGamePrevClock = c[3];
  gFramePrevClock = c[4];
  gClockSkip = c[5];
  gClockMaxStep = c[7];
  gClockSlowDown = c[8];
  gClockSpeedUp = c[9];
  gClockStarted = 0;
}

int32_t SaveLoadSlot(int32_t slot, int32_t testOnly, int32_t confirm) {
  if (gSaveConfirm && confirm && !Confirm(gIniLoadMessageMessStr, gIniLoadMessageTitleStr))
    return 2;
  if (slot == kSaveChoiceSlot) {
    if (!gChoiceSnapshotPresent || !SaveCheckBlock(&gChoiceSnapshot)) return 0;
    if (testOnly) return 1;
    if (!Resumable(gChoiceSnapshot)) return RefuseDamaged("the choice snapshot");
    DbgMessage(gSysComConfigs[kSysComChoiceLoad].text, nullptr, 0);
    SysRelease();
    SysInit();
    gSnapshotValid = 1;
    MemCopy(&gSnapshot, &gChoiceSnapshot, sizeof gSnapshot);
    SaveApplySnapshot();
    ProcSet(ProcFadeIn, nullptr);
    return 1;
  }
  if (!SlotInRange(slot) || !ReadSlot(slot, &gLoadBlock)) return 0;
  if (testOnly) return 1;
  if (!Resumable(gLoadBlock)) {
    char name[kFilePathSize];
    SaveSlotName(slot, name, sizeof name);
    return RefuseDamaged(name);
  }
  DbgMessage(kTxtLoaded, nullptr, 0);
  SysRelease();
  SysInit();
  gSnapshotValid = 1;
  MemCopy(&gSnapshot, &gLoadBlock, kSaveBlockSize);
  SaveApplySnapshot();
  ProcSet(ProcFadeIn, nullptr);
  return 1;
}

int32_t SaveReturnToScene(int32_t scene) {
  SysRelease();
  SysInit();
  if (!SeenLoad(&gScriptContext, &gScriptState, scene, 0)) {
    gScriptState.halted = 1;
    ProcSet(ProcFadeIn, nullptr);
    return 0;
  }
  ScriptSetEntry(&gScriptContext, &gScriptState, scene, 0);
  ScriptSetCodePtr(&gScriptContext, &gScriptState);
  SaveSetPoint(&gScriptContext, &gScriptState, -1, kSavePointScene);
  ProcSet(ProcFadeIn, nullptr);
  return 1;
}

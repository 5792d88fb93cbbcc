#include "script/saveslot.h"

#include <cstdio>

#include "core/config/ini.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/lzss.h"
#include "core/services/trace.h"
#include "core/window/pacing.h"
#include "core/window/sizemode.h"
#include "graphics/area.h"
#include "graphics/grpstack.h"
#include "graphics/imgcache.h"
#include "graphics/mouse.h"
#include "graphics/object/anm.h"
#include "graphics/object/object.h"
#include "graphics/object/spdt.h"
#include "message/message.h"
#include "platform/plat_box.h"
#include "platform/plat_file.h"
#include "platform/plat_sys.h"
#include "script/flow.h"
#include "script/hooks.h"
#include "script/processes.h"
#include "script/readfile.h"
#include "script/save_texts.h"
#include "script/savepoint.h"
#include "script/seen.h"
#include "script/switches.h"
#include "script/wait.h"
#include "sound/sound.h"
#include "state/code.h"
#include "state/proc.h"
#include "state/snapshot.h"
#include "state/texts.h"
#include "state/var.h"

namespace {

constexpr int32_t kSeSave = 4;
constexpr int32_t kSysComChoiceLoad = 14;  // the item whose text names the choice snapshot

bool SlotInRange(int32_t slot) { return slot >= 0 && slot < kSaveSlotCount; }

// A load and a return to a scene start from a game state released and brought into being again.
void ReleaseAndInit() {
  if (gScriptLifeHooks.release) gScriptLifeHooks.release();
  if (gScriptLifeHooks.init) gScriptLifeHooks.init();
}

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

// A saved process the frame runner can go on with: one it has a row for (another code would show
// the error box every frame), whose arguments that name variables name real ones.
bool ProcResumable(int32_t code, const int32_t* args) {
  if (ScriptFindProcess(code) == nullptr) return false;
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

// The block a load reads into before it may become the running game.
SaveBlock gLoadBlock;

// The code length of a scene as it loads, -1 when it does not. The scene is loaded beside the
// running one, which keeps its code area and last file time. One that is not among the scenes
// is not looked for: the slot's refusal says so, not the scene loader.
int32_t SceneCodeLength(int32_t scene) {
  if (SeenGetPath(scene, nullptr) <= 0) return -1;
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

// What a slot's file holds for this game: no saved game of it (the file missing, shorter than a
// header, or the header of another game or version), a damaged one (the header is this game's,
// what follows it is not whole), or a sound one.
enum class SlotRead { kNone, kDamaged, kSound };

constexpr char kCutShort[] = "it is cut short";
constexpr char kBadContainer[] = "its packed contents are not a saved game's";
constexpr char kBadBlock[] = "its saved game does not unpack whole, or holds values out of range";
constexpr char kNotResumable[] = "its scene or a resume point is not in the scenes";

// What is wrong with the container behind an accepted header, against the file's size; null when
// it is whole. lz is null when the file ends before the container's own header.
const char* ContainerFault(const SaveSlotHeader& header, const LzHeader* lz, int64_t fileSize) {
  if (header.packedSize < static_cast<int32_t>(sizeof(LzHeader))) return kBadContainer;
  if (lz == nullptr || kSaveHeaderSize + int64_t{header.packedSize} > fileSize) return kCutShort;
  if (lz->packedSize != header.packedSize || lz->unpackedSize != kSaveBlockSize)
    return kBadContainer;
  return nullptr;
}

constexpr int32_t kFrameSize = kSaveHeaderSize + static_cast<int32_t>(sizeof(LzHeader));

// Reads a slot's header and its container's own header, without the snapshot; *why says what
// is damaged.
SlotRead ReadFrame(int32_t slot, const char* tag, SaveSlotHeader* header, const char** why) {
  char name[kFilePathSize];
  SaveSlotName(slot, name, sizeof name);
  const int64_t fileSize = SlotFileSize(name);
  if (fileSize < kSaveHeaderSize) return SlotRead::kNone;
  MemHandle h = nullptr;
  uint8_t* data = nullptr;
  const int32_t got =
      FileReadPart(name, &h, &data, tag, 0, kFrameSize, kFileBaseSave, kFileKindSaveData);
  SlotRead result = SlotRead::kNone;
  if (got >= kSaveHeaderSize) {
    MemCopy(header, data, sizeof *header);
    LzHeader lz{};
    if (got >= kFrameSize) MemCopy(&lz, data + kSaveHeaderSize, sizeof lz);
    if (SaveCheckHeader(header)) {
      *why = ContainerFault(*header, got >= kFrameSize ? &lz : nullptr, fileSize);
      result = *why ? SlotRead::kDamaged : SlotRead::kSound;
    }
  }
  if (h) MemFree(&h, &data);
  return result;
}

// Reads and checks a slot's whole file and unpacks its block into out; sound only when the block
// can become the running game. *why says what is damaged.
SlotRead ReadSlot(int32_t slot, SaveBlock* out, const char** why) {
  char name[kFilePathSize];
  SaveSlotName(slot, name, sizeof name);
  MemHandle h = nullptr;
  uint8_t* data = nullptr;
  const int32_t size = FileRead(name, &h, &data, "QUV_LOAD_TMP", kFileBaseSave, kFileKindSaveData);
  SlotRead result = SlotRead::kNone;
  if (size >= kSaveHeaderSize) {
    SaveSlotHeader header;
    MemCopy(&header, data, sizeof header);
    LzHeader lz{};
    if (size >= kFrameSize) MemCopy(&lz, data + kSaveHeaderSize, sizeof lz);
    if (SaveCheckHeader(&header)) {
      *why = ContainerFault(header, size >= kFrameSize ? &lz : nullptr, size);
      if (!*why && (LzDecodeBytes(data + kSaveHeaderSize, header.packedSize, out, kSaveBlockSize) !=
                        kSaveBlockSize ||
                    !SaveCheckBlock(out)))
        *why = kBadBlock;
      if (!*why && !Resumable(*out)) *why = kNotResumable;
      result = *why ? SlotRead::kDamaged : SlotRead::kSound;
    }
  }
  if (h) MemFree(&h, &data);
  return result;
}

// What is wrong with the choice snapshot kept; null when it can become the running game.
const char* ChoiceFault() {
  if (!SaveCheckBlock(&gChoiceSnapshot)) return kBadBlock;
  return Resumable(gChoiceSnapshot) ? nullptr : kNotResumable;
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
  SaveSlotHeader header;
  const char* why = nullptr;
  return ReadFrame(slot, "QUV_LOAD_TMP", &header, &why) == SlotRead::kSound ? 1 : 0;
}

int32_t SaveScanSlots() {
  int32_t newest = -1;
  for (int32_t slot = 0; slot < kSaveSlotCount; ++slot) {
    SaveSlotInfo& info = gSaveSlots[slot];
    info.valid = info.newest = info.damaged = 0;
    SaveSlotHeader header;
    const char* why = nullptr;
    const SlotRead read = ReadFrame(slot, "QUV_SAVE_HEADER_TMP", &header, &why);
    if (read == SlotRead::kNone) continue;
    info.valid = 1;
    info.damaged = read == SlotRead::kDamaged ? 1 : 0;
    info.time = header.time;
    header.title[sizeof header.title - 1] = '\0';
    StrCopyLimit(info.title, header.title, sizeof info.title);
    if (newest < 0 || FileCompareTime(&info.time, &gSaveSlots[newest].time) == 1) newest = slot;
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
  bool written = false;  // the file was tried (else the memory for it ran out)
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
      written = true;
      ok = FileWriteReplace(name, data, total, kFileBaseSave, kFileKindSaveData);
      MemFree(&h, &data);
    }
    MemOsFree(packed);
  }
  if (!ok) {
    FileWriteFailedLine("the save slot ", name, kFileBaseSave, kFileKindSaveData,
                        written ? nullptr : "out of memory", 1);
    return 0;
  }
  if (gScriptLifeHooks.saveSettings) gScriptLifeHooks.saveSettings();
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
  if (!ProcResumable(b->proc.code, b->proc.args)) return 0;
  for (int32_t i = 0; i < b->procStack.depth; ++i)
    if (!ProcResumable(b->procStack.codes[i], b->procStack.args[i])) return 0;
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
      ScriptError(&gScriptState, kTxtErrLoad, kTxtResumeLost,
                  "the saved place in the scene is lost (the scene has changed since the save)");
    }
  } else {
    ScriptError(&gScriptState, nullptr, nullptr, "the saved game's scene does not load");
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
  if (gDebugMode && gScriptDbgHooks.refreshWindows) gScriptDbgHooks.refreshWindows(1);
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
    if (!gChoiceSnapshotPresent || ChoiceFault()) return 0;
    if (testOnly) return 1;
    DbgMessage(gSysComConfigs[kSysComChoiceLoad].text, nullptr, 0);
    ReleaseAndInit();
    gSnapshotValid = 1;
    MemCopy(&gSnapshot, &gChoiceSnapshot, sizeof gSnapshot);
    SaveApplySnapshot();
    ProcSet(ProcFadeIn, nullptr);
    return 1;
  }
  const char* why = nullptr;
  if (!SlotInRange(slot) || ReadSlot(slot, &gLoadBlock, &why) != SlotRead::kSound) return 0;
  if (testOnly) return 1;
  DbgMessage(kTxtLoaded, nullptr, 0);
  ReleaseAndInit();
  gSnapshotValid = 1;
  MemCopy(&gSnapshot, &gLoadBlock, kSaveBlockSize);
  SaveApplySnapshot();
  ProcSet(ProcFadeIn, nullptr);
  return 1;
}

void SaveReportRefused(int32_t slot) {
  const char* why = nullptr;
  char text[256];
  if (slot == kSaveChoiceSlot) {
    if (!gChoiceSnapshotPresent || (why = ChoiceFault()) == nullptr) return;
    std::snprintf(text, sizeof text,
                  "the previous choice's snapshot is damaged: %s; it is not loaded, and the game "
                  "goes on",
                  why);
    PlatErrorLine(text);
  } else {
    if (!SlotInRange(slot) || ReadSlot(slot, &gLoadBlock, &why) != SlotRead::kDamaged) return;
    char name[kFilePathSize], path[kFilePathSize];
    SaveSlotName(slot, name, sizeof name);
    if (!FileMakePath(name, kFileBaseSave, kFileKindSaveData, path))
      StrCopyLimit(path, name, sizeof path);
    std::snprintf(text, sizeof text, "%%s is damaged: %s; it is not loaded, and the game goes on",
                  why);
    PlatErrorLineFile(text, path);
  }
  PlatBoxShow(kTxtLoadFailed, kTxtLoaded, PlatBoxButtons::Ok, PlatBoxIcon::Warning);
}

int32_t SaveReturnToScene(int32_t scene) {
  ReleaseAndInit();
  if (!SeenLoad(&gScriptContext, &gScriptState, scene, 0)) {
    ScriptError(&gScriptState, nullptr, nullptr, "the scene to return to does not load");
    ProcSet(ProcFadeIn, nullptr);
    return 0;
  }
  ScriptSetEntry(&gScriptContext, &gScriptState, scene, 0);
  ScriptSetCodePtr(&gScriptContext, &gScriptState);
  SaveSetPoint(&gScriptContext, &gScriptState, -1, kSavePointScene);
  ProcSet(ProcFadeIn, nullptr);
  return 1;
}

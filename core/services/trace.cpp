// The trace service. Main thread only: the ring, its indices and the rotation flag are not
// locked.
#include "core/services/trace.h"

#include <algorithm>
#include <cstring>

#include "core/config/system.h"
#include "core/services/fmt.h"
#include "core/services/math.h"
#include "platform/plat_box.h"

DbgMessageRing gDbgMessages;
char gDbgLogPath[kFilePathSize];

namespace {

constexpr const char* kDbgLogFolder = "_DebugMessageLog";
constexpr const char* kDbgLogPattern = "DB????_??????.txt";
constexpr int32_t kSecondsPerDay = 86400;

void FreeEntry(DbgMessageEntry* e) {
  MemFree(&e->textHandle, &e->text);
  MemFree(&e->detailHandle, &e->detail);
}

// Deletes the oldest log files so that with this run's file gDebugLogCount remain. The count
// comes from Gameexe.ini unlimited: one below 1 deletes every old file, and never more.
void RotateLogs(const char* folder) {
  StrList list{};
  int32_t n = FileListBuild(&list, folder, -1, -1, kDbgLogPattern);
  if (n >= gDebugLogCount) {
    FileListSort(&list, 0);
    char path[kFilePathSize];
    int32_t excess = static_cast<int32_t>(std::min<int64_t>(int64_t{n} - gDebugLogCount + 1, n));
    for (int32_t i = 0; i < excess; ++i) {
      FmtString(path, sizeof path, "%s\\%s", folder, list.items[i].text);
      FileDelete(path, -1, -1);
    }
  }
  StrListFree(&list);
}

// Appends text at *pos in buf (capacity bytes), never past it.
void Append(char* buf, int32_t capacity, int32_t* pos, const char* text) {
  *pos += FmtString(buf + *pos, capacity - *pos, "%s", text);
}

}  // namespace

void DbgMessageInit() {
  for (DbgMessageEntry& e : gDbgMessages.entries) e = DbgMessageEntry{};
  gDbgMessages.oldest = gDbgMessages.count = gDbgMessages.write = 0;
  gDbgMessages.rotatePending = 1;
}

void DbgMessageFree() {
  for (DbgMessageEntry& e : gDbgMessages.entries) FreeEntry(&e);
  gDbgMessages.oldest = gDbgMessages.count = gDbgMessages.write = 0;
}

void DbgMessagePush(int32_t scene, int32_t line, const char* text, const char* detail) {
  DbgMessageRing& r = gDbgMessages;
  DbgMessageEntry* e = &r.entries[r.write];
  FreeEntry(e);
  e->scene = scene;
  e->line = line;
  StrDupAlloc(&e->textHandle, &e->text, text, "ALM");
  StrDupAlloc(&e->detailHandle, &e->detail, detail, "ALC");
  if (r.count < kDbgMessageCount) ++r.count;
  r.write = (r.write + 1) % kDbgMessageCount;
  if (r.count == kDbgMessageCount) r.oldest = r.write;
}

void DbgMessageWriteLog(int32_t scene, int32_t line, const char* text, const char* detail) {
  if (gDebugLogCount == 0) return;
  char folder[kFilePathSize];
  FmtString(folder, sizeof folder, "%s\\%s", gBaseDirs[kFileBaseProgram], kDbgLogFolder);
  if (FileExists(folder, -1, -1) != 2) {
    if (FileCreateDirs(folder)) {
      char msg[1024], shown[kFilePathSize * 2 + 8];
      FileShownPath(folder, shown, sizeof shown);
      // デバッグメッセージフォルダを作成しました。\n　%s\n※ログファイルは起動の度に作成されます。たまには削除して下さい。
      FmtString(msg, sizeof msg,
                "\x83\x66\x83\x6f\x83\x62\x83\x4f\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x83\x74"
                "\x83\x48\x83\x8b"
                "\x83\x5f\x82\xf0\x8d\xec\x90\xac\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42\n\x81\x40"
                "%s\n\x81\xa6"
                "\x83\x8d\x83\x4f\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcd\x8b\x4e\x93\xae\x82\xcc"
                "\x93\x78\x82\xc9"
                "\x8d\xec\x90\xac\x82\xb3\x82\xea\x82\xdc\x82\xb7\x81\x42\x82\xbd\x82\xdc\x82\xc9"
                "\x82\xcd\x8d\xed"
                "\x8f\x9c\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81\x42",
                shown);
      PlatBoxShow(msg, "\x8a\x6d\x94\x46" /* 確認 */, PlatBoxButtons::Ok, PlatBoxIcon::Information);
    }
    if (FileExists(folder, -1, -1) != 2) return;
  }
  if (gDbgMessages.rotatePending) {
    gDbgMessages.rotatePending = 0;
    RotateLogs(folder);
  }
  if (scene == -1 && !text && !detail) return;
  // The parts, one a line, then an empty line; at most kDbgLogEntryMax bytes, cut at a whole
  // character before the closing line ends so that every entry still ends with them.
  char entry[kDbgLogEntryMax + 1];
  constexpr int32_t kBody = kDbgLogEntryMax + 1 - 4;
  int32_t pos = 0;
  bool lineOpen = false;  // a part was written (perhaps an empty text) and wants its line end
  if (scene != -1) {
    pos = FmtString(entry, kBody, "Seen%04d(%05d)", scene, line);
    lineOpen = true;
  }
  for (const char* part : {text, detail}) {
    if (!part) continue;
    if (lineOpen) Append(entry, kBody, &pos, "\r\n");
    Append(entry, kBody, &pos, part);
    lineOpen = true;
  }
  Append(entry, sizeof entry, &pos, "\r\n\r\n");
  FileAppendText(entry, gDbgLogPath, -1, -1, 0);
}

void DbgMessage(const char* text, const char* detail, int32_t alert) {
  if (!gDebugMode) return;
  int32_t scene = -1;
  int32_t line = 0;
  if (gDbgTraceHooks.position) gDbgTraceHooks.position(&scene, &line);
  DbgMessagePush(scene, line, text, detail);
  if (gDbgTraceHooks.show) gDbgTraceHooks.show(scene, line, text, detail);
  DbgMessageWriteLog(scene, line, text, detail);
  if (alert && gDbgTraceHooks.alert) gDbgTraceHooks.alert();
}

void DbgMessageNameLog() {
  int32_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
  SysGetLocalTime(nullptr, &month, &day, nullptr, &hour, &minute, &second, nullptr);
  // Two runs started within the same second (every headless run starts at the virtual clock's
  // same moment) must not write into one file: the name is that of the first second on from the
  // start whose log does not exist yet. Headless runs stay deterministic: the name follows from
  // the clock and the logs already there.
  const int32_t start = (hour * 60 + minute) * 60 + second;
  for (int32_t later = 0; later < kSecondsPerDay; ++later) {
    const int32_t t = (start + later) % kSecondsPerDay;
    FmtString(gDbgLogPath, sizeof gDbgLogPath, "%s\\%s\\DB%02d%02d_%02d%02d%02d.txt",
              gBaseDirs[kFileBaseProgram], kDbgLogFolder, month, day, t / 3600, t / 60 % 60,
              t % 60);
    if (FileExists(gDbgLogPath, -1, -1) == 0) return;
  }
}

// The trace service: script errors, warnings and notes in debug mode go to a ring of the last
// 256 messages, the debug message window, and a log file in "_DebugMessageLog".
#pragma once
#include <cstdint>
#include "core/services/file.h"
#include "core/services/mem.h"

constexpr int32_t kDbgMessageCount = 256;
constexpr int32_t kDbgLogEntryMax = 2047;  // bytes of text in one log entry

struct DbgMessageEntry {
  int32_t scene;  // -1 when no scene
  int32_t line;
  MemHandle textHandle;  // tag "ALM"
  char* text;
  MemHandle detailHandle;  // tag "ALC"
  char* detail;
};

struct DbgMessageRing {
  DbgMessageEntry entries[kDbgMessageCount];
  int32_t oldest;
  int32_t count;
  int32_t write;
  int32_t rotatePending;
};

extern DbgMessageRing gDbgMessages;
extern char gDbgLogPath[kFilePathSize];

// What a message needs of the floors above the ground: the script position it is attributed to,
// the debug message window that lists it, and its alert. The program's life fills them in
// (life/hooks.h); one left empty is skipped, and the position is then scene -1, line 0.
struct DbgTraceHooks {
  void (*position)(int32_t* scene, int32_t* line);
  void (*show)(int32_t scene, int32_t line, const char* text, const char* detail);
  void (*alert)();
};
inline DbgTraceHooks gDbgTraceHooks;

void DbgMessage(const char* text, const char* detail, int32_t alert);
void DbgMessageInit();
void DbgMessageFree();
void DbgMessagePush(int32_t scene, int32_t line, const char* text, const char* detail);
void DbgMessageWriteLog(int32_t scene, int32_t line, const char* text, const char* detail);
// Names this run's log file from the local time (the start-up calls it).
void DbgMessageNameLog();

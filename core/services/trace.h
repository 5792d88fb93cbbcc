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

void DbgMessage(const char* text, const char* detail, int32_t alert);
void DbgMessageInit();
void DbgMessageFree();
void DbgMessagePush(int32_t scene, int32_t line, const char* text, const char* detail);
void DbgMessageWriteLog(int32_t scene, int32_t line, const char* text, const char* detail);
// Names this run's log file from the local time (the start-up calls it).
void DbgMessageNameLog();

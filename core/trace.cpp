/*
 * Defines the message ring and the log path; the functions have empty bodies and change neither.
 */
#include "core/trace.h"
DbgMessageRing gDbgMessages;
char gDbgLogPath[kFilePathSize];
void DbgMessage(const char*, const char*, int32_t) {}
void DbgMessageInit() {}
void DbgMessageFree() {}
void DbgMessagePush(int32_t, int32_t, const char*, const char*) {}
void DbgMessageWriteLog(int32_t, int32_t, const char*, const char*) {}
void DbgMessageNameLog() {}

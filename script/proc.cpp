/*
 * Defines the process calls as empty functions: each ignores its arguments and changes nothing, so
 * gProc stays as it was.
 */
#include "script/proc.h"

void ProcSet(int32_t, const int32_t*) {}
void ProcSet1(int32_t, int32_t) {}
void ProcSet2(int32_t, int32_t, int32_t) {}
void ProcSet4(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void ProcPush(int32_t, const int32_t*) {}
void ProcPush1(int32_t, int32_t) {}
void ProcPushCurrent() {}
void ProcPop() {}
void ProcReset() {}
void ProcEndWait(int32_t) {}
void ProcSetScreenBuffer(uint8_t*) {}
void ProcRunFrame() {}

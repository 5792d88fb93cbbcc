// The graphics-stack and call-stack windows: one row per graphics-stack entry (0 to 127) and per
// CALL stack frame (0 to 255), written by the stacks themselves as entries are pushed and
// removed, and rewritten whole by a forced refresh. Also the command names of the graphics-stack
// kinds.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

struct GrpStkEntry;
struct CallFrame;

constexpr int32_t kDbgGrpStackRows = 128;
constexpr int32_t kDbgCallStackRows = 256;

// The command name of a graphics-stack kind; null for a kind that has none.
const char* DbgGrpStackKindName(int32_t kind);

void DbgGrpStackShowRow(int32_t entry, int32_t select);
void DbgGrpStackClearRow(int32_t entry, int32_t select);
void DbgGrpStackClearFrom(int32_t entry, int32_t select);
void DbgGrpStackRefreshAll(int32_t select);
void DbgCallStackShowRow(int32_t frame, int32_t select);
void DbgCallStackClearRow(int32_t frame, int32_t select);
void DbgCallStackClearFrom(int32_t frame, int32_t select);
void DbgCallStackRefreshAll(int32_t select);

// The texts of one row (columns 1 to 7, or 1 to 3) written into a list.
void DbgFormatGrpStackRow(int32_t row, PlatDialog window, int32_t listId, const GrpStkEntry& entry);
void DbgFormatCallStackRow(int32_t row, PlatDialog window, int32_t listId, const CallFrame& frame);

void DbgGrpStackWinInit(int32_t slot, PlatDialog window);
void DbgCallStackWinInit(int32_t slot, PlatDialog window);

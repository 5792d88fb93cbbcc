// The status windows: system info, execution position, game info, sound, serial PDT,
// system-command menu and mouse. Each shows rows of label and value read live from the running
// game and writes a cell only when its value changed since it last wrote it.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

constexpr int32_t kDbgSpdtPlayers = 32;

void DbgSysInfoInit(int32_t slot, PlatDialog window);
void DbgExecPosInit(int32_t slot, PlatDialog window);
void DbgGameInfoInit(int32_t slot, PlatDialog window);
void DbgSoundInit(int32_t slot, PlatDialog window);
void DbgSerialPdtWinInit(int32_t slot, PlatDialog window);
void DbgSysComWinInit(int32_t slot, PlatDialog window);
void DbgMouseInit(int32_t slot, PlatDialog window);

void DbgSysInfoRefresh(int32_t force);
void DbgExecPosRefresh(int32_t force);
void DbgGameInfoRefresh(int32_t force);
void DbgSoundRefresh(int32_t force);
void DbgSerialPdtWinRefresh(int32_t force);
void DbgSysComWinRefresh(int32_t force);
void DbgMouseRefresh(int32_t force);

// The serial-PDT animation code changed a player: its row is rewritten at the next refresh.
void DbgSerialPdtTouch(int32_t player);

// The texts of the position rows shared by the execution-position and game-info windows.
void DbgFormatExecPosition(char* out, int32_t size);
void DbgFormatSavePoint(char* out, int32_t size);
// A voice number split by the voice-file mode, "" for -1.
void DbgFormatVoiceNumber(int32_t number, int32_t fileMode, char* out, int32_t size);

// PCM lines: 16 numbered lines (PCM 0 to 15 on channels 32 to 47), each with its own request set
// so it can be waited for, looped, paused, resumed, replayed, faded and given its own volume; and
// a general play without a number that takes any free channel of 48 to 55 and is only ever
// stopped as a group. Files are NWA or WAV in the wave folder; looping lines come back after a
// load.
#pragma once
#include <cstdint>
#include "sound/request.h"

constexpr int32_t kPcmGeneral = -1;  // the line number of the general play
constexpr int32_t kPcmNowCount = kPcmLineCount + kSndGeneralCount;
constexpr int32_t kPcmNameSize = 20;

// The debugger's now-playing names and play counts (lines 0 to 15, then channels 48 to 55), with
// the ones before.
extern char gPcmNowNames[kPcmNowCount][kPcmNameSize];
extern int32_t gPcmNowCounts[kPcmNowCount];
extern char gPcmLastNames[kPcmNowCount][kPcmNameSize];
extern int32_t gPcmLastCounts[kPcmNowCount];

// The PCMPLAY command: line 0 to 15 or -1 (general); play count 1 once, 0 loop.
void PcmPlay(int32_t line, const char* name, int32_t playCount, int32_t fadeMs, int32_t extra);
// Processes 2002 and 2003: the waits for a line's end and for its fade-out (the line is argument
// 0).
constexpr int32_t ProcPcmWait = 2002;
constexpr int32_t ProcPcmFadeWait = 2003;
void PcmWaitEndProcess(int32_t line);
int32_t PcmIsPlaying(int32_t line);
// n + 1 passes from now: -1 loops endlessly, 0 makes the current pass the last.
void PcmSetLoop(int32_t line, int32_t n);
// 0 to 15 that line (its request cleared); -1 the general group; -2 the 16 lines; -3 all.
void PcmStop(int32_t line, int32_t fadeMs);
// Stops the 16 lines and the general group at once, keeping the requests.
void PcmStopAll();
void PcmWaitFadeProcess(int32_t line);
int32_t PcmIsFadingOut(int32_t line);
void PcmReplay(int32_t line);
void PcmPause(int32_t line);
void PcmResume(int32_t line);
int32_t PcmGetVolume(int32_t line);
void PcmSetVolume(int32_t line, int32_t volume, int32_t fadeMs);

// The headless message boxes: the log of every box shown and the queue of scripted answers.
// Game code does not use this.
#pragma once

#include <cstdint>

#include "platform/plat_box.h"

constexpr int32_t kPlatBoxTextSize = 1024;  // logged texts are cut to this (NUL included)
constexpr int32_t kPlatBoxCaptionSize = 260;
constexpr int32_t kPlatBoxLogMax = 256;    // boxes kept; later ones are answered but not logged
constexpr int32_t kPlatBoxAnswerMax = 64;  // scripted answers waiting

struct PlatBoxRecord {
  char text[kPlatBoxTextSize];  // Shift-JIS as given
  char caption[kPlatBoxCaptionSize];
  PlatBoxButtons buttons;
  PlatBoxIcon icon;
  int32_t defaultButton;
  int32_t result;  // what the box answered
};

// Queues an answer for the next box (kPlatBoxOk, kPlatBoxYes...). A queued answer that the next
// box does not offer is used up and that box gives its default button. False when the queue is
// full or the value is no box result.
bool PlatBoxQueueAnswer(int32_t result);
int32_t PlatBoxQueuedAnswers();
int32_t PlatBoxLogCount();
// The i-th box shown since the last clear, or null.
const PlatBoxRecord* PlatBoxLogGet(int32_t index);
// Forgets the log and the queued answers.
void PlatBoxLogClear();
// With quiet on, a box is answered and logged as ever but not printed on the error stream, only
// counted: for programs that show boxes by the thousand (the fuzz targets).
void PlatBoxSetQuiet(bool quiet);
// The boxes shown while quiet since the program started (the log's clear keeps the count).
int64_t PlatBoxQuietCount();

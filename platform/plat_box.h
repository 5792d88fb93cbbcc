// Modal message boxes: a text and a caption (Shift-JIS), a button set and an icon. The results
// keep fixed numbers (OK 1, Cancel 2, Yes 6, No 7), since callers compare against them.
#pragma once

#include <cstdint>

enum class PlatBoxButtons : int32_t { Ok = 0, OkCancel = 1, YesNoCancel = 3, YesNo = 4 };
enum class PlatBoxIcon : int32_t {
  None = 0,
  Error = 1,
  Question = 2,
  Warning = 3,
  Information = 4
};

constexpr int32_t kPlatBoxOk = 1;
constexpr int32_t kPlatBoxCancel = 2;
constexpr int32_t kPlatBoxYes = 6;
constexpr int32_t kPlatBoxNo = 7;

// Shows the box and waits for the answer: one of the results above that the button set offers.
// defaultButton is the index of the button that Enter chooses (0 the first: OK or Yes); an
// index outside the set means 0. Closing the box without a button answers Cancel where the set
// has Cancel, else No for Yes/No, else OK. Null texts count as empty.
// Headless: the box is logged (headless/box_host.h) and answered from the scripted answers.
int32_t PlatBoxShow(const char* text, const char* caption, PlatBoxButtons buttons, PlatBoxIcon icon,
                    int32_t defaultButton = 0);

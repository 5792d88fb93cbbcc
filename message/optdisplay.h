// The player's display and message settings dialogs: the system dialog (four switches), the
// message dialog (auto-advance and its times), the window-background dialog (colour,
// transparency and filter mode of the windows' back, in effect at once, with a preview over the
// screen picture) and the name dialog in which the player edits up to 16 names the script
// prepared. Modal, centred, closed only by OK.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

constexpr int32_t kOptNameRows = 16;
constexpr int32_t kOptNameLabelSize = 13;
constexpr int32_t kOptNameSize = 33;

// The rows of the name dialog (not saved): label, default name and the name the player gave.
struct OptNameRow {
  char label[kOptNameLabelSize];
  char defaultName[kOptNameSize];
  char newName[kOptNameSize];
};
extern OptNameRow gOptNameRows[kOptNameRows];

void OptSystemDialog();
void OptAutoDialog();
void OptBackDialog();
// Rows outside 0..15 are ignored; the new name starts as the default.
void OptSetNameRow(int32_t row, const char* label, const char* defaultName);
// The new name of a row (nothing for a row outside 0..15).
void OptGetNameRow(int32_t row, char* out, int32_t size);
// The name dialog for the first rows rows (held to 0..16), the note naming the limit.
void OptNameDialog(int32_t rows, int32_t limit);
// The three times of the message dialog in full-width digits, from the slider values.
void OptAutoTimeTexts(int32_t charTime, int32_t minTime, char* charText, char* minText,
                      char* tenText, int32_t size);
int32_t OptSystemProc(const PlatDlgMsg& msg);
int32_t OptAutoProc(const PlatDlgMsg& msg);
int32_t OptBackProc(const PlatDlgMsg& msg);
int32_t OptNameProc(const PlatDlgMsg& msg);

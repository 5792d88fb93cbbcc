// The player's sound settings dialogs of the system-command menu: the volume dialog (four volume
// lines with on/off switches, heard while the sliders move), the BGM-fade dialog (how far the
// music is lowered while a voice plays) and the voices dialog (each character's voice on or
// off). Each is modal, centred, captioned with its menu item's text and closed only by OK.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

constexpr int32_t kOptOk = 1252;

// Runs a settings dialog of the program's templates over the main window; caption null keeps
// the template's.
void OptRunDialog(int32_t resource, PlatDialogProc proc, const char* caption);
// A control's rectangle in the dialog's client pixels (right and bottom exclusive); an empty
// rectangle without it.
PlatRect OptCtlRect(PlatDialog dialog, int32_t id);
// Moves the OK-row buttons up by dy and shrinks the dialog by as much.
void OptShrinkBelow(PlatDialog dialog, const int32_t* ids, int32_t count, int32_t dy);

// The player's volume (factor 5) of one line at once: 0 BGM, 1 voice, 2 PCM, 3 sound effects.
void OptVolumeApplyLine(int32_t line, int32_t volume);
// The ducking factor (2) of the BGM at once.
void OptDuckPreview(int32_t volume);

void OptVolumeDialog();
void OptDuckDialog();
void OptVoiceDialog();
int32_t OptVolumeProc(const PlatDlgMsg& msg);
int32_t OptDuckProc(const PlatDlgMsg& msg);
int32_t OptVoiceProc(const PlatDlgMsg& msg);

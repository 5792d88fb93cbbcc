// What the dialog presenter tells of its widgets, for the desktop's own check of dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/plat_dialog.h"

// The text a control's widget shows (UTF-8, without access-key marks), whether it is on the
// screen and, for check boxes and radio buttons, whether it shows a check (else -1); false
// without the control.
bool DtDialogInspect(PlatDialog dialog, int32_t id, std::string* utf8, bool* shown, int32_t* check);
// A click on the control's widget made through the display server.
bool DtDialogClick(PlatDialog dialog, int32_t id);
// What the display shows of the dialog's window (BGRA, stride width x 4).
bool DtDialogGrab(PlatDialog dialog, std::vector<uint8_t>* bgra, int32_t* width, int32_t* height);
// The dialog's window moved and sized at the display server as a person (or a window manager)
// does it: its corner (its frame's, where a window manager gives it one) to x, y and its client
// area to width x height; the dialog learns of it as of a drag.
bool DtDialogPlaceAsUser(PlatDialog dialog, int32_t x, int32_t y, int32_t width, int32_t height);
// Where the display server has the dialog's window now, in screen pixels, as the dialog's place
// is kept: its corner (its frame's, where it has one) and its client area's size.
bool DtDialogShownRect(PlatDialog dialog, PlatRect* rect);
// The rows a list view's widget shows: the first and the last shown whole (-1 none), and how
// many it shows only in part.
bool DtDialogListShown(PlatDialog dialog, int32_t id, int32_t* firstWhole, int32_t* lastWhole,
                       int32_t* partial);

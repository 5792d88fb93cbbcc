// The read-flag viewer: every scene with read-flag markers and how many are set, and for the one
// selected its markers with the source line or entry point each stands for, as check boxes that
// set or clear the flag at once. Buttons set or clear all flags of the selected scenes, undo every
// change since the dialog opened, and open the scene's source in the editor at a marker's line.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

// Lists the scenes, loads their line tables and takes the undo copy; runs the dialog; frees them.
void DbgReadFlagDialog();
// The dialog's parts: what it needs before it opens and frees after it ends, and its procedure.
void DbgRfFillScenes();
void DbgRfClose();
int32_t DbgRfProc(const PlatDlgMsg& msg);

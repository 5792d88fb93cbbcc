// The serial-PDT viewer: a snapshot of the 32 players, the frame-picture cache and the frames of
// the player selected, filled when it opens (the game stands still while it is open).
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

void DbgSerialPdtDialog();
int32_t DbgSpdtDialogProc(const PlatDlgMsg& msg);

// The graphic bank viewer: the script banks 0 to 15, four at a time in a 2 x 2 grid, or one bank
// fitted to the area, stretched to it, or unscaled with scroll bars. Pictures with transparent
// pixels are shown over a grey checkerboard, a bank without a picture as a red cross. The viewer
// reads the banks and never changes them; the game stands still while it is open.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

void DbgBankDialog();
// The procedure makes the cross placeholder when the dialog opens; DbgBankClose frees it after.
int32_t DbgBankDlgProc(const PlatDlgMsg& msg);
void DbgBankClose();
// Draws what the selection and mode ask for (erase: clear the area first).
void DbgBankRedraw(PlatDialog dialog, int32_t erase);

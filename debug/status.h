// The status dialogs of the debug Status menu, filled once when they open: the registry and
// set-up state, the 64 message windows, and the BGM state (an empty list and a slider that does
// nothing yet). Each ends through OK only.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

void DbgRegistryDialog();
void DbgMsgWindowDialog();
void DbgBgmDialog();

int32_t DbgRegistryDlgProc(const PlatDlgMsg& msg);
int32_t DbgMsgWindowDlgProc(const PlatDlgMsg& msg);
int32_t DbgBgmDlgProc(const PlatDlgMsg& msg);

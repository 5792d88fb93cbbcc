// The ground floor's hooks into the floors above it: the trace's script position, message window
// and alert sound, the picture the painter shows, the edit box's focus, the caption's title and
// the menu's check marks.
// LifeInstall (life/install.h) fills them in where a program starts.
#pragma once

// Fills every hook in.
void LifeInstallHooks();

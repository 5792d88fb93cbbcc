// The ground floor's hooks into the floors above it: the trace's script position, message window
// and alert sound, the picture the painter shows, the edit box's focus, the caption's title and
// the menu's check marks.
// They are filled in as the program loads, before main and before any test runs.
#pragma once

// Fills every hook in (again, after a test emptied one).
void LifeInstallHooks();

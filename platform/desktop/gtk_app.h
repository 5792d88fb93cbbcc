// GTK on the desktop backend: started once, on first use, by whoever needs it first (message
// boxes, the window layer).
#pragma once

// Initialises GTK with gtk_init_check on the first call; true while GTK can be used (false when
// no display could be opened, on every later call too).
bool DtGtkReady();

// GTK on the desktop backend: started once, on first use, by whoever needs it first (message
// boxes, the window layer).
#pragma once

// Initialises GTK with gtk_init_check on the first call; true while GTK can be used (false when
// no display could be opened, on every later call too, and once the display's connection broke).
bool DtGtkReady();
// The connection to the display broke (X11): the program is to end the orderly way; nothing it
// asks of the display does anything any more.
bool DtDisplayLost();
// Whether GTK was started in this process (whatever backend is in use now): its libraries then
// keep what they took of the shared font configuration to the end of the process.
bool DtGtkStarted();

// On the thread that runs GTK's main context: handles the toolkit's next event (a posted game
// message wakes it too), waiting at most ms for one. On any other thread, or without GTK, a
// plain sleep of ms.
void DtGtkWaitEvent(unsigned ms);

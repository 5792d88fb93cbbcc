// What other parts of the desktop backend need of its windows.
#pragma once

#include <gtk/gtk.h>

#include "platform/plat_window.h"

// The GTK window showing a window of the model; null when there is none.
GtkWidget* DtWindowTop(PlatWindow window);
// Starts and stops the dialog presenter (platform/desktop/dialog_gtk.cpp).
void DtDialogStart();
void DtDialogStop();

// The graphics layer's part of the program's start and of each system initialisation and release,
// in the pieces the order of the whole needs: the program's life calls them between those of the
// other rooms.
#pragma once

// Start-up: the layer's screen is the display's size.
void GrpInitScreenSize();
// The frame is composed as usual again: no bank 0 shown directly, no transition, no screen to take
// and no same-background shortcut still pending.
void GrpClearDrawState();
// The objects, the animation slots, the image cache, the serial pictures and their players, and the
// click areas start empty.
void GrpInitSlots();
// The transition work, the bank table and the mask banks start empty.
void GrpInitBanks();
// Frees what GrpInitBanks and play built.
void GrpFreeBanks();
// Frees what GrpInitSlots and play built.
void GrpFreeSlots();

// What the program's life fills into the floors below it before anything runs: the hooks
// (life/hooks.h) and the interpreter's tables of command modules (life/modules.h) and of
// processes (life/processes.h). Each program that runs the game calls it once, first: the
// player's main, the tests' main, and the benchmarks and fuzz targets that run the game. The
// tools call nothing of the game above core/ and the graphics layer's sprite packer, so they link
// none of it.
#pragma once

// Fills every hook and both tables in.
void LifeInstall();

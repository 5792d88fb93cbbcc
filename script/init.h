// The interpreter's part of the program's start and of each system initialisation, in the pieces
// the order of the whole needs: the program's life calls them between those of the other rooms.
#pragma once

// Start-up: the game is not quitting and no scene is named yet.
void ScriptInitStart();
// No frame waits for process 1's sync, no system-command menu is asked for, and the arrow keys'
// pointer steps count from the game clock.
void ScriptClearFrameRequests();
// The context and run state of a fresh game (no scene, empty CALL stack, not halted), and the
// debug-mode halt box may be shown again.
void ScriptInitGame();

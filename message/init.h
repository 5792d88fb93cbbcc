// The message windows' part of each system initialisation and release, in the pieces the order of
// the whole needs: the program's life calls them between those of the other rooms.
#pragma once

// The debugger's "last message" starts over with the game.
void MsgClearLastMessage();
// The windows' play state as a fresh game has it: nothing hidden by the player or asked to hide,
// the live page in view, no click pending, no skip mode, the text's set-up still to come.
void MsgClearPlayState();
// Every frame set and number emptied, the fixed frame size checked, the backlog panel, the key-wait
// and choice cursors and the 64 windows made, and the two cursor sprites set up.
void MsgInitWindows();
// Frees the windows, the frames, the backlog panel and the cursors MsgInitWindows made.
void MsgReleaseWindows();

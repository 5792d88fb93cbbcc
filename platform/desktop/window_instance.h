// Running copies of the program, found through a per-user runtime folder: each game folder (its
// real path) with a window class holds a lock file there and listens on a pipe beside it for
// "come to the front" requests. Copies of other game folders run side by side.
#pragma once

// Claims a class name for this process; onRaise is called (on the main loop) when another copy
// asks this one to come to the front. False when the folder or the files cannot be made.
bool DtInstanceClaim(const char* className, void (*onRaise)(const char* className));
void DtInstanceRelease(const char* className);
// True when a live copy of this game folder holds a class name beginning with prefix; that copy
// is asked to come to the front, and one line on the error stream says so. Files of copies that
// are gone are removed on the way.
bool DtInstanceRaise(const char* classPrefix);

// The hosts behind the ground floor: the desktop front end (the display, the real clock and the
// desktop's message boxes) and the headless sound device that follows the virtual clock. The
// ground reaches them only through what a program installs: a program that plays the game
// installs them once, before PlatInit (LifeInstall does); one that installs nothing (the tools)
// runs headless without sound and links none of the desktop's or the sound's libraries.
#pragma once

void PlatInstallHosts();

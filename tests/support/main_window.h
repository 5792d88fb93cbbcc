// A headless main window of 640 x 480 for tests whose code opens popups, dialogs, text-input
// boxes or pointer pictures over it; its procedure ignores every message.
#pragma once

// Starts the headless window layer and makes the window gMainWnd, focused.
void SupportMainWindowOpen();
// Shuts the window layer down; gMainWnd is 0 again.
void SupportMainWindowClose();

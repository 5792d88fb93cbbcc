// The headless runner: what happens at each frame boundary (PlatFrameEnd): the clock steps, the
// scripted input of the next frame reaches the queue, screenshots are written, and after the last
// frame the main window is told to go away (Destroy, as the player's quit without a question).
//
// Input script, one event a line ("#" starts a comment):
//   FRAME key down VK | key up VK    virtual key 1 to 255 (decimal or 0x hex), a name (enter,
//                                    esc, space, up, f5, shift...) or one letter or digit (a
//                                    single digit is the digit's key)
//   FRAME click X Y [right|middle]   press and release at a client position
//   FRAME press X Y [right|middle]   press only;  FRAME release X Y [right|middle]
//   FRAME move X Y                   pointer to a client position
//   FRAME wheel D                    D notches, above 0 forward
//   FRAME char C                     one character (UTF-8 in the file), or a Shift-JIS code in
//                                    decimal or 0x hex (a lead byte needs its trail byte)
//   FRAME menu ID                    a menu item chosen
//   FRAME close                      the title bar's close button
//   FRAME focus on|off               the window gains or loses the keyboard focus
//   FRAME answer N                   the answer of the next message box (1 OK, 2 Cancel, 6 Yes,
//                                    7 No, or the words ok, cancel, yes, no)
//   FRAME popup ID                   the item the next popup menu's answer (0 dismisses it)
//   FRAME dialog[@RES] VERB ...      a dialog's control used (docs/headless.md lists the verbs)
// An event of frame F reaches the queue at the end of frame F - 1 (those of frame 0 with frame 1's,
// no window existing before frame 0), so the game handles it right before frame F.
#pragma once

#include <cstdint>
#include <string>

// Forgets frames, shots and input; the frame count starts again at 0.
void PlatRunnerReset();
// Frames to run; 0 runs until the game ends by itself.
void PlatRunnerSetFrames(int32_t frames);
// Milliseconds the virtual clock advances each frame (default 16).
void PlatRunnerSetStep(int32_t ms);
// A PNG of the main window's image after frame `frame`; false when the table is full.
bool PlatRunnerAddShot(int32_t frame, const char* hostPath);
// What is wrong with an input file that was refused.
enum class PlatInputFault : int32_t {
  None = 0,
  Unreadable = 1,     // missing, a folder, or a read error
  TooLarge = 2,       // over 16 MB
  NulByte = 3,        // a NUL byte (on *badLine): no text file
  BadLine = 4,        // *badLine is no input event
  NoCharacter = 5,    // *badLine is a char event whose code is no Shift-JIS character
  TooManyEvents = 6,  // *badLine is the event past the kPlatInputMax the run holds
};
constexpr int32_t kPlatInputMax = 100000;  // the input events one headless run holds
// Adds the events of an input script; false on the first bad line (its number in *badLine, what
// is wrong with it in *fault, and for BadLine and NoCharacter the word of it that could not be
// read in *badWord, "" when the line ends before its event does).
bool PlatRunnerLoadInput(const char* text, int32_t* badLine, PlatInputFault* fault = nullptr,
                         std::string* badWord = nullptr);
// The same for a file; when it cannot be read (Unreadable), errno holds the system's reason.
bool PlatRunnerLoadInputFile(const char* hostPath, int32_t* badLine,
                             PlatInputFault* fault = nullptr, std::string* badWord = nullptr);
// True when nothing more can come: no frame limit and every scripted event delivered. A modal
// dialog waiting then is closed (plat_dialog.h), so a headless run never waits forever.
bool PlatRunnerAwaitsNothing();
// The same on the headless backend, where no player can give input either: a game then waiting
// for what only input can end is ended by the frame loop (kPlatExitInputOver).
bool PlatRunnerInputOver();
// The exit code of a headless run ended so.
constexpr int32_t kPlatExitInputOver = 3;
// After frame `frame` a PNG of the dialog opened last (the whole window: frame, caption and
// controls); false when the table is full.
bool PlatRunnerAddDialogShot(int32_t frame, const char* hostPath);
// Every popup menu answered headless is written to the file at the end of its frame: a line
// "frame F popup answered ID", then one line an entry, indented two blanks a sub-menu deep:
// "item ID[ checked][ greyed]: TEXT", "menu: TEXT" (a sub-menu) or "separator"; texts in UTF-8.
// The file is emptied now; false when it cannot be written (errno holds the system's reason).
bool PlatRunnerSetPopupLog(const char* hostPath);
// Frames ended so far.
int64_t PlatRunnerFramesDone();
// Tests: counts on as though that many frames had ended.
void PlatRunnerSetFramesDone(int64_t frames);
// Shots that could not be written, and those whose frame has not ended (yet).
int32_t PlatRunnerShotFailures();
// At the end of a run: one line on the error stream for each shot whose frame never came (each
// shot that could not be written was said when it failed).
void PlatRunnerSayShotsNotReached();

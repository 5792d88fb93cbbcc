// Process and time: the backend in use, what the process knows about itself (module path,
// command line, current folder, an OS-version record), the millisecond tick, local time, sleep
// and process priority.
//
// Texts are Shift-JIS in the Windows-shaped namespace of plat_file.h (e.g. module
// "C:\GAME\MARROWLINE.EXE", current folder "C:\GAME"); sizes are in bytes including the NUL.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Backend choice. Both backends are built in every program; PlatInit picks one once at start-up.
// Before PlatInit (as in tests) the headless backend is in use.
enum class PlatBackend : int32_t { Headless = 0, Desktop = 1 };

// Headless when asked or when no display is found (neither DISPLAY nor WAYLAND_DISPLAY set, or
// GTK cannot open it), desktop otherwise. Returns the backend chosen; later calls return the
// first choice.
PlatBackend PlatInit(bool headlessAsked);
PlatBackend PlatBackendInUse();

// ---------------------------------------------------------------------------------------------
// The process as the game sees it. The runner (or a test) sets these before the game starts;
// the defaults are module "C:\GAME\MARROWLINE.EXE", current folder "C:\GAME" and an empty
// command line. Texts longer than 259 bytes are cut at a whole character.
void PlatSetModulePath(const char* sjis);
void PlatSetCurrentFolder(const char* sjis);
void PlatSetCommandLine(const char* sjis);
// Joins host arguments (UTF-8) into the command line with single blanks, quoting any argument
// that holds a blank. Returns false (command line left unchanged) when an argument has no
// Shift-JIS form or the whole line would not fit.
bool PlatSetCommandLineArgs(int32_t count, const char* const* utf8Args);

// Each copies at most size - 1 bytes and a NUL (never splitting a two-byte character) and
// returns the number of bytes copied without the NUL.
int32_t PlatGetModulePath(char* out, int32_t size);
int32_t PlatGetCurrentFolder(char* out, int32_t size);
// The command line without the program name; valid until the next PlatSetCommandLine*.
const char* PlatGetCommandLine();

// A fixed description of the system, 148 bytes as the developer tools expect to show it.
struct PlatOsVersion {
  uint32_t recordSize;  // 148
  uint32_t major;
  uint32_t minor;
  uint32_t build;
  uint32_t platformId;    // 2: the NT family
  char servicePack[128];  // Shift-JIS, NUL-terminated
};
static_assert(sizeof(PlatOsVersion) == 148);
void PlatGetOsVersion(PlatOsVersion* out);

// ---------------------------------------------------------------------------------------------
// Time.

// Milliseconds since some start; wraps from 0xFFFFFFFF to 0. Desktop: the real monotonic clock.
// Headless: the virtual clock, moved only by PlatSleepMs on the main thread and by PlatClockStep.
uint32_t PlatTickMs();

// Sleeps. Headless: on the main thread the virtual clock advances by ms at once; on any other
// thread (worker loops such as the volume thread) it is a real sleep that leaves the virtual
// clock alone, so a worker cannot run the game's clock away. A thread that holds a lock a worker
// takes (PlatWorkerMutex, plat_thread.h) does not sleep: the call returns at once.
void PlatSleepMs(uint32_t ms);

// Headless: advances the virtual clock by ms (the runner calls it once per frame). Desktop:
// does nothing.
void PlatClockStep(uint32_t ms);

struct PlatLocalTime {
  int32_t year;     // e.g. 2026
  int32_t month;    // 1 to 12
  int32_t day;      // 1 to 31
  int32_t weekday;  // 0 Sunday to 6 Saturday
  int32_t hour;     // 0 to 23
  int32_t minute;
  int32_t second;
  int32_t ms;  // 0 to 999
};

// Desktop: the host's local time. Headless: a fixed starting time (headless/sys_host.h,
// default 2000-01-01 00:00:00.000, a Saturday) moved forward by the virtual clock.
void PlatGetLocalTime(PlatLocalTime* out);

// Turns a moment (milliseconds since 1970-01-01 00:00 UTC, as file times are given) into a
// local time: the host's time zone on desktop, UTC on headless so that tests do not depend on
// the machine.
void PlatTimeToLocal(int64_t unixMs, PlatLocalTime* out);

// ---------------------------------------------------------------------------------------------
// One line on the error stream, "marrowline: " and the text (Shift-JIS, shown as UTF-8): what
// failed and where, for failures the player would otherwise not see.
void PlatErrorLine(const char* sjis);
// The same for a line about files of the game: each "%s" in the text stands for the next path (up
// to three), named by the game ("C:\GAME\SAVEDATA\save001.sav", or relative to the current
// folder) and shown as its place on the host, under the real path of the folder mounted there
// (links resolved); a path that names no mounted folder is shown as given.
void PlatErrorLineFile(const char* sjis, const char* path, const char* path2 = nullptr,
                       const char* path3 = nullptr);
// The text of such a line (without "marrowline: ") in Shift-JIS, for a box of the game's own
// that carries it under its own words: a host place's characters with no Shift-JIS form become
// "?". Cut at a whole character to fit size bytes with the NUL; returns its length.
int32_t PlatErrorLineText(char* out, int32_t size, const char* sjis, const char* path,
                          const char* path2 = nullptr, const char* path3 = nullptr);
// The host place such a line names for a path, in Shift-JIS, for a text of the game's own (a box
// or the debug log); a place without a Shift-JIS form is the path as given. Its length.
int32_t PlatHostPlaceSjis(const char* path, char* out, int32_t size);
// On the desktop, the text of such a line (without "marrowline: ") in a message box as well
// (caption "marrowline", an error icon), for a failure nothing in the window would explain; the
// box waits for OK. Headless it does nothing: the error stream has said it.
void PlatErrorBox(const char* sjis, const char* path = nullptr, const char* path2 = nullptr,
                  const char* path3 = nullptr);

// ---------------------------------------------------------------------------------------------
// The end signals: SIGTERM (kill, a desktop session ending), SIGINT (Ctrl+C) and SIGHUP (the
// terminal closed). From PlatEndSignalsCatch on, the first one asks for the game's orderly end:
// the window layer tells the main window to go away at its next look at the queue (Destroy, the
// player's quit without a question, with the exit code 128 + the signal's number), so the game
// writes its settings and saves as at any end. A second one while that end runs ends the process
// at once.
void PlatEndSignalsCatch();
// The default handling back, and a signal that came forgotten (tests).
void PlatEndSignalsRelease();
// The signal that asked for the end, 0 none.
int32_t PlatEndSignal();

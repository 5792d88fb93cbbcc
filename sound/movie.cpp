/*
 * Plays one movie at a time and copies its pictures into a child area of the main window. MovStart
 * ends the movie before it, opens the new one and plays it; repeated calls of MovPoll then show
 * the due picture and, once the movie has stopped, loop it, close it or leave it open. gMovDevice
 * tells whether a movie is open and gMovPlaying whether it was last seen running, and the two
 * differ after an end without closing. MovOpen, MovClose and MovHalt take no lock, as their
 * callers here hold gMovLock. MovPlay and MovStop add the file search and the record in the save
 * block.
 */
#include "sound/movie.h"

#include <algorithm>
#include <cstring>

#include "core/services/file.h"
#include "core/services/sjis.h"
#include "core/window/display.h"
#include "core/window/pacing.h"
#include "core/window/window.h"
#include "sound/hooks.h"
#include "sound/request.h"
#include "state/saveblock.h"

MovState gMov;
int32_t gMovDevice = -1;
int32_t gMovPlaying;
std::mutex gMovLock;

namespace {

MovResume& Resume() { return gSaveBlock.movResume; }

// The picture due now into the child area (the movie's own window).
void ShowPicture() {
  const uint8_t* picture = PlatMovieFrame(gMov.movie, gMov.width, gMov.height);
  if (!picture || !gMov.windowShown) return;
  // The rectangle's right and bottom are exclusive, one more than the inclusive x2 and y2. The
  // picture has 4 bytes to a pixel and no gap between rows.
  PlatWindowShowChild(gMov.parent,
                      PlatRect{gMov.x1, gMov.y1, gMov.x1 + gMov.width, gMov.y1 + gMov.height},
                      PlatImage{picture, gMov.width, gMov.height, gMov.width * 4});
}

// The kind the extension of a path's last component names, compared without case; -1 for any
// other.
int32_t KindOf(const char* path) {
  const char* ext = nullptr;
  for (const char* p = path; *p; ++p) {
    // A backslash drops the dot found so far, so a dot in a folder name is no extension:
    // "a.b\film" has none, and "film.v2.avi" gives "avi".
    if (*p == '\\') ext = nullptr;
    if (*p == '.') ext = p + 1;
  }
  auto is = [ext](const char* want) {
    // Four characters are compared so that the closing zero must match too: "AVIX" fails at the
    // fourth, and a shorter "AV" fails at its zero without reading beyond it.
    for (int32_t i = 0; i < 4; ++i) {
      char c = ext[i] >= 'a' && ext[i] <= 'z' ? static_cast<char>(ext[i] - 'a' + 'A') : ext[i];
      if (c != want[i]) return false;
      if (c == '\0') return true;
    }
    return false;
  };
  if (ext && is("AVI")) return kMovAvi;
  if (ext && is("MPG")) return kMovMpeg;
  return kMovNone;
}

// Takes no lock itself, because MovTerm and MovEnd already hold gMovLock and a std::mutex cannot
// be taken twice by one thread.
void End(int32_t close) {
  MovHalt();
  if (close) MovClose();
}

// The screen bank's size now: a movie covers at most the screen.
void ScreenSize(int32_t* width, int32_t* height) {
  *width = kDispWidth;
  *height = kDispHeight;
  if (gMovScreenSize) gMovScreenSize(width, height);
}

}  // namespace

void MovInit() {
  std::lock_guard hold(gMovLock);
  gMovDevice = -1;
  // The movie is dropped without being closed, so this expects that none is open.
  gMov.movie = nullptr;
  gMov.parent = 0;
  gMov.windowShown = 0;
  gMov.kind = kMovNone;
  gMovPlaying = 0;
  int32_t width, height;
  ScreenSize(&width, &height);
  gMov.x1 = gMov.y1 = 0;
  gMov.x2 = width - 1;
  gMov.y2 = height - 1;
  gMov.width = width;
  gMov.height = height;
  gMov.lastPoll = 0;
}

void MovTerm() {
  std::lock_guard hold(gMovLock);
  End(1);
}

void MovOpen(const char* path, PlatWindow parent, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
             int32_t kind) {
  // The rectangle comes from a script or a saved game: it is clipped to the client area, so the
  // picture is never scaled to more than the screen. One wholly outside leaves the movie its
  // sound only (no picture, width and height 0).
  int32_t width, height;
  ScreenSize(&width, &height);
  // The corners may come in either order. On a screen 640 wide, x1 700 and x2 100 become 100 and
  // 639, a width of 540; x from 700 to 800 becomes 700 and 639, which gives width 0.
  gMov.x1 = std::max(std::min(x1, x2), 0);
  gMov.x2 = std::min(std::max(x1, x2), width - 1);
  gMov.y1 = std::max(std::min(y1, y2), 0);
  gMov.y2 = std::min(std::max(y1, y2), height - 1);
  gMov.width = std::max(gMov.x2 - gMov.x1 + 1, 0);
  gMov.height = std::max(gMov.y2 - gMov.y1 + 1, 0);
  if (gMov.width == 0 || gMov.height == 0) gMov.width = gMov.height = 0;
  gMov.kind = kind;
  if (kind != kMovAvi && kind != kMovMpeg) return;
  gMov.movie = PlatMovieOpen(path);
  if (!gMov.movie) return;
  if (!PlatWindowExists(parent)) {
    PlatMovieClose(gMov.movie);
    gMov.movie = nullptr;
    return;
  }
  gMov.parent = parent;
  gMov.windowShown = 0;
  // Set last, so that each early return above leaves it at -1, which is how MovStart learns that
  // the opening failed.
  gMovDevice = 1;
}

// With nothing open this only resets fields, so MovStart can call it every time. It leaves
// gMovPlaying as it is; MovIsPlaying tests gMovDevice first and so still answers 0.
void MovClose() {
  if (gMovDevice != -1) PlatMovieClose(gMov.movie);
  gMov.movie = nullptr;
  gMovDevice = -1;
  if (gMov.parent) PlatWindowHideChild(gMov.parent);
  gMov.parent = 0;
  gMov.windowShown = 0;
}

void MovHalt() {
  if (gMovDevice != -1) PlatMovieHalt(gMov.movie);
  gMovPlaying = 0;
}

int32_t MovGetMode() {
  if (gMovDevice == -1) return kMovModeNotReady;
  return PlatMovieIsPlaying(gMov.movie) ? kMovModePlaying : kMovModeStopped;
}

void MovStart(const char* path, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t loop,
              int32_t closeAtEnd) {
  std::lock_guard hold(gMovLock);
  // The present movie ends before the new path is looked at, so a null path or an unknown
  // extension also leaves no movie open.
  MovHalt();
  MovClose();
  int32_t kind = path ? KindOf(path) : kMovNone;
  if (kind == kMovNone) return;
  gMov.closeAtEnd = closeAtEnd;
  MovOpen(path, gMainWnd, x1, y1, x2, y2, kind);
  if (gMovDevice != -1) {
    if (PlatMoviePlay(gMov.movie)) {
      // Must come before ShowPicture, which shows nothing while this is 0.
      gMov.windowShown = 1;
      gMovPlaying = 1;
      ShowPicture();
    } else {
      // gMovPlaying is still 0 from MovHalt, so after a failed play MovPlay sees that nothing
      // runs.
      MovClose();
    }
  }
  gMov.loop = loop;
}

void MovEnd(int32_t close) {
  std::lock_guard hold(gMovLock);
  End(close);
}

void MovPoll(int32_t intervalMs) {
  std::lock_guard hold(gMovLock);
  if (gMovDevice == -1) return;
  int32_t now = gThreadClock.load();
  // The interval limits only the check for the end of the movie; the picture below is brought up
  // to date at every call.
  if (static_cast<uint32_t>(now - gMov.lastPoll) >= static_cast<uint32_t>(intervalMs)) {
    gMov.lastPoll = now;
    if (MovGetMode() == kMovModeStopped) {
      if (gMov.loop) {
        // A movie that cannot be rewound or played again is closed, so it is not tried anew at
        // each interval.
        if (!PlatMovieRewind(gMov.movie) || !PlatMoviePlay(gMov.movie)) MovClose();
      } else if (gMov.closeAtEnd) {
        MovClose();
      } else {
        // The movie stays open and its child area stays up with the last picture, which
        // MovCaptureFrame can still copy.
        gMovPlaying = 0;
      }
    }
  }
  // gMovDevice is tested again because the movie may have been closed just above. One that has
  // just looped shows its picture in the same call.
  if (gMovDevice != -1 && MovGetMode() == kMovModePlaying) ShowPicture();
}

void MovCaptureFrame(MemBlock* block, uint8_t** pixels, int32_t* x1, int32_t* y1, int32_t* x2,
                     int32_t* y2, int32_t* size) {
  *block = MemBlock{nullptr, nullptr};
  *pixels = nullptr;
  *size = 0;
  PlatRect r;
  int32_t w = 0, h = 0;
  const uint8_t* image = PlatWindowImage(gMov.parent, &w, &h);
  // On this and the later early returns the four rectangle values are not written, so a caller
  // must look at the pixels or the size first.
  if (gMovDevice == -1 || !image || !PlatWindowGetChild(gMov.parent, &r)) return;
  // The part of the area that lies on the client area.
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, w);
  r.bottom = std::min(r.bottom, h);
  int32_t cw = r.right - r.left, ch = r.bottom - r.top;
  if (cw <= 0 || ch <= 0) return;
  int32_t bytes = cw * ch * 4;
  // The block passes to the caller, who has to free it.
  if (!MemAlloc(&block->handle, &block->data, bytes, "AVI_GRP_GET")) return;
  auto* out = static_cast<uint8_t*>(block->data);
  // Source rows are w pixels long and output rows cw, so each row is copied by itself; with cw 320
  // and ch 240 the block holds 307200 bytes.
  for (int32_t y = 0; y < ch; ++y)
    std::memcpy(out + static_cast<size_t>(y) * cw * 4,
                image + (static_cast<size_t>(r.top + y) * w + r.left) * 4,
                static_cast<size_t>(cw) * 4);
  // Starts at 3 because the alpha is the last of each pixel's four bytes.
  for (int32_t i = 3; i < bytes; i += 4) out[i] = 255;
  *pixels = out;
  *x1 = r.left;
  *y1 = r.top;
  *x2 = r.right - 1;
  *y2 = r.bottom - 1;
  *size = bytes;
}

void MovPlay(const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t loop) {
  // A name from a script or a saved game names a file inside the movie folder or nothing.
  if (!name || !name[0] || !SndNameIsConfined(name)) return;
  char file[kFilePathSize];
  char path[kFilePathSize];
  bool found = false;
  // The name is copied afresh for each extension; when both files exist, the avi is taken.
  for (const char* ext : {"avi", "mpg"}) {
    StrCopyLimit(file, name, sizeof file);
    FileSetExt(file, ext, sizeof file);
    if (FileExists(file, kFileBaseMovie, kFileKindMov) &&
        FileMakePath(file, kFileBaseMovie, kFileKindMov, path)) {
      found = true;
      break;
    }
  }
  if (!found) return;
  MovStart(path, x1, y1, x2, y2, loop, 0);
  if (!gMovPlaying) return;
  MovResume& r = Resume();
  // Name and rectangle are kept as they were given, before the extension search and the clipping,
  // in the form MovPlay itself takes.
  StrCopyLimit(r.name, name, sizeof r.name);
  r.loop = loop;
  r.x1 = x1;
  r.y1 = y1;
  r.x2 = x2;
  r.y2 = y2;
}

int32_t MovIsPlaying() {
  if (gMovDevice == -1 || !gMovPlaying) return 0;
  // Asking has an effect: whoever waits for a looping movie would wait forever, so the loop is
  // ended here, and in the record too. MovIsOpen asks without changing anything.
  if (gMov.loop) {
    gMov.loop = 0;
    Resume().loop = 0;
  }
  return 1;
}

int32_t MovIsOpen() { return gMovDevice != -1 ? 1 : 0; }

void MovStop(int32_t close) {
  MovEnd(close);
  // The record is cleared even when close is 0 and the halted movie stays open.
  Resume().name[0] = '\0';
  Resume().loop = 0;
}

// Process facts and the backend choice; the clock calls go to the backend in use.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/common/files/path_map.h"
#include "platform/common/sys_backend.h"
#include "platform/common/text/text.h"
#include "platform/common/window/box_backend.h"
#include "platform/plat_sys.h"
#include "platform/plat_thread.h"

namespace {

constexpr size_t kTextMax = 259;  // bytes of a path or command line without the NUL

PlatBackend gBackend = PlatBackend::Headless;
bool gBackendChosen = false;

std::mutex gProcessLock;  // the texts below may be read from worker threads
std::string gModulePath = "C:\\GAME\\MARROWLINE.EXE";
std::string gCurrentFolder = "C:\\GAME";
std::string gCommandLine;

// Where a path of the game lies on the host, under the mount's real folder; the path as given
// when no mount holds it.
std::string HostPlace(const char* path) {
  PathHost place;
  if (!path || !PathToHost(path, &place)) return TextSjisToUtf8Lossy(path ? path : "");
  char* real = realpath(place.root.c_str(), nullptr);
  if (!real) return place.host;
  const std::string root = real;
  std::free(real);
  return (root == "/" ? "" : root) + place.host.substr(place.root.size());
}

void SetText(std::string* dst, const char* sjis) {
  std::string_view s = sjis ? sjis : "";
  std::lock_guard lock(gProcessLock);
  dst->assign(s.substr(0, TextWholePrefix(s, kTextMax)));
}

int32_t GetText(const std::string& src, char* out, int32_t size) {
  if (!out || size <= 0) return 0;
  std::lock_guard lock(gProcessLock);
  return static_cast<int32_t>(TextCopyWhole(src, out, static_cast<size_t>(size)));
}

// A display is found when one is named and the desktop front end, where the program installed
// it, can open it. The desktop backend is chosen only then, so it always has its front end.
bool DisplayPresent() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return ((x && *x) || (w && *w)) && gDtFrontEnd.ready && gDtFrontEnd.ready();
}

}  // namespace

PlatBackend PlatInit(bool headlessAsked) {
  if (!gBackendChosen) {
    gBackendChosen = true;
    gBackend = (headlessAsked || !DisplayPresent()) ? PlatBackend::Headless : PlatBackend::Desktop;
  }
  return gBackend;
}

PlatBackend PlatBackendInUse() { return gBackend; }

void PlatSetModulePath(const char* sjis) { SetText(&gModulePath, sjis); }
void PlatSetCurrentFolder(const char* sjis) { SetText(&gCurrentFolder, sjis); }
void PlatSetCommandLine(const char* sjis) { SetText(&gCommandLine, sjis); }

bool PlatSetCommandLineArgs(int32_t count, const char* const* utf8Args) {
  std::string line;
  for (int32_t i = 0; i < count; ++i) {
    std::string arg;
    if (!utf8Args[i] || !TextUtf8ToSjis(utf8Args[i], &arg)) return false;
    if (i > 0) line.push_back(' ');
    bool quote = arg.empty() || arg.find(' ') != std::string::npos;
    if (quote) line.push_back('"');
    line += arg;
    if (quote) line.push_back('"');
  }
  if (line.size() > kTextMax) return false;
  std::lock_guard lock(gProcessLock);
  gCommandLine = line;
  return true;
}

int32_t PlatGetModulePath(char* out, int32_t size) { return GetText(gModulePath, out, size); }
int32_t PlatGetCurrentFolder(char* out, int32_t size) { return GetText(gCurrentFolder, out, size); }

const char* PlatGetCommandLine() {
  std::lock_guard lock(gProcessLock);
  return gCommandLine.c_str();
}

void PlatGetOsVersion(PlatOsVersion* out) {
  if (!out) return;
  std::memset(out, 0, sizeof *out);
  out->recordSize = sizeof(PlatOsVersion);
  out->major = 5;
  out->minor = 1;
  out->build = 2600;
  out->platformId = 2;
  std::strcpy(out->servicePack, "marrowline");
}

uint32_t PlatTickMs() {
  return gBackend == PlatBackend::Headless ? HlClockNow() : gDtFrontEnd.clockNow();
}

void PlatSleepMs(uint32_t ms) {
  // A sleep under a lock that a worker takes would hold the worker up as long, and on the virtual
  // clock for good: the worker due in that time is then waited for, and it waits for the lock.
  if (PlatHoldsWorkerLock()) return;
  if (gBackend == PlatBackend::Headless) {
    HlClockSleep(ms);
  } else {
    gDtFrontEnd.clockSleep(ms);
  }
}

void PlatClockStep(uint32_t ms) {
  if (gBackend == PlatBackend::Headless) HlClockStep(ms);
}

void PlatGetLocalTime(PlatLocalTime* out) {
  if (!out) return;
  if (gBackend == PlatBackend::Headless) {
    HlClockLocalTime(out);
  } else {
    gDtFrontEnd.clockLocalTime(out);
  }
}

void PlatTimeToLocal(int64_t unixMs, PlatLocalTime* out) {
  if (!out) return;
  if (gBackend == PlatBackend::Headless) {
    SysLocalFromMs(unixMs, out);
  } else {
    gDtFrontEnd.timeToLocal(unixMs, out);
  }
}

// Howard Hinnant's days-from-civil arithmetic on the proleptic Gregorian calendar.
int64_t SysDaysFromCivil(int32_t year, int32_t month, int32_t day) {
  int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t mp = month > 2 ? month - 3 : month + 9;
  int64_t doy = (153 * mp + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void SysCivilFromDays(int64_t days, int32_t* year, int32_t* month, int32_t* day) {
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<int32_t>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  *month = static_cast<int32_t>(m);
  *day = static_cast<int32_t>(d);
}

void SysLocalFromMs(int64_t ms, PlatLocalTime* out) {
  constexpr int64_t kDay = 86400000;
  int64_t days = ms >= 0 ? ms / kDay : -((-ms + kDay - 1) / kDay);
  int64_t rest = ms - days * kDay;
  SysCivilFromDays(days, &out->year, &out->month, &out->day);
  out->weekday = static_cast<int32_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  out->hour = static_cast<int32_t>(rest / 3600000);
  out->minute = static_cast<int32_t>(rest / 60000 % 60);
  out->second = static_cast<int32_t>(rest / 1000 % 60);
  out->ms = static_cast<int32_t>(rest % 1000);
}

void PlatErrorLine(const char* sjis) {
  std::string line = "marrowline: " + TextSjisToUtf8Lossy(sjis ? sjis : "") + "\n";
  std::fputs(line.c_str(), stderr);
}

namespace {

// The text of a line about files of the game, in UTF-8: each "%s" the host place of its path.
std::string FileLineText(const char* sjis, const char* path, const char* path2, const char* path3) {
  std::string_view text = sjis ? sjis : "";
  std::string line;
  for (const char* p : {path, path2, path3}) {
    const size_t at = text.find("%s");
    if (at == std::string_view::npos) break;
    line += TextSjisToUtf8Lossy(text.substr(0, at)) + HostPlace(p);
    text.remove_prefix(at + 2);
  }
  return line + TextSjisToUtf8Lossy(text);
}

}  // namespace

void PlatErrorLineFile(const char* sjis, const char* path, const char* path2, const char* path3) {
  std::string line = "marrowline: " + FileLineText(sjis, path, path2, path3) + "\n";
  std::fputs(line.c_str(), stderr);
}

int32_t PlatErrorLineText(char* out, int32_t size, const char* sjis, const char* path,
                          const char* path2, const char* path3) {
  if (!out || size <= 0) return 0;
  const std::string text = TextUtf8ToSjisLossy(FileLineText(sjis, path, path2, path3));
  return static_cast<int32_t>(TextCopyWhole(text, out, static_cast<size_t>(size)));
}

int32_t PlatHostPlaceSjis(const char* path, char* out, int32_t size) {
  if (!out || size <= 0) return 0;
  std::string sjis;
  if (!TextUtf8ToSjis(HostPlace(path), &sjis)) sjis = path ? path : "";
  return static_cast<int32_t>(TextCopyWhole(sjis, out, static_cast<size_t>(size)));
}

void PlatErrorBox(const char* sjis, const char* path, const char* path2, const char* path3) {
  if (gBackend != PlatBackend::Desktop) return;
  const std::string text = FileLineText(sjis, path, path2, path3);
  BoxRequest req{text.c_str(), "marrowline", PlatBoxButtons::Ok, PlatBoxIcon::Error, 0, true};
  gDtFrontEnd.boxAsk(req);
}

// Headless message boxes: every box is logged and answered from the queue of scripted answers,
// or with its default button when the queue is empty.
#include <cstdio>
#include <deque>
#include <mutex>
#include <new>

#include "platform/common/text/text.h"
#include "platform/common/window/box_backend.h"
#include "platform/headless/box_host.h"

namespace {

std::mutex gBoxLock;  // boxes may be shown from worker threads
// Each record is taken when a box first fills its place and kept to the end (a record read stays
// where it is), so a program holds the records of the boxes it showed and no more; a place whose
// record the heap cannot give is not logged.
PlatBoxRecord* gLog[kPlatBoxLogMax];
int32_t gLogCount = 0;
std::deque<int32_t> gAnswers;
bool gQuiet = false;
int64_t gQuietCount = 0;

bool IsBoxResult(int32_t v) {
  return v == kPlatBoxOk || v == kPlatBoxCancel || v == kPlatBoxYes || v == kPlatBoxNo;
}

// The place for the next box's record; null once the log is full or when the heap gives none.
PlatBoxRecord* NextRecord() {
  if (gLogCount >= kPlatBoxLogMax) return nullptr;
  if (!gLog[gLogCount]) gLog[gLogCount] = new (std::nothrow) PlatBoxRecord;
  return gLog[gLogCount] ? gLog[gLogCount++] : nullptr;
}

}  // namespace

int32_t HlBoxAsk(const BoxRequest& req) {
  std::lock_guard lock(gBoxLock);
  int32_t result = BoxButtonResult(req.buttons, req.defaultButton);
  if (!gAnswers.empty()) {
    int32_t scripted = gAnswers.front();
    gAnswers.pop_front();
    if (BoxOffers(req.buttons, scripted)) result = scripted;
  }
  if (PlatBoxRecord* r = NextRecord()) {
    TextCopyWhole(req.text, r->text, sizeof r->text);
    TextCopyWhole(req.caption, r->caption, sizeof r->caption);
    r->buttons = req.buttons;
    r->icon = req.icon;
    r->defaultButton = req.defaultButton;
    r->result = result;
  }
  if (gQuiet) {
    ++gQuietCount;
    return result;
  }
  // Shown where a person or an outside check running the program can see it.
  std::fprintf(stderr, "marrowline: message box \"%s\": %s -> %d\n",
               TextSjisToUtf8Lossy(req.caption).c_str(), TextSjisToUtf8Lossy(req.text).c_str(),
               result);
  return result;
}

bool PlatBoxQueueAnswer(int32_t result) {
  std::lock_guard lock(gBoxLock);
  if (!IsBoxResult(result) || gAnswers.size() >= kPlatBoxAnswerMax) return false;
  gAnswers.push_back(result);
  return true;
}

int32_t PlatBoxQueuedAnswers() {
  std::lock_guard lock(gBoxLock);
  return static_cast<int32_t>(gAnswers.size());
}

int32_t PlatBoxLogCount() {
  std::lock_guard lock(gBoxLock);
  return gLogCount;
}

const PlatBoxRecord* PlatBoxLogGet(int32_t index) {
  std::lock_guard lock(gBoxLock);
  return (index >= 0 && index < gLogCount) ? gLog[index] : nullptr;
}

void PlatBoxLogClear() {
  std::lock_guard lock(gBoxLock);
  gLogCount = 0;
  gAnswers.clear();
}

void PlatBoxSetQuiet(bool quiet) {
  std::lock_guard lock(gBoxLock);
  gQuiet = quiet;
}

int64_t PlatBoxQuietCount() {
  std::lock_guard lock(gBoxLock);
  return gQuietCount;
}

// The headless runner: frame boundary, scripted input and screenshots.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/png.h"
#include "platform/common/text/text.h"
#include "platform/common/window/window_clock.h"
#include "platform/common/window/window_model.h"
#include "platform/headless/box_host.h"
#include "platform/plat_dialog_host.h"
#include "platform/plat_runner.h"
#include "platform/plat_text.h"
#include "platform/plat_window.h"
#include "platform/plat_window_host.h"

namespace {

// The limit holds for window shots and dialog shots separately, so a run can ask for 64 of each.
constexpr int32_t kShotMax = 64;
constexpr int32_t kInputFileMax = 1 << 24;  // bytes of an input file
// A script gives wheel turns in notches; Deliver multiplies them by this. ParseLine's bound of
// 1000 notches keeps the product within 120000 either way.
constexpr int32_t kWheelNotch = 120;

enum class EventKind {
  KeyDown,
  KeyUp,
  Press,
  Release,
  Click,
  Move,
  Wheel,
  Char,
  Menu,
  Close,
  FocusOn,
  FocusOff,
  Answer,
  Popup,
  Dialog
};

struct InputEvent {
  int32_t frame;
  EventKind kind;
  int32_t a, b, c;  // key: vk; buttons: x, y, button; move: x, y; wheel, char, menu, answer: a;
                    // dialog: a = index into gDialogEvents
};

struct Shot {
  int32_t frame;
  std::string path;
};

int32_t gFrames = 0;
// Milliseconds the clock moves per frame; PlatFrameEnd applies it on the headless backend alone.
int32_t gStepMs = 16;
int64_t gFramesDone = 0;  // 64 bits: an unbounded run passes 2^31 frames in hours
bool gQuitPosted = false;
// Shots that were attempted and failed. Shots whose frame never came are not in here;
// PlatRunnerShotFailures adds them.
int32_t gShotFailures = 0;
std::vector<Shot> gShots;
std::vector<Shot> gDialogShots;
std::vector<InputEvent> gInput;  // sorted by frame, in file order within a frame
// Only grows until PlatRunnerReset: Dialog events hold indexes into it, so entries must not be
// removed or reordered while gInput still has events.
std::vector<PlatDlgAction> gDialogEvents;
// Index of the first event not yet delivered. Everything before it in gInput is done and must keep
// its place.
size_t gNextInput = 0;
std::string gPopupLog;  // the host path popups are written to, "" none

// A whole number: decimal (a leading zero included), or hex after 0x, with an optional "-";
// nothing else on the word.
bool ParseNumber(const std::string& word, int32_t* out) {
  std::string_view s = word;
  bool negative = !s.empty() && s[0] == '-';
  s.remove_prefix(negative ? 1 : 0);
  // The size test leaves a bare "0x" to the decimal branch, where parsing stops at the x and the
  // word is refused.
  int base = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') ? 16 : 10;
  s.remove_prefix(base == 16 ? 2 : 0);
  int64_t v = 0;
  // One minus was taken off above and from_chars would accept another itself, so "--5" and "0x-5"
  // have to be refused here.
  if (s.empty() || s[0] == '-') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  v = negative ? -v : v;
  // Checked after the sign is applied, so -2147483648 passes while 0xFFFFFFFF (4294967295) is
  // refused rather than wrapped to -1.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// A virtual key by number, by name (enter, esc, space, up, f5...) or as one letter or digit.
bool ParseKey(const std::string& word, int32_t* vk) {
  static const struct {
    const char* name;
    int32_t vk;
  } kNames[] = {
      {"backspace", PlatVkBackspace}, {"tab", PlatVkTab},           {"enter", PlatVkEnter},
      {"shift", PlatVkShift},         {"ctrl", PlatVkCtrl},         {"alt", PlatVkAlt},
      {"esc", PlatVkEscape},          {"escape", PlatVkEscape},     {"space", PlatVkSpace},
      {"pageup", PlatVkPageUp},       {"pagedown", PlatVkPageDown}, {"end", PlatVkEnd},
      {"home", PlatVkHome},           {"left", PlatVkLeft},         {"up", PlatVkUp},
      {"right", PlatVkRight},         {"down", PlatVkDown},         {"insert", PlatVkInsert},
      {"delete", PlatVkDelete}};
  for (const auto& n : kNames)
    if (word == n.name) {
      *vk = n.vk;
      return true;
    }
  // A single digit means the key with that digit on it: "5" gives 53, the code of the character.
  // Virtual key 5 itself has to be written "05" or "0x5", which reach the number case at the end.
  if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0]))) {
    *vk = std::toupper(static_cast<unsigned char>(word[0]));
    return true;
  }
  int32_t f = 0;
  // f1 to f24. The test on word[1] refuses "f05", and also "f0x5", which ParseNumber alone would
  // read as 5.
  if (word.size() >= 2 && word[0] == 'f' && ParseNumber(word.substr(1), &f) && f >= 1 && f <= 24 &&
      word[1] != '0') {
    *vk = PlatVkF1 + f - 1;
    return true;
  }
  return ParseNumber(word, vk) && *vk > 0 && *vk <= 255;
}

// A mouse button by name.
bool ParseButton(const std::string& word, int32_t* button) {
  static const struct {
    const char* name;
    int32_t button;
  } kNames[] = {{"left", PlatButtonLeft}, {"right", PlatButtonRight}, {"middle", PlatButtonMiddle}};
  for (const auto& n : kNames)
    if (word == n.name) {
      *button = n.button;
      return true;
    }
  return false;
}

// The words of a line being read, and the one it could not read.
struct Words {
  // A reference to the caller's vector, so a Words must not outlive the line being parsed. The
  // methods are const but still write the faulty word through bad.
  const std::vector<std::string>& w;
  std::string* bad;  // the word that could not be read; "" when the line ends before the event
  // False, with word k named as the one that could not be read.
  bool Bad(size_t k) const {
    *bad = k < w.size() ? w[k] : "";
    return false;
  }
  // The event is whole after n words: none may follow.
  bool Ends(size_t n) const { return w.size() == n || Bad(n); }
  // A missing word and an unreadable one both end in Bad(k), so callers can chain these calls with
  // && and return the result directly, with the first faulty word already named.
  bool Number(size_t k, int32_t* out) const {
    return (k < w.size() && ParseNumber(w[k], out)) || Bad(k);
  }
  bool Is(size_t k, const char* word) const { return k < w.size() && w[k] == word; }
};

// Takes a name or one of the same four codes as a number; any other number is refused here, so a
// script fails at loading instead of at delivery.
bool ParseAnswer(const std::string& word, int32_t* out) {
  static const struct {
    const char* name;
    int32_t code;
  } kNames[] = {{"ok", 1}, {"cancel", 2}, {"yes", 6}, {"no", 7}};
  for (const auto& n : kNames)
    if (word == n.name) {
      *out = n.code;
      return true;
    }
  return ParseNumber(word, out) && (*out == 1 || *out == 2 || *out == 6 || *out == 7);
}

// The words of a dialog event after "dialog[@RES]": a verb, mostly a control id, and numbers.
// rest is the line's text after the control id (the text a "type" event types).
bool ParseDialog(const Words& words, const std::string& rest, PlatDlgAction* out) {
  static const struct {
    const char* name;
    PlatDlgVerb verb;
    // Drives the general reading at the end of the function. The verbs with a form of their own
    // (type, drop, size, move, key, scroll, and spin with up or down) return before it is used to
    // count words.
    int32_t numbers;  // after the control id; -1: no control id either
  } kVerbs[] = {
      {"click", PlatDlgVerb::Click, 0},         {"check", PlatDlgVerb::Check, 1},
      {"track", PlatDlgVerb::Track, 1},         {"type", PlatDlgVerb::Type, 0},
      {"select", PlatDlgVerb::Select, 1},       {"selectmore", PlatDlgVerb::SelectMore, 1},
      {"itemcheck", PlatDlgVerb::ItemCheck, 2}, {"key", PlatDlgVerb::Key, 1},
      {"scroll", PlatDlgVerb::Scroll, 1},       {"rows", PlatDlgVerb::ScrollRows, 1},
      {"spin", PlatDlgVerb::Spin, 1},           {"focus", PlatDlgVerb::Focus, 0},
      {"close", PlatDlgVerb::Close, -1},        {"escape", PlatDlgVerb::Escape, -1},
      {"enter", PlatDlgVerb::Enter, -1},        {"size", PlatDlgVerb::Size, -1},
      {"move", PlatDlgVerb::Move, -1},          {"drop", PlatDlgVerb::Drop, 0}};
  // The position in this list is the code stored in the action: "lineup" gives 0 and "thumbpos" 4.
  // The order must stay as it is, since a script may also give the code as a number.
  static const char* const kScroll[] = {"lineup",     "linedown", "pageup", "pagedown", "thumbpos",
                                        "thumbtrack", "top",      "bottom", "end"};
  const std::vector<std::string>& w = words.w;
  *out = PlatDlgAction{};
  // ParseLine has made sure that w[1] exists, but only that it begins with "dialog": a word such
  // as "dialogs" is turned away here. "dialog@130" sets dialogId to 130, plain "dialog" leaves its
  // default.
  const std::string& head = w[1];
  if (head != "dialog") {
    if (head.rfind("dialog@", 0) != 0 || !ParseNumber(head.substr(7), &out->dialogId) ||
        out->dialogId <= 0)
      return words.Bad(1);
  }
  const auto* v = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                               [&](const auto& k) { return words.Is(2, k.name); });
  // Is is false past the end of the line, so a missing verb lands here too and is reported as "".
  if (v == std::end(kVerbs)) return words.Bad(2);
  out->verb = v->verb;
  size_t at = 3;
  if (v->numbers >= 0) {
    if (!words.Number(3, &out->id)) return false;
    at = 4;
  }
  // The text is taken from the line as it stands rather than from the split words, so blanks
  // inside it survive. There is no check for extra words, an empty text is accepted, and a text
  // that cannot be converted is reported whole.
  if (out->verb == PlatDlgVerb::Type || out->verb == PlatDlgVerb::Drop) {
    std::string sjis;
    if (!TextUtf8ToSjis(rest, &sjis)) {
      *words.bad = rest;
      return false;
    }
    out->text = sjis;
    return true;
  }
  if (out->verb == PlatDlgVerb::Size || out->verb == PlatDlgVerb::Move)
    return words.Number(3, &out->a) && words.Number(4, &out->b) && words.Ends(5);
  // The key takes the same names as a "key" event. Only the exact word "repeat" may follow;
  // another word there is named as the faulty one by Ends(5).
  if (out->verb == PlatDlgVerb::Key) {
    if (w.size() < 5 || !ParseKey(w[4], &out->a)) return words.Bad(4);
    out->b = words.Is(5, "repeat") ? 1 : 0;
    return words.Ends(out->b ? 6 : 5);
  }
  // The scroll code comes by name or by number, and a position may follow. Without one, b keeps
  // its default.
  if (out->verb == PlatDlgVerb::Scroll) {
    const auto* k = std::find_if(std::begin(kScroll), std::end(kScroll),
                                 [&](const char* name) { return words.Is(4, name); });
    if (k != std::end(kScroll))
      out->a = static_cast<int32_t>(k - std::begin(kScroll));
    else if (!words.Number(4, &out->a))
      return false;
    return w.size() <= 5 || (words.Number(5, &out->b) && words.Ends(6));
  }
  // "up" and "down" stand for 1 and -1; a spin with a plain number falls through to the general
  // reading below.
  if (out->verb == PlatDlgVerb::Spin && (words.Is(4, "up") || words.Is(4, "down"))) {
    out->a = w[4] == "up" ? 1 : -1;
    return words.Ends(5);
  }
  // For "itemcheck" at is 4, so the numbers are words 4 and 5 and the line must end after 6. For
  // "close" at is 3 and the -1 counts as 0, so the line must end after 3.
  if (v->numbers >= 1 && !words.Number(at, &out->a)) return false;
  if (v->numbers >= 2 && !words.Number(at + 1, &out->b)) return false;
  return words.Ends(at + static_cast<size_t>(std::max(v->numbers, 0)));
}

// The text of a line after its first n words and the blank after them.
std::string AfterWords(const std::string& text, int32_t n) {
  size_t i = 0;
  for (int32_t k = 0; k < n; ++k) {
    while (i < text.size() && std::strchr(" \t\r", text[i])) ++i;
    while (i < text.size() && !std::strchr(" \t\r", text[i])) ++i;
  }
  // Only one blank is dropped, so further ones belong to the text: "5 dialog type 12  hi" with two
  // blanks before "hi" gives " hi". Blanks at the end of the line are not kept.
  if (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string rest = text.substr(std::min(i, text.size()));
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ')) rest.pop_back();
  return rest;
}

// One line of an input script into an event; false when it is not one (*fault says why, *bad
// names the word it could not read, "" when the line ends before the event). Blank and comment
// lines give true with *has false.
bool ParseLine(const std::string& line, InputEvent* ev, bool* has, PlatInputFault* fault,
               std::string* bad) {
  *fault = PlatInputFault::BadLine;
  // The comment is cut before anything is split, so a '#' can neither stand in a dialog text nor
  // be the word of a char event.
  std::string text = line.substr(0, line.find('#'));
  std::vector<std::string> w;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::strchr(" \t\r", text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !std::strchr(" \t\r", text[i])) ++i;
    if (i > start) w.push_back(text.substr(start, i - start));
  }
  *has = !w.empty();
  if (w.empty()) return true;
  // Built only once w is complete, since it refers to w. From here on each failure goes through it
  // or through ParseDialog, which sets *bad.
  const Words words{w, bad};
  if (!ParseNumber(w[0], &ev->frame) || ev->frame < 0) return words.Bad(0);
  if (w.size() < 2) return words.Bad(1);
  ev->a = ev->b = ev->c = 0;
  const std::string& verb = w[1];
  if (verb == "key") {
    if (!words.Is(2, "down") && !words.Is(2, "up")) return words.Bad(2);
    ev->kind = w[2] == "down" ? EventKind::KeyDown : EventKind::KeyUp;
    if (w.size() < 4 || !ParseKey(w[3], &ev->a)) return words.Bad(3);
    return words.Ends(4);
  }
  if (verb == "click" || verb == "press" || verb == "release") {
    ev->kind = verb == "click"   ? EventKind::Click
               : verb == "press" ? EventKind::Press
                                 : EventKind::Release;
    if (!words.Number(2, &ev->a) || !words.Number(3, &ev->b)) return false;
    ev->c = PlatButtonLeft;
    // Four words are frame, verb, x and y: no button was named and the left one set above stands.
    if (w.size() == 4) return true;
    return (ParseButton(w[4], &ev->c) || words.Bad(4)) && words.Ends(5);
  }
  if (verb == "move") {
    ev->kind = EventKind::Move;
    return words.Number(2, &ev->a) && words.Number(3, &ev->b) && words.Ends(4);
  }
  if (verb == "wheel") {
    ev->kind = EventKind::Wheel;
    if (!words.Number(2, &ev->a)) return false;
    // Bounded here because Deliver multiplies by kWheelNotch without a check of its own.
    return ((ev->a >= -1000 && ev->a <= 1000) || words.Bad(2)) && words.Ends(3);
  }
  if (verb == "char") {
    ev->kind = EventKind::Char;
    if (w.size() != 3) return words.Bad(w.size() < 3 ? 2 : 3);
    // One ASCII character stands for itself, digits included: "char 5" types the character 5 (code
    // 53), not code 5.
    if (w[2].size() == 1 && static_cast<uint8_t>(w[2][0]) < 0x80) {
      ev->a = static_cast<uint8_t>(w[2][0]);
      return true;
    }
    if (ParseNumber(w[2], &ev->a)) {
      // A lead byte alone, or with a NUL, would cut the text it is typed into.
      if (TextIsCharacter(ev->a)) return true;
      *fault = PlatInputFault::NoCharacter;
      return words.Bad(2);
    }
    // One character written in UTF-8 (the file's own text), typed as its Shift-JIS code (a
    // half-width katakana is one byte); two characters are none.
    char sjis[4];
    const int32_t n = PlatUtf8ToSjis(w[2].c_str(), sjis, sizeof sjis);
    const uint8_t lead = static_cast<uint8_t>(sjis[0]);
    // The lead test tells one two-byte character from two one-byte ones, which also convert to two
    // bytes. The bytes 82 A0 become 0x82A0, the lead in the upper half.
    if (n == 1 || (n == 2 && TextIsLead(lead))) {
      ev->a = n == 1 ? lead : lead << 8 | static_cast<uint8_t>(sjis[1]);
      if (TextIsCharacter(ev->a)) return true;
    }
    return words.Bad(2);
  }
  if (verb == "menu") {
    ev->kind = EventKind::Menu;
    return words.Number(2, &ev->a) && words.Ends(3);
  }
  if (verb == "close") {
    ev->kind = EventKind::Close;
    return words.Ends(2);
  }
  if (verb == "focus") {
    if (!words.Is(2, "on") && !words.Is(2, "off")) return words.Bad(2);
    ev->kind = w[2] == "on" ? EventKind::FocusOn : EventKind::FocusOff;
    return words.Ends(3);
  }
  if (verb == "popup") {
    ev->kind = EventKind::Popup;
    if (!words.Number(2, &ev->a)) return false;
    return (ev->a >= 0 || words.Bad(2)) && words.Ends(3);
  }
  if (verb == "answer") {
    ev->kind = EventKind::Answer;
    if (w.size() < 3 || !ParseAnswer(w[2], &ev->a)) return words.Bad(2);
    return words.Ends(3);
  }
  // The text after four words (frame, dialog, verb, control id) is what "type" and "drop" use. The
  // action is stored only after its line has parsed, and the index is taken before the push so
  // that it points at the new entry.
  if (verb.rfind("dialog", 0) == 0) {
    PlatDlgAction action;
    if (!ParseDialog(words, AfterWords(text, 4), &action)) return false;
    ev->kind = EventKind::Dialog;
    ev->a = static_cast<int32_t>(gDialogEvents.size());
    gDialogEvents.push_back(std::move(action));
    return true;
  }
  return words.Bad(1);
}

// Hands one event to the window model or to the queue that will use it. Answers, popup choices and
// dialog actions are only queued here and wait until something asks for them.
void Deliver(const InputEvent& ev) {
  switch (ev.kind) {
    case EventKind::KeyDown:
      PlatInputKey(ev.a, true);
      break;
    case EventKind::KeyUp:
      PlatInputKey(ev.a, false);
      break;
    case EventKind::Press:
      PlatInputButton(ev.c, true, ev.a, ev.b);
      break;
    case EventKind::Release:
      PlatInputButton(ev.c, false, ev.a, ev.b);
      break;
    // Press and release at one point in one go, so no frame passes between them; a script that
    // needs the button held uses press and release.
    case EventKind::Click:
      PlatInputButton(ev.c, true, ev.a, ev.b);
      PlatInputButton(ev.c, false, ev.a, ev.b);
      break;
    case EventKind::Move:
      PlatInputMove(ev.a, ev.b);
      break;
    case EventKind::Wheel:
      PlatInputWheel(ev.a * kWheelNotch);
      break;
    case EventKind::Char:
      PlatInputChar(ev.a);
      break;
    case EventKind::Menu:
      PlatInputMenu(ev.a);
      break;
    case EventKind::Close:
      PlatInputClose();
      break;
    case EventKind::FocusOn:
      PlatInputFocus(true);
      break;
    case EventKind::FocusOff:
      PlatInputFocus(false);
      break;
    // Waits for the next message box. A box that does not offer this answer uses it up and gives
    // its default button.
    case EventKind::Answer:
      PlatBoxQueueAnswer(ev.a);
      break;
    case EventKind::Popup:
      PlatHostQueuePopupAnswer(ev.a);
      break;
    case EventKind::Dialog:
      PlatHostQueueDialogAction(gDialogEvents[static_cast<size_t>(ev.a)]);
      break;
  }
}

// The first window is the main window.
PlatWindow MainWindow() {
  // Window ids are slot numbers starting at 1, which leaves 0 to mean no window. If the window in
  // the lowest slot is gone, the next existing one counts as the main window.
  for (int32_t i = 1; i <= kWinSlots; ++i)
    if (PlatWindowExists(i)) return i;
  return 0;
}

// Paints what is pending now, as an immediate window update would, so the shot holds this frame.
void FlushPaints() {
  // Paint messages are dispatched directly instead of posted, so they are handled before this
  // returns and WriteShot can read the result.
  for (int32_t i = 1; i <= kWinSlots; ++i) {
    WinSlot* w = WinModelSlot(i);
    if (w && w->visible && !w->invalid.empty())
      PlatDispatchMessage(PlatMsg{i, PlatMsgKind::Paint, 0, 0, 0, WinClockNow()});
  }
}

void WriteDialogShot(const Shot& shot) {
  const PlatDialog dialog = PlatHostTopDialog();
  std::vector<uint8_t> image;
  int32_t w = 0, h = 0;
  std::string why;
  // Each step is tried only if the one before it worked, and why stays empty only when the file
  // was written. That makes why both the success flag and the message.
  if (!dialog)
    why = "no dialog was open";
  else if (!PlatHostDialogRender(dialog, &image, &w, &h) || w <= 0 || h <= 0)
    why = "the dialog could not be drawn";
  else if (std::string reason; !PlatPngWrite(shot.path.c_str(), image.data(), w, h, w * 4, &reason))
    why = "cannot write it (" + reason + ")";
  if (why.empty()) return;
  ++gShotFailures;
  std::fprintf(stderr, "marrowline: the dialog shot %s of frame %d was not written: %s\n",
               shot.path.c_str(), shot.frame, why.c_str());
}

void WriteShot(const Shot& shot) {
  int32_t w = 0, h = 0;
  PlatWindow main = MainWindow();
  const uint8_t* image = main ? PlatWindowImage(main, &w, &h) : nullptr;
  bool ok;
  std::string why;
  // The boxes are drawn into a copy, so the window's own picture does not keep them after the
  // shot.
  if (image) {
    // The game's text-input boxes lie over the picture, as on the screen.
    std::vector<uint8_t> shown(image, image + static_cast<size_t>(w) * h * 4);
    WinEntryDraw(main, shown.data(), w, h);
    ok = PlatPngWrite(shot.path.c_str(), shown.data(), w, h, w * 4, &why);
  } else {
    // Before a window exists the screen is black.
    std::vector<uint8_t> black(640 * 480 * 4, 0);
    ok = PlatPngWrite(shot.path.c_str(), black.data(), 640, 480, 640 * 4, &why);
  }
  if (!ok) {
    ++gShotFailures;
    std::fprintf(stderr,
                 "marrowline: the shot %s of frame %d was not written: cannot write it (%s)\n",
                 shot.path.c_str(), shot.frame, why.c_str());
  }
}

// The popups answered this frame, appended to the popup log.
void WritePopups(int64_t frame) {
  // Taken before the log path is looked at, so popups are collected from the model each frame
  // whether or not they are logged.
  const std::vector<WinPopupShown> popups = WinModelTakePopups();
  if (gPopupLog.empty() || popups.empty()) return;
  // Appends, since PlatRunnerSetPopupLog has already emptied the file for this run.
  std::FILE* f = std::fopen(gPopupLog.c_str(), "ab");
  if (!f) {
    std::fprintf(stderr, "marrowline: cannot write %s (%s)\n", gPopupLog.c_str(),
                 std::strerror(errno));
    return;
  }
  for (const WinPopupShown& p : popups) {
    std::fprintf(f, "frame %lld popup answered %d\n", static_cast<long long>(frame), p.answer);
    // Nodes at the top have depth 1 and are indented by two blanks; a child of one gets depth 2
    // and four blanks. A parent is used only if it comes earlier in the list, because its depth
    // must be known already.
    std::vector<int32_t> depth(p.nodes.size(), 1);
    for (size_t i = 0; i < p.nodes.size(); ++i) {
      const WinMenuNode& n = p.nodes[i];
      const int32_t parent = n.parent;
      if (parent >= 0 && static_cast<size_t>(parent) < i) depth[i] = depth[parent] + 1;
      // A half-width katakana takes one byte in Shift-JIS and three in UTF-8, hence the factor.
      char text[kWinTextSize * 3];
      PlatSjisToUtf8Lossy(n.text, text, sizeof text);
      std::fprintf(f, "%*s", 2 * depth[i], "");
      if (n.entry == PlatMenuEntry::Separator)
        std::fprintf(f, "separator\n");
      else if (n.entry == PlatMenuEntry::Popup)
        std::fprintf(f, "menu: %s\n", text);
      else
        std::fprintf(f, "item %d%s%s: %s\n", n.id, n.flags & PlatMenuChecked ? " checked" : "",
                     n.flags & PlatMenuGrayed ? " greyed" : "", text);
    }
  }
  // Output is buffered, so a full disk may show only when the file is closed.
  if (std::fclose(f) != 0)
    std::fprintf(stderr, "marrowline: cannot write %s (%s)\n", gPopupLog.c_str(),
                 std::strerror(errno));
}

}  // namespace

// Brings the runner back to its starting state. gInput, gDialogEvents and gNextInput have to be
// cleared together because they refer to each other by index. The clock and the answers already
// queued for boxes are not touched.
void PlatRunnerReset() {
  gFrames = 0;
  gStepMs = 16;
  gFramesDone = 0;
  gQuitPosted = false;
  gShotFailures = 0;
  gShots.clear();
  gDialogShots.clear();
  gInput.clear();
  gDialogEvents.clear();
  gNextInput = 0;
  gPopupLog.clear();
}

bool PlatRunnerSetPopupLog(const char* hostPath) {
  gPopupLog.clear();
  // Opening for writing empties an old log and shows at once whether the path can be written. The
  // path is kept only on success, so a null, empty or failing path leaves logging off.
  std::FILE* f = hostPath && *hostPath ? std::fopen(hostPath, "wb") : nullptr;
  if (!f || std::fclose(f) != 0) return false;
  gPopupLog = hostPath;
  return true;
}

// 0, also the result of a negative number, means no limit: PlatFrameEnd then never posts the quit.
void PlatRunnerSetFrames(int32_t frames) { gFrames = std::max(frames, 0); }

void PlatRunnerSetStep(int32_t ms) { gStepMs = std::max(ms, 0); }

bool PlatRunnerAddShot(int32_t frame, const char* hostPath) {
  if (!hostPath || frame < 0 || static_cast<int32_t>(gShots.size()) >= kShotMax) return false;
  gShots.push_back(Shot{frame, hostPath});
  return true;
}

// Events gather in a local list and join gInput only when the whole text has parsed, so a script
// with a bad line delivers none of its events. Scripts may be loaded one after another, even
// during a run.
bool PlatRunnerLoadInput(const char* text, int32_t* badLine, PlatInputFault* fault,
                         std::string* badWord) {
  PlatInputFault local;
  if (!fault) fault = &local;
  *fault = PlatInputFault::None;
  std::string word;
  if (badWord) badWord->clear();
  std::vector<InputEvent> events;
  int32_t number = 0;
  const char* p = text ? text : "";
  while (*p) {
    const char* end = std::strchr(p, '\n');
    size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
    ++number;
    InputEvent ev{};
    bool has = false;
    PlatInputFault lineFault = PlatInputFault::None;
    if (!ParseLine(std::string(p, n), &ev, &has, &lineFault, &word)) {
      if (badLine) *badLine = number;
      if (badWord) *badWord = word;
      *fault = lineFault;
      return false;
    }
    // Only lines that hold an event count towards the limit, together with those loaded earlier,
    // delivered or not.
    if (has && static_cast<int32_t>(gInput.size() + events.size()) >= kPlatInputMax) {
      if (badLine) *badLine = number;
      *fault = PlatInputFault::TooManyEvents;
      return false;
    }
    if (has) events.push_back(ev);
    p += n;
    if (*p == '\n') ++p;
  }
  gInput.insert(gInput.end(), events.begin(), events.end());
  // Only the undelivered tail is sorted, so gNextInput stays right. Stability keeps file order
  // within a frame, and puts an earlier script's events before a later one's for the same frame.
  std::stable_sort(gInput.begin() + static_cast<std::ptrdiff_t>(gNextInput), gInput.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  if (badLine) *badLine = 0;
  return true;
}

bool PlatRunnerLoadInputFile(const char* hostPath, int32_t* badLine, PlatInputFault* fault,
                             std::string* badWord) {
  PlatInputFault local;
  if (!fault) fault = &local;
  if (badWord) badWord->clear();
  *fault = PlatInputFault::Unreadable;
  if (badLine) *badLine = 0;
  std::FILE* f = hostPath ? std::fopen(hostPath, "rb") : nullptr;
  if (!f) return false;
  std::string text;
  char buf[4096];
  size_t n;
  // The loop ends with n at 0 at the end of the file or on an error, and with n above 0 only when
  // the next piece would pass the limit; the test after the error check relies on that.
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 &&
         text.size() + n <= static_cast<size_t>(kInputFileMax))
    text.append(buf, n);
  const bool error = std::ferror(f) != 0;
  // Saved because fclose may change errno, which is put back for a caller that wants the reason.
  const int reason = errno;
  std::fclose(f);
  if (error) {
    errno = reason;
    return false;
  }
  if (n > 0) {
    *fault = PlatInputFault::TooLarge;
    return false;
  }
  if (const size_t nul = text.find('\0'); nul != std::string::npos) {
    *fault = PlatInputFault::NulByte;
    if (badLine)
      *badLine = 1 + static_cast<int32_t>(std::count(
                         text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n'));
    return false;
  }
  return PlatRunnerLoadInput(text.c_str(), badLine, fault, badWord);
}

bool PlatRunnerAddDialogShot(int32_t frame, const char* hostPath) {
  if (!hostPath || frame < 0 || static_cast<int32_t>(gDialogShots.size()) >= kShotMax) return false;
  gDialogShots.push_back(Shot{frame, hostPath});
  return true;
}

// True only for a run without a frame limit whose script is used up; a limited run still has its
// own end to come.
bool PlatRunnerAwaitsNothing() { return gFrames == 0 && gNextInput >= gInput.size(); }

bool PlatRunnerInputOver() {
  return PlatWindowBackendInUse() == PlatBackend::Headless && PlatRunnerAwaitsNothing();
}

int64_t PlatRunnerFramesDone() { return gFramesDone; }

void PlatRunnerSetFramesDone(int64_t frames) { gFramesDone = std::max<int64_t>(frames, 0); }

void PlatRunnerSayShotsNotReached() {
  // Frames count from 0, so after 100 frames the last one was 99 and a shot for frame 100 was not
  // reached.
  for (const std::vector<Shot>* shots : {&gShots, &gDialogShots})
    for (const Shot& s : *shots)
      if (s.frame >= gFramesDone)
        std::fprintf(stderr,
                     "marrowline: the %sshot %s of frame %d was not written: the run ended after "
                     "%lld frames, before that frame\n",
                     shots == &gShots ? "" : "dialog ", s.path.c_str(), s.frame,
                     static_cast<long long>(gFramesDone));
}

int32_t PlatRunnerShotFailures() {
  // Nothing is counted twice: gShotFailures holds shots whose frame came, this holds those whose
  // frame did not. Before the run ends, shots still to come count as missed.
  int32_t missed = 0;
  for (const Shot& s : gShots) missed += s.frame >= gFramesDone ? 1 : 0;
  for (const Shot& s : gDialogShots) missed += s.frame >= gFramesDone ? 1 : 0;
  return gShotFailures + missed;
}

void PlatFrameEnd() {
  // The number of the frame now ending, from 0, while gFramesDone already includes it.
  const int64_t frame = gFramesDone++;
  bool due = false;
  for (const Shot& s : gShots) due = due || s.frame == frame;
  // Paints are flushed only for a frame with a shot, and once before all its shots, so they show
  // the same state.
  if (due) {
    FlushPaints();
    for (const Shot& s : gShots)
      if (s.frame == frame) WriteShot(s);
  }
  for (const Shot& s : gDialogShots)
    if (s.frame == frame) WriteDialogShot(s);
  WritePopups(frame);
  // A fixed step per frame makes headless time depend on the frame count rather than on the speed
  // of the machine.
  if (PlatWindowBackendInUse() == PlatBackend::Headless) WinClockStep(gStepMs);
  // The events of the next frame reach the queue now.
  while (gNextInput < gInput.size() && gInput[gNextInput].frame <= frame + 1)
    Deliver(gInput[gNextInput++]);
  // With a limit of 3 this is first true at the end of frame 2, when gFramesDone becomes 3. The
  // flag keeps later calls from posting again if the program runs on for some frames. The main
  // window is asked to go if there is one; otherwise the quit is posted directly.
  if (gFrames > 0 && gFramesDone >= gFrames && !gQuitPosted) {
    gQuitPosted = true;
    if (PlatWindow main = MainWindow())
      PlatPostMessage(main, PlatMsgKind::Destroy, 0);
    else
      PlatPostQuit(0);
  }
}

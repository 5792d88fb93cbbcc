// The input-method switches and the clipboard of both backends.
#include <gtk/gtk.h>

#include <atomic>
#include <mutex>
#include <string>

#include "platform/common/text/text.h"
#include "platform/desktop/gtk_app.h"
#include "platform/plat_input.h"
#include "platform/plat_sys.h"

namespace {

// Keeps the input-method switches as two flags and carries clipboard text either through GTK or
// through a string in this process. DesktopClipboard picks the route afresh on every call, so text
// set in memory is not moved over should GTK become ready later. GTK holds UTF-8 and the callers
// use Shift-JIS, so that route converts in both directions; the in-memory route keeps the bytes as
// given, under gClipLock.
std::atomic<bool> gImeOpen{false};
std::atomic<bool> gImeEnabled{true};
std::mutex gClipLock;
bool gClipHasText = false;
std::string gClipText;  // headless: Shift-JIS

bool DesktopClipboard() { return PlatBackendInUse() == PlatBackend::Desktop && DtGtkReady(); }

}  // namespace

void PlatImeSetOpen(bool open) { gImeOpen = open; }
void PlatImeSetEnabled(bool enabled) { gImeEnabled = enabled; }
// Disabling hides the open state without clearing it, so enabling again brings it back.
bool PlatImeIsOpen() { return gImeOpen && gImeEnabled; }
bool PlatImeIsEnabled() { return gImeEnabled; }

bool PlatClipboardSetText(const char* sjis) {
  std::string text = sjis ? sjis : "";
  if (DesktopClipboard()) {
    std::string utf8 = TextSjisToUtf8Lossy(text);
    GtkClipboard* clip = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (!clip) return false;
    gtk_clipboard_set_text(clip, utf8.c_str(), static_cast<gint>(utf8.size()));
    gtk_clipboard_store(clip);
    return true;
  }
  std::lock_guard lock(gClipLock);
  gClipText = text;
  gClipHasText = true;
  return true;
}

int32_t PlatClipboardGetText(char* out, int32_t size) {
  std::string sjis;
  if (DesktopClipboard()) {
    gchar* utf8 = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    if (!utf8) return -1;
    std::string u = utf8;
    g_free(utf8);
    // Characters with no Shift-JIS form are dropped one by one.
    for (size_t i = 0; i < u.size();) {
      size_t len = 1;
      unsigned char c = static_cast<unsigned char>(u[i]);
      if (c >= 0xF0)
        len = 4;
      else if (c >= 0xE0)
        len = 3;
      else if (c >= 0xC0)
        len = 2;
      std::string part;
      if (TextUtf8ToSjis(std::string_view(u).substr(i, len), &part)) sjis += part;
      i += len;
    }
  } else {
    std::lock_guard lock(gClipLock);
    // The -1 keeps a clipboard without text apart from an empty text, whose length is 0.
    if (!gClipHasText) return -1;
    sjis = gClipText;
  }
  // No buffer means a question for the length, which leaves out the NUL.
  if (!out || size <= 0) return static_cast<int32_t>(sjis.size());
  return static_cast<int32_t>(TextCopyWhole(sjis, out, static_cast<size_t>(size)));
}

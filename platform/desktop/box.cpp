// Desktop message boxes: a modal GTK message dialog. GTK may only be used on the main thread; a
// box asked for on another thread gets no dialog (0) and the caller answers it headlessly.
#include <gtk/gtk.h>

#include <string>
#include <thread>

#include "platform/common/text/text.h"
#include "platform/common/window/box_backend.h"
#include "platform/desktop/gtk_app.h"
#include "platform/plat_sys.h"

namespace {

const std::thread::id gMainThread = std::this_thread::get_id();

GtkMessageType MessageType(PlatBoxIcon icon) {
  switch (icon) {
    case PlatBoxIcon::Error:
      return GTK_MESSAGE_ERROR;
    case PlatBoxIcon::Question:
      return GTK_MESSAGE_QUESTION;
    case PlatBoxIcon::Warning:
      return GTK_MESSAGE_WARNING;
    case PlatBoxIcon::Information:
      return GTK_MESSAGE_INFO;
    case PlatBoxIcon::None:
      break;
  }
  return GTK_MESSAGE_OTHER;
}

const char* ButtonLabel(int32_t result) {
  switch (result) {
    case kPlatBoxYes:
      return "_Yes";
    case kPlatBoxNo:
      return "_No";
    case kPlatBoxCancel:
      return "_Cancel";
  }
  return "_OK";
}

struct BoxWatch {
  GtkWidget* dialog;
  guint source;  // 0 once it fired
};

gboolean WatchForEnd(gpointer data) {
  BoxWatch* watch = static_cast<BoxWatch*>(data);
  if (!PlatEndSignal() && !DtDisplayLost()) return G_SOURCE_CONTINUE;
  watch->source = 0;
  gtk_dialog_response(GTK_DIALOG(watch->dialog), GTK_RESPONSE_DELETE_EVENT);
  return G_SOURCE_REMOVE;
}

}  // namespace

int32_t DtBoxAsk(const BoxRequest& req) {
  if (std::this_thread::get_id() != gMainThread || !DtGtkReady()) return 0;
  std::string text = req.utf8 ? req.text : TextSjisToUtf8Lossy(req.text);
  std::string caption = req.utf8 ? req.caption : TextSjisToUtf8Lossy(req.caption);
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageType(req.icon),
                                             GTK_BUTTONS_NONE, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  for (int32_t i = 0; i < BoxButtonCount(req.buttons); ++i) {
    int32_t result = BoxButtonResult(req.buttons, i);
    gtk_dialog_add_button(GTK_DIALOG(dialog), ButtonLabel(result), result);
  }
  gtk_dialog_set_default_response(GTK_DIALOG(dialog),
                                  BoxButtonResult(req.buttons, req.defaultButton));
  // An end signal or the display lost while the box waits dismisses it, so the game can end.
  BoxWatch watch{dialog, 0};
  watch.source = g_timeout_add(100, WatchForEnd, &watch);
  gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  if (watch.source) g_source_remove(watch.source);
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
  return BoxOffers(req.buttons, response) ? response : BoxDismissResult(req.buttons);
}

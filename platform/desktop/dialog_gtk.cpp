// The desktop dialog presenter: mirrors each dialog of the model into a GtkWindow holding a
// GtkFixed on which every control is a GTK widget at its pixel rectangle, and feeds what the
// user does back through plat_dialog_host.h, so that the model (never the toolkit) holds what
// the game reads. The dialog's own area and the picture controls are drawing areas showing the
// model's pixels (cairo RGB24 has the byte order of our BGRA pictures).
#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/dialog/dialog_model.h"
#include "platform/common/text/text.h"
#include "platform/common/text/ui_font.h"
#include "platform/desktop/dialog_gtk.h"
#include "platform/desktop/window_gtk.h"
#include "platform/plat_dialog_host.h"

namespace {

constexpr int kCheckColumnWidth = 20;  // list views: the column of the check boxes

// What a signal handler needs: the dialog and the control (-1 the dialog itself).
struct Ref {
  PlatDialog dialog;
  int32_t index;
};

struct CtlHost {
  Ref* ref = nullptr;          // what its signal handlers are given
  GtkWidget* outer = nullptr;  // what sits on the fixed
  GtkWidget* inner = nullptr;  // what the user works (a button, an entry, a tree view...)
  GtkWidget* label = nullptr;  // the text of statics and group boxes
  GtkWidget* none = nullptr;   // radio buttons: the hidden member that lets the button go clear
  GtkWidget* down = nullptr;   // up-down controls: the lower arrow
  GtkListStore* store = nullptr;
  GtkCssProvider* font = nullptr;
  int32_t columns = -1;  // list views: the columns the store was built for
  bool checkBoxes = false;
  std::vector<DlgRow> shownRows;  // list views: the rows as the store holds them now
  bool dirty = false;             // the model changed it since it was last copied
};

struct DlgHost {
  PlatDialog dialog = 0;
  std::vector<guint> timers;  // GLib sources that end a wait when a dialog timer is due
  GtkWidget* top = nullptr;
  GtkWidget* fixed = nullptr;
  GtkWidget* area = nullptr;  // the dialog's own pixels
  std::vector<CtlHost> controls;
  int32_t updating = 0;      // set while the model is copied into the widgets
  std::set<guint> keysDown;  // list views: keys held, so a repeat is told apart
  std::vector<std::unique_ptr<Ref>> refs;
  guint copySource = 0;  // the idle source that copies the changed controls into the widgets
  // The place and size last told to the display, and those it has not reported back yet, oldest
  // first: a report of an older one is the echo of a request since overtaken, not the user's.
  std::pair<int, int> placeTold{-1, -1}, sizeTold{-1, -1};
  std::vector<std::pair<int, int>> placesAsked, sizesAsked;
  // Set once the display has shown the window: before that, a window manager that takes the
  // window on reports the places it passes it through (its frame at 0, 0 among them).
  bool mapped = false;
};

DlgHost gHosts[kDlgSlots];

DlgHost* HostOf(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  return s ? static_cast<DlgHost*>(s->host) : nullptr;
}

// While the model's state is copied into a widget its signals are not the user's.
struct Updating {
  explicit Updating(DlgHost* h) : host(h) { ++host->updating; }
  ~Updating() { --host->updating; }
  DlgHost* host;
};

// The records a dialog's signal handlers are given live as long as its widgets: they go when the
// dialog's window is destroyed, which disconnects every handler.
Ref* MakeRef(DlgHost& host, int32_t index) {
  host.refs.push_back(std::make_unique<Ref>(Ref{host.dialog, index}));
  return host.refs.back().get();
}

// The control behind a signal, when the user (not the model) made it.
DlgControl* UserControl(const Ref* ref, DlgHost** host) {
  DlgSlot* s = DlgModelSlot(ref->dialog);
  DlgHost* h = s ? static_cast<DlgHost*>(s->host) : nullptr;
  const bool live =
      h && !h->updating && ref->index >= 0 && ref->index < static_cast<int32_t>(s->controls.size());
  *host = live ? h : nullptr;
  return live ? &s->controls[static_cast<size_t>(ref->index)] : nullptr;
}

std::string Utf8(const std::string& sjis) { return TextSjisToUtf8Lossy(sjis); }

// A control's text as GTK shows a label: "&" marks an access key ("_" for GTK), "&&" is "&".
std::string Mnemonic(const std::string& sjis) {
  std::string utf8 = Utf8(sjis), out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '_') {
      out += "__";
    } else if (utf8[i] == '&') {
      if (i + 1 < utf8.size() && utf8[i + 1] == '&') {
        out += '&';
        ++i;
      } else {
        out += '_';
      }
    } else {
      out += utf8[i];
    }
  }
  return out;
}

std::string Sjis(const char* utf8) {
  std::string out;
  if (!TextUtf8ToSjis(utf8 ? utf8 : "", &out)) out = TextSjisToUtf8Lossy("");
  return out;
}

gboolean DrawImage(cairo_t* cr, const std::vector<uint8_t>& pixels, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * h * 4) return FALSE;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      const_cast<uint8_t*>(pixels.data()), CAIRO_FORMAT_RGB24, w, h, w * 4);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(surface);
  return FALSE;
}

gboolean OnDrawDialog(GtkWidget*, cairo_t* cr, gpointer data) {
  DlgSlot* s = DlgModelSlot(static_cast<Ref*>(data)->dialog);
  return s ? DrawImage(cr, s->image, s->clientWidth, s->clientHeight) : FALSE;
}

gboolean OnDrawPicture(GtkWidget*, cairo_t* cr, gpointer data) {
  const Ref* ref = static_cast<Ref*>(data);
  DlgSlot* s = DlgModelSlot(ref->dialog);
  if (!s || ref->index >= static_cast<int32_t>(s->controls.size())) return FALSE;
  const DlgControl& c = s->controls[static_cast<size_t>(ref->index)];
  return DrawImage(cr, c.image, c.imageWidth, c.imageHeight);
}

// ---- the user's doing ----

void OnClicked(GtkButton*, gpointer data) {
  DlgHost* h;
  if (DlgControl* c = UserControl(static_cast<Ref*>(data), &h)) PlatDlgInputClick(h->dialog, c->id);
}

void OnToggled(GtkToggleButton* button, gpointer data) {
  DlgHost* h;
  DlgControl* c = UserControl(static_cast<Ref*>(data), &h);
  if (!c) return;
  // A radio button tells only of becoming checked; the model clears the others of its group.
  if (c->kind == PlatCtl::Radio && !gtk_toggle_button_get_active(button)) return;
  PlatDlgInputClick(h->dialog, c->id);
}

void OnEntryChanged(GtkEditable* editable, gpointer data) {
  DlgHost* h;
  if (DlgControl* c = UserControl(static_cast<Ref*>(data), &h))
    PlatDlgInputType(h->dialog, c->id, Sjis(gtk_entry_get_text(GTK_ENTRY(editable))).c_str());
}

void OnBufferChanged(GtkTextBuffer* buffer, gpointer data) {
  DlgHost* h;
  DlgControl* c = UserControl(static_cast<Ref*>(data), &h);
  if (!c) return;
  GtkTextIter a, b;
  gtk_text_buffer_get_bounds(buffer, &a, &b);
  gchar* text = gtk_text_buffer_get_text(buffer, &a, &b, FALSE);
  PlatDlgInputType(h->dialog, c->id, Sjis(text).c_str());
  g_free(text);
}

// Files dropped from a file manager arrive as a list of URIs; the local ones are handed on.
void OnDragReceived(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* selection,
                    guint, guint time, gpointer data) {
  DlgHost* h;
  DlgControl* c = UserControl(static_cast<Ref*>(data), &h);
  std::vector<std::string> paths;
  gchar** uris = gtk_selection_data_get_uris(selection);
  for (gchar** u = uris; c && u && *u; ++u) {
    gchar* file = g_filename_from_uri(*u, nullptr, nullptr);
    std::string sjis;
    if (file && TextUtf8ToSjis(file, &sjis)) paths.push_back(sjis);
    g_free(file);
  }
  g_strfreev(uris);
  bool taken = c && !paths.empty() && PlatDlgInputDropFiles(h->dialog, c->id, paths);
  gtk_drag_finish(context, taken, FALSE, time);
}

gboolean OnFocusIn(GtkWidget*, GdkEvent*, gpointer data) {
  DlgHost* h;
  if (DlgControl* c = UserControl(static_cast<Ref*>(data), &h)) PlatDlgInputFocus(h->dialog, c->id);
  return FALSE;
}

void OnScale(GtkRange* range, gpointer data) {
  DlgHost* h;
  if (DlgControl* c = UserControl(static_cast<Ref*>(data), &h))
    PlatDlgInputTrack(h->dialog, c->id, static_cast<int32_t>(gtk_range_get_value(range)));
}

gboolean OnScrollBar(GtkRange*, GtkScrollType type, gdouble value, gpointer data) {
  DlgHost* h;
  DlgControl* c = UserControl(static_cast<Ref*>(data), &h);
  if (!c) return TRUE;
  int32_t code = kPlatScrollThumbTrack;
  switch (type) {
    case GTK_SCROLL_STEP_BACKWARD:
    case GTK_SCROLL_STEP_UP:
    case GTK_SCROLL_STEP_LEFT:
      code = kPlatScrollLineUp;
      break;
    case GTK_SCROLL_STEP_FORWARD:
    case GTK_SCROLL_STEP_DOWN:
    case GTK_SCROLL_STEP_RIGHT:
      code = kPlatScrollLineDown;
      break;
    case GTK_SCROLL_PAGE_BACKWARD:
    case GTK_SCROLL_PAGE_UP:
    case GTK_SCROLL_PAGE_LEFT:
      code = kPlatScrollPageUp;
      break;
    case GTK_SCROLL_PAGE_FORWARD:
    case GTK_SCROLL_PAGE_DOWN:
    case GTK_SCROLL_PAGE_RIGHT:
      code = kPlatScrollPageDown;
      break;
    case GTK_SCROLL_START:
      code = kPlatScrollTop;
      break;
    case GTK_SCROLL_END:
      code = kPlatScrollBottom;
      break;
    default:
      break;
  }
  PlatDlgInputScroll(h->dialog, c->id, code, static_cast<int32_t>(value));
  return TRUE;  // the game moves the bar
}

void OnSpin(GtkButton* button, gpointer data) {
  DlgHost* h;
  DlgControl* c = UserControl(static_cast<Ref*>(data), &h);
  if (!c) return;
  bool down =
      GTK_WIDGET(button) == h->controls[static_cast<size_t>(static_cast<Ref*>(data)->index)].down;
  PlatDlgInputSpin(h->dialog, c->id, down ? -1 : 1);
}

int32_t CursorRow(GtkTreeView* view) {
  GtkTreePath* path = nullptr;
  gtk_tree_view_get_cursor(view, &path, nullptr);
  int32_t row = path ? gtk_tree_path_get_indices(path)[0] : -1;
  if (path) gtk_tree_path_free(path);
  return row;
}

void OnSelection(GtkTreeSelection* selection, gpointer data) {
  DlgHost* h;
  DlgControl* c = UserControl(static_cast<Ref*>(data), &h);
  if (!c) return;
  GtkTreeView* view = gtk_tree_selection_get_tree_view(selection);
  int32_t row = CursorRow(view);
  if (row < 0) return;
  // The person changed what the store shows selected: the next copy writes every row again, so
  // the model's selection is what stays shown.
  h->controls[static_cast<size_t>(static_cast<Ref*>(data)->index)].shownRows.clear();
  if (c->kind != PlatCtl::ListView) {
    if (row != c->selection) PlatDlgInputSelect(h->dialog, c->id, row);
    return;
  }
  // The rows GTK shows selected; a click on one row alone is a plain click, anything else came
  // with Ctrl or Shift and turns over each row whose selection differs, the cursor's last.
  std::vector<int32_t> differ;
  int32_t count = static_cast<int32_t>(c->rows.size()), selected = 0;
  for (int32_t i = 0; i < count; ++i) {
    GtkTreePath* path = gtk_tree_path_new_from_indices(i, -1);
    bool on = gtk_tree_selection_path_is_selected(selection, path);
    gtk_tree_path_free(path);
    selected += on ? 1 : 0;
    if (on != ((c->rows[static_cast<size_t>(i)].state & kPlatLvSelected) != 0) && i != row)
      differ.push_back(i);
  }
  PlatDialog d = h->dialog;
  int32_t id = c->id;
  GtkTreePath* cursor = gtk_tree_path_new_from_indices(row, -1);
  bool cursorOn = gtk_tree_selection_path_is_selected(selection, cursor);
  gtk_tree_path_free(cursor);
  if (selected == 1 && cursorOn) {
    PlatDlgInputSelect(d, id, row);
    return;
  }
  for (int32_t i : differ) PlatDlgInputSelectMore(d, id, i);
  if (cursorOn != (PlatListViewGetState(d, id, row, kPlatLvSelected) != 0))
    PlatDlgInputSelectMore(d, id, row);
}

// The first row the list shows, -1 when it shows none.
int32_t FirstShownRow(GtkTreeView* view) {
  GtkTreePath *start = nullptr, *end = nullptr;
  if (!gtk_tree_view_get_visible_range(view, &start, &end)) return -1;
  int32_t row = gtk_tree_path_get_indices(start)[0];
  gtk_tree_path_free(start);
  gtk_tree_path_free(end);
  return row;
}

void OnListScrolled(GtkAdjustment*, gpointer data) {
  DlgHost* h;
  DlgControl* c = UserControl(static_cast<Ref*>(data), &h);
  if (!c) return;
  int32_t top = FirstShownRow(
      GTK_TREE_VIEW(h->controls[static_cast<size_t>(static_cast<Ref*>(data)->index)].inner));
  if (top >= 0 && top != c->topRow) PlatDlgInputScrollRows(h->dialog, c->id, top);
}

// What the list shows once it has its size: the height of its rows and of what is no row
// (header, frame, a scroll bar), which the model's rows, pages and scrolling then follow.
void OnListAllocated(GtkWidget* widget, GdkRectangle*, gpointer data) {
  DlgSlot* s = DlgModelSlot(static_cast<Ref*>(data)->dialog);
  DlgHost* h = HostOf(static_cast<Ref*>(data)->dialog);
  const int32_t index = static_cast<Ref*>(data)->index;
  if (!s || !h || index < 0 || index >= static_cast<int32_t>(h->controls.size())) return;
  GtkTreeView* view = GTK_TREE_VIEW(widget);
  GtkTreePath* first = gtk_tree_path_new_first();
  GdkRectangle row{}, shown{};
  GtkTreeIter it;
  const bool rows = gtk_tree_model_get_iter_first(gtk_tree_view_get_model(view), &it);
  if (rows) gtk_tree_view_get_background_area(view, first, nullptr, &row);
  gtk_tree_path_free(first);
  gtk_tree_view_get_visible_rect(view, &shown);
  const int other =
      gtk_widget_get_allocated_height(h->controls[static_cast<size_t>(index)].outer) - shown.height;
  if (rows && row.height > 0 && other >= 0)
    PlatDlgInputListGeometry(h->dialog, s->controls[static_cast<size_t>(index)].id, row.height,
                             other);
}

void OnCombo(GtkComboBox* combo, gpointer data) {
  DlgHost* h;
  if (DlgControl* c = UserControl(static_cast<Ref*>(data), &h))
    PlatDlgInputSelect(h->dialog, c->id, gtk_combo_box_get_active(combo));
}

void OnCheckCell(GtkCellRendererToggle* cell, gchar* path, gpointer data) {
  DlgHost* h;
  DlgControl* c = UserControl(static_cast<Ref*>(data), &h);
  if (!c) return;
  int32_t row = static_cast<int32_t>(g_ascii_strtoll(path, nullptr, 10));
  PlatDlgInputItemCheck(h->dialog, c->id, row, gtk_cell_renderer_toggle_get_active(cell) ? 0 : 1);
}

// The virtual key of a key event, for the letters, digits and keys list views are told of.
int32_t KeyOf(guint keyval) {
  guint k = gdk_keyval_to_upper(keyval);
  if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return static_cast<int32_t>(k);
  switch (keyval) {
    case GDK_KEY_Up:
      return PlatVkUp;
    case GDK_KEY_Down:
      return PlatVkDown;
    case GDK_KEY_Left:
      return PlatVkLeft;
    case GDK_KEY_Right:
      return PlatVkRight;
    case GDK_KEY_Delete:
      return PlatVkDelete;
    case GDK_KEY_Return:
      return PlatVkEnter;
    default:
      return 0;
  }
}

gboolean OnListKey(GtkWidget*, GdkEventKey* e, gpointer data) {
  DlgHost* h;
  DlgControl* c = UserControl(static_cast<Ref*>(data), &h);
  if (!c) return FALSE;
  if (e->type == GDK_KEY_RELEASE) {
    h->keysDown.erase(e->keyval);
    return FALSE;
  }
  bool repeat = !h->keysDown.insert(e->keyval).second;
  if (int32_t vk = KeyOf(e->keyval)) PlatDlgInputKey(h->dialog, c->id, vk, repeat);
  return FALSE;  // the list still moves its cursor
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  PlatDlgInputClose(static_cast<Ref*>(data)->dialog);
  return TRUE;  // the model decides whether it goes
}

gboolean OnKey(GtkWidget* top, GdkEventKey* e, gpointer data) {
  PlatDialog d = static_cast<Ref*>(data)->dialog;
  if (e->keyval == GDK_KEY_Escape) return PlatDlgInputEscape(d) ? TRUE : FALSE;
  if (e->keyval != GDK_KEY_Return && e->keyval != GDK_KEY_KP_Enter) return FALSE;
  // A focused button or a text of several lines takes Enter itself.
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
  if (focus && (GTK_IS_BUTTON(focus) || GTK_IS_TEXT_VIEW(focus))) return FALSE;
  return PlatDlgInputEnter(d) ? TRUE : FALSE;
}

// True when the report is the echo of a request since overtaken: a value asked before the last
// one asked (the display may report it more than once). The values asked before it are
// forgotten; a value never asked is the user's (or the window manager's) doing and forgets all.
bool Overtaken(std::vector<std::pair<int, int>>* asked, std::pair<int, int> reported) {
  auto it = std::find(asked->begin(), asked->end(), reported);
  if (it == asked->end()) {
    asked->clear();
    return false;
  }
  asked->erase(asked->begin(), it);
  return asked->size() > 1;
}

gboolean OnConfigure(GtkWidget* top, GdkEventConfigure* e, gpointer data) {
  PlatDialog d = static_cast<Ref*>(data)->dialog;
  DlgSlot* s = DlgModelSlot(d);
  DlgHost* h = HostOf(d);
  if (!s || !h || h->updating || !h->mapped) return FALSE;
  // The window manager's frame lies outside: the window is the client area, placed where
  // gtk_window_move places it (the frame's corner where there is a frame). The event carries
  // the new size; the window's own record of it is brought up to date only after this handler.
  int x = 0, y = 0;
  gtk_window_get_position(GTK_WINDOW(top), &x, &y);
  const int w = e->width, ht = e->height;
  const bool staleSize = Overtaken(&h->sizesAsked, {w, ht});
  const bool stalePlace = Overtaken(&h->placesAsked, {x, y});
  if (!staleSize && (w != s->clientWidth || ht != s->clientHeight)) {
    PlatRect r{x, y, x + w, y + ht};
    PlatDlgInputResize(d, 8, r);
  } else if (!stalePlace && (x != s->outer.left || y != s->outer.top)) {
    PlatDlgInputMove(d, x, y);
  }
  return FALSE;
}

// The display shows the window, or no longer does; the model's place and size wait for it.
gboolean OnMapped(GtkWidget*, GdkEvent* e, gpointer data) {
  if (DlgHost* h = HostOf(static_cast<Ref*>(data)->dialog)) h->mapped = e->type == GDK_MAP;
  return FALSE;
}

// ---- building and copying ----

void SetFont(CtlHost& ch, const DlgControl& c) {
  GtkWidget* target = ch.label ? ch.label : ch.inner;
  if (!target) return;
  GtkStyleContext* style = gtk_widget_get_style_context(target);
  if (ch.font) {
    gtk_style_context_remove_provider(style, GTK_STYLE_PROVIDER(ch.font));
    g_object_unref(ch.font);
    ch.font = nullptr;
  }
  std::string family;
  if (c.fontFace.empty() || !UiFaceFamily(c.fontFace.c_str(), &family)) return;
  // The height asked for is the cell's; a face's em is about nine tenths of it.
  std::string css = "* { font-family: \"" + family +
                    "\"; font-size: " + std::to_string(std::max(c.fontPixels * 9 / 10, 1)) +
                    "px; }";
  ch.font = gtk_css_provider_new();
  gtk_css_provider_load_from_data(ch.font, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(ch.font),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

GtkWidget* Scrolled(GtkWidget* child) {
  GtkWidget* sw = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(sw), GTK_SHADOW_IN);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(sw), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_container_add(GTK_CONTAINER(sw), child);
  return sw;
}

GtkWidget* MakeTree(Ref* ref) {
  GtkWidget* view = gtk_tree_view_new();
  gtk_tree_view_set_enable_search(GTK_TREE_VIEW(view), FALSE);
  g_signal_connect(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)), "changed",
                   G_CALLBACK(OnSelection), ref);
  return view;
}

void Build(DlgHost& h, int32_t index) {
  DlgSlot* s = DlgModelSlot(h.dialog);
  const DlgControl& c = s->controls[static_cast<size_t>(index)];
  CtlHost& ch = h.controls[static_cast<size_t>(index)];
  Ref* ref = ch.ref = MakeRef(h, index);
  switch (c.kind) {
    case PlatCtl::Static: {
      ch.label = gtk_label_new(nullptr);
      gtk_label_set_line_wrap(GTK_LABEL(ch.label), TRUE);
      gtk_label_set_line_wrap_mode(GTK_LABEL(ch.label), PANGO_WRAP_WORD_CHAR);
      float x = (c.style & PlatCsCenter) ? 0.5f : (c.style & PlatCsRight) ? 1.0f : 0.0f;
      gtk_label_set_xalign(GTK_LABEL(ch.label), x);
      gtk_label_set_yalign(GTK_LABEL(ch.label), (c.style & PlatCsSunken) ? 0.5f : 0.0f);
      gtk_label_set_justify(GTK_LABEL(ch.label), x == 0.5f   ? GTK_JUSTIFY_CENTER
                                                 : x == 1.0f ? GTK_JUSTIFY_RIGHT
                                                             : GTK_JUSTIFY_LEFT);
      if (c.style & (PlatCsEtchedHorz | PlatCsEtchedVert)) {
        ch.outer = gtk_separator_new((c.style & PlatCsEtchedHorz) ? GTK_ORIENTATION_HORIZONTAL
                                                                  : GTK_ORIENTATION_VERTICAL);
        gtk_widget_set_valign(ch.outer, GTK_ALIGN_START);
      } else if (c.style & (PlatCsSunken | PlatCsBlackFrame | PlatCsWhiteFrame)) {
        ch.outer = gtk_frame_new(nullptr);
        gtk_frame_set_shadow_type(GTK_FRAME(ch.outer),
                                  (c.style & PlatCsSunken) ? GTK_SHADOW_IN : GTK_SHADOW_ETCHED_IN);
        gtk_container_add(GTK_CONTAINER(ch.outer), ch.label);
      } else {
        ch.outer = ch.label;
      }
      break;
    }
    case PlatCtl::Picture:
      ch.outer = gtk_drawing_area_new();
      g_signal_connect(ch.outer, "draw", G_CALLBACK(OnDrawPicture), ref);
      break;
    case PlatCtl::Button:
      ch.outer = ch.inner = gtk_button_new_with_mnemonic("");
      g_signal_connect(ch.inner, "clicked", G_CALLBACK(OnClicked), ref);
      if (c.style & PlatCsDefault) {
        gtk_widget_set_can_default(ch.inner, TRUE);
        gtk_style_context_add_class(gtk_widget_get_style_context(ch.inner), "suggested-action");
      }
      break;
    case PlatCtl::Check:
      ch.outer = ch.inner = gtk_check_button_new_with_mnemonic("");
      g_signal_connect(ch.inner, "toggled", G_CALLBACK(OnToggled), ref);
      break;
    case PlatCtl::Radio:
      // Each button has a group of its own with a hidden member, so the model alone decides
      // which buttons are checked (none at all included).
      ch.none = gtk_radio_button_new(nullptr);
      g_object_ref_sink(ch.none);
      ch.outer = ch.inner =
          gtk_radio_button_new_with_mnemonic_from_widget(GTK_RADIO_BUTTON(ch.none), "");
      g_signal_connect(ch.inner, "toggled", G_CALLBACK(OnToggled), ref);
      break;
    case PlatCtl::Group:
      ch.outer = gtk_frame_new(nullptr);
      gtk_frame_set_label_align(GTK_FRAME(ch.outer), (c.style & PlatCsCenter) ? 0.5f : 0.0f, 0.5f);
      break;
    case PlatCtl::Edit:
      if (c.style & PlatCsMultiLine) {
        ch.inner = gtk_text_view_new();
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(ch.inner), GTK_WRAP_CHAR);
        ch.outer = Scrolled(ch.inner);
        g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(ch.inner)), "changed",
                         G_CALLBACK(OnBufferChanged), ref);
      } else {
        ch.outer = ch.inner = gtk_entry_new();
        gtk_entry_set_has_frame(GTK_ENTRY(ch.inner), TRUE);
        gtk_entry_set_width_chars(GTK_ENTRY(ch.inner), 1);
        g_signal_connect(ch.inner, "changed", G_CALLBACK(OnEntryChanged), ref);
      }
      g_signal_connect(ch.inner, "focus-in-event", G_CALLBACK(OnFocusIn), ref);
      if (c.style & PlatCsAcceptFiles) {
        static const GtkTargetEntry kUris[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
        gtk_drag_dest_set(ch.inner, GTK_DEST_DEFAULT_ALL, kUris, 1, GDK_ACTION_COPY);
        g_signal_connect(ch.inner, "drag-data-received", G_CALLBACK(OnDragReceived), ref);
      }
      break;
    case PlatCtl::Trackbar:
      ch.outer = ch.inner = gtk_scale_new_with_range(
          (c.style & PlatCsVertical) ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL, 0,
          100, 1);
      gtk_scale_set_draw_value(GTK_SCALE(ch.inner), FALSE);
      g_signal_connect(ch.inner, "value-changed", G_CALLBACK(OnScale), ref);
      break;
    case PlatCtl::ListBox:
      ch.store = gtk_list_store_new(1, G_TYPE_STRING);
      ch.inner = MakeTree(ref);
      gtk_tree_view_set_model(GTK_TREE_VIEW(ch.inner), GTK_TREE_MODEL(ch.store));
      gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(ch.inner), FALSE);
      gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(ch.inner), -1, "",
                                                  gtk_cell_renderer_text_new(), "text", 0, nullptr);
      ch.outer = Scrolled(ch.inner);
      break;
    case PlatCtl::ComboBox:
      ch.outer = ch.inner = gtk_combo_box_text_new();
      g_signal_connect(ch.inner, "changed", G_CALLBACK(OnCombo), ref);
      break;
    case PlatCtl::ListView:
      ch.inner = MakeTree(ref);
      gtk_tree_selection_set_mode(
          gtk_tree_view_get_selection(GTK_TREE_VIEW(ch.inner)),
          (c.style & PlatCsSingleSel) ? GTK_SELECTION_SINGLE : GTK_SELECTION_MULTIPLE);
      gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(ch.inner), !(c.style & PlatCsNoHeader));
      g_signal_connect(ch.inner, "key-press-event", G_CALLBACK(OnListKey), ref);
      g_signal_connect(ch.inner, "key-release-event", G_CALLBACK(OnListKey), ref);
      ch.outer = Scrolled(ch.inner);
      g_signal_connect(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(ch.outer)),
                       "value-changed", G_CALLBACK(OnListScrolled), ref);
      g_signal_connect_after(ch.inner, "size-allocate", G_CALLBACK(OnListAllocated), ref);
      break;
    case PlatCtl::StatusBar:
      ch.label = gtk_label_new(nullptr);
      gtk_label_set_xalign(GTK_LABEL(ch.label), 0.0f);
      ch.outer = gtk_frame_new(nullptr);
      gtk_frame_set_shadow_type(GTK_FRAME(ch.outer), GTK_SHADOW_ETCHED_IN);
      gtk_container_add(GTK_CONTAINER(ch.outer), ch.label);
      break;
    case PlatCtl::UpDown:
      ch.outer = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
      ch.inner = gtk_button_new_from_icon_name("pan-up-symbolic", GTK_ICON_SIZE_MENU);
      ch.down = gtk_button_new_from_icon_name("pan-down-symbolic", GTK_ICON_SIZE_MENU);
      gtk_box_pack_start(GTK_BOX(ch.outer), ch.inner, TRUE, TRUE, 0);
      gtk_box_pack_start(GTK_BOX(ch.outer), ch.down, TRUE, TRUE, 0);
      g_signal_connect(ch.inner, "clicked", G_CALLBACK(OnSpin), ref);
      g_signal_connect(ch.down, "clicked", G_CALLBACK(OnSpin), ref);
      break;
    case PlatCtl::ScrollBar:
      ch.outer = ch.inner = gtk_scrollbar_new(
          (c.style & PlatCsVertical) ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL,
          nullptr);
      g_signal_connect(ch.inner, "change-value", G_CALLBACK(OnScrollBar), ref);
      break;
  }
  gtk_fixed_put(GTK_FIXED(h.fixed), ch.outer, c.rect.left, c.rect.top);
  gtk_widget_show_all(ch.outer);
}

void SyncListView(CtlHost& ch, const DlgControl& c) {
  GtkTreeView* view = GTK_TREE_VIEW(ch.inner);
  int32_t columns = static_cast<int32_t>(c.columns.size());
  bool rebuilt = columns != ch.columns || c.checkBoxes != ch.checkBoxes;
  if (rebuilt) {
    while (GtkTreeViewColumn* col = gtk_tree_view_get_column(view, 0))
      gtk_tree_view_remove_column(view, col);
    std::vector<GType> types(static_cast<size_t>(columns) + 1, G_TYPE_STRING);
    types[0] = G_TYPE_BOOLEAN;
    if (ch.store) g_object_unref(ch.store);
    ch.store = gtk_list_store_newv(static_cast<gint>(types.size()), types.data());
    gtk_tree_view_set_model(view, GTK_TREE_MODEL(ch.store));
    if (c.checkBoxes) {
      GtkCellRenderer* toggle = gtk_cell_renderer_toggle_new();
      g_signal_connect(toggle, "toggled", G_CALLBACK(OnCheckCell), ch.ref);
      gtk_tree_view_insert_column_with_attributes(view, -1, "", toggle, "active", 0, nullptr);
      GtkTreeViewColumn* box = gtk_tree_view_get_column(view, 0);
      gtk_tree_view_column_set_sizing(box, GTK_TREE_VIEW_COLUMN_FIXED);
      gtk_tree_view_column_set_fixed_width(box, kCheckColumnWidth);
    }
    for (int32_t k = 0; k < columns; ++k)
      gtk_tree_view_insert_column_with_attributes(view, -1, "", gtk_cell_renderer_text_new(),
                                                  "text", k + 1, nullptr);
    ch.columns = columns;
    ch.checkBoxes = c.checkBoxes;
    ch.shownRows.clear();
  }
  int32_t first = c.checkBoxes ? 1 : 0;
  for (int32_t k = 0; k < columns; ++k) {
    GtkTreeViewColumn* col = gtk_tree_view_get_column(view, k + first);
    gtk_tree_view_column_set_title(col, Utf8(c.columns[static_cast<size_t>(k)].title).c_str());
    gtk_tree_view_column_set_sizing(col, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_fixed_width(col, std::max(c.columns[static_cast<size_t>(k)].width, 1));
    gtk_tree_view_column_set_visible(col, c.columns[static_cast<size_t>(k)].width > 0);
  }
  // Every column has a fixed width, so every row has the height of the first: the list measures
  // one row, not each of its hundreds.
  gtk_tree_view_set_fixed_height_mode(view, TRUE);
  GtkTreeModel* model = GTK_TREE_MODEL(ch.store);
  int32_t have = gtk_tree_model_iter_n_children(model, nullptr);
  int32_t want = static_cast<int32_t>(c.rows.size());
  GtkTreeIter it;
  for (; have > want; --have)
    if (gtk_tree_model_iter_nth_child(model, &it, nullptr, have - 1))
      gtk_list_store_remove(ch.store, &it);
  for (; have < want; ++have) gtk_list_store_append(ch.store, &it);
  // Only the rows that differ from what the store shows are written: a tool window rewrites a
  // few cells a frame, and a list of hundreds of rows is filled one row at a time.
  ch.shownRows.resize(static_cast<size_t>(want), DlgRow{{}, 0, ~0u});
  GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
  bool valid = want > 0 && gtk_tree_model_get_iter_first(model, &it);
  for (int32_t r = 0; r < want && valid; ++r, valid = gtk_tree_model_iter_next(model, &it)) {
    const DlgRow& row = c.rows[static_cast<size_t>(r)];
    DlgRow& shown = ch.shownRows[static_cast<size_t>(r)];
    const uint32_t kShownState = kPlatLvStateImageMask | kPlatLvSelected;
    if (shown.cells == row.cells && (shown.state & kShownState) == (row.state & kShownState))
      continue;
    gtk_list_store_set(ch.store, &it, 0,
                       (row.state & kPlatLvStateImageMask) == kPlatLvChecked ? TRUE : FALSE, -1);
    for (int32_t k = 0; k < columns; ++k) {
      std::string text =
          k < static_cast<int32_t>(row.cells.size()) ? Utf8(row.cells[static_cast<size_t>(k)]) : "";
      gtk_list_store_set(ch.store, &it, k + 1, text.c_str(), -1);
    }
    if (row.state & kPlatLvSelected)
      gtk_tree_selection_select_iter(selection, &it);
    else
      gtk_tree_selection_unselect_iter(selection, &it);
    shown.cells = row.cells;
    shown.state = row.state;
  }
  // Scrolled only when the game moved the top row: a list the user scrolls stays where it is.
  int32_t shown = FirstShownRow(view);
  if (want > 0 && shown >= 0 && shown != c.topRow) {
    GtkTreePath* path = gtk_tree_path_new_from_indices(std::min(c.topRow, want - 1), -1);
    gtk_tree_view_scroll_to_cell(view, path, nullptr, TRUE, 0.0f, 0.0f);
    gtk_tree_path_free(path);
  }
}

void SyncTexts(GtkListStore* store, const DlgControl& c) {
  gtk_list_store_clear(store);
  GtkTreeIter it;
  for (const std::string& item : c.items) {
    gtk_list_store_append(store, &it);
    gtk_list_store_set(store, &it, 0, Utf8(item).c_str(), -1);
  }
}

void Sync(DlgHost& h, int32_t index) {
  DlgSlot* s = DlgModelSlot(h.dialog);
  const DlgControl& c = s->controls[static_cast<size_t>(index)];
  CtlHost& ch = h.controls[static_cast<size_t>(index)];
  Updating guard(&h);
  gtk_fixed_move(GTK_FIXED(h.fixed), ch.outer, c.rect.left, c.rect.top);
  // A list view shows whole rows only: it is as tall as the rows that fit in its rectangle, the
  // rest of the rectangle left empty below it, so no row is cut at any scroll position.
  int32_t height = c.rect.bottom - c.rect.top;
  if (c.kind == PlatCtl::ListView && c.shownRowHeight > 0 && height > c.shownOtherHeight)
    height =
        c.shownOtherHeight + (height - c.shownOtherHeight) / c.shownRowHeight * c.shownRowHeight;
  gtk_widget_set_size_request(ch.outer, std::max(c.rect.right - c.rect.left, 1),
                              std::max(height, 1));
  gtk_widget_set_visible(ch.outer, c.visible);
  gtk_widget_set_sensitive(ch.outer, c.enabled);
  switch (c.kind) {
    case PlatCtl::Static:
    case PlatCtl::StatusBar:
      gtk_label_set_text(GTK_LABEL(ch.label), Mnemonic(c.text).c_str());
      gtk_label_set_use_underline(GTK_LABEL(ch.label), c.kind == PlatCtl::Static);
      break;
    case PlatCtl::Picture:
      gtk_widget_queue_draw(ch.outer);
      break;
    case PlatCtl::Button:
      gtk_button_set_label(GTK_BUTTON(ch.inner), Mnemonic(c.text).c_str());
      break;
    case PlatCtl::Check:
    case PlatCtl::Radio:
      gtk_button_set_label(GTK_BUTTON(ch.inner), Mnemonic(c.text).c_str());
      if (c.check)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(ch.inner), TRUE);
      else if (ch.none)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(ch.none), TRUE);
      else
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(ch.inner), FALSE);
      break;
    case PlatCtl::Group:
      gtk_frame_set_label(GTK_FRAME(ch.outer), Utf8(c.text).c_str());
      break;
    case PlatCtl::Edit: {
      std::string text = Utf8(c.text);
      bool editable = !(c.style & PlatCsReadOnly);
      if (GTK_IS_ENTRY(ch.inner)) {
        gtk_editable_set_editable(GTK_EDITABLE(ch.inner), editable);
        if (text != gtk_entry_get_text(GTK_ENTRY(ch.inner)))
          gtk_entry_set_text(GTK_ENTRY(ch.inner), text.c_str());
      } else {
        gtk_text_view_set_editable(GTK_TEXT_VIEW(ch.inner), editable);
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(ch.inner));
        GtkTextIter a, b;
        gtk_text_buffer_get_bounds(buffer, &a, &b);
        gchar* now = gtk_text_buffer_get_text(buffer, &a, &b, FALSE);
        if (text != now) gtk_text_buffer_set_text(buffer, text.c_str(), -1);
        g_free(now);
      }
      break;
    }
    case PlatCtl::Trackbar: {
      int32_t lo = std::min(c.minimum, c.maximum), hi = std::max(c.minimum, c.maximum);
      gtk_range_set_range(GTK_RANGE(ch.inner), lo, std::max(hi, lo + 1));
      gtk_range_set_value(GTK_RANGE(ch.inner), c.pos);
      gtk_scale_clear_marks(GTK_SCALE(ch.inner));
      bool before = (c.style & (PlatCsTicksBoth | PlatCsTicksTop)) != 0;
      bool after = (c.style & PlatCsTicksBoth) || !(c.style & PlatCsTicksTop);
      for (int64_t v = lo; v <= hi && (v - lo) / std::max(c.tickFreq, 1) < 1000;
           v += std::max(c.tickFreq, 1)) {
        if (before) gtk_scale_add_mark(GTK_SCALE(ch.inner), double(v), GTK_POS_TOP, nullptr);
        if (after) gtk_scale_add_mark(GTK_SCALE(ch.inner), double(v), GTK_POS_BOTTOM, nullptr);
      }
      break;
    }
    case PlatCtl::ListBox: {
      GtkTreeModel* model = GTK_TREE_MODEL(ch.store);
      bool same =
          gtk_tree_model_iter_n_children(model, nullptr) == static_cast<int32_t>(c.items.size());
      GtkTreeIter it;
      for (int32_t i = 0; same && i < static_cast<int32_t>(c.items.size()); ++i) {
        gchar* text = nullptr;
        gtk_tree_model_iter_nth_child(model, &it, nullptr, i);
        gtk_tree_model_get(model, &it, 0, &text, -1);
        same = Utf8(c.items[static_cast<size_t>(i)]) == (text ? text : "");
        g_free(text);
      }
      if (!same) SyncTexts(ch.store, c);
      GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(ch.inner));
      if (c.selection >= 0 && gtk_tree_model_iter_nth_child(model, &it, nullptr, c.selection)) {
        GtkTreePath* path = gtk_tree_path_new_from_indices(c.selection, -1);
        gtk_tree_view_set_cursor(GTK_TREE_VIEW(ch.inner), path, nullptr, FALSE);
        gtk_tree_path_free(path);
      } else {
        gtk_tree_selection_unselect_all(selection);
      }
      break;
    }
    case PlatCtl::ComboBox: {
      gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(ch.inner));
      for (const std::string& item : c.items)
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(ch.inner), Utf8(item).c_str());
      gtk_combo_box_set_active(GTK_COMBO_BOX(ch.inner), c.selection);
      break;
    }
    case PlatCtl::ListView:
      SyncListView(ch, c);
      break;
    case PlatCtl::UpDown:
      break;
    case PlatCtl::ScrollBar: {
      GtkAdjustment* adj = gtk_range_get_adjustment(GTK_RANGE(ch.inner));
      int32_t page = std::max(c.page, 1);
      gtk_adjustment_configure(adj, c.pos, c.minimum, double(c.maximum) + 1, 1, page, page);
      break;
    }
  }
  SetFont(ch, c);
}

// ---- presenter hooks ----

void Created(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  DlgHost* h = &gHosts[dialog - kDlgHandleBase - 1];
  *h = DlgHost{};
  h->dialog = dialog;
  s->host = h;
  Ref* ref = MakeRef(*h, -1);
  h->top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_style_context_add_class(gtk_widget_get_style_context(h->top), "marrowline-dialog");
  gtk_window_set_resizable(GTK_WINDOW(h->top), (s->style & PlatDsResizable) != 0);
  gtk_window_set_deletable(GTK_WINDOW(h->top), (s->style & PlatDsCloseBox) != 0);
  gtk_window_set_decorated(GTK_WINDOW(h->top), (s->style & PlatDsCaption) != 0);
  gtk_window_set_type_hint(GTK_WINDOW(h->top), (s->style & PlatDsToolWindow)
                                                   ? GDK_WINDOW_TYPE_HINT_UTILITY
                                                   : GDK_WINDOW_TYPE_HINT_DIALOG);
  if (GtkWidget* owner = DtWindowTop(s->owner))
    gtk_window_set_transient_for(GTK_WINDOW(h->top), GTK_WINDOW(owner));
  h->fixed = gtk_fixed_new();
  h->area = gtk_drawing_area_new();
  gtk_fixed_put(GTK_FIXED(h->fixed), h->area, 0, 0);
  gtk_container_add(GTK_CONTAINER(h->top), h->fixed);
  g_signal_connect(h->area, "draw", G_CALLBACK(OnDrawDialog), ref);
  g_signal_connect(h->top, "delete-event", G_CALLBACK(OnDelete), ref);
  g_signal_connect(h->top, "key-press-event", G_CALLBACK(OnKey), ref);
  g_signal_connect(h->top, "configure-event", G_CALLBACK(OnConfigure), ref);
  g_signal_connect(h->top, "map-event", G_CALLBACK(OnMapped), ref);
  g_signal_connect(h->top, "unmap-event", G_CALLBACK(OnMapped), ref);
  h->controls.resize(s->controls.size());
  for (size_t i = 0; i < s->controls.size(); ++i) Build(*h, static_cast<int32_t>(i));
  for (size_t i = 0; i < s->controls.size(); ++i) Sync(*h, static_cast<int32_t>(i));
  gtk_widget_show(h->area);
  gtk_widget_show(h->fixed);
}

void DropTimers(DlgHost* h) {
  for (guint t : h->timers) g_source_remove(t);
  h->timers.clear();
}

void Released(PlatDialog dialog) {
  DlgHost* h = HostOf(dialog);
  if (!h) return;
  ++h->updating;  // what the widgets say while they go is nobody's input
  DropTimers(h);
  if (h->copySource) g_source_remove(h->copySource);
  h->copySource = 0;
  for (CtlHost& ch : h->controls) {
    if (ch.none) g_object_unref(ch.none);
    if (ch.store) g_object_unref(ch.store);
    if (ch.font) g_object_unref(ch.font);
  }
  if (h->top) gtk_widget_destroy(h->top);
  *h = DlgHost{};
  DlgModelSlot(dialog)->host = nullptr;
}

void Changed(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  DlgHost* h = HostOf(dialog);
  if (!s || !h) return;
  Updating guard(h);
  gtk_window_set_title(GTK_WINDOW(h->top), Utf8(s->caption).c_str());
  gtk_widget_set_size_request(h->area, std::max(s->clientWidth, 1), std::max(s->clientHeight, 1));
  // Every size and place told to the display is remembered, the first ones too: the display
  // reports them later, and may report an earlier one after a later one was asked.
  const std::pair<int, int> size{std::max(s->clientWidth, 1), std::max(s->clientHeight, 1)};
  const std::pair<int, int> place{s->outer.left, s->outer.top};
  if (h->sizeTold != size) {
    h->sizeTold = size;
    h->sizesAsked.push_back(size);
    gtk_window_resize(GTK_WINDOW(h->top), size.first, size.second);
  }
  if (h->placeTold != place) {
    h->placeTold = place;
    h->placesAsked.push_back(place);
    gtk_window_move(GTK_WINDOW(h->top), place.first, place.second);
  }
  gtk_window_set_keep_above(GTK_WINDOW(h->top), s->topmost);
  gtk_window_set_modal(GTK_WINDOW(h->top), s->modal);
  if (s->visible && !gtk_widget_get_visible(h->top)) gtk_window_present(GTK_WINDOW(h->top));
  if (!s->visible && gtk_widget_get_visible(h->top)) gtk_widget_hide(h->top);
  gtk_widget_queue_draw(h->area);
}

// Copies every control the model changed into its widgets.
void CopyChanged(DlgHost* h) {
  if (h->copySource) g_source_remove(h->copySource);
  h->copySource = 0;
  for (size_t i = 0; i < h->controls.size(); ++i)
    if (h->controls[i].dirty) {
      h->controls[i].dirty = false;
      Sync(*h, static_cast<int32_t>(i));
    }
}

gboolean CopyWhenIdle(gpointer data) {
  if (DlgHost* h = HostOf(static_cast<Ref*>(data)->dialog)) {
    h->copySource = 0;
    CopyChanged(h);
  }
  return G_SOURCE_REMOVE;
}

// A control the model changed is copied into its widgets once the program next waits for the
// display, however often it changed meanwhile: filling a list row by row, or opening twenty
// tool windows, copies each list once.
void ControlChanged(PlatDialog dialog, int32_t index) {
  DlgSlot* s = DlgModelSlot(dialog);
  DlgHost* h = HostOf(dialog);
  if (!s || !h || index < 0 || index >= static_cast<int32_t>(s->controls.size())) return;
  // A control added after creation (a status bar) is built when it is first told of.
  while (h->controls.size() < s->controls.size()) {
    h->controls.emplace_back();
    Build(*h, static_cast<int32_t>(h->controls.size()) - 1);
  }
  h->controls[static_cast<size_t>(index)].dirty = true;
  if (!h->copySource) h->copySource = g_idle_add(CopyWhenIdle, h->refs.front().get());
}

void ImageChanged(PlatDialog dialog, int32_t index) {
  DlgHost* h = HostOf(dialog);
  if (!h) return;
  if (index < 0)
    gtk_widget_queue_draw(h->area);
  else if (index < static_cast<int32_t>(h->controls.size()))
    gtk_widget_queue_draw(h->controls[static_cast<size_t>(index)].outer);
}

void FocusChanged(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  DlgHost* h = HostOf(dialog);
  if (!s || !h) return;
  for (size_t i = 0; i < s->controls.size() && i < h->controls.size(); ++i)
    if (s->controls[i].id == s->focus && h->controls[i].inner) {
      Updating guard(h);
      gtk_widget_grab_focus(h->controls[i].inner);
    }
}

void Update(PlatDialog dialog) {
  DlgHost* h = HostOf(dialog);
  if (h) CopyChanged(h);
  GdkWindow* gw = h ? gtk_widget_get_window(h->top) : nullptr;
  if (!gw) return;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_process_updates(gw, TRUE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gdk_display_flush(gdk_window_get_display(gw));
}

// Nothing to do when it fires: its firing alone ends a wait, and the model finds the timer due.
gboolean WakeForTimer(gpointer) { return G_SOURCE_CONTINUE; }

void TimersChanged(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  DlgHost* h = HostOf(dialog);
  if (!s || !h) return;
  DropTimers(h);
  for (const DlgTimer& t : s->timers)
    h->timers.push_back(g_timeout_add(static_cast<guint>(t.interval), WakeForTimer, nullptr));
}

const DlgPresenter kPresenter = {.created = Created,
                                 .released = Released,
                                 .changed = Changed,
                                 .controlChanged = ControlChanged,
                                 .imageChanged = ImageChanged,
                                 .focusChanged = FocusChanged,
                                 .update = Update,
                                 .timersChanged = TimersChanged};

// The dialogs' look: the template's face and size, and room for the small controls that dialog
// units ask for (the theme's paddings are made for larger ones).
constexpr char kCss[] =
    ".marrowline-dialog * { font-family: \"IPAPGothic\"; font-size: 9pt; min-height: 0; "
    "min-width: 0; }\n"
    ".marrowline-dialog button { padding: 0 4px; }\n"
    ".marrowline-dialog entry { padding: 0 2px; }\n"
    ".marrowline-dialog check, .marrowline-dialog radio { min-width: 12px; min-height: 12px; "
    "margin: 0 4px 0 0; }\n"
    ".marrowline-dialog scale { padding: 4px; }\n"
    ".marrowline-dialog scale slider { min-width: 10px; min-height: 10px; margin: -4px; }\n"
    ".marrowline-dialog treeview { padding: 0; }\n";

}  // namespace

void DtDialogStart() {
  static bool styled = false;
  if (!styled) {
    if (GdkScreen* screen = gdk_screen_get_default()) {
      GtkCssProvider* css = gtk_css_provider_new();
      gtk_css_provider_load_from_data(css, kCss, -1, nullptr);
      gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css),
                                                GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
      g_object_unref(css);
    }
    styled = true;
  }
  DlgModelSetPresenter(&kPresenter);
}

void DtDialogStop() { DlgModelSetPresenter(nullptr); }

bool DtDialogInspect(PlatDialog dialog, int32_t id, std::string* utf8, bool* shown,
                     int32_t* check) {
  DlgSlot* s = DlgModelSlot(dialog);
  DlgHost* h = HostOf(dialog);
  if (!s || !h) return false;
  CopyChanged(h);
  for (size_t i = 0; i < s->controls.size() && i < h->controls.size(); ++i) {
    if (s->controls[i].id != id) continue;
    const CtlHost& ch = h->controls[i];
    const char* text = nullptr;
    if (ch.label)
      text = gtk_label_get_text(GTK_LABEL(ch.label));
    else if (GTK_IS_FRAME(ch.outer))
      text = gtk_frame_get_label(GTK_FRAME(ch.outer));
    else if (GTK_IS_ENTRY(ch.inner))
      text = gtk_entry_get_text(GTK_ENTRY(ch.inner));
    else if (GTK_IS_BUTTON(ch.inner))
      text = gtk_button_get_label(GTK_BUTTON(ch.inner));
    *utf8 = text ? text : "";
    // A button shows its label without the access key's underscore.
    if (GTK_IS_BUTTON(ch.inner) && !ch.label) {
      std::string plain;
      for (size_t k = 0; k < utf8->size(); ++k)
        if ((*utf8)[k] != '_' || (k + 1 < utf8->size() && (*utf8)[++k] == '_')) plain += (*utf8)[k];
      *utf8 = plain;
    }
    *shown = gtk_widget_get_mapped(ch.outer);
    *check = GTK_IS_TOGGLE_BUTTON(ch.inner)
                 ? (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(ch.inner)) ? 1 : 0)
                 : -1;
    return true;
  }
  return false;
}

namespace {

// The window a widget takes its pointer events in: its own input window, else its parent's.
GdkWindow* EventWindow(GdkWindow* parent, GtkWidget* widget) {
  for (GList* l = gdk_window_peek_children(parent); l; l = l->next) {
    GdkWindow* child = static_cast<GdkWindow*>(l->data);
    gpointer owner = nullptr;
    gdk_window_get_user_data(child, &owner);
    if (owner == widget) return child;
    if (GdkWindow* deeper = EventWindow(child, widget)) return deeper;
  }
  return nullptr;
}

void PutButton(GdkWindow* window, double x, double y, bool down) {
  GdkEvent* e = gdk_event_new(down ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE);
  e->button.window = GDK_WINDOW(g_object_ref(window));
  e->button.send_event = TRUE;
  e->button.time = GDK_CURRENT_TIME;
  e->button.x = x;
  e->button.y = y;
  e->button.button = 1;
  GdkDisplay* display = gdk_window_get_display(window);
  if (GdkSeat* seat = gdk_display_get_default_seat(display))
    if (GdkDevice* pointer = gdk_seat_get_pointer(seat)) gdk_event_set_device(e, pointer);
  gdk_event_put(e);
  gdk_event_free(e);
}

}  // namespace

bool DtDialogClick(PlatDialog dialog, int32_t id) {
  DlgSlot* s = DlgModelSlot(dialog);
  DlgHost* h = HostOf(dialog);
  if (!s || !h) return false;
  CopyChanged(h);
  for (size_t i = 0; i < s->controls.size() && i < h->controls.size(); ++i) {
    GtkWidget* w = h->controls[i].inner;
    if (s->controls[i].id != id || !w || !gtk_widget_get_mapped(w)) continue;
    // The press and the release go into the toolkit's queue as the display delivers them, to
    // the window the widget takes them in.
    GdkWindow* gw = EventWindow(gtk_widget_get_window(h->top), w);
    if (!gw) return false;
    double x = gdk_window_get_width(gw) / 2.0, y = gdk_window_get_height(gw) / 2.0;
    PutButton(gw, x, y, true);
    PutButton(gw, x, y, false);
    return true;
  }
  return false;
}

bool DtDialogGrab(PlatDialog dialog, std::vector<uint8_t>* bgra, int32_t* width, int32_t* height) {
  DlgHost* h = HostOf(dialog);
  GdkWindow* gw = h ? gtk_widget_get_window(h->top) : nullptr;
  if (!gw || !gdk_window_is_viewable(gw)) return false;
  int w = gdk_window_get_width(gw), ht = gdk_window_get_height(gw);
  GdkPixbuf* pb = w > 0 && ht > 0 ? gdk_pixbuf_get_from_window(gw, 0, 0, w, ht) : nullptr;
  if (!pb) return false;
  int n = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
  const guchar* px = gdk_pixbuf_get_pixels(pb);
  bgra->assign(static_cast<size_t>(w) * ht * 4, 255);
  for (int y = 0; y < ht; ++y)
    for (int x = 0; x < w; ++x) {
      const guchar* p = px + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * n;
      uint8_t* q = &(*bgra)[(static_cast<size_t>(y) * w + x) * 4];
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
    }
  g_object_unref(pb);
  *width = w;
  *height = ht;
  return true;
}

bool DtDialogPlaceAsUser(PlatDialog dialog, int32_t x, int32_t y, int32_t width, int32_t height) {
  DlgHost* h = HostOf(dialog);
  GdkWindow* gw = h ? gtk_widget_get_window(h->top) : nullptr;
  if (!gw || width <= 0 || height <= 0) return false;
  gdk_window_move_resize(gw, x, y, width, height);
  gdk_display_flush(gdk_window_get_display(gw));
  return true;
}

bool DtDialogShownRect(PlatDialog dialog, PlatRect* rect) {
  DlgHost* h = HostOf(dialog);
  GdkWindow* gw = h ? gtk_widget_get_window(h->top) : nullptr;
  if (!gw || !gdk_window_is_viewable(gw)) return false;
  GdkRectangle frame;
  gdk_window_get_frame_extents(gw, &frame);
  *rect = PlatRect{frame.x, frame.y, frame.x + gdk_window_get_width(gw),
                   frame.y + gdk_window_get_height(gw)};
  return true;
}

bool DtDialogListShown(PlatDialog dialog, int32_t id, int32_t* firstWhole, int32_t* lastWhole,
                       int32_t* partial) {
  DlgSlot* s = DlgModelSlot(dialog);
  DlgHost* h = HostOf(dialog);
  if (!s || !h) return false;
  CopyChanged(h);
  for (size_t i = 0; i < s->controls.size() && i < h->controls.size(); ++i) {
    if (s->controls[i].id != id || s->controls[i].kind != PlatCtl::ListView) continue;
    GtkTreeView* view = GTK_TREE_VIEW(h->controls[i].inner);
    if (!gtk_widget_get_mapped(GTK_WIDGET(view))) return false;
    GdkRectangle shown{};
    gtk_tree_view_get_visible_rect(view, &shown);
    *firstWhole = *lastWhole = -1;
    *partial = 0;
    const int32_t rows = gtk_tree_model_iter_n_children(gtk_tree_view_get_model(view), nullptr);
    for (int32_t r = 0; r < rows; ++r) {
      GtkTreePath* path = gtk_tree_path_new_from_indices(r, -1);
      GdkRectangle area{};
      gtk_tree_view_get_background_area(view, path, nullptr, &area);
      gtk_tree_path_free(path);
      int tx = 0, top = 0;
      gtk_tree_view_convert_bin_window_to_tree_coords(view, 0, area.y, &tx, &top);
      const int bottom = top + area.height;
      if (bottom <= shown.y || top >= shown.y + shown.height) continue;
      if (top >= shown.y && bottom <= shown.y + shown.height) {
        if (*firstWhole < 0) *firstWhole = r;
        *lastWhole = r;
      } else {
        ++*partial;
      }
    }
    return true;
  }
  return false;
}

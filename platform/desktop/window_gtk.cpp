// The desktop presenter: mirrors the window model into GTK3 windows and feeds the toolkit's
// events back as the user's input. Each window is a GtkWindow holding an optional menu bar over
// a drawing area that shows the model's window image (cairo RGB24 has the same byte order as
// our BGRA pictures). Full screen at 640 x 480 fills the monitor and scales the picture, keeping
// its shape and every pixel the same size (platform/common/window/scale.h); the display's own
// mode is never changed. Only what changed is scaled and drawn again. On X11 the fitted picture
// is drawn straight into a native window of its own, with no buffer of the toolkit's between (a
// fade would make, clear and copy one the size of the screen every frame); the text entries over
// it have native windows of their own too, stacked above it.
#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/end_signals.h"
#include "platform/common/window/scale.h"
#include "platform/common/window/window_clock.h"
#include "platform/common/window/window_model.h"
#include "platform/desktop/gtk_app.h"
#include "platform/desktop/window_gtk.h"
#include "platform/desktop/window_instance.h"
#include "platform/plat_sys.h"
#include "platform/plat_text.h"
#include "platform/plat_window.h"
#include "platform/plat_window_host.h"

namespace {

struct Host {
  PlatWindow window;
  GtkWidget* top;
  GtkWidget* box;
  GtkWidget* overlay;  // the picture with the text entries over it
  GtkWidget* area;
  GtkWidget* menubar;
  PlatMenu menuShown;
  bool fullScreen;
  // The window image as cairo sees it, wrapped again only when the image is replaced.
  cairo_surface_t* image;
  const uint8_t* imageData;
  // The fitted picture when the area is not the client's size: its fit with what each screen
  // column and row takes, the area it was made for and its pixels, kept up to date rectangle by
  // rectangle.
  WinScaleTable table;
  int32_t fitAreaWidth, fitAreaHeight;
  cairo_surface_t* scaled;
  // Drawn straight into the area's own window (X11), and the rectangles to draw there.
  bool direct;
  cairo_region_t* pending;
};

struct MenuHost {
  std::vector<GtkWidget*> items;  // one per model node (null for separators and popups)
  bool updating;                  // set while the model's checks are copied into the widgets
};

bool gFullScreen = false;
PlatMetrics gDesktop;  // the real screen, whatever the model reports while switched
PlatMetrics DesktopMetrics();
Host gHosts[kWinSlots];
MenuHost gMenuHosts[kWinMenuSlots];

// The first window is the main window: the one full screen applies to.
PlatWindow MainHandle() {
  for (int32_t i = 1; i <= kWinSlots; ++i)
    if (WinModelSlot(i)) return i;
  return 0;
}

Host* HostOf(PlatWindow window) {
  WinSlot* w = WinModelSlot(window);
  return w ? static_cast<Host*>(w->host) : nullptr;
}

// The picture's fit inside the drawing area: the picture as it is until the area is laid out,
// and whenever the area is the client's size.
WinFit FitOf(const Host& h) {
  WinSlot* w = WinModelSlot(h.window);
  if (!w || w->clientWidth <= 0 || w->clientHeight <= 0) return WinFit{1, 0, 0, 0, 0};
  int aw = gtk_widget_get_allocated_width(h.area), ah = gtk_widget_get_allocated_height(h.area);
  if (aw <= 1 || ah <= 1 || (aw == w->clientWidth && ah == w->clientHeight))
    return WinFit{1, w->clientWidth, w->clientHeight, 0, 0};
  return WinFitPicture(w->clientWidth, w->clientHeight, aw, ah);
}

// Scale and offset of the picture inside the drawing area.
void Fit(const Host& h, double* scale, double* ox, double* oy) {
  WinSlot* w = WinModelSlot(h.window);
  const WinFit f = FitOf(h);
  *scale =
      w && w->clientWidth > 0 && f.width > 0 ? static_cast<double>(f.width) / w->clientWidth : 1;
  *ox = f.x;
  *oy = f.y;
}

// Asks for the area (null: all of it) to be drawn again. Drawn straight into its window, the
// area's rectangles are kept and drawn together at the window's next frame (the toolkit would
// draw the whole window for any of them); the whole area is the toolkit's to draw.
void Redraw(Host* h, const GdkRectangle* r) {
  if (!r) {
    gtk_widget_queue_draw(h->area);
  } else if (r->width > 0 && r->height > 0) {
    if (!h->direct) {
      gtk_widget_queue_draw_area(h->area, r->x, r->y, r->width, r->height);
      return;
    }
    if (!h->pending) h->pending = cairo_region_create();
    const cairo_rectangle_int_t c{r->x, r->y, r->width, r->height};
    cairo_region_union_rectangle(h->pending, &c);
    if (GdkWindow* gw = gtk_widget_get_window(h->area))
      gdk_frame_clock_request_phase(gdk_window_get_frame_clock(gw), GDK_FRAME_CLOCK_PHASE_PAINT);
  }
}

void DropSurfaces(Host* h) {
  if (h->pending) cairo_region_destroy(h->pending);
  h->pending = nullptr;
  if (h->image) cairo_surface_destroy(h->image);
  if (h->scaled) cairo_surface_destroy(h->scaled);
  h->image = h->scaled = nullptr;
  h->imageData = nullptr;
  h->fitAreaWidth = h->fitAreaHeight = 0;
}

// The cairo surface over the window image, made again only when the model replaced the image.
cairo_surface_t* ImageSurface(Host* h, WinSlot* w) {
  if (h->image && h->imageData == w->image.data() &&
      cairo_image_surface_get_width(h->image) == w->clientWidth &&
      cairo_image_surface_get_height(h->image) == w->clientHeight)
    return h->image;
  if (h->image) cairo_surface_destroy(h->image);
  h->image = cairo_image_surface_create_for_data(
      w->image.data(), CAIRO_FORMAT_RGB24, w->clientWidth, w->clientHeight, w->clientWidth * 4);
  h->imageData = w->image.data();
  return h->image;
}

// Scales the source rectangle r of the window image into the fitted picture; the fitted
// rectangle it changed.
PlatRect ScaleInto(Host* h, WinSlot* w, const PlatRect& r) {
  const PlatRect out = WinFitRect(h->table.fit, w->clientWidth, w->clientHeight, r);
  cairo_surface_flush(h->scaled);
  WinScaleRect(h->table, w->image.data(), w->clientWidth * 4, out,
               cairo_image_surface_get_data(h->scaled), cairo_image_surface_get_stride(h->scaled));
  cairo_surface_mark_dirty_rectangle(h->scaled, out.left, out.top, out.right - out.left,
                                     out.bottom - out.top);
  return out;
}

// The fitted picture for the area as it is now laid out: made again (whole) when the area or
// the picture's size changed; false when the picture is shown as it is. Drawn straight into the
// window, the picture is always shown from this copy (one to one when it is not fitted): drawn
// from pictures of the display's own kind only, what is drawn reaches the display in order.
bool EnsureScaled(Host* h, WinSlot* w) {
  const WinFit f = FitOf(*h);
  if (f.factor == 1 && f.width == w->clientWidth && f.height == w->clientHeight && !h->direct) {
    if (h->scaled) cairo_surface_destroy(h->scaled);
    h->scaled = nullptr;
    return false;
  }
  const int aw = gtk_widget_get_allocated_width(h->area),
            ah = gtk_widget_get_allocated_height(h->area);
  if (h->scaled && aw == h->fitAreaWidth && ah == h->fitAreaHeight &&
      f.width == h->table.fit.width && f.height == h->table.fit.height &&
      h->table.srcWidth == w->clientWidth && h->table.srcHeight == w->clientHeight)
    return true;
  if (h->scaled) cairo_surface_destroy(h->scaled);
  WinScalePrepare(&h->table, f, w->clientWidth, w->clientHeight);
  h->fitAreaWidth = aw;
  h->fitAreaHeight = ah;
  // Made like the window's own pictures (on X11 in memory the display server shares), so that
  // drawing it passes the pixels to the server without another copy.
  h->scaled = gdk_window_create_similar_image_surface(gtk_widget_get_window(h->area),
                                                      CAIRO_FORMAT_RGB24, f.width, f.height, 1);
  ScaleInto(h, w, PlatRect{0, 0, w->clientWidth, w->clientHeight});
  return true;
}

GdkDevice* PointerDevice(GdkDisplay* display) {
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

void AreaToClient(const Host& h, double ax, double ay, int32_t* x, int32_t* y) {
  double s, ox, oy;
  Fit(h, &s, &ox, &oy);
  *x = static_cast<int32_t>((ax - ox) / s);
  *y = static_cast<int32_t>((ay - oy) / s);
}

// ---- virtual keys ----

struct KeyMap {
  guint keyval;
  int32_t vk;
};

const KeyMap kKeys[] = {
    {GDK_KEY_BackSpace, PlatVkBackspace},
    {GDK_KEY_Tab, PlatVkTab},
    {GDK_KEY_ISO_Left_Tab, PlatVkTab},
    {GDK_KEY_Return, PlatVkEnter},
    {GDK_KEY_KP_Enter, PlatVkEnter},
    {GDK_KEY_Shift_L, PlatVkLeftShift},
    {GDK_KEY_Shift_R, PlatVkRightShift},
    {GDK_KEY_Control_L, PlatVkLeftCtrl},
    {GDK_KEY_Control_R, PlatVkRightCtrl},
    {GDK_KEY_Alt_L, PlatVkLeftAlt},
    {GDK_KEY_Alt_R, PlatVkRightAlt},
    {GDK_KEY_ISO_Level3_Shift, PlatVkRightAlt},
    {GDK_KEY_Meta_L, PlatVkLeftAlt},
    {GDK_KEY_Pause, PlatVkPause},
    {GDK_KEY_Caps_Lock, PlatVkCapsLock},
    {GDK_KEY_Escape, PlatVkEscape},
    {GDK_KEY_space, PlatVkSpace},
    {GDK_KEY_Page_Up, PlatVkPageUp},
    {GDK_KEY_Page_Down, PlatVkPageDown},
    {GDK_KEY_End, PlatVkEnd},
    {GDK_KEY_Home, PlatVkHome},
    {GDK_KEY_Left, PlatVkLeft},
    {GDK_KEY_Up, PlatVkUp},
    {GDK_KEY_Right, PlatVkRight},
    {GDK_KEY_Down, PlatVkDown},
    {GDK_KEY_Print, PlatVkPrintScreen},
    {GDK_KEY_Insert, PlatVkInsert},
    {GDK_KEY_Delete, PlatVkDelete},
    {GDK_KEY_KP_Page_Up, PlatVkPageUp},
    {GDK_KEY_KP_Page_Down, PlatVkPageDown},
    {GDK_KEY_KP_End, PlatVkEnd},
    {GDK_KEY_KP_Home, PlatVkHome},
    {GDK_KEY_KP_Left, PlatVkLeft},
    {GDK_KEY_KP_Up, PlatVkUp},
    {GDK_KEY_KP_Right, PlatVkRight},
    {GDK_KEY_KP_Down, PlatVkDown},
    {GDK_KEY_KP_Insert, PlatVkInsert},
    {GDK_KEY_KP_Delete, PlatVkDelete},
    {GDK_KEY_KP_Multiply, PlatVkMultiply},
    {GDK_KEY_KP_Add, PlatVkAdd},
    {GDK_KEY_KP_Subtract, PlatVkSubtract},
    {GDK_KEY_KP_Decimal, PlatVkDecimal},
    {GDK_KEY_KP_Divide, PlatVkDivide},
    {GDK_KEY_Num_Lock, PlatVkNumLock},
    {GDK_KEY_Scroll_Lock, PlatVkScrollLock},
    {GDK_KEY_semicolon, PlatVkSemicolon},
    {GDK_KEY_equal, PlatVkEquals},
    {GDK_KEY_comma, PlatVkComma},
    {GDK_KEY_minus, PlatVkMinus},
    {GDK_KEY_period, PlatVkPeriod},
    {GDK_KEY_slash, PlatVkSlash},
    {GDK_KEY_grave, PlatVkBackquote},
    {GDK_KEY_bracketleft, PlatVkLeftBracket},
    {GDK_KEY_backslash, PlatVkBackslash},
    {GDK_KEY_bracketright, PlatVkRightBracket},
    {GDK_KEY_apostrophe, PlatVkQuote},
};

int32_t VkOfKeyval(guint keyval) {
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
    return PlatVkLetterA + int32_t(keyval - GDK_KEY_a);
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z)
    return PlatVkLetterA + int32_t(keyval - GDK_KEY_A);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return PlatVkDigit0 + int32_t(keyval - GDK_KEY_0);
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
    return PlatVkNumpad0 + int32_t(keyval - GDK_KEY_KP_0);
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return PlatVkF1 + int32_t(keyval - GDK_KEY_F1);
  for (const KeyMap& k : kKeys)
    if (k.keyval == keyval) return k.vk;
  return 0;
}

// The key's own virtual key, whatever Shift did to its symbol: the symbol of the same key with
// no modifier, unless the symbol itself is known (numeric pad, which follows Num Lock).
int32_t VkOfEvent(const GdkEventKey* e) {
  int32_t vk = VkOfKeyval(e->keyval);
  if (vk && (e->keyval < 0x20 || e->keyval > 0x7E)) return vk;
  guint plain = 0;
  GdkKeymap* map = gdk_keymap_get_for_display(gdk_window_get_display(e->window));
  if (gdk_keymap_translate_keyboard_state(map, e->hardware_keycode, GdkModifierType(0), e->group,
                                          &plain, nullptr, nullptr, nullptr)) {
    if (int32_t base = VkOfKeyval(plain)) return base;
  }
  return vk;
}

// The character a key typed, in Shift-JIS; 0 for none.
int32_t CharOfEvent(const GdkEventKey* e) {
  switch (e->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return 13;
    case GDK_KEY_BackSpace:
      return 8;
    case GDK_KEY_Tab:
      return 9;
    case GDK_KEY_Escape:
      return 27;
    default:
      break;
  }
  gunichar u = gdk_keyval_to_unicode(e->keyval);
  if (u < 0x20 || u == 0x7F || (e->state & GDK_CONTROL_MASK)) return 0;
  char utf8[8] = {0}, sjis[4];
  g_unichar_to_utf8(u, utf8);
  int32_t n = PlatUtf8ToSjis(utf8, sjis, sizeof sjis);
  if (n == 1) return static_cast<uint8_t>(sjis[0]);
  if (n == 2) return static_cast<uint8_t>(sjis[0]) << 8 | static_cast<uint8_t>(sjis[1]);
  return 0;
}

// ---- events ----

// The count of pictures drawn, kept in the file MARROWLINE_PRESENT_COUNT names (for the
// benchmarks that run the player on a display: they read how many frames it showed).
void CountPresented() {
  static const char* path = std::getenv("MARROWLINE_PRESENT_COUNT");
  static uint64_t presented = 0;
  static gint64 written = 0;
  if (!path) return;
  ++presented;
  const gint64 now = g_get_monotonic_time();
  if (now - written < 100000) return;
  written = now;
  // Written whole under another name and renamed, so a reader never sees half a number.
  const std::string part = std::string(path) + ".part";
  if (FILE* f = std::fopen(part.c_str(), "w")) {
    std::fprintf(f, "%llu\n", static_cast<unsigned long long>(presented));
    if (std::fclose(f) == 0) std::rename(part.c_str(), path);
  }
}

// Fills with black what of the rectangle the clip reaches.
void FillBar(cairo_t* cr, const GdkRectangle& clip, int x, int y, int width, int height) {
  GdkRectangle bar{x, y, width, height}, part;
  if (width <= 0 || height <= 0 || !gdk_rectangle_intersect(&clip, &bar, &part)) return;
  cairo_rectangle(cr, part.x, part.y, part.width, part.height);
  cairo_fill(cr);
}

// Draws what the rectangle holds: the bars around the picture only where it reaches them, and
// the picture (as it is, or fitted) one to one.
void DrawPart(cairo_t* cr, Host* h, WinSlot* w, const GdkRectangle& clip) {
  const int aw = gtk_widget_get_allocated_width(h->area),
            ah = gtk_widget_get_allocated_height(h->area);
  cairo_set_source_rgb(cr, 0, 0, 0);
  if (!w || w->image.empty()) {
    FillBar(cr, clip, 0, 0, aw, ah);
    return;
  }
  cairo_surface_t* picture = EnsureScaled(h, w) ? h->scaled : ImageSurface(h, w);
  const WinFit f = h->scaled ? h->table.fit : WinFit{1, w->clientWidth, w->clientHeight, 0, 0};
  FillBar(cr, clip, 0, 0, aw, f.y);
  FillBar(cr, clip, 0, f.y + f.height, aw, ah - f.y - f.height);
  FillBar(cr, clip, 0, f.y, f.x, f.height);
  FillBar(cr, clip, f.x + f.width, f.y, aw - f.x - f.width, f.height);
  cairo_set_source_surface(cr, picture, f.x, f.y);
  FillBar(cr, clip, f.x, f.y, f.width, f.height);
}

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  Host* h = static_cast<Host*>(data);
  WinSlot* w = WinModelSlot(h->window);
  GdkRectangle clip;
  if (!gdk_cairo_get_clip_rectangle(cr, &clip)) return TRUE;
  DrawPart(cr, h, w, clip);
  // Drawn straight into the window, the toolkit's draw is of the whole area: nothing is left.
  if (h->direct && h->pending) {
    cairo_region_destroy(h->pending);
    h->pending = nullptr;
  }
  CountPresented();
  return TRUE;
}

// Draws the rectangles kept for the window drawn straight into, as one picture.
void DrawPending(Host* h) {
  GdkWindow* gw = gtk_widget_get_window(h->area);
  if (!h->pending || !gw || !gdk_window_is_viewable(gw)) return;
  cairo_region_t* region = h->pending;
  h->pending = nullptr;
  GdkDrawingContext* context = gdk_window_begin_draw_frame(gw, region);
  cairo_t* cr = gdk_drawing_context_get_cairo_context(context);
  WinSlot* w = WinModelSlot(h->window);
  for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, i, &r);
    DrawPart(cr, h, w, GdkRectangle{r.x, r.y, r.width, r.height});
  }
  gdk_window_end_draw_frame(gw, context);
  cairo_region_destroy(region);
  CountPresented();
}

void OnClockPaint(GdkFrameClock*, gpointer data) { DrawPending(static_cast<Host*>(data)); }

bool OnX11(GdkWindow* gw) {
  return std::strcmp(G_OBJECT_TYPE_NAME(gdk_window_get_display(gw)), "GdkX11Display") == 0;
}

// Draws straight into the area's own window where the toolkit allows it (X11): a frame then
// makes, clears and copies no buffer of the toolkit's the size of what changed (the screen, in
// a fade). The parts drawn never overlap, so nothing flickers; the text entries over the
// picture are windows of their own, stacked above it.
void OnAreaRealize(GtkWidget* area, gpointer data) {
  GdkWindow* gw = gtk_widget_get_window(area);
  if (!gw || !OnX11(gw) || !gdk_window_ensure_native(gw)) return;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_widget_set_double_buffered(area, FALSE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  static_cast<Host*>(data)->direct = true;
  g_signal_connect(gdk_window_get_frame_clock(gw), "paint", G_CALLBACK(OnClockPaint), data);
}

// A text entry's holder gets a native window of its own, so that it stays above the picture's.
void OnHolderRealize(GtkWidget* holder, gpointer) {
  GdkWindow* gw = gtk_widget_get_window(holder);
  if (gw && OnX11(gw)) gdk_window_ensure_native(gw);
}

int32_t ButtonOf(guint gdkButton) {
  switch (gdkButton) {
    case 1:
      return PlatButtonLeft;
    case 2:
      return PlatButtonMiddle;
    case 3:
      return PlatButtonRight;
    default:
      return 0;
  }
}

// Keys and buttons pressed while a popup menu, a message box or a dialog held the input: the
// game never saw their press, so their auto-repeats and their release, which come to its window
// once that input has closed, are not the game's either (the Escape that closed a menu does not
// open it again, the Enter that answered a box does not end the page).
bool gKeyHeldElsewhere[256];
bool gButtonHeldElsewhere[4];

// Whether a toolkit window is, or lies inside, one of the game's own windows.
bool GameWindow(GdkWindow* gw) {
  GdkWindow* top = gw ? gdk_window_get_toplevel(gw) : nullptr;
  for (const Host& h : gHosts)
    if (top && h.top && gtk_widget_get_window(h.top) == top) return true;
  return false;
}

// Marks the keys and buttons pressed in other windows than the game's; called for every event.
// One let go there is up in the keyboard state too, as it would be had the game's window seen it.
void NoteHeldElsewhere(const GdkEvent* event) {
  static constexpr int32_t kButtonVk[4] = {0, PlatVkLeftButton, PlatVkRightButton,
                                           PlatVkMiddleButton};
  const bool key = event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE;
  const bool button = event->type == GDK_BUTTON_PRESS || event->type == GDK_BUTTON_RELEASE;
  if ((!key && !button) || GameWindow(key ? event->key.window : event->button.window)) return;
  const bool down = event->type == GDK_KEY_PRESS || event->type == GDK_BUTTON_PRESS;
  const int32_t vk = key ? VkOfEvent(&event->key) : kButtonVk[ButtonOf(event->button.button)];
  if (key && vk) gKeyHeldElsewhere[vk & 0xFF] = down;
  if (button) gButtonHeldElsewhere[ButtonOf(event->button.button)] = down;
  if (vk && !down && PlatKeyIsDown(vk)) WinKeyTableSet(vk, false);
}

// A key or button event for the game's window that belongs to a press made elsewhere: dropped,
// and the release ends the mark.
bool TakenElsewhere(bool* held, bool down) {
  if (!*held) return false;
  if (!down) *held = false;
  return true;
}

gboolean OnKey(GtkWidget* top, GdkEventKey* e, gpointer) {
  const bool down = e->type == GDK_KEY_PRESS;
  const int32_t vk = VkOfEvent(e);
  if (vk && TakenElsewhere(&gKeyHeldElsewhere[vk & 0xFF], down)) return TRUE;
  // Keys typed into a text entry are the entry's own; the keyboard state still records them.
  if (GTK_IS_ENTRY(gtk_window_get_focus(GTK_WINDOW(top)))) {
    if (vk) WinKeyTableSet(vk, down);
    return FALSE;
  }
  if (vk) PlatInputKey(vk, down);
  if (down)
    if (int32_t c = CharOfEvent(e)) PlatInputChar(c);
  return TRUE;
}

gboolean OnButton(GtkWidget*, GdkEventButton* e, gpointer data) {
  // Double clicks are told apart by the model; the toolkit's own extra events are dropped.
  if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;
  Host* h = static_cast<Host*>(data);
  int32_t x, y;
  AreaToClient(*h, e->x, e->y, &x, &y);
  const bool down = e->type == GDK_BUTTON_PRESS;
  const int32_t b = ButtonOf(e->button);
  if (b && TakenElsewhere(&gButtonHeldElsewhere[b], down)) return TRUE;
  // A click on the picture takes the keyboard back from a text entry.
  if (down && !gtk_widget_has_focus(h->area)) gtk_widget_grab_focus(h->area);
  if (b) PlatInputButton(b, down, x, y);
  return TRUE;
}

gboolean OnAreaFocus(GtkWidget*, GdkEventFocus* e, gpointer) {
  if (e->in) WinEntryFocused(0);
  return FALSE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* e, gpointer data) {
  Host* h = static_cast<Host*>(data);
  int32_t x, y;
  AreaToClient(*h, e->x, e->y, &x, &y);
  PlatInputMove(x, y);
  return TRUE;
}

gboolean OnLeave(GtkWidget*, GdkEventCrossing* e, gpointer data) {
  if (e->mode != GDK_CROSSING_NORMAL) return FALSE;
  // Far outside every window: the game sees the pointer leave.
  PlatInputMoveScreen(-0x10000, -0x10000);
  return FALSE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* e, gpointer) {
  if (e->direction == GDK_SCROLL_UP)
    PlatInputWheel(120);
  else if (e->direction == GDK_SCROLL_DOWN)
    PlatInputWheel(-120);
  else if (e->direction == GDK_SCROLL_SMOOTH && e->delta_y != 0)
    PlatInputWheel(static_cast<int32_t>(-e->delta_y * 120));
  return TRUE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
  // The game decides (it may ask first); the window stays until the game lets it go.
  PlatInputClose();
  return TRUE;
}

// Set while a popup menu is open. The menu takes the keyboard from the window for that time, and
// the toolkit reports that as the focus lost and found again; the window keeps its focus, as the
// game's own windows stay active under a popup menu.
bool gPopupOpen = false;

gboolean OnFocus(GtkWidget*, GdkEventFocus* e, gpointer) {
  if (!gPopupOpen) PlatInputFocus(e->in != 0);
  return FALSE;
}

gboolean OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer data) {
  Host* h = static_cast<Host*>(data);
  GdkWindow* gw = gtk_widget_get_window(h->area);
  if (gw && !h->fullScreen) {
    int x = 0, y = 0;
    gdk_window_get_origin(gw, &x, &y);
    WinModelPlaced(h->window, x, y);
  }
  return FALSE;
}

// ---- menus ----

// A menu text for GTK: "&" marks the access key ("_" in GTK), a tab starts the accelerator text,
// shown after some room.
std::string MenuLabel(const char* sjis) {
  char utf8[kWinTextSize * 3];
  PlatSjisToUtf8Lossy(sjis, utf8, sizeof utf8);
  std::string out;
  for (const char* p = utf8; *p; ++p) {
    if (*p == '&' && p[1] == '&') {
      out += '&';
      ++p;
    } else if (*p == '&') {
      out += '_';
    } else if (*p == '_') {
      out += "__";
    } else if (*p == '\t') {
      out += "    ";
    } else {
      out += *p;
    }
  }
  return out;
}

// Builds the entries of a model menu into root (a bar or a menu). Only the items the menu marks
// checkable show a check box; each calls onActivate with data and carries its id as "id". items
// gets one widget per node (null for separators and popups).
void FillShell(const WinMenuSlot& m, GtkWidget* root, GCallback onActivate, gpointer data,
               std::vector<GtkWidget*>* items) {
  items->assign(m.nodes.size(), nullptr);
  std::vector<GtkWidget*> shells(m.nodes.size(), nullptr);
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const WinMenuNode& n = m.nodes[i];
    GtkWidget* parent = n.parent < 0 ? root : shells[static_cast<size_t>(n.parent)];
    GtkWidget* item;
    std::string label = MenuLabel(n.text);
    if (n.entry == PlatMenuEntry::Separator) {
      item = gtk_separator_menu_item_new();
    } else if (n.entry == PlatMenuEntry::Popup) {
      item = gtk_menu_item_new_with_mnemonic(label.c_str());
      shells[i] = gtk_menu_new();
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), shells[i]);
    } else {
      item = n.flags & PlatMenuCheckable ? gtk_check_menu_item_new_with_mnemonic(label.c_str())
                                         : gtk_menu_item_new_with_mnemonic(label.c_str());
      g_object_set_data(G_OBJECT(item), "id", GINT_TO_POINTER(n.id));
      g_signal_connect(item, "activate", onActivate, data);
      (*items)[i] = item;
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(parent), item);
  }
}

// Copies the model's check marks, enabled states and texts into the widgets.
void SyncItems(const WinMenuSlot& m, const std::vector<GtkWidget*>& items) {
  for (size_t i = 0; i < m.nodes.size() && i < items.size(); ++i) {
    GtkWidget* item = items[i];
    if (!item) continue;
    const WinMenuNode& n = m.nodes[i];
    if (GTK_IS_CHECK_MENU_ITEM(item))
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), (n.flags & PlatMenuChecked) != 0);
    gtk_widget_set_sensitive(item, (n.flags & PlatMenuGrayed) == 0);
    gtk_menu_item_set_label(GTK_MENU_ITEM(item), MenuLabel(n.text).c_str());
    gtk_menu_item_set_use_underline(GTK_MENU_ITEM(item), TRUE);
  }
}

void SyncMenu(PlatMenu menu) {
  WinMenuSlot* m = WinModelMenu(menu);
  if (!m) return;
  MenuHost& mh = gMenuHosts[menu - 1];
  mh.updating = true;
  SyncItems(*m, mh.items);
  mh.updating = false;
}

void OnMenuItem(GtkMenuItem* item, gpointer data) {
  PlatMenu menu = static_cast<PlatMenu>(GPOINTER_TO_INT(data));
  if (menu < 1 || menu > kWinMenuSlots || gMenuHosts[menu - 1].updating) return;
  PlatInputMenu(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "id")));
  // Activating a check item flips its mark; the game sets the marks itself, so the model's
  // come back.
  SyncMenu(menu);
}

GtkWidget* BuildMenuBar(PlatMenu menu) {
  GtkWidget* bar = gtk_menu_bar_new();
  FillShell(*WinModelMenu(menu), bar, G_CALLBACK(OnMenuItem), GINT_TO_POINTER(menu),
            &gMenuHosts[menu - 1].items);
  return bar;
}

struct PopupRun {
  int32_t chosen;
  bool done;
  bool updating;  // set while the model's checks are copied in: a check set is no choice
};

void OnPopupItem(GtkMenuItem* item, gpointer data) {
  PopupRun* run = static_cast<PopupRun*>(data);
  if (!run->updating) run->chosen = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "id"));
}

void OnPopupGone(GtkMenuShell*, gpointer data) { static_cast<PopupRun*>(data)->done = true; }

int32_t TrackPopup(PlatWindow owner, PlatMenu menu, int32_t screenX, int32_t screenY) {
  Host* h = HostOf(owner);
  GdkWindow* gw = h ? gtk_widget_get_window(h->area) : nullptr;
  if (!gw) return 0;
  WinMenuSlot* m = WinModelMenu(menu);
  PopupRun run = {0, false, true};
  GtkWidget* popup = gtk_menu_new();
  std::vector<GtkWidget*> items;
  FillShell(*m, popup, G_CALLBACK(OnPopupItem), &run, &items);
  // Checking an item activates it: only what the player activates after this is chosen.
  SyncItems(*m, items);
  run.updating = false;
  g_signal_connect(popup, "deactivate", G_CALLBACK(OnPopupGone), &run);
  gtk_menu_attach_to_widget(GTK_MENU(popup), h->area, nullptr);
  gtk_widget_show_all(popup);
  int32_t x = screenX, y = screenY;
  PlatWindowScreenToClient(owner, &x, &y);
  double s, ox, oy;
  Fit(*h, &s, &ox, &oy);
  GdkRectangle at = {static_cast<int>(ox + x * s), static_cast<int>(oy + y * s), 1, 1};
  // The toolkit wants the event that asked for the popup; the game's request came through the
  // queue, so the current event, or a press made up at the place, stands for it.
  GdkEvent* trigger = gtk_get_current_event();
  if (!trigger) {
    trigger = gdk_event_new(GDK_BUTTON_PRESS);
    trigger->button.window = GDK_WINDOW(g_object_ref(gw));
    trigger->button.x = at.x;
    trigger->button.y = at.y;
    trigger->button.button = 3;
    trigger->button.time = GDK_CURRENT_TIME;
    if (GdkDevice* pointer = PointerDevice(gdk_window_get_display(gw)))
      gdk_event_set_device(trigger, pointer);
  }
  gPopupOpen = true;
  gtk_menu_popup_at_rect(GTK_MENU(popup), gw, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST,
                         trigger);
  gdk_event_free(trigger);
  // A popup that could not take the pointer never shows: nothing was chosen. An end signal or
  // the display lost ends the wait too.
  while (!run.done && gtk_widget_get_visible(popup) && !PlatEndSignal() && !DtDisplayLost())
    gtk_main_iteration();
  gtk_widget_destroy(popup);
  gPopupOpen = false;
  return run.chosen;
}

// ---- presenter hooks ----

void ForgetEntriesOf(PlatWindow window);

// The top-level window destroyed from outside (another program destroyed it at the display):
// the host lets go of its widgets, gone with it, and of the menu bar's; the main window's loss
// ends the game the orderly way, as a signal does, and another window of the game's is closed
// as by its close button.
void OnTopDestroyed(GtkWidget* top, gpointer data) {
  Host* h = static_cast<Host*>(data);
  if (h->top != top) return;
  const PlatWindow window = h->window;
  ForgetEntriesOf(window);
  if (h->menuShown >= 1 && h->menuShown <= kWinMenuSlots) gMenuHosts[h->menuShown - 1] = MenuHost{};
  DropSurfaces(h);
  if (WinSlot* w = WinModelSlot(window)) w->host = nullptr;
  *h = Host{};
  if (window == MainHandle())
    WinModelAskEnd(0, "the window was destroyed from outside");
  else
    PlatPostMessage(window, PlatMsgKind::Close, 0);
}

void WindowCreated(PlatWindow window) {
  WinSlot* w = WinModelSlot(window);
  Host* h = &gHosts[window - 1];
  *h = Host{};
  h->window = window;
  w->host = h;
  h->top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_resizable(GTK_WINDOW(h->top), FALSE);
  h->box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  h->area = gtk_drawing_area_new();
  gtk_widget_set_can_focus(h->area, TRUE);
  gtk_widget_add_events(h->area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                     GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK |
                                     GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK |
                                     GDK_KEY_RELEASE_MASK);
  h->overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(h->overlay), h->area);
  gtk_box_pack_end(GTK_BOX(h->box), h->overlay, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(h->top), h->box);
  g_signal_connect(h->area, "focus-in-event", G_CALLBACK(OnAreaFocus), h);
  g_signal_connect(h->area, "draw", G_CALLBACK(OnDraw), h);
  g_signal_connect(h->area, "realize", G_CALLBACK(OnAreaRealize), h);
  g_signal_connect(h->area, "button-press-event", G_CALLBACK(OnButton), h);
  g_signal_connect(h->area, "button-release-event", G_CALLBACK(OnButton), h);
  g_signal_connect(h->area, "motion-notify-event", G_CALLBACK(OnMotion), h);
  g_signal_connect(h->area, "leave-notify-event", G_CALLBACK(OnLeave), h);
  g_signal_connect(h->area, "scroll-event", G_CALLBACK(OnScroll), h);
  g_signal_connect(h->top, "key-press-event", G_CALLBACK(OnKey), h);
  g_signal_connect(h->top, "key-release-event", G_CALLBACK(OnKey), h);
  g_signal_connect(h->top, "delete-event", G_CALLBACK(OnDelete), h);
  g_signal_connect(h->top, "focus-in-event", G_CALLBACK(OnFocus), h);
  g_signal_connect(h->top, "focus-out-event", G_CALLBACK(OnFocus), h);
  g_signal_connect(h->top, "configure-event", G_CALLBACK(OnConfigure), h);
  g_signal_connect(h->top, "destroy", G_CALLBACK(OnTopDestroyed), h);
  gtk_widget_show(h->area);
  gtk_widget_show(h->overlay);
  gtk_widget_show(h->box);
}

void WindowReleased(PlatWindow window) {
  Host* h = HostOf(window);
  if (!h) return;
  GtkWidget* top = h->top;
  h->top = nullptr;  // its destruction is the model's own, not one from outside
  if (top) gtk_widget_destroy(top);
  DropSurfaces(h);
  *h = Host{};
  WinModelSlot(window)->host = nullptr;
}

void WindowChanged(PlatWindow window) {
  WinSlot* w = WinModelSlot(window);
  Host* h = HostOf(window);
  if (!w || !h) return;
  char title[kWinTextSize * 3];
  PlatSjisToUtf8Lossy(w->caption, title, sizeof title);
  gtk_window_set_title(GTK_WINDOW(h->top), title);
  if (h->menuShown != w->menu) {
    if (h->menubar) gtk_widget_destroy(h->menubar);
    h->menubar = nullptr;
    h->menuShown = w->menu;
    if (w->menu) {
      h->menubar = BuildMenuBar(w->menu);
      SyncMenu(w->menu);
      gtk_box_pack_start(GTK_BOX(h->box), h->menubar, FALSE, FALSE, 0);
      gtk_widget_show_all(h->menubar);
    }
  }
  bool full = gFullScreen && window == MainHandle();
  if (full != h->fullScreen) {
    h->fullScreen = full;
    if (full)
      gtk_window_fullscreen(GTK_WINDOW(h->top));
    else
      gtk_window_unfullscreen(GTK_WINDOW(h->top));
  }
  if (full) {
    // Also sized and placed by hand, for displays without a window manager to do it.
    int bar = h->menubar ? gDesktop.menuHeight : 0;
    gtk_widget_set_size_request(h->area, gDesktop.screenWidth,
                                std::max(gDesktop.screenHeight - bar, 1));
    gtk_window_move(GTK_WINDOW(h->top), 0, 0);
  } else {
    gtk_widget_set_size_request(h->area, std::max(w->clientWidth, 1), std::max(w->clientHeight, 1));
    gtk_window_resize(GTK_WINDOW(h->top), 1, 1);
    gtk_window_move(GTK_WINDOW(h->top), w->outer.left, w->outer.top);
  }
  gtk_window_set_keep_above(GTK_WINDOW(h->top), w->topmost);
  if (w->visible && !gtk_widget_get_visible(h->top)) gtk_widget_show(h->top);
  if (!w->visible && gtk_widget_get_visible(h->top)) gtk_widget_hide(h->top);
  Redraw(h, nullptr);
}

// Only the changed rectangle is drawn again: scaled into the fitted picture first when the
// picture is fitted (or drawn straight into the window), with a pixel of margin for its blended
// edges.
void ImageChanged(PlatWindow window, const PlatRect& r) {
  Host* h = HostOf(window);
  WinSlot* w = WinModelSlot(window);
  if (!h || !w) return;
  const WinFit f = FitOf(*h);
  const bool fitted = !(f.factor == 1 && f.width == w->clientWidth && f.height == w->clientHeight);
  if (!fitted && !h->direct) {
    const GdkRectangle changed{r.left, r.top, r.right - r.left, r.bottom - r.top};
    Redraw(h, &changed);
    return;
  }
  // A fit not made yet for this layout or this picture's size is made whole at the next draw.
  const int aw = gtk_widget_get_allocated_width(h->area),
            ah = gtk_widget_get_allocated_height(h->area);
  if (!h->scaled || aw != h->fitAreaWidth || ah != h->fitAreaHeight || w->image.empty() ||
      h->table.srcWidth != w->clientWidth || h->table.srcHeight != w->clientHeight) {
    Redraw(h, nullptr);
    return;
  }
  const PlatRect out = ScaleInto(h, w, r);
  const GdkRectangle changed{h->table.fit.x + out.left, h->table.fit.y + out.top,
                             out.right - out.left, out.bottom - out.top};
  Redraw(h, &changed);
}

void MenuChanged(PlatMenu menu) { SyncMenu(menu); }

// Whether the widget of a menu bar's item is one with a check box.
bool ItemShowsCheck(PlatMenu menu, int32_t id, bool* shows) {
  const WinMenuSlot* m = WinModelMenu(menu);
  if (!m) return false;
  const std::vector<GtkWidget*>& items = gMenuHosts[menu - 1].items;
  for (size_t i = 0; i < m->nodes.size() && i < items.size(); ++i) {
    if (m->nodes[i].id != id || !items[i]) continue;
    *shows = GTK_IS_CHECK_MENU_ITEM(items[i]);
    return true;
  }
  return false;
}

void MenuReleased(PlatMenu menu) {
  if (menu >= 1 && menu <= kWinMenuSlots) gMenuHosts[menu - 1] = MenuHost{};
}

// A top-level window whose display window another program destroyed: the toolkit only warns of
// it and leaves the widget without a window. The event is seen on its way to the toolkit, and the
// widget is then destroyed as the toolkit would destroy it (OnTopDestroyed).
void OnDisplayEvent(GdkEvent* event, gpointer) {
  Host* gone = nullptr;
  if (event->type == GDK_DESTROY)
    for (Host& h : gHosts)
      if (h.top && gtk_widget_get_window(h.top) == event->any.window) gone = &h;
  NoteHeldElsewhere(event);
  gtk_main_do_event(event);
  if (gone && gone->top) gtk_widget_destroy(gone->top);
}

void Pump(bool wait) {
  if (!DtDisplayLost()) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    if (wait) gtk_main_iteration_do(TRUE);
  }
  if (DtDisplayLost()) {
    // Nothing more goes to the display: the model goes on alone, as headless, and the game ends.
    DtDialogStop();
    WinModelSetPresenter(nullptr);
    WinModelAskEnd(1, "the connection to the display was lost");
  }
}

// An end signal's byte: the loop woke; the signal itself is seen at the next look at the queue.
gboolean OnEndSignalWake(gint, GIOCondition, gpointer) {
  EndSignalDrain();
  return G_SOURCE_CONTINUE;
}
guint gEndSignalWatch = 0;  // the watch on the end signals' pipe

bool WarpPointer(int32_t screenX, int32_t screenY) {
  PlatWindow main = MainHandle();
  Host* h = HostOf(main);
  GdkDisplay* display = gdk_display_get_default();
  // Only X11 lets a program move the pointer (the X11 header itself is not taken in: its macros
  // clash with ordinary names).
  if (!h || !display || std::strcmp(G_OBJECT_TYPE_NAME(display), "GdkX11Display") != 0)
    return false;
  GdkWindow* gw = gtk_widget_get_window(h->area);
  if (!gw) return false;
  int32_t x = screenX, y = screenY;
  PlatWindowScreenToClient(main, &x, &y);
  double s, ox, oy;
  Fit(*h, &s, &ox, &oy);
  int rx = 0, ry = 0;
  gdk_window_get_origin(gw, &rx, &ry);
  GdkDevice* pointer = PointerDevice(display);
  if (!pointer) return false;
  gdk_device_warp(pointer, gdk_window_get_screen(gw), rx + static_cast<int>(ox + x * s),
                  ry + static_cast<int>(oy + y * s));
  return true;
}

// The toolkit cursor of a pointer picture, made on first use and kept with it.
GdkCursor* ImageCursor(GdkDisplay* display, PlatCursor handle) {
  WinCursorSlot* c = WinModelCursor(handle);
  if (!c) return nullptr;
  if (!c->host) {
    GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, c->width, c->height);
    int stride = gdk_pixbuf_get_rowstride(pb);
    guchar* px = gdk_pixbuf_get_pixels(pb);
    for (int y = 0; y < c->height; ++y)
      for (int x = 0; x < c->width; ++x) {
        const uint8_t* from = &c->pixels[(static_cast<size_t>(y) * c->width + x) * 4];
        guchar* to = px + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4;
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        to[3] = from[3];
      }
    c->host = gdk_cursor_new_from_pixbuf(display, pb, c->hotX, c->hotY);
    g_object_unref(pb);
  }
  return GDK_CURSOR(g_object_ref(c->host));
}

void CursorReleased(PlatCursor handle) {
  WinCursorSlot* c = WinModelCursor(handle);
  if (c && c->host) g_object_unref(c->host);
  if (c) c->host = nullptr;
}

void CursorChanged() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return;
  GdkCursorType type = GDK_LEFT_PTR;
  if (!WinModelCursorVisible()) type = GDK_BLANK_CURSOR;
  GdkCursor* cursor = nullptr;
  if (WinModelCursorVisible() && WinModelCursorShape() == PlatCursorShape::Image)
    cursor = ImageCursor(display, WinModelCursorImage());
  if (!cursor) cursor = gdk_cursor_new_for_display(display, type);
  for (Host& h : gHosts)
    if (h.area && gtk_widget_get_window(h.area))
      gdk_window_set_cursor(gtk_widget_get_window(h.area), cursor);
  if (cursor) g_object_unref(cursor);
}

bool DisplaySwitch(bool on) {
  gFullScreen = on;
  if (HostOf(MainHandle())) WindowChanged(MainHandle());
  return true;
}

void RaiseOwn(const char* className) {
  for (int32_t i = 1; i <= kWinSlots; ++i) {
    WinSlot* w = WinModelSlot(i);
    if (w && std::strcmp(w->className, className) == 0) PlatWindowToFront(i);
  }
}

void ClaimClass(const char* className) { DtInstanceClaim(className, RaiseOwn); }

void ToFront(PlatWindow window) {
  if (Host* h = HostOf(window)) gtk_window_present(GTK_WINDOW(h->top));
}

// Copies what the window shows (within its pixbuf's size) into the cw x ch BGRA picture, its
// top left corner at x, y; false when it could not be read.
bool ReadWindow(GdkWindow* gw, int x, int y, std::vector<uint8_t>* bgra, int cw, int ch) {
  const int rw = std::min(gdk_window_get_width(gw), cw - x),
            rh = std::min(gdk_window_get_height(gw), ch - y);
  if (x < 0 || y < 0 || rw <= 0 || rh <= 0) return true;
  GdkPixbuf* pb = gdk_pixbuf_get_from_window(gw, 0, 0, rw, rh);
  if (!pb) return false;
  int n = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
  const guchar* px = gdk_pixbuf_get_pixels(pb);
  for (int row = 0; row < rh; ++row)
    for (int col = 0; col < rw; ++col) {
      const guchar* p = px + static_cast<size_t>(row) * stride + static_cast<size_t>(col) * n;
      uint8_t* q = &(*bgra)[(static_cast<size_t>(y + row) * cw + x + col) * 4];
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
      q[3] = 255;
    }
  g_object_unref(pb);
  return true;
}

bool ReadEntries(Host* h, std::vector<uint8_t>* bgra, int cw, int ch);

bool Grab(PlatWindow window, std::vector<uint8_t>* bgra, int32_t* width, int32_t* height) {
  Host* h = HostOf(window);
  WinSlot* w = WinModelSlot(window);
  GdkWindow* gw = h ? gtk_widget_get_window(h->area) : nullptr;
  if (!gw || !gdk_window_is_viewable(gw)) return false;
  DrawPending(h);
  int aw = gdk_window_get_width(gw), ah = gdk_window_get_height(gw);
  // Full screen shows the scaled picture over the whole area; a window only its client part.
  int cw = h->fullScreen ? aw : std::min(aw, w->clientWidth);
  int ch = h->fullScreen ? ah : std::min(ah, w->clientHeight);
  if (cw <= 0 || ch <= 0) return false;
  bgra->assign(static_cast<size_t>(cw) * ch * 4, 0);
  // The text entries over the picture are windows of their own: read and laid over it.
  if (!ReadWindow(gw, 0, 0, bgra, cw, ch) || !ReadEntries(h, bgra, cw, ch)) return false;
  *width = cw;
  *height = ch;
  return true;
}

void Wake() { g_main_context_wakeup(nullptr); }

void Rest(uint32_t ms) { DtGtkWaitEvent(ms); }

// The key symbol that makes a virtual key: the first one the table gives it.
guint KeyvalOfVk(int32_t vk) {
  if (vk >= PlatVkLetterA && vk <= PlatVkLetterA + 25) return GDK_KEY_a + guint(vk - PlatVkLetterA);
  if (vk >= PlatVkDigit0 && vk <= PlatVkDigit0 + 9) return GDK_KEY_0 + guint(vk - PlatVkDigit0);
  if (vk >= PlatVkNumpad0 && vk <= PlatVkNumpad0 + 9)
    return GDK_KEY_KP_0 + guint(vk - PlatVkNumpad0);
  if (vk >= PlatVkF1 && vk <= PlatVkF1 + 23) return GDK_KEY_F1 + guint(vk - PlatVkF1);
  if (vk == PlatVkShift) vk = PlatVkLeftShift;
  if (vk == PlatVkCtrl) vk = PlatVkLeftCtrl;
  if (vk == PlatVkAlt) vk = PlatVkLeftAlt;
  for (const KeyMap& k : kKeys)
    if (k.vk == vk) return k.keyval;
  return 0;
}

// A toolkit event as the display would deliver it, put into the toolkit's own queue: the
// handlers, the key mapping and the coordinates all run as for a person's input.
bool SimulateKey(PlatWindow window, int32_t vk, bool down) {
  Host* h = HostOf(window);
  GdkWindow* gw = h ? gtk_widget_get_window(h->top) : nullptr;
  guint keyval = KeyvalOfVk(vk);
  if (!gw || !keyval) return false;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  GdkDisplay* display = gdk_window_get_display(gw);
  if (!gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys,
                                         &count) ||
      count == 0)
    return false;
  GdkEvent* e = gdk_event_new(down ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
  e->key.window = GDK_WINDOW(g_object_ref(gw));
  e->key.send_event = TRUE;
  e->key.time = GDK_CURRENT_TIME;
  e->key.keyval = keyval;
  e->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
  e->key.group = static_cast<guint8>(keys[0].group);
  g_free(keys);
  if (GdkSeat* seat = gdk_display_get_default_seat(display))
    if (GdkDevice* kb = gdk_seat_get_keyboard(seat)) gdk_event_set_device(e, kb);
  gdk_event_put(e);
  gdk_event_free(e);
  return true;
}

bool SimulateButton(PlatWindow window, int32_t button, bool down, int32_t x, int32_t y) {
  static constexpr guint kGdkButton[4] = {0, 1, 3, 2};
  Host* h = HostOf(window);
  GdkWindow* gw = h ? gtk_widget_get_window(h->area) : nullptr;
  if (!gw || button < PlatButtonLeft || button > PlatButtonMiddle) return false;
  double s, ox, oy;
  Fit(*h, &s, &ox, &oy);
  GdkEvent* e = gdk_event_new(down ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE);
  e->button.window = GDK_WINDOW(g_object_ref(gw));
  e->button.send_event = TRUE;
  e->button.time = GDK_CURRENT_TIME;
  e->button.x = ox + (x + 0.5) * s;
  e->button.y = oy + (y + 0.5) * s;
  e->button.button = kGdkButton[button];
  if (GdkDevice* pointer = PointerDevice(gdk_window_get_display(gw)))
    gdk_event_set_device(e, pointer);
  gdk_event_put(e);
  gdk_event_free(e);
  return true;
}

// The window manager's close request, as the title bar's button sends it.
bool SimulateClose(PlatWindow window) {
  Host* h = HostOf(window);
  GdkWindow* gw = h ? gtk_widget_get_window(h->top) : nullptr;
  if (!gw) return false;
  GdkEvent* e = gdk_event_new(GDK_DELETE);
  e->any.window = GDK_WINDOW(g_object_ref(gw));
  e->any.send_event = TRUE;
  gdk_event_put(e);
  gdk_event_free(e);
  return true;
}

void Shutdown() {
  DtDialogStop();
  Pump(false);
  if (gEndSignalWatch) g_source_remove(gEndSignalWatch);
  gEndSignalWatch = 0;
  gFullScreen = false;
}

// The monitor changed size (another program or the user changed the display's mode).
void OnScreenSize(GdkScreen*, gpointer) {
  gDesktop = DesktopMetrics();
  WinModelSetMetrics(gDesktop);
  if (PlatDisplayIs640()) return;  // the game sees 640 x 480 until it switches back
  for (int32_t i = 1; i <= kWinSlots; ++i)
    if (WinModelSlot(i))
      PlatPostMessage(i, PlatMsgKind::DisplayChange, 0, gDesktop.screenWidth,
                      gDesktop.screenHeight);
}

// ---- text entries: GTK entries in the window's overlay, at client pixels ----

struct EntryHost {
  GtkWidget* holder;  // an event box with a native window, so it stays above the picture's own
  GtkWidget* widget;
  GtkCssProvider* css;
  bool updating;  // set while the model's text is copied into the widget
};
EntryHost gEntryHosts[kWinEntrySlots];

PlatEntry EntryOf(gpointer data) {
  return static_cast<PlatEntry>(static_cast<EntryHost*>(data) - gEntryHosts) + 1;
}

// The widget shows the model's text (Shift-JIS to UTF-8).
void ShowEntryText(EntryHost* eh, const WinEntrySlot& e) {
  std::string sjis(e.text.begin(), e.text.end());
  std::vector<char> utf8(sjis.size() * 3 + 1);
  PlatSjisToUtf8Lossy(sjis.c_str(), utf8.data(), static_cast<int32_t>(utf8.size()));
  if (std::strcmp(gtk_entry_get_text(GTK_ENTRY(eh->widget)), utf8.data()) == 0) return;
  eh->updating = true;
  gtk_entry_set_text(GTK_ENTRY(eh->widget), utf8.data());
  eh->updating = false;
}

void OnEntryChanged(GtkEditable* editable, gpointer data) {
  EntryHost* eh = static_cast<EntryHost*>(data);
  if (eh->updating) return;
  const PlatEntry entry = EntryOf(data);
  // A character with no Shift-JIS form is refused: the model keeps its text.
  char sjis[1024];
  if (PlatUtf8ToSjis(gtk_entry_get_text(GTK_ENTRY(editable)), sjis, sizeof sjis) >= 0)
    WinEntryTyped(entry, sjis);
  // A text over the limit is cut back to what the model kept.
  if (const WinEntrySlot* e = WinEntry(entry)) ShowEntryText(eh, *e);
}

gboolean OnEntryFocus(GtkWidget*, GdkEventFocus* e, gpointer data) {
  if (e->in) WinEntryFocused(EntryOf(data));
  return FALSE;
}

gboolean OnEntryKey(GtkWidget*, GdkEventKey* e, gpointer data) {
  if (e->keyval != GDK_KEY_Tab && e->keyval != GDK_KEY_ISO_Left_Tab) return FALSE;
  const bool shift = (e->state & GDK_SHIFT_MASK) != 0 || e->keyval == GDK_KEY_ISO_Left_Tab;
  WinEntryTab(EntryOf(data), shift);
  return TRUE;  // the tab goes no further
}

void EntryChanged(PlatEntry entry) {
  const WinEntrySlot* e = WinEntry(entry);
  Host* h = e ? HostOf(e->parent) : nullptr;
  if (!h || !h->overlay) return;
  EntryHost* eh = &gEntryHosts[entry - 1];
  if (!eh->widget) {
    const PlatEntryDesc& d = e->desc;
    eh->holder = gtk_event_box_new();
    g_signal_connect(eh->holder, "realize", G_CALLBACK(OnHolderRealize), eh);
    gtk_widget_set_halign(eh->holder, GTK_ALIGN_START);
    gtk_widget_set_valign(eh->holder, GTK_ALIGN_START);
    gtk_widget_set_margin_start(eh->holder, d.x);
    gtk_widget_set_margin_top(eh->holder, d.y);
    eh->widget = gtk_entry_new();
    gtk_widget_set_size_request(eh->widget, d.width, d.height);
    gtk_entry_set_width_chars(GTK_ENTRY(eh->widget), 1);
    char face[192];
    PlatSjisToUtf8Lossy(d.face, face, sizeof face);
    char css[512];
    std::snprintf(css, sizeof css,
                  "entry { color: #%06x; background: #%06x; font-family: \"%s\"; font-size: %dpx;"
                  " min-height: 0; padding: 0 1px; border-radius: 0; }",
                  d.textRgb & 0xFFFFFF, d.backRgb & 0xFFFFFF, face,
                  d.fontPixels > 1 ? d.fontPixels : 1);
    eh->css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(eh->css, css, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(eh->widget),
                                   GTK_STYLE_PROVIDER(eh->css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_signal_connect(eh->widget, "changed", G_CALLBACK(OnEntryChanged), eh);
    g_signal_connect(eh->widget, "focus-in-event", G_CALLBACK(OnEntryFocus), eh);
    g_signal_connect(eh->widget, "key-press-event", G_CALLBACK(OnEntryKey), eh);
    gtk_container_add(GTK_CONTAINER(eh->holder), eh->widget);
    gtk_overlay_add_overlay(GTK_OVERLAY(h->overlay), eh->holder);
    gtk_widget_show_all(eh->holder);
  }
  ShowEntryText(eh, *e);
  if (PlatEntryFocus() == entry && !gtk_widget_has_focus(eh->widget))
    gtk_widget_grab_focus(eh->widget);
  if (PlatEntryFocus() == 0 && gtk_widget_has_focus(eh->widget)) gtk_widget_grab_focus(h->area);
}

// Lays what each entry of the host's window shows over the picture read from it. Only an entry
// with a native window of its own is stacked above the picture's on the display.
bool ReadEntries(Host* h, std::vector<uint8_t>* bgra, int cw, int ch) {
  for (int32_t i = 1; i <= kWinEntrySlots; ++i) {
    const WinEntrySlot* e = WinEntry(i);
    const EntryHost& eh = gEntryHosts[i - 1];
    GdkWindow* gw = eh.holder ? gtk_widget_get_window(eh.holder) : nullptr;
    if (!e || HostOf(e->parent) != h || !gw || !gdk_window_is_viewable(gw) ||
        !gdk_window_has_native(gw))
      continue;
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(eh.holder, h->area, 0, 0, &x, &y)) continue;
    if (!ReadWindow(gw, x, y, bgra, cw, ch)) return false;
  }
  return true;
}

void EntryReleased(PlatEntry entry) {
  EntryHost* eh = &gEntryHosts[entry - 1];
  if (eh->holder) gtk_widget_destroy(eh->holder);
  if (eh->css) g_object_unref(eh->css);
  *eh = EntryHost{};
}

// The entries over a window destroyed from outside: their widgets went with it.
void ForgetEntriesOf(PlatWindow window) {
  for (int32_t i = 1; i <= kWinEntrySlots; ++i) {
    const WinEntrySlot* e = WinEntry(i);
    EntryHost* eh = &gEntryHosts[i - 1];
    if (!e || e->parent != window) continue;
    if (eh->css) g_object_unref(eh->css);
    *eh = EntryHost{};
  }
}

const WinPresenter kPresenter = {.windowCreated = WindowCreated,
                                 .windowReleased = WindowReleased,
                                 .windowChanged = WindowChanged,
                                 .imageChanged = ImageChanged,
                                 .menuChanged = MenuChanged,
                                 .itemShowsCheck = ItemShowsCheck,
                                 .menuReleased = MenuReleased,
                                 .pump = Pump,
                                 .warpPointer = WarpPointer,
                                 .cursorChanged = CursorChanged,
                                 .displaySwitch = DisplaySwitch,
                                 .raiseOther = DtInstanceRaise,
                                 .claimClass = ClaimClass,
                                 .releaseClass = DtInstanceRelease,
                                 .toFront = ToFront,
                                 .grab = Grab,
                                 .wake = Wake,
                                 .trackPopup = TrackPopup,
                                 .cursorReleased = CursorReleased,
                                 .simulateKey = SimulateKey,
                                 .simulateButton = SimulateButton,
                                 .simulateClose = SimulateClose,
                                 .shutdown = Shutdown,
                                 .entryChanged = EntryChanged,
                                 .entryReleased = EntryReleased,
                                 .rest = Rest};

// Window-part sizes: the window manager draws title and frame outside what GTK sizes, so only
// the menu bar counts; the screen is the primary monitor.
PlatMetrics DesktopMetrics() {
  PlatMetrics m = {1920, 1080, 0, 0, 0, 0};
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
  if (!monitor && display) monitor = gdk_display_get_monitor(display, 0);
  if (monitor) {
    GdkRectangle r;
    gdk_monitor_get_geometry(monitor, &r);
    m.screenWidth = r.width;
    m.screenHeight = r.height;
  }
  GtkWidget* bar = gtk_menu_bar_new();
  GtkWidget* item = gtk_menu_item_new_with_label("M");
  gtk_menu_shell_append(GTK_MENU_SHELL(bar), item);
  gtk_widget_show_all(bar);
  int minimum = 0, natural = 0;
  gtk_widget_get_preferred_height(bar, &minimum, &natural);
  m.menuHeight = std::max(natural, 1);
  g_object_ref_sink(bar);
  gtk_widget_destroy(bar);
  g_object_unref(bar);
  return m;
}

}  // namespace

GtkWidget* DtWindowTop(PlatWindow window) {
  Host* h = HostOf(window);
  return h ? h->top : nullptr;
}

bool WinDesktopStart() {
  if (!DtGtkReady()) return false;
  DtDialogStart();
  gDesktop = DesktopMetrics();
  WinModelSetMetrics(gDesktop);
  if (GdkScreen* screen = gdk_screen_get_default())
    g_signal_connect(screen, "size-changed", G_CALLBACK(OnScreenSize), nullptr);
  gdk_event_handler_set(OnDisplayEvent, nullptr, nullptr);
  if (const int fd = EndSignalWakeFd(); fd >= 0 && !gEndSignalWatch)
    gEndSignalWatch = g_unix_fd_add(fd, G_IO_IN, OnEndSignalWake, nullptr);
  WinModelSetPresenter(&kPresenter);
  return true;
}

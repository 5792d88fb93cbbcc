// The dialog model both backends share: dialogs, their controls and their state, the messages
// waiting for each procedure, the modal loop. Headless is the model alone (plus a picture of a
// dialog); the desktop backend mirrors it into GTK through a presenter and feeds the toolkit's
// events back through plat_dialog_host.h.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/plat_dialog.h"

constexpr int32_t kDlgSlots = 40;             // dialogs alive at once
constexpr int32_t kDlgHandleBase = 0x4000;    // dialog handle = base + slot index + 1
constexpr int32_t kDlgControlMax = 512;       // controls of one dialog
constexpr int32_t kDlgListMax = 65536;        // rows of one list
constexpr int32_t kDlgColumnMax = 64;         // columns of one list view
constexpr int32_t kDlgTextMax = 32768;        // bytes of one text, NUL included
constexpr int32_t kDlgStatusHeight = 20;      // the status bar's height in pixels
constexpr int32_t kDlgHeaderHeight = 20;      // a list view's column header
constexpr int32_t kDlgPictureMaxSide = 4096;  // a picture control or dialog area

struct DlgColumn {
  std::string title;
  int32_t width;
};

struct DlgRow {
  std::vector<std::string> cells;  // by column; missing ones are empty
  int32_t data;
  uint32_t state;
};

struct DlgControl {
  PlatCtl kind;
  int32_t id;
  uint32_t style;
  std::string text;
  int32_t textLimit;     // edit fields: bytes the player may type, 0 no limit of its own
  std::string fontFace;  // Shift-JIS; empty: the dialog's font
  int32_t fontPixels;
  PlatRect rect;  // client pixels
  bool visible;
  bool enabled;
  int32_t check;
  // Trackbars, scroll bars, up-down controls.
  int32_t minimum, maximum, pos, tickFreq, page, trackPos, buddy;
  // List boxes and combo boxes: texts with item data; list views: rows and columns.
  std::vector<std::string> items;
  std::vector<int32_t> itemData;
  int32_t selection;
  std::vector<DlgColumn> columns;
  std::vector<DlgRow> rows;
  bool fullRow, checkBoxes;
  int32_t topRow;
  // List views as the display shows them (0 until it said): the height of a row, and the height
  // of the control's rectangle that shows no rows (header, frame, scroll bar).
  int32_t shownRowHeight, shownOtherHeight;
  int32_t radioGroup;  // radio buttons: the index of the group's first control
  // Picture controls: their pixels (BGRA, width x height of the rectangle).
  std::vector<uint8_t> image;
  int32_t imageWidth, imageHeight;
  void* host;
};

// A message waiting for the procedure (everything but Sizing and Moving, which are sent).
struct DlgPending {
  PlatDlgMsgKind kind;
  int32_t id, code, value, x, y;
};

struct DlgTimer {
  int32_t id;
  int32_t interval;
  uint32_t due;
  bool queued;
};

struct DlgSlot {
  bool used;
  int32_t templateId;
  uint32_t style;
  std::string caption;
  PlatDialogProc proc;
  PlatWindow owner;
  bool modal;
  bool ended;
  int32_t result;
  int32_t depth;  // procedure calls under way (a modeless dialog is destroyed after the last)
  int32_t openOrder;
  int32_t logIndex;
  int32_t idleCloses;  // headless: times closed for want of input
  PlatRect outer;      // screen pixels
  int32_t clientWidth, clientHeight;
  bool visible;
  bool shown;  // it has been shown once
  bool topmost;
  int32_t baseX, baseY;  // dialog base units (pixels per 4 horizontal, 8 vertical units)
  std::string fontFace;  // Shift-JIS
  int32_t fontPixels;
  std::vector<DlgControl> controls;
  int32_t focus;               // control id, 0 none
  std::vector<uint8_t> image;  // the dialog's own area, client size
  std::deque<DlgPending> pending;
  bool paintQueued;
  std::vector<DlgTimer> timers;
  // Dropped files: the paths of each DropFiles waiting, and those of the one being handled.
  std::deque<std::vector<std::string>> drops;
  std::vector<std::string> dropNow;
  void* host;
};

// What the desktop backend does when the model changes; every hook may be null.
struct DlgPresenter {
  void (*created)(PlatDialog dialog);
  void (*released)(PlatDialog dialog);
  void (*changed)(PlatDialog dialog);  // place, size, visibility, caption, stacking, modality
  void (*controlChanged)(PlatDialog dialog, int32_t index);  // anything of one control
  void (*imageChanged)(PlatDialog dialog, int32_t index);    // -1 the dialog's own area
  void (*focusChanged)(PlatDialog dialog);
  void (*update)(PlatDialog dialog);         // draw what changed now, taking no input
  void (*timersChanged)(PlatDialog dialog);  // a wait for messages must end when one is due
};

extern DlgSlot gDlgSlots[kDlgSlots];

void DlgModelSetPresenter(const DlgPresenter* presenter);
DlgSlot* DlgModelSlot(PlatDialog dialog);
DlgControl* DlgModelControl(DlgSlot* slot, int32_t id);
PlatDialog DlgModelHandle(const DlgSlot* slot);
bool DlgModelIsHandle(int32_t handle);
// The window layer's queue hands a dialog's message to it.
int32_t DlgModelDispatch(const PlatMsg& msg);
// Taken in at every look at the queue: due timers and the next scripted action.
void DlgModelPoll();
// Headless, waiting with nothing left to come: closes the dialog opened last (true when one
// was open). Each further time the same dialog is met: its default button, then it is ended.
bool DlgModelCloseIdle();
// Everything forgotten (the window layer's shutdown).
void DlgModelReset();
// The base units of a template's font, in pixels.
void DlgModelBaseUnits(const char* fontFace, int32_t points, int32_t* baseX, int32_t* baseY,
                       int32_t* fontPixels);
// Draws a dialog (platform/common/dialog/dialog_render.cpp).
void DlgRender(const DlgSlot& slot, std::vector<uint8_t>* bgra, int32_t* width, int32_t* height);
// The picture controls' first look (their frame) and the dialog's face colour, used when a
// picture or the dialog's area is made or cleared.
void DlgRenderPictureFrame(DlgControl& control);

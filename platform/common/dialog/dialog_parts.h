// What the pieces of the dialog model share among themselves (callers outside the model use
// dialog_model.h): the presenter's hooks, the texts copied in and out, the message queue, a
// dialog's frame and pixels, the control lookups and the record of dialogs opened.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/common/dialog/dialog_model.h"
#include "platform/plat_dialog_host.h"

namespace dlg_detail {

// The model (dialog_model.cpp).
extern const DlgPresenter* gPresenter;

template <typename Hook, typename... Args>
void Present(Hook hook, Args... args) {
  if (gPresenter && gPresenter->*hook) (gPresenter->*hook)(args...);
}

// A text taken in, cut whole to the model's limit; one copied out, whole characters only.
std::string CutText(const char* sjis);
int32_t CopyOut(const std::string& text, char* out, int32_t size);
int32_t ControlIndex(const DlgSlot& s, const DlgControl* c);
void ControlChanged(DlgSlot& s, const DlgControl* c);
// The order of a dialog opened now among those open.
int32_t NextOpenOrder();

// The record of dialogs opened (dialog_log.cpp).
void LogOpened(DlgSlot& s);
void LogShown(const DlgSlot& s);
void LogCaption(const DlgSlot& s);
void LogEnded(const DlgSlot& s, int32_t result);
void LogReset();

// Making and releasing (dialog_make.cpp, dialog_run.cpp).
PlatDialog Make(const PlatDialogTemplate& t, PlatWindow owner, PlatDialogProc proc, bool modal);
void Release(DlgSlot& s);

// The message queue (dialog_queue.cpp, dialog_timers.cpp, dialog_drops.cpp).
void Post(DlgSlot& s, const DlgPending& p);
void QueuePaint(DlgSlot& s);
int32_t Send(DlgSlot& s, PlatDlgMsg msg);
int32_t SendSimple(DlgSlot& s, PlatDlgMsgKind kind, int32_t id, int32_t code, int32_t value,
                   int32_t x = 0, int32_t y = 0);
void PollTimers();
// The paths of the drop whose message is handed out now.
void TakeDrop(DlgSlot& s);

// The frame and its pixels (dialog_frame.cpp, dialog_paint.cpp).
void FrameOf(const DlgSlot& s, int32_t* side, int32_t* top, int32_t* bottom);
void LayoutStatusBars(DlgSlot& s);
void ApplyOuter(DlgSlot& s, const PlatRect& outer);
void ClearImage(std::vector<uint8_t>& image, int32_t w, int32_t h, uint32_t rgb);
void ResetPicture(DlgControl& c);

// Controls (dialog_controls.cpp, dialog_list_view.cpp, dialog_input.cpp).
DlgControl* Find(PlatDialog dialog, int32_t id, DlgSlot** slot = nullptr);
DlgControl* FindKind(PlatDialog dialog, int32_t id, std::initializer_list<PlatCtl> kinds,
                     DlgSlot** slot = nullptr);
void Changed(PlatDialog dialog, const DlgControl* c);
void MoveFocus(DlgSlot& s, int32_t id);
int32_t ClampPos(const DlgControl& c, int32_t pos);
DlgControl* View(PlatDialog dialog, int32_t id, DlgSlot** slot = nullptr);
bool ValidRow(const DlgControl* c, int32_t item);
bool SetStateChecked(PlatDialog handle, int32_t id, int32_t item, uint32_t state, uint32_t mask);
int32_t MaxTop(const DlgSlot& s, const DlgControl& c);
DlgControl* Usable(PlatDialog dialog, int32_t id, std::initializer_list<PlatCtl> kinds,
                   DlgSlot** slot);

// The input file's events (dialog_actions.cpp).
void ActionsClear();

}  // namespace dlg_detail

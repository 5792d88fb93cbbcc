/*
 * Gives the tool dialogs their common opening, resizing, number reading and error report.
 * DbgToolInit fills a frame when a dialog opens; after that DbgToolResize, called from the
 * dialog's own procedure, passes size messages to the two handlers, which take their limits and
 * anchors from that frame. DbgToolRun starts a dialog with that procedure as its callback.
 */
#include "debug/tooldlg.h"

#include <cstdint>

#include "core/services/fmt.h"
#include "core/services/trace.h"
#include "core/window/window.h"
#include "platform/plat_sys.h"
#include "resources/dialog.h"

void DbgToolInit(DbgToolFrame* frame, PlatDialog dialog, const DbgAnchorSpec* anchors,
                 int32_t count, bool statusBar) {
  *frame = DbgToolFrame{};
  frame->dialog = dialog;
  PlatRect r;
  PlatDialogGetRect(dialog, &r);
  frame->minWidth = r.right - r.left;
  frame->minHeight = r.bottom - r.top;
  if (statusBar) PlatDialogAddStatusBar(dialog, kDbgStatusBar);
  // Specs past kDbgToolAnchorMax are dropped, which keeps anchorCount within the array.
  for (int32_t i = 0; i < count && i < kDbgToolAnchorMax; ++i)
    DlgAnchorInit(dialog, anchors[i].id, &frame->anchors[frame->anchorCount++], 1, anchors[i].kind);
}

void DbgToolSize(const DbgToolFrame& frame, int32_t clientWidth, int32_t clientHeight) {
  for (int32_t i = 0; i < frame.anchorCount; ++i)
    DlgAnchorMove(clientWidth, clientHeight, &frame.anchors[i]);
}

void DbgToolSizing(const DbgToolFrame& frame, int32_t edge, PlatRect* rect) {
  // The largest window the user may drag: the screen with a frame and a caption around it.
  PlatMetrics m;
  PlatGetMetrics(&m);
  DlgLimitSizing(edge, rect, frame.minWidth, frame.minHeight, m.screenWidth + 2 * m.frameWidth,
                 m.screenHeight + 2 * m.frameHeight + m.captionHeight);
}

bool DbgToolResize(const DbgToolFrame& frame, const PlatDlgMsg& msg) {
  if (msg.kind == PlatDlgMsgKind::Size) {
    DbgToolSize(frame, msg.x, msg.y);
    return true;
  }
  if (msg.kind == PlatDlgMsgKind::Sizing && msg.rect) {
    DbgToolSizing(frame, msg.code, msg.rect);
    return true;
  }
  return false;
}

int32_t DbgReadInt(PlatDialog dialog, int32_t id) {
  char text[64];
  PlatCtlGetText(dialog, id, text, sizeof text);
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = *p == '-';
  if (negative) ++p;
  // An empty or blank field and a lone "-" end here.
  if (!*p) return 0;
  int64_t value = 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    value = value * 10 + (*p - '0');
    // 2147483648 passes so that "-2147483648" can still be read; without the minus sign the last
    // range test turns it into 0. Stopping here also keeps value from overflowing on a long run of
    // digits.
    if (value > int64_t{INT32_MAX} + 1) return 0;
  }
  if (negative) value = -value;
  return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int32_t>(value);
}

int32_t DbgToolRun(int32_t templateId, PlatDialogProc proc) {
  const PlatDialogTemplate* t = ResDialogTemplate(templateId);
  return t ? PlatDialogRun(*t, gMainWnd, proc, 0) : -1;
}

void DbgToolFailed(const char* what, const char* where) {
  DbgMessage(what, where, 1);
  char line[1024];
  // A null place prints as empty text after the colon.
  FmtString(line, sizeof line, "%s: %s", what, where ? where : "");
  PlatErrorLine(line);
}

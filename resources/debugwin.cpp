/*
 * Keeps the layouts of the debug windows in one constant table and looks them up by dialog id.
 * Each window is a captioned tool window filled across by a single list view, and all share one
 * list control id, so the same code can address the list in any of them.
 */
#include "resources/debugwin.h"

#include "resources/dialog.h"

namespace {

using K = PlatCtl;

constexpr PlatCtlTemplate kNarrow[] = {
    {K::ListView, kResDbgListId, nullptr, 0, 0, 86, 128, 0},
};
constexpr PlatCtlTemplate kWide[] = {
    {K::ListView, kResDbgListId, nullptr, 0, 0, 134, 128, 0},
};

constexpr uint32_t kTool = PlatDsCaption | PlatDsCloseBox | PlatDsResizable | PlatDsToolWindow;

// w has to equal the width in list: 86 with kNarrow, 134 with kWide. The closing 1 is the number
// of controls in list and must grow with those arrays.
#define ML_DBG_WINDOW(id, caption, list, w) \
  { id, caption, w, 140, kTool, kResDialogFace, kResDialogPoints, list, 1 }

// Captions in Shift-JIS where they are Japanese; the flag windows take their titles when they
// open.
const PlatDialogTemplate kTemplates[] = {
    ML_DBG_WINDOW(175, "SystemInfo", kNarrow, 86),
    ML_DBG_WINDOW(177, "Flag0", kNarrow, 86),
    ML_DBG_WINDOW(178, "Flag1", kNarrow, 86),
    ML_DBG_WINDOW(179, "Flag2", kNarrow, 86),
    ML_DBG_WINDOW(180, "Flag3", kNarrow, 86),
    ML_DBG_WINDOW(181, "Flag4", kNarrow, 86),
    ML_DBG_WINDOW(182, "Flag5", kNarrow, 86),
    ML_DBG_WINDOW(183, "Flag6", kNarrow, 86),
    ML_DBG_WINDOW(184, "Flag7", kNarrow, 86),
    ML_DBG_WINDOW(185, "Flag8", kNarrow, 86),
    ML_DBG_WINDOW(186, "Flag9", kNarrow, 86),
    ML_DBG_WINDOW(187, "DebugMessage", kNarrow, 86),
    ML_DBG_WINDOW(189, "ExecPosition", kNarrow, 86),
    ML_DBG_WINDOW(190, "GameInfo", kNarrow, 86),
    ML_DBG_WINDOW(191, "GraphicStack", kNarrow, 86),
    ML_DBG_WINDOW(192, "CallStack", kNarrow, 86),
    ML_DBG_WINDOW(193, "SoundInfo", kNarrow, 86),
    ML_DBG_WINDOW(194, "SerialPdtInfo", kNarrow, 86),
    ML_DBG_WINDOW(196, "SystemCommandMenu", kWide, 134),
    ML_DBG_WINDOW(202, "MouseInfo", kWide, 134),
};

#undef ML_DBG_WINDOW

}  // namespace

// Scans the table in order, so the first of two equal ids would win. The result points into static
// storage: callers must not free it.
const PlatDialogTemplate* ResDebugWindowTemplate(int32_t id) {
  for (const PlatDialogTemplate& t : kTemplates)
    if (t.id == id) return &t;
  // The ids have gaps: 188, for example, ends here.
  return nullptr;
}

// Templates of the debug tool windows: each is a resizable tool window holding one list view
// (id 1224) over its whole client area; the status bar is added when the window is made.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

constexpr int32_t kResDbgListId = 1224;

// The template of a debug window resource (175, 177 to 187, 189 to 194, 196, 202); null for
// another id.
const PlatDialogTemplate* ResDebugWindowTemplate(int32_t id);

// What the modal tool dialogs of debug mode share: owned by the main window, resizable down to
// the size they opened with, an empty status bar where the dialog has a list, each control kept
// in place by its anchor kind, centred on the screen when they open, ended by OK (1252).
#pragma once
#include <cstdint>

#include "core/window/dialog.h"
#include "platform/plat_dialog.h"

constexpr int32_t kDbgOk = 1252;
constexpr int32_t kDbgStatusBar = 50000;
constexpr int32_t kDbgToolAnchorMax = 32;

// One control and how it follows the dialog's size.
struct DbgAnchorSpec {
  int32_t id;
  int32_t kind;  // the anchor kinds of core/window/dialog.h
};

// The state of one open tool dialog (one at a time is modal, so each dialog keeps its own).
struct DbgToolFrame {
  PlatDialog dialog;
  int32_t minWidth, minHeight;  // the outer size it opened with
  DlgAnchor anchors[kDbgToolAnchorMax];
  int32_t anchorCount;
};

// Initialisation: remembers the opening size, adds the status bar when asked, records the
// anchors. Centring is left to the caller, after its lists are filled.
void DbgToolInit(DbgToolFrame* frame, PlatDialog dialog, const DbgAnchorSpec* anchors,
                 int32_t count, bool statusBar);
// Size: every anchored control re-placed for the new client size. Sizing: the new rectangle
// kept between the opening size and the largest a window may be dragged to.
void DbgToolSize(const DbgToolFrame& frame, int32_t clientWidth, int32_t clientHeight);
void DbgToolSizing(const DbgToolFrame& frame, int32_t edge, PlatRect* rect);
// Handles Size and Sizing of a tool dialog; false for any other message.
bool DbgToolResize(const DbgToolFrame& frame, const PlatDlgMsg& msg);
// An edit field's text as a signed decimal number: leading blanks, an optional "-" and digits
// to the end; anything else, or a number beyond 32 bits, reads as 0.
int32_t DbgReadInt(PlatDialog dialog, int32_t id);
// Runs a template of the program's resources modally over the main window; -1 without it.
int32_t DbgToolRun(int32_t templateId, PlatDialogProc proc);
// A tool that cannot do what the author asked says so: in the debug message window (with its
// alert, and so in the debug log) and in one line on the error stream, what failed and where.
void DbgToolFailed(const char* what, const char* where);

// The debug message window: the last 256 messages of the trace service, newest in the last row,
// each with the scene and line where it arose. P copies the selected message to the clipboard,
// O opens its scene's source in the external editor at its line.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

constexpr int32_t kDbgMsgRows = 256;

// A message asked for its alert sound. It plays at the start of the next debug frame, never
// where the message was raised: sound code that holds a channel lock may raise messages.
void DbgMessageAlert();
// Plays the alert sound asked for since the last frame (the frame step, in debug mode).
void DbgPlayPendingAlert();

void DbgMsgWindowAdd(int32_t scene, int32_t line, const char* text, const char* detail);
void DbgMsgWindowFill();
void DbgMsgWindowCopy();
void DbgMsgWindowEdit();
void DbgMsgWindowInit(int32_t slot, PlatDialog window);
// The window's list notifications (the P and O keys); 1 when handled.
int32_t DbgMsgWindowNotify(const PlatDlgMsg& msg);
// The ring entry a row shows; -1 for an empty row.
int32_t DbgMsgWindowEntryOfRow(int32_t row);
// The clipboard text of a message (nothing copied when empty).
void DbgMsgFormatCopy(int32_t scene, int32_t line, const char* text, const char* detail, char* out,
                      int32_t size);

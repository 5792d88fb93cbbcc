/*
 * Asks the user for a string or a number in a modal dialog and hands the answer back through the
 * caller's pointers. An entry function fills gInput and runs the dialog; the dialog's procedure
 * reads the prompt and start value from gInput at Init, and on OK stores the answer through the
 * pointers kept there. The entry function then empties gInput again.
 */
#include "debug/input.h"

#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/window/dialog.h"
#include "core/window/env.h"
#include "debug/tooldlg.h"
#include "resources/tool_dialog.h"

namespace {

constexpr int32_t kField = 1305;
constexpr int32_t kSpin = 1102;
constexpr int32_t kPrompt = 1503;

// What the running dialog was given and where its answer goes.
struct InputArgs {
  const char* prompt;
  const char* initialText;
  const int32_t* initialValue;
  int32_t minimum, maximum;
  MemHandle* handle;
  char** text;
  int32_t* result;
};
// One record serves both dialogs, so a second must not start while one runs: it would replace the
// first one's pointers and empty them on return.
InputArgs gInput;

// Everything but OK is left alone: the close box, Escape (Cancel) and Enter (id 1).
int32_t CommonMessage(const PlatDlgMsg& msg) {
  // Returning 1 marks the message as handled with nothing done. Both procedures test for OK before
  // they come here, because OK is a Command too and would be swallowed.
  return msg.kind == PlatDlgMsgKind::Close || msg.kind == PlatDlgMsgKind::Command ? 1 : 0;
}

}  // namespace

int32_t DbgInputStringProc(const PlatDlgMsg& msg) {
  PlatDialog d = msg.dialog;
  if (msg.kind == PlatDlgMsgKind::Init) {
    PlatCtlSetText(d, kPrompt,
                   gInput.prompt
                       ? gInput.prompt
                       : "\x95\xb6\x8e\x9a\x97\xf1\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x89\xba"
                         "\x82\xb3\x82\xa2\x81\x42" /* 文字列を入力して下さい。 */);
    if (gInput.initialText) PlatCtlSetText(d, kField, gInput.initialText);
    WinCenterWindow(d, 0, 0);
    return 1;
  }
  if (msg.kind == PlatDlgMsgKind::Command && msg.id == kDbgOk) {
    char text[kDbgInputTextSize];
    PlatCtlGetText(d, kField, text, kDbgInputTextSize);
    // The copy has to be made before the procedure returns, since text is a local buffer.
    if (text[0]) StrDupAlloc(gInput.handle, gInput.text, text, "DEBUG_STR_INPUT");
    PlatDialogEnd(d, 1);
    return 1;
  }
  return CommonMessage(msg);
}

int32_t DbgInputNumberProc(const PlatDlgMsg& msg) {
  PlatDialog d = msg.dialog;
  if (msg.kind == PlatDlgMsgKind::Init) {
    PlatCtlSetText(d, kPrompt,
                   gInput.prompt ? gInput.prompt
                                 : "\x90\x94\x92\x6c\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x89"
                                   "\xba\x82\xb3\x82\xa2\x81\x42" /* 数値を入力して下さい。 */);
    PlatCtlSetBuddy(d, kSpin, kField);
    PlatCtlSetRange(d, kSpin, gInput.minimum, gInput.maximum);
    // The pointer, not the number, tells whether there is a start value, so a start value of 0 is
    // still shown.
    if (gInput.initialValue) {
      // The longest number, -2147483648, takes 11 characters and the NUL, so 16 bytes are enough.
      char text[16];
      FmtString(text, sizeof text, "%$d", *gInput.initialValue);
      PlatCtlSetText(d, kField, text);
    }
    WinCenterWindow(d, 0, 0);
    return 1;
  }
  if (msg.kind == PlatDlgMsgKind::Command && msg.id == kDbgOk) {
    *gInput.result = DbgReadInt(d, kField);
    PlatDialogEnd(d, 1);
    return 1;
  }
  return CommonMessage(msg);
}

void DbgInputString(const char* prompt, const char* initial, MemHandle* handle, char** text) {
  gInput = InputArgs{prompt, initial, nullptr, 0, 0, handle, text, nullptr};
  SysImeEnable();
  SysImeOpen();
  DbgToolRun(kResDlgDbgInputString, DbgInputStringProc);
  gInput = InputArgs{};  // the caller's texts and places are not kept past the dialog
  // Undone in the reverse of the order above: closed while still enabled, then disabled.
  SysImeClose();
  SysImeDisable();
}

void DbgInputNumber(const char* prompt, const int32_t* initial, int32_t* result, int32_t minimum,
                    int32_t maximum) {
  gInput = InputArgs{prompt, nullptr, initial, minimum, maximum, nullptr, nullptr, result};
  DbgToolRun(kResDlgDbgInputNumber, DbgInputNumberProc);
  gInput = InputArgs{};
}

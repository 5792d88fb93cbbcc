/*
 * Answers calls for text-input boxes while none exists: queries return 0 and a text read comes
 * back empty. Calls that would change a box are formatted as "Name(arguments)" and appended to one
 * shared record, which grows until MsgAbsentReset empties it.
 */
#include "message/message.h"

#include <initializer_list>

#include "core/services/fmt.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"

void MsgAbsentReset() {
  for (int32_t* v : {&gMsgAutoMode, &gMsgAutoCharTime, &gMsgAutoMinTime, &gFontChanged}) *v = 0;
  gMsgAbsentCalls[0] = '\0';
}

void EditRestoreAll() {}
int32_t EditUnderMouse() { return 0; }
int32_t EditHasFocus() { return 0; }
void EditInitAll() {}
void EditStoreAll() {}
char gMsgAbsentCalls[kMsgAbsentCallsSize];

void MsgAbsentCall(const char* text) {
  // StrSize counts the closing NUL, so used is the text's length. After "EditDestroyAll" it is 14,
  // and the next call is written over that NUL with a space in front.
  const int32_t used = StrSize(gMsgAbsentCalls) - 1;
  FmtString(gMsgAbsentCalls + used, kMsgAbsentCallsSize - used, used == 0 ? "%s" : " %s", text);
}

namespace {

template <class... A>
void Call(const char* format, A... args) {
  char text[256];
  FmtString(text, sizeof text, format, args...);
  MsgAbsentCall(text);
}

}  // namespace

void EditCreate(int32_t box, int32_t x, int32_t y, int32_t width, int32_t height, int32_t fontSize,
                int32_t textR, int32_t textG, int32_t textB, int32_t backR, int32_t backG,
                int32_t backB) {
  Call("EditCreate(%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d)", box, x, y, width, height, fontSize, textR,
       textG, textB, backR, backG, backB);
}
void EditDestroy(int32_t box, int32_t imeOffIfNone) {
  Call("EditDestroy(%d,%d)", box, imeOffIfNone);
}
void EditDestroyAll() { Call("EditDestroyAll"); }
void EditSetFocus(int32_t box) { Call("EditSetFocus(%d)", box); }
void EditSetText(int32_t box, const char* text) {
  Call("EditSetText(%d,%s)", box, text != nullptr ? text : "");
}
void EditGetText(int32_t, char* out, int32_t size) {
  // With size 0 there is no room even for the NUL, so out stays untouched.
  if (size > 0) out[0] = '\0';
}

int32_t BackShownPage(int32_t*, int32_t*, char*, int32_t) { return 0; }

#include "message/init.h"

#include "core/config/frame.h"
#include "message/cursor.h"
#include "message/input.h"
#include "message/panel.h"
#include "message/state.h"
#include "message/text.h"
#include "message/waku.h"
#include "message/window.h"

void MsgClearLastMessage() {
  gLastMessage[0] = '\0';
  gLastMessageLen = 1;
}

void MsgClearPlayState() {
  gMwHidden = gBackView = gMwHideRequest = gMsgClickState = gMsgSkipMode = 0;
  gMsgTextState = kMsgTextSetUpPending;
}

void MsgInitWindows() {
  for (int32_t set = 0; set < kWakuSetCount; ++set)
    for (int32_t n = 0; n < kWakuPerSet; ++n) WakuClear(set, n);
  WakuCheckFixedSize();
  BackLoadPanel();
  for (int32_t n = 0; n < kCursorCount; ++n) CurLoadKey(n);
  for (int32_t w = 0; w < kMwWindowCount; ++w) MwInit(w);
  MwInitCursorSprite(&gKeyCursorSprite);
  MwInitCursorSprite(&gSelCursorSprite);
}

void MsgReleaseWindows() {
  for (int32_t w = 0; w < kMwWindowCount; ++w) MwRelease(w);
  for (int32_t set = 0; set < kWakuSetCount; ++set)
    for (int32_t n = 0; n < kWakuPerSet; ++n) WakuFree(set, n);
  BackFreePanel();
  for (int32_t n = 0; n < kCursorCount; ++n) CurFreeKey(n);
}

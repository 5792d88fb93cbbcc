// The message boxes of the two backends behind plat_box.h, and the button-set facts they share.
#pragma once

#include <cstdint>

#include "platform/plat_box.h"

struct BoxRequest {
  const char* text;     // Shift-JIS, never null
  const char* caption;  // Shift-JIS, never null
  PlatBoxButtons buttons;
  PlatBoxIcon icon;
  int32_t defaultButton;  // a valid index into the set
  bool utf8 = false;      // the texts are UTF-8 already (the player's own, with host paths)
};

int32_t BoxButtonCount(PlatBoxButtons buttons);
// The result of the index-th button (an index outside the set means the first).
int32_t BoxButtonResult(PlatBoxButtons buttons, int32_t index);
bool BoxOffers(PlatBoxButtons buttons, int32_t result);
// What closing the box without a button answers.
int32_t BoxDismissResult(PlatBoxButtons buttons);

// Headless (platform/headless/box.cpp): logs the box and answers from the scripted queue.
int32_t HlBoxAsk(const BoxRequest& req);
// Desktop (platform/desktop/box.cpp): a modal dialog; 0 when no dialog could be shown. The ground
// reaches it through the installed front end (gDtFrontEnd.boxAsk, sys_backend.h).
int32_t DtBoxAsk(const BoxRequest& req);

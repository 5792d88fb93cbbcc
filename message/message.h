// The message subsystem's headers in one: the windows, their text, drawing, states, frames,
// cursors, picture characters, the live page record and control module 3, with the player's
// interface (input, choices, backlog, menu, text-input boxes, settings dialogs, mouse cursors).
#pragma once
#include "message/absent.h"
#include "message/backpage.h"
#include "message/command.h"
#include "message/cursor.h"
#include "message/draw.h"
#include "message/emoji.h"
#include "message/font.h"
#include "message/saved.h"
#include "message/state.h"
#include "message/text.h"
#include "message/waku.h"
#include "message/window.h"

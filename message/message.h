// The message subsystem's headers in one: the windows, their text, drawing, states, frames,
// cursors, picture characters, the live page record and control module 3, with the player's
// interface: input, skip and auto modes, choices, the backlog and its panel, the system-command
// menu, the settings dialogs, the text-input boxes, and the windows' part of each system
// initialisation and release. The fonts and the mouse cursors are the graphics layer's
// (graphics/font.h, graphics/mouse.h).
#pragma once
#include "message/backlog.h"
#include "message/backpage.h"
#include "message/command.h"
#include "message/cursor.h"
#include "message/draw.h"
#include "message/editbox.h"
#include "message/emoji.h"
#include "message/init.h"
#include "message/input.h"
#include "message/optdisplay.h"
#include "message/optsound.h"
#include "message/panel.h"
#include "message/select.h"
#include "message/state.h"
#include "message/syscom.h"
#include "message/text.h"
#include "message/waku.h"
#include "message/window.h"
#include "state/saved/message.h"

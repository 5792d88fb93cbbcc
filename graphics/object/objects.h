// The graphic objects' room in one header: objects, ANM32 animations, falling-sprite particles,
// serial-PDT players and their command modules, for the frame composition, the system's
// lifecycle and the interpreter, which call across all of them.
#pragma once
#include "graphics/object/anm.h"
#include "graphics/object/objcmd.h"
#include "graphics/object/object.h"
#include "graphics/object/particle.h"
#include "graphics/object/spdt.h"
#include "graphics/object/spdtcmd.h"

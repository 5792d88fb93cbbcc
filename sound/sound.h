// The sound logic as the rest of the system sees it: requests, BGM, PCM, sound effects, voices,
// lip sync, the command modules, volume factors and wave sources.
#pragma once
#include "sound/bgm.h"
#include "sound/command.h"
#include "sound/koe.h"
#include "sound/lipsync.h"
#include "sound/pcm.h"
#include "sound/request.h"
#include "sound/se.h"
#include "sound/volume.h"
#include "sound/wave.h"

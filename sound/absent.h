// Every sound and movie service is built; this header stays for the callers that reach them
// through it: the channels, the MP3 channels, the CD, the movie and the wave-output hooks.
#pragma once

#include "sound/cd.h"
#include "sound/ds.h"
#include "sound/media.h"
#include "sound/movie.h"
#include "sound/waveout.h"

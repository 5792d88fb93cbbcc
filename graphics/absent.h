// Stand-ins for the graphics layer while it is not built: no shake runs.
#pragma once
#include <cstdint>

// The current shake step: picture offset in screen pixels, zoom -255..255 (0 none) and its centre.
extern int32_t gShakeX, gShakeY;
extern int32_t gShakeZoom, gShakeZoomX, gShakeZoomY;

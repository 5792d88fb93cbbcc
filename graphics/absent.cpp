#include "graphics/absent.h"

int32_t gShakeX, gShakeY;
int32_t gShakeZoom, gShakeZoomX, gShakeZoomY;

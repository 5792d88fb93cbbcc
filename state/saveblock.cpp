#include "state/saveblock.h"

SaveBlock gSaveBlock;

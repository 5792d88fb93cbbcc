/*
 * Defines the one saved game block the program works on.
 */
#include "script/saveblock.h"

SaveBlock gSaveBlock;

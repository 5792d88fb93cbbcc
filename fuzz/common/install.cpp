// Linked into every fuzz target: the hooks and the interpreter's tables are filled in before the
// first input, as the player's main fills them in first, so every target runs the game's code as
// the player has it.
#include "life/install.h"

namespace {

[[maybe_unused]] const bool gInstalled = (LifeInstall(), true);

}  // namespace

// What a test sets on the file layer: a limit on the bytes that writes may still store, as a
// full disk would impose, and a failure at the flush before close. Game code does not use this.
#pragma once

#include <cstdint>

// From now on writes store at most bytes more in total; a write that would pass the limit
// stores what fits and reports failure. -1 lifts the limit (the default).
void PlatFileSetWriteLimit(int64_t bytes);
// From now on every PlatFileFinish reports a failure (after closing the file), as a late write
// error would; false restores the default.
void PlatFileSetFinishFailure(bool fail);

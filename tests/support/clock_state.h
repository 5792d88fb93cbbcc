// The clocks as a test starts them: the headless virtual clock at tick 0 and its local time at
// 2000-01-01 00:00:00; the frame and game clocks, their previous readings and the thread clock
// at 0; the game-clock state cleared with the default cap; the frame ticks read now and the
// pacing settings at their defaults. A test that moves a clock near its wrap leaves nothing
// behind for the next one.
#pragma once

void SupportClocksReset();

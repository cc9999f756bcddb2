#pragma once

// Lowers the calling thread's scheduling priority (on Linux its nice value,
// by 10), so that measurements on worker threads take only the time the
// user-interface thread leaves over. Does nothing where it cannot.
void LowerThisThreadPriority();

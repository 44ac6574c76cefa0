#pragma once

namespace app {

// Writes the pop-up and screen lifecycle to the log: pop-ups shown and
// closed, scenes loaded and made active, the canvas hand-over, the loading
// screen closing and the splash completing. Call once per run, after boot.
void LogUILifecycle();

}  // namespace app

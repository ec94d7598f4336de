// The console pause at the end of the demonstration.
#pragma once

// Ends the demonstration with the pause: says so on standard error at once where standard output
// has failed, writes the prompt (on standard error where standard output cannot take it) and
// waits for one key, returning at once when no key can come. Returns whether standard output
// took all that was written to it, the prompt and its line end included.
[[nodiscard]] bool pauseConsole();

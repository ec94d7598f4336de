// The console pause at the end of the demonstration.
#pragma once

// Writes the pause prompt and waits for one key; returns at once when no key can come.
void pauseConsole();

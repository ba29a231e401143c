#pragma once

#include <windows.h>

// Waits for the process to end while the launcher's windows keep repainting but take no input;
// returns its exit code, or -1 when it cannot be read.
int WaitForProcess(HANDLE process);

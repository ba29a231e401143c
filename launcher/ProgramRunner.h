#pragma once

#include <string>
#include <vector>

// Runs a program from an argument vector (the first element names it; no shell is involved, so no
// character of any argument has a meaning) and returns when it has ended. The GUI keeps repainting
// meanwhile but takes no input. Returns the exit status, or -1 when the program could not be run.
int RunProgram(const std::vector<std::string>& arguments);

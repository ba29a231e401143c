#pragma once

#include <string>
#include <vector>

// The command line that hands these arguments to a program unchanged: each one quoted, with quotes
// and the backslashes before a quote escaped as the C runtime's parser and CommandLineToArgvW read them.
std::wstring QuotedCommandLine(const std::vector<std::wstring>& arguments);

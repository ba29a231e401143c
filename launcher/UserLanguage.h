#pragma once

#include <string>

// The user's language as "ll_CC" or "ll" (for example "de_AT", "fr"), empty when none is set or the
// setting names no language ("C", "POSIX").
std::string UserLanguage();

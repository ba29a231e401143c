#pragma once

#include "AuthorSettings.h"

// launcher.ini of the program folder, in the user's language. Each problem of the file also goes to the
// standard error stream, one line each, unless quiet.
AuthorSettings LoadAuthorSettings(bool quiet = false);

// sglauncher --check: prints each problem of the file, or that it has none, to the standard output;
// returns the exit status (0 with none).
int CheckAuthorFile();

#include "ProgramRunner.h"

#include <wx/utils.h>

#include <gdk/gdk.h>

int RunProgram(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return -1;
    // The byte strings go to exec unchanged, so file names that are not valid UTF-8 survive.
    std::vector<char*> vector;
    for (const std::string& argument : arguments)
        vector.push_back(const_cast<char*>(argument.c_str()));
    vector.push_back(nullptr);
    // The display has done what the launcher asked of it (its window hidden) before the program starts and
    // looks at the screen.
    if (GdkDisplay* display = gdk_display_get_default())
        gdk_display_sync(display);
    const long status = wxExecute(vector.data(), wxEXEC_SYNC);
    return status < 0 ? -1 : static_cast<int>(status);
}

#include "ProgramRunner.h"

#include <wx/utils.h>

int RunProgram(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return -1;
    // The byte strings go to exec unchanged, so file names that are not valid UTF-8 survive.
    std::vector<char*> vector;
    for (const std::string& argument : arguments)
        vector.push_back(const_cast<char*>(argument.c_str()));
    vector.push_back(nullptr);
    const long status = wxExecute(vector.data(), wxEXEC_SYNC);
    return status < 0 ? -1 : static_cast<int>(status);
}

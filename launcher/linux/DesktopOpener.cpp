#include "DesktopOpener.h"
#include "ProgramRunner.h"

int OpenWithDesktop(const wxString& target)
{
    return RunProgram({"xdg-open", std::string(target.fn_str())});
}

#include "ProgramRunner.h"
#include "CommandLine.h"
#include "ProcessWait.h"
#include "Utf.h"

int RunProgram(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return -1;
    // The program is named outright, so the system neither searches for it nor splits its name at a space.
    const std::wstring program = WideFromUtf8(arguments.front());
    std::vector<std::wstring> wide;
    for (const std::string& argument : arguments)
        wide.push_back(WideFromUtf8(argument));
    std::wstring line = QuotedCommandLine(wide);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -1;
    CloseHandle(process.hThread);
    const int status = WaitForProcess(process.hProcess);
    CloseHandle(process.hProcess);
    return status;
}

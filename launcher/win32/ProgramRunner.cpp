#include "ProgramRunner.h"
#include "ProcessWait.h"
#include "Utf.h"

#include <windows.h>

namespace
{
// One argument as the C runtime's command-line parser reads it back: quoted, with each quote
// and the backslashes before it (or before the closing quote) escaped.
void AppendQuoted(std::wstring& line, const std::wstring& argument)
{
    if (!line.empty())
        line += L' ';
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : argument)
    {
        if (c == L'\\')
        {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            line.append(backslashes * 2 + 1, L'\\');
        else
            line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}
} // namespace

int RunProgram(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return -1;
    // The program is named outright, so the system neither searches for it nor splits its name at a space.
    const std::wstring program = WideFromUtf8(arguments.front());
    std::wstring line;
    for (const std::string& argument : arguments)
        AppendQuoted(line, WideFromUtf8(argument));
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

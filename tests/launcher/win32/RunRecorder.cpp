// Stands in for a demonstration program: appends to the file named by SG_RECORD_LOG one line with the
// file it was started from, its first argument as the C runtime reads it back, the number of arguments,
// and whether the launcher's main window was on screen while it ran. Ends with status 7.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace
{
std::string Utf8(const wchar_t* text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], length, nullptr, nullptr);
    bytes.resize(bytes.size() - 1);
    return bytes;
}
} // namespace

int main()
{
    wchar_t module[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH * 4);
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    HWND launcher = FindWindowW(nullptr, L"hidden");
    const bool shown = launcher && IsWindowVisible(launcher);
    wchar_t log[MAX_PATH * 4] = {};
    if (!GetEnvironmentVariableW(L"SG_RECORD_LOG", log, MAX_PATH * 4))
        return 2;
    FILE* file = _wfopen(log, L"ab");
    if (!file)
        return 2;
    std::fprintf(file, "%s\t%s\t%d\t%s\n", Utf8(module).c_str(), count > 0 ? Utf8(arguments[0]).c_str() : "",
                 count, shown ? "shown" : "hidden");
    std::fclose(file);
    return 7;
}

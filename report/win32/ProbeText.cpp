#include "ProbeText.h"

#include <wx/msw/wrapwin.h>

#include <climits>
#include <string>

wxString ProbeText(const char* text, size_t length)
{
    // The probes ask the system's ANSI calls, which answer in its ANSI code page.
    if (length == 0 || length > INT_MAX)
        return wxString();
    const int size = static_cast<int>(length);
    const int wide = ::MultiByteToWideChar(CP_ACP, 0, text, size, nullptr, 0);
    if (wide <= 0)
        return wxString();
    std::wstring converted(static_cast<size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, size, &converted[0], wide);
    return wxString(converted);
}

#include "WriteText.h"

#include <wx/msw/wrapwin.h>

#include <cstdio>

bool WriteText(const wxString& text)
{
    // A console shows every character whatever its code page; a file or a pipe gets UTF-8, which
    // holds them all too and does not depend on the code page of the machine that reads it.
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out != nullptr && out != INVALID_HANDLE_VALUE && ::GetConsoleMode(out, &mode))
    {
        if (std::fflush(stdout) != 0)
            return false;
        const std::wstring wide = text.ToStdWstring();
        size_t done = 0;
        while (done < wide.size())
        {
            const DWORD chunk = static_cast<DWORD>(wide.size() - done < 8192 ? wide.size() - done : 8192);
            DWORD written = 0;
            if (!::WriteConsoleW(out, wide.data() + done, chunk, &written, nullptr) || written == 0)
                return false;
            done += written;
        }
        return true;
    }
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::fwrite(bytes.data(), 1, bytes.length(), stdout) == bytes.length();
}

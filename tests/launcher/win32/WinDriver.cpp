// Finds the launcher's windows and controls from outside, as a user's tools on Windows would, and
// presses buttons. One command per run; facts go to standard output as UTF-8, one line each.
//   sgwindriver wait TITLE [SECONDS]   waits until a visible top-level window has that title
//   sgwindriver gone TITLE [SECONDS]   waits until no visible top-level window has that title
//                                      (either, timed out, lists the visible ones on standard error)
//   sgwindriver window TITLE           visible x y width height caption border screenwidth screenheight
//   sgwindriver controls TITLE         per child: class id x y width height visible readonly text
//   sgwindriver text TITLE CLASS       the whole text of the first child of that class
//   sgwindriver font TITLE CLASS       face, size in points and pitch of that child's font
//   sgwindriver tabs TITLE             the selected tab, then each tab's title
//   sgwindriver focus TITLE            in the window's thread: id and class of the control with the keyboard
//                                      focus, whether its window is the foreground one (keys go there),
//                                      whether the mouse is captured (a button still held)
//   sgwindriver select TITLE INDEX     selects a tab as a click would
//   sgwindriver click TITLE LABEL      presses the child button with that text (posted, so never blocks)
//   sgwindriver close TITLE            sends the window a close request
//   sgwindriver drive ROOT              the drive's type number and file system name
//   sgwindriver watch TITLE SECONDS    prints "ready", then 1 or 0 at each change of the window's
//                                      visibility, until it has been hidden and shown again
#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>
#include <richedit.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace
{
std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], length, nullptr,
                        nullptr);
    return bytes;
}

std::wstring Wide(const char* text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
    if (length > 1)
        MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], length);
    return wide;
}

std::wstring Text(HWND window)
{
    // WM_GETTEXT crosses the process boundary with its buffer.
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// Newlines and tabs inside a text would break the line format.
std::string Field(const std::wstring& text)
{
    std::string out;
    for (char c : Utf8(text))
        out += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : c == '\r' ? std::string("\\r")
                                                                                            : std::string(1, c);
    return out;
}

struct Search
{
    std::wstring title;
    bool visibleOnly;
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM data)
{
    Search* search = reinterpret_cast<Search*>(data);
    if (search->visibleOnly && !IsWindowVisible(window))
        return TRUE;
    if (Text(window) != search->title)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindTopLevel(const std::wstring& title, bool visibleOnly)
{
    Search search{title, visibleOnly, nullptr};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM data)
{
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

// The toolkit registers its tab control under a class of its own, a superclass of the system's.
HWND TabControl(HWND parent)
{
    for (HWND child : Children(parent))
    {
        const std::wstring name = ClassOf(child);
        if (_wcsicmp(name.c_str(), WC_TABCONTROLW) == 0 || _wcsicmp(name.c_str(), L"_wx_SysTabCtl32") == 0)
            return child;
    }
    return nullptr;
}

HWND ChildOfClass(HWND parent, const char* name)
{
    for (HWND child : Children(parent))
        if (_wcsicmp(ClassOf(child).c_str(), Wide(name).c_str()) == 0)
            return child;
    return nullptr;
}

HWND Need(HWND window, const char* what)
{
    if (!window)
    {
        std::fprintf(stderr, "no %s\n", what);
        std::exit(3);
    }
    return window;
}

BOOL CALLBACK SayTopLevel(HWND window, LPARAM)
{
    if (!IsWindowVisible(window))
        return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    std::fprintf(stderr, "  %p process %lu class %s title %s\n", static_cast<void*>(window), process,
                 Field(ClassOf(window)).c_str(), Field(Text(window)).c_str());
    return TRUE;
}

// What a failed wait saw last, so that its failure tells a window that never came from one under another name.
void SayTopLevels()
{
    std::fprintf(stderr, "visible top-level windows:\n");
    if (!EnumWindows(SayTopLevel, 0))
        std::fprintf(stderr, "  (the enumeration failed: error %lu)\n", GetLastError());
}

bool WaitFor(const std::wstring& title, bool present, double seconds)
{
    const DWORD end = GetTickCount() + static_cast<DWORD>(seconds * 1000);
    for (;;)
    {
        if ((FindTopLevel(title, true) != nullptr) == present)
            return true;
        if (static_cast<LONG>(GetTickCount() - end) > 0)
            return false;
        Sleep(20);
    }
}

// Sends a message whose lParam points at a structure: the structure is copied into the control's
// process, and back out after the call.
template <typename Record>
void SendWithRecord(HWND control, UINT message, WPARAM wParam, Record& record, std::size_t extra = 0,
                    std::size_t textOffset = 0, wchar_t** textField = nullptr, wchar_t* text = nullptr)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(control, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process)
        return;
    char* remote =
        static_cast<char*>(VirtualAllocEx(process, nullptr, sizeof(Record) + extra, MEM_COMMIT, PAGE_READWRITE));
    if (textField)
        *textField = reinterpret_cast<wchar_t*>(remote + textOffset);
    WriteProcessMemory(process, remote, &record, sizeof record, nullptr);
    SendMessageW(control, message, wParam, reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(process, remote, &record, sizeof record, nullptr);
    if (text)
        ReadProcessMemory(process, remote + textOffset, text, extra, nullptr);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
}

std::wstring TabTitle(HWND tabs, int index)
{
    wchar_t text[256] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.cchTextMax = 255;
    SendWithRecord(tabs, TCM_GETITEMW, index, item, sizeof text, sizeof(TCITEMW), &item.pszText, text);
    text[255] = 0;
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    SetProcessDPIAware();
    const std::string command = argc > 1 ? argv[1] : "";
    // Titles and labels as given, whatever the ANSI code page can hold of them.
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::vector<std::wstring> args(wide, wide + (wide ? count : 0));
    LocalFree(wide);
    const std::wstring title = args.size() > 2 ? args[2] : std::wstring();
    if ((command == "wait" || command == "gone") && argc >= 3)
    {
        const double seconds = argc > 3 ? std::atof(argv[3]) : 30;
        if (WaitFor(title, command == "wait", seconds))
            return 0;
        // Said, so that a failure of the wait itself tells from one of Wine's.
        std::fprintf(stderr, "%s %s: still %s after %g s\n", argv[1], argv[2],
                     command == "wait" ? "not shown" : "shown", seconds);
        SayTopLevels();
        return 1;
    }
    if (command == "drive")
    {
        wchar_t fileSystem[MAX_PATH + 1] = {};
        GetVolumeInformationW(title.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1);
        std::printf("%u %s\n", GetDriveTypeW(title.c_str()), Utf8(fileSystem).c_str());
        return 0;
    }
    if (command == "watch" && argc > 3)
    {
        HWND top = FindTopLevel(title, true);
        std::printf("ready\n");
        std::fflush(stdout);
        const DWORD end = GetTickCount() + static_cast<DWORD>(std::atof(argv[3]) * 1000);
        int last = 1, changes = 0;
        while (top && changes < 2 && static_cast<LONG>(GetTickCount() - end) < 0)
        {
            const int now = IsWindowVisible(top) ? 1 : 0;
            if (now != last)
            {
                std::printf("%d\n", now);
                std::fflush(stdout);
                last = now;
                ++changes;
            }
            Sleep(1);
        }
        return changes == 2 ? 0 : 1;
    }
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: see the source\n");
        return 2;
    }
    HWND top = Need(FindTopLevel(title, command == "click"), "window");
    if (command == "window")
    {
        RECT r;
        GetWindowRect(top, &r);
        const LONG style = GetWindowLongW(top, GWL_STYLE);
        std::printf("%d %ld %ld %ld %ld %d %d %d %d\n", IsWindowVisible(top) ? 1 : 0, r.left, r.top,
                    r.right - r.left, r.bottom - r.top, (style & WS_CAPTION) == WS_CAPTION ? 1 : 0,
                    (style & (WS_BORDER | WS_THICKFRAME | WS_DLGFRAME)) ? 1 : 0, GetSystemMetrics(SM_CXSCREEN),
                    GetSystemMetrics(SM_CYSCREEN));
        return 0;
    }
    if (command == "controls")
    {
        for (HWND child : Children(top))
        {
            RECT r;
            GetWindowRect(child, &r);
            const LONG style = GetWindowLongW(child, GWL_STYLE);
            std::printf("%s\t%d\t%ld\t%ld\t%ld\t%ld\t%d\t%d\t%s\n", Field(ClassOf(child)).c_str(),
                        GetDlgCtrlID(child), r.left, r.top, r.right - r.left, r.bottom - r.top,
                        IsWindowVisible(child) ? 1 : 0, (style & ES_READONLY) ? 1 : 0, Field(Text(child)).c_str());
        }
        return 0;
    }
    if (command == "text" && argc > 3)
    {
        std::fputs(Utf8(Text(Need(ChildOfClass(top, argv[3]), "control"))).c_str(), stdout);
        return 0;
    }
    if (command == "font" && argc > 3)
    {
        HWND control = Need(ChildOfClass(top, argv[3]), "control");
        if (_wcsnicmp(ClassOf(control).c_str(), L"RichEdit", 8) == 0)
        {
            // A rich view keeps its font as the default character format.
            CHARFORMAT2W format = {};
            format.cbSize = sizeof format;
            SendWithRecord(control, EM_GETCHARFORMAT, SCF_DEFAULT, format);
            std::printf("%s\t%ld\t%s\n", Utf8(format.szFaceName).c_str(), (format.yHeight + 10) / 20,
                        (format.bPitchAndFamily & 3) == FIXED_PITCH || (format.bPitchAndFamily & 0xF0) == FF_MODERN
                            ? "fixed"
                            : "variable");
            return 0;
        }
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        LOGFONTW facts = {};
        if (!font || !GetObjectW(font, sizeof facts, &facts))
            return 1;
        HDC screen = GetDC(nullptr);
        const int points = MulDiv(facts.lfHeight < 0 ? -facts.lfHeight : facts.lfHeight, 72,
                                  GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
        std::printf("%s\t%d\t%s\n", Utf8(facts.lfFaceName).c_str(), points,
                    (facts.lfPitchAndFamily & 3) == FIXED_PITCH || (facts.lfPitchAndFamily & 0xF0) == FF_MODERN
                        ? "fixed"
                        : "variable");
        return 0;
    }
    if (command == "tabs")
    {
        HWND tabs = Need(TabControl(top), "tab control");
        std::printf("%d\n", static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)));
        const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            std::printf("%s\n", Utf8(TabTitle(tabs, i)).c_str());
        return 0;
    }
    if (command == "focus")
    {
        // Read in the window's own thread: where a key goes next, and whether a button is still held.
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info))
        {
            std::fprintf(stderr, "no thread information (error %lu)\n", GetLastError());
            return 1;
        }
        HWND focus = info.hwndFocus;
        const bool foreground = focus && GetAncestor(focus, GA_ROOT) == GetForegroundWindow();
        std::printf("%d\t%s\t%d\t%d\n", focus ? GetDlgCtrlID(focus) : 0, Field(focus ? ClassOf(focus) : L"").c_str(),
                    foreground ? 1 : 0, info.hwndCapture ? 1 : 0);
        return 0;
    }
    if (command == "select" && argc > 3)
    {
        HWND tabs = Need(TabControl(top), "tab control");
        const int index = std::atoi(argv[3]);
        // What a click does: the selection moves and the parent hears of the change.
        SendMessageW(tabs, TCM_SETCURFOCUS, index, 0);
        return 0;
    }
    if (command == "click" && argc > 3)
    {
        for (HWND child : Children(top))
            if (ClassOf(child) == L"Button" && Text(child) == args.at(3))
            {
                PostMessageW(child, BM_CLICK, 0, 0);
                return 0;
            }
        std::fprintf(stderr, "no button\n");
        return 3;
    }
    if (command == "close")
    {
        PostMessageW(top, WM_CLOSE, 0, 0);
        return 0;
    }
    std::fprintf(stderr, "unknown command\n");
    return 2;
}

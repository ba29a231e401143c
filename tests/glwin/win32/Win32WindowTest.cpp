// Windows as the system report makes them, and display-list sharing through WGL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <glwin/glwin.h>

#include "../ChildProcess.h"
#include "LayerState.h"
#include "MainLoop.h"

#include <windows.h>

using namespace glwin;

namespace {

HWND Handle(int number)
{
    return reinterpret_cast<HWND>(Layer().windowTable[number - 1]->window);
}

TEST(Win32Windows, TheReportsCallsGiveHiddenWindowsWithTheNewestContextCurrent)
{
    ChildResult result = RunChild([] {
        const int first = __glutCreateWindowWithExit("share_context\n", std::exit);
        const int second = __glutCreateWindowWithExit("share_context\n", std::exit);
        char title[32] = {}, shareTitle[32] = {}, className[8] = {};
        GetWindowTextA(Handle(second), title, sizeof title);
        GetWindowTextA(Handle(1), shareTitle, sizeof shareTitle);
        GetClassNameA(Handle(second), className, sizeof className);
        Note("windows %d %d, titles \"%s\" \"%s\", class %s", first, second, shareTitle, title, className);
        Note("visible %d %d %d", IsWindowVisible(Handle(1)), IsWindowVisible(Handle(first)),
             IsWindowVisible(Handle(second)));
        Note("newest context current %d, own device context %d",
             wglGetCurrentContext() == Layer().windowTable[second - 1]->renderingContext,
             wglGetCurrentDC() == GetDC(Handle(second)));
        GLint drawBuffer = 0;
        glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        Note("front buffer %d, renderer %d", drawBuffer == GL_FRONT, renderer && *renderer);
        // The client area asked for, at the origin of the frame.
        RECT client, frame;
        GetClientRect(Handle(second), &client);
        GetWindowRect(Handle(second), &frame);
        Note("client %ld x %ld, frame at (%ld, %ld)", client.right, client.bottom, frame.left, frame.top);
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.notes,
              "windows 2 3, titles \"share_context\" \"share_context\n\", class GLUT\n"
              "visible 0 0 0\n"
              "newest context current 1, own device context 1\n"
              "front buffer 1, renderer 1\n"
              "client 300 x 300, frame at (0, 0)\n");
}

TEST(Win32Windows, ShareContextOneSharesDisplayListsWithTheFirstContext)
{
    for (int flag : {1, 2}) {
        ChildResult result = RunChild([flag] {
            glutCreateWindow("a");
            glutSetWindow(1);
            const GLuint list = glGenLists(1);
            glNewList(list, GL_COMPILE);
            glEndList();
            glutShareContext(flag);
            glutCreateWindow("b");
            Note("sees the first context's list %d", glIsList(list));
        });
        EXPECT_EQ(result.status, 0) << flag;
        EXPECT_EQ(result.notes, flag == 1 ? "sees the first context's list 1\n" : "sees the first context's list 0\n");
    }
}

// The system's destruction of an active window with a focused subwindow deactivates it and moves the
// focus at once. Callbacks that select their window and, on losing the focus, destroy it, must not be
// told of a dying window; afterwards the current window is none or a live one.
std::string g_during;
bool g_destroying = false;

void Told(const char* what, int n, int state)
{
    if (g_destroying) g_during += std::string(what) + "(" + std::to_string(n) + ", " + std::to_string(state) + ") ";
}

TEST(Win32Windows, DestroyingAnActiveWindowWithSubwindowsTellsNoCallbackOfThem)
{
    ChildResult result = RunChild([] {
        const auto entry = [](int n, int state) {
            Told("entry", n, state);
            glutSetWindow(n);
            if (state == GLUT_LEFT && g_destroying) glutDestroyWindow(n);
        };
        const auto status = [](int n, int state) { Told("status", n, state); };
        const int top = glutCreateWindow("top");
        glutDisplayFunc([](int) {});
        glutEntryFunc(entry);
        glutWindowStatusFunc(status);
        const int sub = glutCreateSubWindow(top, 10, 10, 50, 50);
        glutDisplayFunc([](int) {});
        glutEntryFunc(entry);
        glutWindowStatusFunc(status);
        const ULONGLONG end = GetTickCount64() + 20000;
        while (!IsWindowVisible(Handle(sub)) && GetTickCount64() < end) MainLoopTurn(10);
        SetForegroundWindow(Handle(top));
        SetFocus(Handle(sub));
        for (int i = 0; i < 20; ++i) MainLoopTurn(0);
        Note("active %d, focus on the subwindow %d", GetActiveWindow() == Handle(top), GetFocus() == Handle(sub));

        g_destroying = true;
        glutDestroyWindow(top);
        g_destroying = false;
        for (int i = 0; i < 20; ++i) MainLoopTurn(0);
        Note("told during destruction: [%s]", g_during.c_str());
        const int current = glutGetWindow();
        Note("current window none or live %d",
             current == 0 || (current <= Layer().windowTableSize && Layer().windowTable[current - 1] != nullptr));
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.notes,
              "active 1, focus on the subwindow 1\n"
              "told during destruction: []\n"
              "current window none or live 1\n");
}

// Turns of the layer's loop until the condition holds, for at most 20 seconds.
template <typename Condition>
bool TurnUntil(Condition condition)
{
    const ULONGLONG end = GetTickCount64() + 20000;
    while (!condition()) {
        if (GetTickCount64() > end) return false;
        MainLoopTurn(10);
    }
    return true;
}

void PressKey(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

// A click in the window's client area: with no window manager, that gives it the focus.
void ClickInto(int number)
{
    RECT client;
    GetClientRect(Handle(number), &client);
    POINT at{client.right / 2, client.bottom / 2};
    ClientToScreen(Handle(number), &at);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &input, sizeof input);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof input);
}

bool altF4Taken = false, altReleaseTaken = false;

LRESULT CALLBACK SeeKeys(int code, WPARAM removal, LPARAM message)
{
    const MSG* taken = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removal == PM_REMOVE) {
        if (taken->message == WM_SYSKEYDOWN && taken->wParam == VK_F4) altF4Taken = true;
        if ((taken->message == WM_KEYUP || taken->message == WM_SYSKEYUP) && taken->wParam == VK_MENU)
            altReleaseTaken = true;
    }
    return CallNextHookEx(nullptr, code, removal, message);
}

TEST(Win32Windows, KeysAreConsumedSoAltF4LeavesALayerWindowOpen)
{
    ChildResult result = RunChild([] {
        const int window = glutCreateWindow("keys");
        glutDisplayFunc([](int) {});
        TurnUntil([window] { return IsWindowVisible(Handle(window)) != FALSE; });
        ClickInto(window);
        Note("focused %d", TurnUntil([window] { return GetFocus() == Handle(window); }));
        // The keys as the layer's loop takes them from the queue. (Not the key state's toggle bit: a new
        // process under Wine starts with the desktop's, so it tells nothing.)
        SetWindowsHookExA(WH_GETMESSAGE, SeeKeys, nullptr, GetCurrentThreadId());
        PressKey(VK_MENU, false);
        PressKey(VK_F4, false);
        PressKey(VK_F4, true);
        PressKey(VK_MENU, true);
        Note("keys taken %d", TurnUntil([] { return altF4Taken && altReleaseTaken; }));
        // A close that the keys had asked for would have come by now.
        for (int i = 0; i < 50; ++i) MainLoopTurn(5);
        Note("still running, window %d", IsWindow(Handle(window)));
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.notes, "focused 1\nkeys taken 1\nstill running, window 1\n");
}

TEST(Win32Windows, IconicStartMinimisesTopLevelWindowsButNeverShowsTheShareContextWindow)
{
    ChildResult result = RunChild([] {
        static char name[] = "iconic", option[] = "-iconic";
        static char* argv[] = {name, option, nullptr};
        int argc = 2;
        glutInit(&argc, argv);
        const int window = glutCreateWindow("iconic");
        glutDisplayFunc([](int n) { Note("display(%d)", n); });
        glutWindowStatusFunc([](int n, int status) { Note("status(%d, %d)", n, status); });
        const bool iconic = TurnUntil([window] { return IsIconic(Handle(window)) != FALSE; });
        for (int i = 0; i < 20; ++i) MainLoopTurn(5);
        Note("argc %d, iconic %d, share-context window visible %d", argc, iconic, IsWindowVisible(Handle(1)));
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.notes, "argc 1, iconic 1, share-context window visible 0\n");
}

}  // namespace

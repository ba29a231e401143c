"""The demonstration programs as Windows programs under Wine: each renders a globe and ends with status 0
on a close request from the window system; demo_fullscreen switches the display to the mode its
game-mode string names and restores it at exit. Needs DISPLAY, WINEPREFIX and SG_WINE (the Wine
loader) from the Windows test run, and 640x480 among the display's modes before Wine started."""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
os.environ.setdefault("SG_HARNESS_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "launcher", "e2e"))
os.environ.setdefault("SG_SEND_CLOSE", "")
os.environ.setdefault("SG_CD_PROGRAM_DIR", "")
import demo_support as demo  # noqa: E402  (screenshots and what makes a frame a globe)

PROGRAMS = os.environ["SG_WINDOWS_PROGRAM_DIR"]
WINE = os.environ.get("SG_WINE", "wine")
DEMOS = ["demo_mars", "demo_moons", "demo_fullscreen"]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]


def send_close(window):
    """What a window manager's close button sends: WM_DELETE_WINDOW in a WM_PROTOCOLS client message."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        raise AssertionError("no display for the close request")
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = int(window)
    event.client.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    xlib.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
    xlib.XCloseDisplay(display)


def start(program, arguments=()):
    return subprocess.Popen([WINE, os.path.join(PROGRAMS, program + ".exe"), *arguments], cwd=PROGRAMS,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def program_window(process, program, timeout=60):
    """The shown X window of a Windows program (Wine names its class after the program file)."""
    def find():
        if process.poll() is not None:
            raise AssertionError("the program ended early (status %d): %s" % (process.returncode, process.stderr.read()))
        found = demo.x("xdotool", "search", "--onlyvisible", "--class", program + ".exe").split()
        return found[0] if found else None
    return demo.wait_for(find, timeout, "a shown window of " + program)


def current_mode():
    for line in demo.x("xrandr").splitlines():
        if "*" in line:
            return line.split()[0]
    return None


class WineDemoTest(unittest.TestCase):
    def run_to_globe(self, program, arguments=()):
        process = start(program, arguments)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        window = program_window(process, program)
        facts = demo.wait_for_globe(window, timeout=60)
        self.assertTrue(demo.is_globe(facts), "%s shows no globe: %s" % (program, facts))
        return process, window

    def finish(self, process, timeout=60):
        try:
            _, err = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            raise AssertionError("the program did not end")
        return process.returncode, err

    def test_each_demo_renders_a_globe_and_a_close_request_ends_it_with_status_0(self):
        for program in ["demo_mars", "demo_moons"]:
            with self.subTest(program):
                process, window = self.run_to_globe(program)
                send_close(window)
                status, err = self.finish(process)
                self.assertEqual(status, 0, err)

    def test_game_mode_switches_to_640x480_and_restores_the_display_at_exit(self):
        before = current_mode()
        self.assertNotEqual(before, None)
        self.assertIn("640x480", demo.x("xrandr"), "the test display offers no 640x480 mode")
        process, window = self.run_to_globe("demo_fullscreen", ["--mode", "640x480"])
        self.assertTrue(current_mode().startswith("640x480"), current_mode())
        send_close(window)
        status, err = self.finish(process)
        self.assertEqual(status, 0, err)
        demo.wait_for(lambda: current_mode() == before, 20, "the display's own mode")


if __name__ == "__main__":
    unittest.main(verbosity=2)

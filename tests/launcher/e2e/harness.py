"""Drives the real sglauncher on a private Xvfb, as a user and a screen reader would."""
import atexit
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest


def wait_for(condition, timeout=15.0, what="condition"):
    """Polls condition() until it returns something true; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.02)


class Display:
    """A private Xvfb (1280 x 1024 unless told; with GLX unless told), so that pointer, focus and screen size
    belong to this test alone. It becomes DISPLAY unless told otherwise. Indirect GLX contexts are refused,
    as on a server reached over ssh -X, unless indirect_glx. Usable as a context manager."""

    def __init__(self, size="1280x1024", glx=True, set_display=True, indirect_glx=False):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24", "-nolisten", "tcp", "-noreset",
             "+extension" if glx else "-extension", "GLX", "+extension", "RANDR",
             "+iglx" if indirect_glx else "-iglx"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number
        if set_display:
            os.environ["DISPLAY"] = self.name

    def indirect_rendering_skip_reason(self):
        """None when a program with LIBGL_ALWAYS_INDIRECT set is refused a rendering context here, as over ssh -X;
        otherwise why not, as glxinfo finds (a GL library may ignore the variable, a server may allow it)."""
        env = dict(os.environ, DISPLAY=self.name, LIBGL_ALWAYS_INDIRECT="1")
        try:
            result = subprocess.run(["glxinfo", "-B"], capture_output=True, text=True, env=env, timeout=60)
        except (OSError, subprocess.TimeoutExpired) as error:
            return "glxinfo could not tell whether indirect rendering is refused: %s" % error
        if "direct rendering: Yes" in result.stdout:
            return "the GL library ignores LIBGL_ALWAYS_INDIRECT and renders directly"
        if "direct rendering: No" in result.stdout:
            return "the X server makes indirect rendering contexts although told not to"
        if "X_GLXCreateNewContext" in result.stderr or "X_GLXCreateContext" in result.stderr:
            return None
        return "glxinfo neither made nor was refused a context: " + (result.stderr.strip() or result.stdout.strip())

    def close(self):
        self.process.terminate()
        self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def x(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def stacks(pid):
    """All threads' stacks of a live process, as gdb reads them (or why it could not)."""
    try:
        done = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "set pagination off",
                               "-ex", "thread apply all bt"],
                              capture_output=True, text=True, timeout=120, stdin=subprocess.DEVNULL)
    except (OSError, subprocess.TimeoutExpired) as error:
        return "no stacks: %s" % error
    return done.stdout + done.stderr


def window_facts(window):
    facts = {}
    for line in x("xwininfo", "-id", window).splitlines():
        key, _, value = line.strip().partition(":")
        facts[key.strip()] = value.strip()
    return facts


def map_state(window):
    return window_facts(window).get("Map State", "")


def input_focus():
    """The top-level window holding the X input focus."""
    return x("xdotool", "getwindowfocus").strip()


def gl_renderer():
    """The renderer that OpenGL on this display names, as the host's own glxinfo reads it."""
    found = re.search(r"^OpenGL renderer string: (.*)$", x("glxinfo", "-B"), re.M)
    if not found:
        raise AssertionError("glxinfo names no renderer on " + os.environ.get("DISPLAY", "no display"))
    return found.group(1)


class Cd:
    """A CD folder for one test: the program folder (current folder of the launcher) with the launcher
    under its own file name, doc/ beside it, and bin/ holding a recording xdg-open."""

    def __init__(self, launcher):
        self.root = tempfile.mkdtemp(prefix="sglauncher-e2e-")
        self.program = os.path.join(self.root, "StarglassMars")
        self.doc = os.path.join(self.root, "doc")
        self.bin = os.path.join(self.root, "bin")
        self.log = os.path.join(self.root, "record.log")
        self.window_file = os.path.join(self.root, "window")
        for folder in (self.program, self.doc, self.bin):
            os.mkdir(folder)
        os.symlink(launcher, os.path.join(self.program, os.path.basename(launcher)))
        # Records its arguments and whether the launcher's window was on screen while it ran.
        self.write(os.path.join(self.bin, "xdg-open"), self.recorder("opener"), 0o755)

    def recorder(self, tag, status=0):
        return ("#!/bin/sh\n"
                "state=$(xwininfo -id \"$(cat '%s')\" | sed -n 's/.*Map State: //p')\n"
                "printf '%s %%s' \"$state\" >> '%s'\n"
                "for a in \"$@\"; do printf ' [%%s]' \"$a\" >> '%s'; done\n"
                "echo >> '%s'\n"
                "exit %d\n" % (self.window_file, tag, self.log, self.log, self.log, status))

    @staticmethod
    def write(path, content, mode=0o644):
        with open(path, "wb") as f:
            f.write(content.encode() if isinstance(content, str) else content)
        os.chmod(path, mode)

    def records(self):
        """The finished records: a recorder writes its line in several steps, so a line counts once it ends."""
        try:
            with open(self.log) as f:
                content = f.read()
        except FileNotFoundError:
            return []
        return content[:content.rfind("\n") + 1].splitlines()

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Launcher:
    """sglauncher started in the CD's program folder; its main window found by class and title."""

    # The X class of its windows, and the bound on its start and end.
    WINDOW_CLASS = "sglauncher"
    TIMEOUT = 15.0

    def __init__(self, cd, accessible=False, extra_env=None):
        env = self.environment(cd)
        env.update(extra_env or {})
        if accessible:
            env.pop("NO_AT_BRIDGE", None)
        else:
            env["NO_AT_BRIDGE"] = "1"
        self.cd = cd
        self.process = subprocess.Popen(self.command(cd), cwd=cd.program, env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.window = wait_for(self.find_main_window, self.TIMEOUT, "the main window")
        with open(cd.window_file, "w") as f:
            f.write(self.window)

    def command(self, cd):
        return ["./sglauncher"]

    def environment(self, cd):
        env = dict(os.environ)
        env["PATH"] = cd.bin + ":" + env["PATH"]
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        return env

    def find_main_window(self):
        if self.process.poll() is not None:
            raise AssertionError("the launcher ended early: " + self.process.stderr.read())
        found = self.visible_windows()
        for window in found:
            if x("xdotool", "getwindowname", window).strip() == "hidden":
                return window
        return None

    def visible_windows(self):
        return x("xdotool", "search", "--onlyvisible", "--class", self.WINDOW_CLASS).split()

    def wait_mapped(self, mapped=True):
        wanted = "IsViewable" if mapped else "IsUnMapped"
        wait_for(lambda: map_state(self.window) == wanted, what="main window " + wanted)

    def key(self, window, key):
        # The key goes to the window holding the X input focus (with no window manager, to the window under
        # the pointer while the root holds it): the window's being mapped is not enough.
        seen = []

        def focused():
            seen[:] = [input_focus()]
            return seen[0] == window
        try:
            wait_for(focused, what="the X input focus")
        except AssertionError:
            raise AssertionError("the X input focus stayed on %s, not on window %s" % (seen[0], window)) from None
        subprocess.run(["xdotool", "mousemove", "--window", window, "3", "3", "key", key], check=True)

    def wait_exit(self, timeout=None):
        try:
            return self.process.wait(timeout or self.TIMEOUT)
        except subprocess.TimeoutExpired:
            pass
        # What every thread of the live process is doing says why it did not end; then it goes.
        dump = stacks(self.process.pid)
        self.process.kill()
        self.process.wait()
        raise AssertionError("the launcher did not end; its threads were:\n%s\nits errors:\n%s"
                             % (dump, self.process.stderr.read()))

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()


class Accessibility:
    """The AT-SPI registry of a private session bus (the test runs under dbus-run-session)."""

    def __init__(self):
        # The registry's bus and every accessible program leave a socket in the runtime folder (the user's
        # cache folder when none is set): a private one for this test and what it starts, removed after.
        self.runtime = tempfile.mkdtemp(prefix="sg-a11y-")
        os.environ["XDG_RUNTIME_DIR"] = self.runtime
        # Started with no display, the registry and its helpers belong to no X server, so they outlive each
        # test's private one; programs find the bus through the session bus.
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        self.bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        atexit.register(self.close)
        import pyatspi
        self.pyatspi = pyatspi

    def application(self, name="sglauncher", pid=None):
        """The application of that name (and process, if given: an ended one may still be listed a moment)."""
        def find():
            desktop = self.pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is not None and app.name == name and (pid is None or app.get_process_id() == pid):
                    return app
            return None
        return wait_for(find, what="the launcher on the accessibility bus")

    def nodes(self, root, role, depth_limit=14):
        found = []

        def walk(node, depth=0):
            if node is None or depth > depth_limit:
                return
            if node.getRoleName() == role:
                found.append(node)
            for child in node:
                walk(child, depth + 1)
        walk(root)
        return found

    def buttons(self, root):
        return self.nodes(root, "push button", 12)

    def button(self, root, label):
        return wait_for(lambda: next((b for b in self.buttons(root) if b.name == label), None),
                        what="button " + repr(label))

    def press(self, button):
        action = button.queryAction()
        for i in range(action.nActions):
            if action.getName(i) in ("click", "press"):
                action.doAction(i)
                return
        action.doAction(0)

    def top(self, button):
        return button.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS).y

    def close(self):
        if self.bus.poll() is None:
            self.bus.terminate()
            self.bus.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)


_shared_accessibility = None


def shared_accessibility():
    """One accessibility registry for the whole session bus, whatever display or session each class uses."""
    global _shared_accessibility
    if _shared_accessibility is None:
        _shared_accessibility = Accessibility()
    return _shared_accessibility


def close_shared_accessibility():
    """For a module's tearDownModule."""
    if _shared_accessibility:
        _shared_accessibility.close()


class LauncherTestCase(unittest.TestCase):
    """A private display for the class (with ACCESSIBLE, an accessibility registry too), a fresh CD for each
    test, and the launcher (SG_LAUNCHER) once the test starts it; all taken down afterwards."""

    ACCESSIBLE = False
    SCREEN = "1280x1024"

    @classmethod
    def setUpClass(cls):
        cls.display = Display(cls.SCREEN)
        # A class whose set-up fails is not taken down: its server would outlive the run.
        try:
            cls.a11y = Accessibility() if cls.ACCESSIBLE else None
        except BaseException:
            cls.display.close()
            raise

    @classmethod
    def tearDownClass(cls):
        if cls.a11y:
            cls.a11y.close()
        cls.display.close()

    def setUp(self):
        # Cleanups rather than tearDown: they run also when a subclass's setUp fails after this one.
        self.cd = Cd(os.environ["SG_LAUNCHER"])
        self.addCleanup(self.cd.close)
        self.launcher = None
        self.addCleanup(self._close_launcher)

    def _close_launcher(self):
        if self.launcher:
            self.launcher.close()

    def start(self):
        self.launcher = Launcher(self.cd, accessible=self.ACCESSIBLE)
        return self.launcher

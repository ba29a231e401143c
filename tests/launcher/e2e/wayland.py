"""Private Wayland sessions for the launcher's tests: a headless compositor (mutter, GNOME's, or sway) in a
runtime folder of the test's own, with XWayland unless told otherwise, on the test's own session bus."""
import glob
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import harness


def _stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def _alive(pid):
    """Whether the process runs (a zombie has ended)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return False


def _xwayland_pid(display):
    """The X server's process, from its lock file."""
    try:
        with open("/tmp/.X%s-lock" % display.lstrip(":")) as f:
            return int(f.read().strip())
    except (OSError, ValueError):
        return None


class Session:
    """What a real session sets: WAYLAND_DISPLAY, and with XWayland DISPLAY and XAUTHORITY. env() is the
    environment of a program started in it."""

    wayland_display = None
    display = None
    xauthority = None
    xwayland_pid = None

    def leftovers(self):
        """The session's processes still running: none once it is closed."""
        return [pid for pid in (self.process.pid, self.xwayland_pid) if pid and _alive(pid)]

    def _end_xwayland(self):
        # XWayland ends with its compositor; the wait makes sure nothing of the session outlives the test.
        if self.xwayland_pid:
            try:
                harness.wait_for(lambda: not _alive(self.xwayland_pid), 10, "XWayland to end")
            except AssertionError:
                os.kill(self.xwayland_pid, signal.SIGKILL)

    def env(self, base=None, native=False, x11=True):
        env = dict(base if base is not None else os.environ)
        for name in ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "GDK_BACKEND"):
            env.pop(name, None)
        env["XDG_RUNTIME_DIR"] = self.runtime
        env["WAYLAND_DISPLAY"] = self.wayland_display
        if x11 and self.display:
            env["DISPLAY"] = self.display
            if self.xauthority:
                env["XAUTHORITY"] = self.xauthority
        if native:
            env["GDK_BACKEND"] = "wayland"
        return env

    def x(self, *command):
        return subprocess.run(command, capture_output=True, text=True, env=self.env(), timeout=60).stdout


class Mutter(Session):
    """mutter --headless with a 1280 x 1024 virtual monitor. XWayland starts as mutter comes up; its X
    authority file lies in the runtime folder, not in ~/.Xauthority."""

    def __init__(self, xwayland=True):
        self.runtime = runtime = tempfile.mkdtemp(prefix="sg-mutter-")
        self.remote = None
        self.wayland_display = "sg-mutter-%d" % os.getpid()
        self.log_path = os.path.join(runtime, "mutter.log")
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        for name in ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        command = ["mutter", "--headless", "--wayland", "--wayland-display=" + self.wayland_display,
                   "--virtual-monitor", "1280x1024", "--sm-disable"]
        if not xwayland:
            command.append("--no-x11")
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)
        try:
            socket = os.path.join(runtime, self.wayland_display)
            harness.wait_for(lambda: os.path.exists(socket) or self.process.poll() is not None, 30, "mutter's socket")
            if self.process.poll() is not None:
                raise AssertionError("mutter ended: " + self.log())
            if xwayland:
                found = harness.wait_for(lambda: re.search(r"Using public X11 display (:\d+)", self.log()), 30,
                                         "mutter's XWayland")
                self.display = found.group(1)
                self.xauthority = harness.wait_for(
                    lambda: next(iter(glob.glob(os.path.join(runtime, ".mutter-Xwaylandauth.*"))), None), 30,
                    "mutter's X authority file")
                harness.wait_for(lambda: "version number" in self.x("xdpyinfo"), 30, "XWayland answering")
                self.xwayland_pid = _xwayland_pid(self.display)
            # The remote-desktop session's keyboard, made now: it takes a while to reach the seat.
            self.key(0xffe1)
        except Exception:
            self.close()
            raise

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def key(self, keysym):
        """A key pressed and released on mutter's own seat, through its remote-desktop interface (a session of
        it lasts as long as the connection that made it)."""
        from gi.repository import Gio, GLib
        if self.remote is None:
            self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
            self.remote = self._call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                                     "CreateSession", None, GLib.VariantType("(o)")).unpack()[0]
            self._call(self.remote, "org.gnome.Mutter.RemoteDesktop.Session", "Start")
            # The first key of a remote-desktop session is lost.
            keysyms = [0xffe1, 0xffe1, keysym]
        else:
            keysyms = [keysym]
        for code in keysyms:
            for pressed in (True, False):
                self._call(self.remote, "org.gnome.Mutter.RemoteDesktop.Session", "NotifyKeyboardKeysym",
                           GLib.Variant("(ub)", (code, pressed)))

    def _call(self, path, interface, method, arguments=None, reply=None):
        from gi.repository import Gio
        return self.bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method, arguments, reply,
                                  Gio.DBusCallFlags.NONE, 30000, None)

    def close(self):
        if self.remote:
            try:
                self._call(self.remote, "org.gnome.Mutter.RemoteDesktop.Session", "Stop")
            except Exception:
                pass  # it ends with mutter in any case
            self.remote = None
        _stop(self.process)
        self._end_xwayland()
        shutil.rmtree(self.runtime, ignore_errors=True)


class Sway(Session):
    """sway with its headless backend and a 1280 x 1024 output. sway refuses to run as root: it runs as
    nobody in a runtime folder of its own, and lets root's X clients onto its XWayland."""

    def __init__(self, xwayland=True):
        self.runtime = tempfile.mkdtemp(prefix="sg-sway-")
        os.chown(self.runtime, 65534, 65534)
        os.chmod(self.runtime, 0o700)
        self.config = os.path.join(self.runtime, "config")
        display_file = os.path.join(self.runtime, "display")
        with open(self.config, "w") as f:
            f.write("output HEADLESS-1 resolution 1280x1024\n")
            f.write("xwayland %s\n" % ("force" if xwayland else "disable"))
            f.write("exec sh -c 'echo \"$DISPLAY\" > %s'\n" % display_file)
        os.chmod(self.config, 0o644)
        env = {"HOME": self.runtime, "XDG_RUNTIME_DIR": self.runtime, "PATH": "/usr/bin:/bin",
               "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        self.log_path = os.path.join(self.runtime, "sway.log")
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(
                ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "sway", "-c", self.config],
                env=env, stdout=log, stderr=subprocess.STDOUT)
        try:
            self.socket = harness.wait_for(
                lambda: self._ended() or next(iter(glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))), None),
                30, "sway's IPC socket")
            self.wayland_display = harness.wait_for(
                lambda: self._ended() or next((os.path.basename(p) for p in glob.glob(
                    os.path.join(self.runtime, "wayland-*")) if not p.endswith(".lock")), None), 30, "sway's socket")
            if xwayland:
                self.display = harness.wait_for(lambda: self._ended() or self._read(display_file), 30,
                                                "sway's XWayland")
                harness.wait_for(lambda: subprocess.run(
                    ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "xhost", "+si:localuser:root"],
                    env={"DISPLAY": self.display, "PATH": "/usr/bin:/bin"}, capture_output=True).returncode == 0,
                    30, "XWayland taking root's clients")
                self.xwayland_pid = _xwayland_pid(self.display)
        except Exception:
            self.close()
            raise

    def _ended(self):
        if self.process.poll() is not None:
            with open(self.log_path, errors="replace") as f:
                raise AssertionError("sway ended: " + f.read())
        return None

    @staticmethod
    def _read(path):
        try:
            with open(path) as f:
                return f.read().strip() or None
        except FileNotFoundError:
            return None

    def tree(self):
        out = subprocess.run(["swaymsg", "-s", self.socket, "-t", "get_tree"], capture_output=True, text=True,
                             check=True, timeout=30).stdout
        return json.loads(out)

    def windows(self):
        """Every view of the tree: floating and tiled ones."""
        found = []

        def walk(node):
            if node.get("type") in ("con", "floating_con") and (node.get("pid") or node.get("window")):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(self.tree())
        return found

    def key(self, name):
        subprocess.run(["wtype", "-s", "300", "-k", name], env=self.env(), check=True, timeout=30)

    def close(self):
        _stop(self.process)
        self._end_xwayland()
        shutil.rmtree(self.runtime, ignore_errors=True)

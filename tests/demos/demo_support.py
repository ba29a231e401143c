"""Runs the demonstration programs on a private X server and judges what their windows show."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.environ["SG_HARNESS_DIR"])
import harness  # noqa: E402  (the launcher's end-to-end driver: Display, wait_for, Launcher, Accessibility)

PROGRAMS = os.environ["SG_CD_PROGRAM_DIR"]
SEND_CLOSE = os.environ["SG_SEND_CLOSE"]
DEMOS = ["demo_mars", "demo_moons", "demo_fullscreen"]

wait_for = harness.wait_for


def on(display):
    """The environment for a program on display (None: this process's DISPLAY)."""
    return dict(os.environ, DISPLAY=display) if display else None


def x(*command, display=None):
    return subprocess.run(command, capture_output=True, text=True, env=on(display)).stdout


def start(program, arguments=(), cwd=None, display=None):
    env = on(display) or dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    path = program if os.path.isabs(program) else os.path.join(PROGRAMS, program)
    return subprocess.Popen([path, *arguments], cwd=cwd or PROGRAMS, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def finish(process, timeout=30):
    """Waits for the program's end; returns (status, stdout, stderr)."""
    try:
        out, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        out, err = process.communicate()
        raise AssertionError("the program did not end: " + err)
    return process.returncode, out, err


def layer_windows(display=None):
    """Shown windows of the GL window layer (its class is GLUT)."""
    return x("xdotool", "search", "--onlyvisible", "--class", "GLUT", display=display).split()


def no_layer_windows(timeout=10, display=None):
    """Waits until the server has taken down every layer window (it does so when the client's
    connection closes, which may come a moment after the process has been reaped)."""
    wait_for(lambda: not layer_windows(display), timeout, "the layer windows to go")
    return True


def layer_window(process, timeout=20, display=None):
    def find():
        if process.poll() is not None:
            raise AssertionError("the program ended early: " + process.stderr.read())
        found = layer_windows(display)
        return found[0] if found else None
    return wait_for(find, timeout, "a shown layer window")


def send_close(window):
    subprocess.run([SEND_CLOSE, window], check=True)


class Image:
    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def pixel(self, px, py):
        i = (py * self.width + px) * 3
        return self.pixels[i], self.pixels[i + 1], self.pixels[i + 2]

    def mean(self, left, top, right, bottom):
        total = [0, 0, 0]
        count = 0
        for py in range(top, bottom, 2):
            for px in range(left, right, 2):
                for c, v in enumerate(self.pixel(px, py)):
                    total[c] += v
                count += 1
        return [t / max(count, 1) for t in total]


def screenshot(window, display=None):
    """The window's contents as the X server holds them."""
    data = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], capture_output=True, timeout=20,
                          env=on(display)).stdout
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position) + 1
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise AssertionError("unexpected screenshot format")
    width, height = int(fields[1]), int(fields[2])
    return Image(width, height, data[position + 1:position + 1 + width * height * 3])


def mars_coloured(r, g, b):
    return r > 50 and r > 1.25 * g and r > 1.5 * b


def mars_fraction(image):
    """Share of the frame in Mars's rust colours, sampled on a grid of about 320 columns."""
    step = max(2, image.width // 320)
    hits = total = 0
    for py in range(0, image.height, step):
        for px in range(0, image.width, step):
            total += 1
            if mars_coloured(*image.pixel(px, py)):
                hits += 1
    return hits / total


def globe_facts(image):
    """What makes a frame a rendered globe: rust colours around the middle, dark space at the corners."""
    w, h = image.width, image.height
    cw, ch = max(w // 10, 2), max(h // 10, 2)
    corners = [image.mean(0, 0, cw, ch), image.mean(w - cw, 0, w, ch),
               image.mean(0, h - ch, cw, h), image.mean(w - cw, h - ch, w, h)]
    return {
        "mars": mars_fraction(image),
        "centre": image.mean(w * 2 // 5, h * 2 // 5, w * 3 // 5, h * 3 // 5),
        "darkest_corner_max": max(max(c) for c in corners),
    }


def is_globe(facts):
    r, g, b = facts["centre"]
    return facts["mars"] > 0.02 and r > 40 and r > 1.2 * g and r > 1.4 * b and facts["darkest_corner_max"] < 40


def wait_for_globe(window, timeout=20, display=None):
    """Screenshots until the window shows the globe; the last facts when it never does."""
    deadline = time.monotonic() + timeout
    while True:
        facts = globe_facts(screenshot(window, display))
        if is_globe(facts) or time.monotonic() > deadline:
            return facts
        time.sleep(0.2)


XORG_CONFIG = """Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 16384
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
  Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
  Modeline "640x480" 25.175 640 656 752 800 480 490 492 525 -hsync -vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1024x768" "800x600" "640x480"
  EndSubSection
EndSection
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
EndSection
"""


def xorg_unavailable():
    """Why an Xorg with the dummy driver cannot run here, or None."""
    if os.geteuid() != 0:
        return "Xorg with the dummy driver needs root"
    if not shutil.which("Xorg"):
        return "Xorg is not installed"
    if not any(os.path.exists(os.path.join(d, "dummy_drv.so"))
               for d in ("/usr/lib/xorg/modules/drivers", "/usr/lib/x86_64-linux-gnu/xorg/modules/drivers")):
        return "the dummy video driver is not installed"
    return None


class DummyXorg:
    """Xorg with the dummy video driver and a few modes (1024x768 at start, 800x600, 640x480): unlike
    Xvfb it really switches display modes through RandR."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="sg-xorg-")
        config = os.path.join(self.folder, "xorg.conf")
        with open(config, "w") as f:
            f.write(XORG_CONFIG)
        os.mkdir(os.path.join(self.folder, "conf.d"))
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xorg", "-displayfd", str(write_end), "-config", config, "-configdir",
             os.path.join(self.folder, "conf.d"), "-logfile", os.path.join(self.folder, "log"),
             "-noreset", "-nolisten", "tcp", "+extension", "GLX", "+extension", "RANDR"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.close()
            raise RuntimeError("Xorg did not start")
        self.name = ":" + number
        os.environ["DISPLAY"] = self.name

    def current_mode(self):
        """The output's current mode as WIDTHxHEIGHT, from xrandr's starred line."""
        for line in x("xrandr").splitlines():
            if "*" in line:
                return line.split()[0]
        return None

    def close(self):
        self.process.terminate()
        self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

"""Drives the real sglauncher.exe under Wine on the test display: a Win32 driver finds windows and
controls, reads their texts and presses buttons; xdotool gives real clicks and keys."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest
import urllib.parse

WINE = os.environ["SG_WINE"]
LAUNCHER = os.environ["SG_LAUNCHER"]
DRIVER = os.environ["SG_DRIVER"]
RECORDER = os.environ["SG_RECORDER"]
BUILT_CD = os.environ["SG_CD"]
SITE = os.environ["SG_SITE_ADDRESS"]

LABELS = ["Overview", "Starglass Mars Users Manual", "Lumenweft Brochure", "Lumenweft Technology Description",
          "Check Your System Configuration", "Report Your Experience", "Go To Quillmark Web Site",
          "Buy full-featured Starglass Mars", "Exit"]
PAD = " " * 8


def wait_for(condition, timeout=60.0, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


def drive(*arguments, check=True):
    done = subprocess.run([WINE, DRIVER] + list(arguments), capture_output=True, timeout=120)
    if check and done.returncode != 0:
        raise AssertionError("driver %s: status %d, output %r, errors %r" % (
            arguments, done.returncode, done.stdout.decode(errors="replace"), done.stderr.decode(errors="replace")))
    return done.stdout.decode("utf-8")


class Watch:
    """Follows the main window's visibility from before a click until it has been hidden and shown again."""

    def __init__(self):
        self.process = subprocess.Popen([WINE, DRIVER, "watch", "hidden", "120"], stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise AssertionError("the watch did not start")

    def changes(self):
        out, _ = self.process.communicate(timeout=150)
        return out.split()


def window(title):
    """visible, x, y, width, height, caption, border, screen width, screen height"""
    return tuple(int(v) for v in drive("window", title).split())


def controls(title):
    rows = []
    for line in drive("controls", title).splitlines():
        kind, ident, x, y, w, h, visible, readonly, text = line.split("\t", 8)
        rows.append({"class": kind, "id": int(ident), "x": int(x), "y": int(y), "w": int(w), "h": int(h),
                     "visible": visible == "1", "readonly": readonly == "1",
                     "text": text.replace("\\n", "\n").replace("\\r", "\r").replace("\\t", "\t")})
    return rows


def buttons(title):
    return [c for c in controls(title) if c["class"] == "Button" and c["visible"]]


def xdotool(*arguments):
    subprocess.run(["xdotool"] + list(arguments), check=True)


def focus_without_pressing(control, away):
    """Presses the mouse on a control and lets go elsewhere: the control takes the focus, nothing is clicked."""
    xdotool("mousemove", str(control["x"] + control["w"] // 2), str(control["y"] + control["h"] // 2),
            "mousedown", "1")
    time.sleep(0.3)
    xdotool("mousemove", str(away[0]), str(away[1]))
    time.sleep(0.2)
    xdotool("mouseup", "1")
    time.sleep(0.3)


def main_window_on_x():
    """Whether an X window of the launcher's main window is on screen (what an outside program sees)."""
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^hidden$"],
                          capture_output=True, text=True).stdout.split()


class Cd:
    """The CD for one test: program folder with the launcher, doc/ beside it, bin/ with a recording opener."""

    def __init__(self, picture=True, readme=True):
        self.root = tempfile.mkdtemp(prefix="sglauncher-wine-")
        self.program = os.path.join(self.root, "StarglassMars")
        self.doc = os.path.join(self.root, "doc")
        self.bin = os.path.join(self.root, "bin")
        self.log = os.path.join(self.root, "opened.log")
        self.runs = os.path.join(self.root, "runs.log")
        for folder in (self.program, self.doc, self.bin):
            os.mkdir(folder)
        shutil.copy(LAUNCHER, self.program)
        if picture:
            shutil.copy(os.path.join(BUILT_CD, "StarglassMars", "mars.jpg"), self.program)
        if readme:
            shutil.copy(os.path.join(BUILT_CD, "doc", "sgMarsReadMe.txt"), self.doc)
        # What Wine hands to the desktop's opener, each argument in brackets, and whether the launcher's
        # main window was on screen meanwhile.
        opener = os.path.join(self.bin, "xdg-open")
        with open(opener, "w") as f:
            f.write("#!/bin/sh\n"
                    "if xdotool search --onlyvisible --name '^hidden$' >/dev/null 2>&1; then s=shown; else s=hidden; fi\n"
                    "printf '%%s' \"$s\" >> '%s'\n"
                    "for a in \"$@\"; do printf ' [%%s]' \"$a\" >> '%s'; done\n"
                    "echo >> '%s'\n"
                    "sleep 1\n" % (self.log, self.log, self.log))
        os.chmod(opener, 0o755)

    def add_demo(self, name):
        shutil.copy(RECORDER, os.path.join(self.program.encode(), name.encode()))

    def opened(self):
        try:
            with open(self.log, encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def ran(self):
        try:
            with open(self.runs, encoding="utf-8") as f:
                return [line.split("\t") for line in f.read().splitlines()]
        except FileNotFoundError:
            return []

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Launcher:
    def __init__(self, cd):
        env = dict(os.environ)
        env["PATH"] = cd.bin + ":" + env["PATH"]
        env["SG_RECORD_LOG"] = "Z:" + cd.runs.replace("/", "\\")
        self.process = subprocess.Popen([WINE, os.path.join(cd.program, "sglauncher.exe")], cwd=cd.program,
                                        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if subprocess.run([WINE, DRIVER, "wait", "hidden", "120"]).returncode != 0:
            self.close()
            raise AssertionError("the launcher showed no main window")

    def wait_exit(self, timeout=60):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the launcher did not end")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stderr.close()


class LauncherCase(unittest.TestCase):
    def start(self, **cd_options):
        self.cd = Cd(**cd_options)
        self.addCleanup(self.cd.close)
        return self.launch()

    def launch(self):
        launcher = Launcher(self.cd)
        self.addCleanup(launcher.close)
        return launcher

    def assert_three_quarters_of_the_screen(self, title):
        _, _, _, w, h, _, _, sw, sh = window(title)
        self.assertEqual((w, h), (sw * 3 // 4, sh * 3 // 4))

    def wait_visible(self, title, visible=True):
        drive("wait" if visible else "gone", title, "60")


class MainWindowTest(LauncherCase):
    def test_picture_sizes_and_centres_the_undecorated_window_with_the_label_table(self):
        self.cd = Cd()
        self.addCleanup(self.cd.close)
        for name in ("demo_mars.exe", "demo_r&d.exe", "demo_.exe", "demo_notes.txt"):
            self.cd.add_demo(name)
        os.mkdir(os.path.join(self.cd.program, "demo_x.y"))
        launcher = self.launch()
        visible, x, y, w, h, caption, border, sw, sh = window("hidden")
        self.assertEqual((visible, w, h, caption, border), (1, 800, 600, 0, 0))
        self.assertEqual((x, y), ((sw - 800) // 2, (sh - 600) // 2))
        found = buttons("hidden")
        self.assertEqual([(b["id"], b["text"]) for b in found[:9]], list(zip(range(1002, 1011), LABELS)))
        # A literal "&" is doubled in a Windows button text, so it shows as itself.
        self.assertCountEqual([b["text"] for b in found[9:]],
                              [PAD + "Mars Demo" + PAD, PAD + "R&&d Demo" + PAD, PAD + " Demo" + PAD,
                               PAD + "Notes Demo" + PAD])
        # Escape with the focus on a demo button, then on a command button (a fresh launcher each time).
        focus_without_pressing(found[10], (x + 5, y + 5))
        xdotool("key", "Escape")
        self.assertEqual(launcher.wait_exit(), 0)
        launcher = self.launch()
        focus_without_pressing(buttons("hidden")[2], (x + 5, y + 5))
        xdotool("key", "Escape")
        self.assertEqual(launcher.wait_exit(), 0)

    def test_without_picture_the_window_covers_the_screen_and_exit_ends_it(self):
        launcher = self.start(picture=False)
        visible, x, y, w, h, caption, border, sw, sh = window("hidden")
        self.assertEqual((visible, x, y, w, h, caption, border), (1, 0, 0, sw, sh, 0, 0))
        drive("click", "hidden", "Exit")
        self.assertEqual(launcher.wait_exit(), 0)


class SecondaryWindowTest(LauncherCase):
    def view(self, title):
        return next(c for c in controls(title) if c["class"].lower().startswith("richedit") and c["visible"])

    def test_read_me_window(self):
        self.start()
        drive("click", "hidden", "Overview")
        self.wait_visible("Demo Overview")
        self.assertEqual(window("hidden")[0], 0)
        self.assert_three_quarters_of_the_screen("Demo Overview")
        view = self.view("Demo Overview")
        self.assertTrue(view["readonly"])
        with open(os.path.join(self.cd.doc, "sgMarsReadMe.txt"), encoding="utf-8") as f:
            expected = f.read()
        self.assertEqual(view["text"].replace("\r\n", "\n").replace("\r", "\n").rstrip("\n"), expected.rstrip("\n"))
        face, height, pitch = drive("font", "Demo Overview", view["class"]).split("\t")
        self.assertEqual(pitch.strip(), "fixed", face)
        self.assertEqual(int(height), 10)
        # The paper colour, read from the screen inside the view's empty lower right.
        shot = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (
            view["x"] + view["w"] - 30, view["y"] + view["h"] - 30), "-depth", "8", "txt:-"],
            capture_output=True, text=True).stdout
        self.assertIn("(235,235,225", shot.replace(" ", ""))
        # Escape with the focus in the text view brings the main window back; so does Close.
        xdotool("mousemove", str(view["x"] + 40), str(view["y"] + 40), "click", "1")
        time.sleep(0.5)
        xdotool("key", "Escape")
        self.wait_visible("Demo Overview", False)
        self.wait_visible("hidden")
        drive("click", "hidden", "Overview")
        self.wait_visible("Demo Overview")
        drive("click", "Demo Overview", "Close")
        self.wait_visible("Demo Overview", False)
        self.wait_visible("hidden")

    def test_missing_read_me_shows_the_message(self):
        self.start(readme=False)
        drive("click", "hidden", "Overview")
        self.wait_visible("Demo Overview")
        self.assertEqual(self.view("Demo Overview")["text"].strip(), "Can't load file ..\\doc\\sgMarsReadMe.txt")

    def test_configuration_window(self):
        self.start()
        drive("click", "hidden", "Check Your System Configuration")
        self.wait_visible("System Overview")
        self.assertEqual(window("hidden")[0], 0)
        self.assert_three_quarters_of_the_screen("System Overview")
        tabs = drive("tabs", "System Overview").splitlines()
        self.assertEqual(tabs, ["0", "Operating System", "Processor", "Graphics", "Memory", "Hard Drives", "Socket"])
        views = [c for c in controls("System Overview") if c["class"].lower().startswith("richedit")]
        self.assertEqual(len(views), 6)
        # Opening filled the Processor and the Operating System pages and no other.
        self.assertEqual([bool(v["text"].strip()) for v in views], [True, True, False, False, False, False])
        self.assertTrue(all(v["readonly"] for v in views))
        self.assertIn("Windows", views[0]["text"])
        drive("select", "System Overview", "2")
        graphics = wait_for(lambda: self.view("System Overview")["text"], what="the graphics page")
        self.assertIn("llvmpipe", graphics)
        view = self.view("System Overview")
        xdotool("mousemove", str(view["x"] + 40), str(view["y"] + 40), "click", "1")
        time.sleep(0.5)
        xdotool("key", "Escape")
        self.wait_visible("System Overview", False)
        self.wait_visible("hidden")
        drive("click", "hidden", "Check Your System Configuration")
        self.wait_visible("System Overview")
        drive("click", "System Overview", "Close")
        self.wait_visible("System Overview", False)
        self.wait_visible("hidden")


class OpenerTest(LauncherCase):
    def test_documents_and_addresses_reach_the_opener_as_one_argument_each(self):
        self.start()
        for name in ("sgMarsUsersManual.pdf", "lmwToolkit.pdf", "lmwTechnologyDescription.pdf"):
            shutil.copy(os.path.join(BUILT_CD, "doc", name), self.cd.doc)
        doc = os.path.realpath(self.cd.doc)
        cases = [
            ("Starglass Mars Users Manual", "file://" + doc + "/sgMarsUsersManual.pdf"),
            ("Lumenweft Brochure", "file://" + doc + "/lmwToolkit.pdf"),
            ("Lumenweft Technology Description", "file://" + doc + "/lmwTechnologyDescription.pdf"),
            # Wine's browser helper writes a bare host's address with its root path, the same address.
            ("Go To Quillmark Web Site", SITE + "/" if not urllib.parse.urlsplit(SITE).path else SITE),
            ("Buy full-featured Starglass Mars", SITE + "/MarsCD.html"),
        ]
        for count, (label, target) in enumerate(cases, 1):
            with self.subTest(label):
                watch = Watch()
                drive("click", "hidden", label)
                wait_for(lambda: len(self.cd.opened()) >= count, what="the opener for " + label)
                self.assertEqual(watch.changes(), ["0", "1"])
                self.assertEqual(self.opened_arguments(count - 1), "[%s]" % target)
        watch = Watch()
        drive("click", "hidden", "Report Your Experience")
        wait_for(lambda: len(self.cd.opened()) > len(cases), what="the opener for the report")
        self.assertEqual(watch.changes(), ["0", "1"])
        record = self.opened_arguments(-1)
        self.assertTrue(record.startswith("[" + SITE + "/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3"
                                          "%26amp;os="), record)
        self.assertEqual(record.count("["), 1, record)
        self.assertIn("%26amp;mem=", record)
        self.assertNotIn(" ", record)

    def opened_arguments(self, index):
        # Wine's browser helper does not wait for the opener, so the opener's own view of the launcher's
        # window is not asked about; the watch saw it hidden and shown again.
        return self.cd.opened()[index].split(" ", 1)[1]


class DemoNamesTest(LauncherCase):
    NAMES = ["demo_it's.exe", "demo_a b.exe", "demo_x&y.exe", "demo_c^d.exe", "demo_100%.exe",
             "demo_ünï.exe", "demo_Ωmega.exe"]

    def test_each_button_runs_exactly_its_file(self):
        self.cd = Cd()
        self.addCleanup(self.cd.close)
        for name in self.NAMES:
            self.cd.add_demo(name)
        self.launch()
        labels = [b["text"] for b in buttons("hidden")[9:]]
        self.assertEqual(len(labels), len(self.NAMES))
        for label in labels:
            with self.subTest(label):
                before = len(self.cd.ran())
                drive("click", "hidden", label)
                wait_for(lambda: len(self.cd.ran()) > before, what="the demo of " + label)
                self.wait_visible("hidden")
                module, first, count, state = self.cd.ran()[-1]
                name = module.replace("\\", "/").rsplit("/", 1)[-1]
                self.assertIn(name, self.NAMES)
                base = name[len("demo_"):].split(".")[0]
                base = base[0].upper() + base[1:] if "a" <= base[0] <= "z" else base
                self.assertEqual(label, PAD + base.replace("&", "&&") + " Demo" + PAD)
                self.assertEqual((first, count, state), (".\\" + name, "1", "hidden"))
        self.assertCountEqual([r[0].replace("\\", "/").rsplit("/", 1)[-1] for r in self.cd.ran()], self.NAMES)


if __name__ == "__main__":
    unittest.main(verbosity=2)

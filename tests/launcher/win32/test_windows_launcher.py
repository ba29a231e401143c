"""Drives the real sglauncher.exe under Wine on the test display: a Win32 driver finds windows and
controls, reads their texts and presses buttons; xdotool gives real clicks and keys. The CD folder, its
recording opener, the launcher's start and the waits are the Linux end-to-end harness's."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402
import test_author_file as author_cases  # noqa: E402

WINE = os.environ["SG_WINE"]
DRIVER = os.environ["SG_DRIVER"]
RECORDER = os.environ["SG_RECORDER"]
BUILT_CD = os.environ["SG_CD"]
SITE = os.environ["SG_SITE_ADDRESS"]

LABELS = ["Overview", "Starglass Mars Users Manual", "Lumenweft Brochure", "Lumenweft Technology Description",
          "Check Your System Configuration", "Report Your Experience", "Go To Quillmark Web Site",
          "Buy full-featured Starglass Mars", "Exit"]
PAD = " " * 8
# Every driver call starts a Windows program; under a loaded machine Wine is slow to answer.
TIMEOUT = 60.0


WINESERVER = os.path.join(os.path.dirname(os.path.realpath(WINE)), "wineserver")


class PrivateSession:
    """A copy of the run's prefix whose own Wine session lives on a display of its own: what runs there takes
    nothing from the run's display and session (pointer, focus, modes, settings), so it may run beside them."""

    def __init__(self, size="1280x1024"):
        self.saved = {name: os.environ.get(name) for name in ("WINEPREFIX", "DISPLAY")}
        self.root = tempfile.mkdtemp(prefix="sg-wineprefix-")
        prefix = os.path.join(self.root, "prefix")
        shutil.copytree(os.environ["WINEPREFIX"], prefix, symlinks=True, ignore=shutil.ignore_patterns("*.tmp"))
        os.environ["WINEPREFIX"] = prefix
        self.display = harness.Display(size)

    @staticmethod
    def stop_wine():
        subprocess.run([WINESERVER, "-k"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER, "-w"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def close(self):
        self.stop_wine()
        self.display.close()
        for name, value in self.saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
        shutil.rmtree(self.root, ignore_errors=True)


def wait_for(condition, what):
    return harness.wait_for(condition, TIMEOUT, what)


def drive(*arguments, check=True):
    # Wine's own errors too (the run silences them), so that a driver that Wine ends says why.
    started = time.monotonic()
    done = subprocess.run([WINE, DRIVER] + list(arguments), capture_output=True, timeout=120,
                          env=dict(os.environ, WINEDEBUG="err+all"))
    if check and done.returncode != 0:
        raise AssertionError("driver %s: status %d after %.1f s, output %r, errors %r" % (
            arguments, done.returncode, time.monotonic() - started, done.stdout.decode(errors="replace"),
            done.stderr.decode(errors="replace")))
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


def plain(text):
    """A Windows text with its line ends as newlines."""
    return text.replace("\r\n", "\n").replace("\r", "\n")


def focus(title):
    """In the thread of the window with that title: the control with the keyboard focus, whether its window
    is the foreground one, whether the mouse is captured (a button still held)."""
    ident, kind, foreground, captured = drive("focus", title).splitlines()[0].split("\t")
    return {"id": int(ident), "class": kind, "foreground": foreground == "1", "captured": captured == "1"}


def xdotool(*arguments):
    subprocess.run(["xdotool"] + [str(a) for a in arguments], check=True)


def wait_focus(title, control, captured):
    """Waits until the control holds the keyboard focus in the foreground window, with the mouse captured
    (held) or not."""
    wanted = dict(id=control["id"], foreground=True, captured=captured)
    seen = {}

    def reached():
        seen.update(focus(title))
        return all(seen[key] == value for key, value in wanted.items())
    try:
        wait_for(reached, "%s in %r: %s" % (control["class"], title, wanted))
    except AssertionError as failure:
        raise AssertionError("%s; last seen %s" % (failure, seen)) from None


def focus_without_pressing(title, control, away):
    """Presses the mouse on a button and lets go elsewhere: the button takes the focus, nothing is clicked.
    The release carries the pointer's place, so it comes outside the button whenever Wine reads it."""
    xdotool("mousemove", control["x"] + control["w"] // 2, control["y"] + control["h"] // 2, "mousedown", 1)
    try:
        wait_focus(title, control, captured=True)
    finally:
        # Never left held: the display is the next test's too.
        xdotool("mousemove", away[0], away[1], "mouseup", 1)
    wait_focus(title, control, captured=False)


def click_into(title, control):
    """Clicks inside a control and waits until it has the focus and the mouse is free again."""
    xdotool("mousemove", control["x"] + 40, control["y"] + 40, "click", 1)
    wait_focus(title, control, captured=False)


def runs_log(cd):
    return os.path.join(cd.root, "runs.log")


class Launcher(harness.Launcher):
    """sglauncher.exe under Wine, whose X windows are of the program file's class; the demonstration
    stand-ins write to the CD's runs.log."""
    WINDOW_CLASS = "sglauncher.exe"
    TIMEOUT = 120.0

    def command(self, cd):
        return [WINE, os.path.join(cd.program, "sglauncher.exe")]

    def environment(self, cd):
        env = super().environment(cd)
        env["SG_RECORD_LOG"] = "Z:" + runs_log(cd).replace("/", "\\")
        return env


class LauncherCase(harness.LauncherTestCase):
    """The harness's fresh CD and launcher for each test, on the run's own display, where Wine's session (its
    desktop and the display's modes) lives; or, for a class with PRIVATE_SESSION, in a session of its own."""
    PRIVATE_SESSION = False

    @classmethod
    def setUpClass(cls):
        cls.display = None
        cls.a11y = None
        cls.session = PrivateSession() if cls.PRIVATE_SESSION else None

    @classmethod
    def tearDownClass(cls):
        if cls.session:
            cls.session.close()

    def add_demo(self, name):
        shutil.copy(RECORDER, os.path.join(self.cd.program.encode(), name.encode()))

    def ran(self):
        try:
            with open(runs_log(self.cd), encoding="utf-8") as f:
                return [line.split("\t") for line in f.read().splitlines()]
        except FileNotFoundError:
            return []

    def start(self, picture=True, readme=True):
        """The launcher on the CD, with the built CD's picture and read-me unless told."""
        if picture:
            shutil.copy(os.path.join(BUILT_CD, "StarglassMars", "mars.jpg"), self.cd.program)
        if readme:
            shutil.copy(os.path.join(BUILT_CD, "doc", "sgMarsReadMe.txt"), self.cd.doc)
        if self.launcher:
            self.launcher.close()
        self.launcher = Launcher(self.cd)
        return self.launcher

    def assert_three_quarters_of_the_screen(self, title):
        _, _, _, w, h, _, _, sw, sh = window(title)
        self.assertEqual((w, h), (sw * 3 // 4, sh * 3 // 4))

    def wait_visible(self, title, visible=True):
        try:
            drive("wait" if visible else "gone", title, str(TIMEOUT))
        except AssertionError as failure:
            raise AssertionError("%s; %s" % (failure, self.launcher_state())) from None

    def launcher_state(self):
        """Whether the launcher still runs, for a failure's message: a Wine process may have ended meanwhile."""
        if not self.launcher:
            return "no launcher started"
        status = self.launcher.process.poll()
        if status is None:
            return "the launcher still runs"
        return "the launcher ended with status %d, errors %r" % (status, self.launcher.process.stderr.read()[-4000:])


class MainWindowTest(LauncherCase):
    def test_picture_sizes_and_centres_the_undecorated_window_with_the_label_table(self):
        for name in ("demo_mars.exe", "demo_r&d.exe", "demo_.exe", "demo_notes.txt"):
            self.add_demo(name)
        os.mkdir(os.path.join(self.cd.program, "demo_x.y"))
        launcher = self.start()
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
        focus_without_pressing("hidden", found[10], (x + 5, y + 5))
        xdotool("key", "Escape")
        self.assertEqual(launcher.wait_exit(), 0)
        self.assertEqual(self.ran(), [])
        launcher = self.start()
        focus_without_pressing("hidden", buttons("hidden")[2], (x + 5, y + 5))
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
        self.assertEqual(plain(view["text"]).rstrip("\n"), expected.rstrip("\n"))
        face, height, pitch = drive("font", "Demo Overview", view["class"]).split("\t")
        self.assertEqual(pitch.strip(), "fixed", face)
        self.assertEqual(int(height), 10)
        # The paper colour, read from the screen inside the view's empty lower right.
        shot = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (
            view["x"] + view["w"] - 30, view["y"] + view["h"] - 30), "-depth", "8", "txt:-"],
            capture_output=True, text=True).stdout
        self.assertIn("(235,235,225", shot.replace(" ", ""))
        # Escape with the focus in the text view brings the main window back; so does Close.
        click_into("Demo Overview", view)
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

        def graphics_page():
            shown = [c for c in controls("System Overview") if c["class"].lower().startswith("richedit")
                     and c["visible"]]
            if [c["id"] for c in shown] == [views[2]["id"]]:
                return re.match(r"-{36}\nGRAPHICS INFORMATION\n-{36}\nGL Renderer:\n\n(.*)\n\n", plain(shown[0]["text"]))
            return None
        graphics = wait_for(graphics_page, "the graphics page filled and alone on show")
        # The renderer that OpenGL names on this display, as the host reads it at the same time.
        self.assertEqual(graphics.group(1), harness.gl_renderer())
        click_into("System Overview", views[2])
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
                wait_for(lambda: len(self.cd.records()) >= count, "the opener for " + label)
                self.assertEqual(watch.changes(), ["0", "1"])
                self.assertEqual(self.opened_arguments(count - 1), "[%s]" % target)
        watch = Watch()
        drive("click", "hidden", "Report Your Experience")
        wait_for(lambda: len(self.cd.records()) > len(cases), "the opener for the report")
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
        return re.fullmatch(r"opener \S* (.*)", self.cd.records()[index]).group(1)


class DemoNamesTest(LauncherCase):
    PRIVATE_SESSION = True
    NAMES = ["demo_it's.exe", "demo_a b.exe", "demo_x&y.exe", "demo_c^d.exe", "demo_100%.exe",
             "demo_ünï.exe", "demo_Ωmega.exe"]

    def test_each_button_runs_exactly_its_file(self):
        for name in self.NAMES:
            self.add_demo(name)
        self.start()
        labels = [b["text"] for b in buttons("hidden")[9:]]
        self.assertEqual(len(labels), len(self.NAMES))
        for label in labels:
            with self.subTest(label):
                before = len(self.ran())
                drive("click", "hidden", label)
                wait_for(lambda: len(self.ran()) > before, "the demo of " + label)
                self.wait_visible("hidden")
                module, first, count, state = self.ran()[-1]
                name = module.replace("\\", "/").rsplit("/", 1)[-1]
                self.assertIn(name, self.NAMES)
                base = name[len("demo_"):].split(".")[0]
                base = base[0].upper() + base[1:] if "a" <= base[0] <= "z" else base
                self.assertEqual(label, PAD + base.replace("&", "&&") + " Demo" + PAD)
                self.assertEqual((first, count, state), (".\\" + name, "1", "hidden"))
        self.assertCountEqual([r[0].replace("\\", "/").rsplit("/", 1)[-1] for r in self.ran()], self.NAMES)

    def test_a_file_that_is_no_program_brings_the_launcher_back_and_runs_nothing(self):
        self.add_demo("demo_mars.exe")
        with open(os.path.join(self.cd.program, "demo_notes.txt"), "w") as f:
            f.write("not a program\n")
        self.start()
        watch = Watch()
        drive("click", "hidden", PAD + "Notes Demo" + PAD)
        self.assertEqual(watch.changes(), ["0", "1"])
        self.wait_visible("hidden")
        # Neither the stand-in demo nor the document opener was started in its place.
        self.assertEqual(self.ran(), [])
        self.assertEqual(self.cd.records(), [])
        self.assertIsNone(self.launcher.process.poll())


THREE_LANGUAGES = ("[Labels]\nOverview = Read me\nUsersManual = Manual\nExit = Quit\n"
                   "[Labels.de]\nOverview = Lies mich\nExit = Beenden\n"
                   "[Labels.fr]\nOverview = Lisez-moi\nUsersManual = Manuel\nExit = Quitter\n")


class AuthorFileTest(LauncherCase):
    """launcher.ini under Wine, whose user interface language follows the Linux language variables when
    the host has that locale: the test's locales are built into a folder of its own (LOCPATH)."""
    PRIVATE_SESSION = True
    LOCALES = ["de_DE", "de_AT", "fr_CA", "ja_JP"]

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.locales = tempfile.mkdtemp(prefix="sg-locales-")
        for name in cls.LOCALES:
            subprocess.run(["localedef", "-c", "-i", name, "-f", "UTF-8", os.path.join(cls.locales, name + ".UTF-8")],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if not os.path.exists(os.path.join(cls.locales, name + ".UTF-8", "LC_MESSAGES")):
                raise AssertionError("localedef could not build " + name + ".UTF-8 (package locales)")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.locales, ignore_errors=True)
        super().tearDownClass()

    def start_in(self, language, content):
        self.cd.write(os.path.join(self.cd.program, "launcher.ini"), content)
        for name in ("LC_ALL", "LC_MESSAGES", "LANG"):
            os.environ.pop(name, None)
        os.environ["LANG"] = language
        os.environ["LOCPATH"] = self.locales
        return self.start()

    def setUp(self):
        super().setUp()
        saved = {name: os.environ.get(name) for name in ("LC_ALL", "LC_MESSAGES", "LANG", "LOCPATH")}

        def restore():
            for name, value in saved.items():
                if value is None:
                    os.environ.pop(name, None)
                else:
                    os.environ[name] = value
        self.addCleanup(restore)

    def test_labels_follow_the_users_language_key_by_key(self):
        german = ["Lies mich", "Manual"] + LABELS[2:8] + ["Beenden"]
        french = ["Lisez-moi", "Manuel"] + LABELS[2:8] + ["Quitter"]
        plain = ["Read me", "Manual"] + LABELS[2:8] + ["Quit"]
        cases = [("de_DE.UTF-8", german), ("de_AT.UTF-8", german), ("fr_CA.UTF-8", french),
                 ("ja_JP.UTF-8", plain), ("C.UTF-8", plain)]
        for language, labels in cases:
            with self.subTest(language):
                launcher = self.start_in(language, THREE_LANGUAGES)
                self.assertEqual([b["text"] for b in buttons("hidden")[:9]], labels)
                drive("click", "hidden", labels[8])
                self.assertEqual(launcher.wait_exit(), 0)

    def test_right_to_left_and_wide_labels_keep_their_text(self):
        hebrew, arabic, japanese = "סקירה כללית", "خروج", "ユーザーマニュアル"
        self.start_in("C.UTF-8", "[Labels]\nOverview = %s\nUsersManual = %s\nExit = %s\n" % (hebrew, japanese, arabic))
        found = buttons("hidden")
        self.assertEqual([found[0]["text"], found[1]["text"], found[8]["text"]], [hebrew, japanese, arabic])

    def test_an_empty_label_hides_its_button_and_tab_skips_it(self):
        self.start_in("C.UTF-8", "[Labels]\nBrochure =\n")
        found = buttons("hidden")
        self.assertEqual([b["id"] for b in found], [1002, 1003] + list(range(1005, 1011)))
        x, y = window("hidden")[1:3]
        focus_without_pressing("hidden", found[0], (x + 5, y + 5))
        for ident in [1003, 1005, 1006]:
            xdotool("key", "Tab")
            wait_for(lambda: focus("hidden")["id"] == ident, "Tab to %d" % ident)
        for ident in [1005, 1003]:
            xdotool("key", "shift+Tab")
            wait_for(lambda: focus("hidden")["id"] == ident, "Shift+Tab to %d" % ident)

    def test_demo_buttons_named_ordered_and_hidden_by_the_file(self):
        for name in ("demo_moons.exe", "demo_secret.exe", "demo_zulu.exe", "demo_mars.exe", "demo_valles.exe"):
            self.add_demo(name)
        content = ("[Demos]\ndemo_valles.exe = Valles Marineris Flyover\nDEMO_MARS.EXE = Mars Globe\n"
                   "demo_secret.exe =\ndemo_moons.exe = Phobos and Deimos\n"
                   "[Demos.de]\ndemo_mars.exe = Marsglobus\ndemo_valles.exe = Flug über Valles Marineris\n")
        cases = [("de_DE.UTF-8", ["Flug über Valles Marineris", "Marsglobus", "Phobos and Deimos"]),
                 ("fr_CA.UTF-8", ["Valles Marineris Flyover", "Mars Globe", "Phobos and Deimos"])]
        for language, labels in cases:
            with self.subTest(language):
                self.start_in(language, content)
                found = buttons("hidden")[9:]
                self.assertEqual([b["text"] for b in found], labels + [PAD + "Zulu Demo" + PAD])
                self.assertEqual(sorted(b["y"] for b in found), [b["y"] for b in found])
        # The labelled buttons start their own programs.
        for label, name in (("Valles Marineris Flyover", "demo_valles.exe"), ("Mars Globe", "demo_mars.exe")):
            before = len(self.ran())
            drive("click", "hidden", label)
            wait_for(lambda: len(self.ran()) > before, "the demo of " + label)
            self.wait_visible("hidden")
            self.assertEqual(self.ran()[-1][0].replace("\\", "/").rsplit("/", 1)[-1], name)

    def test_documents_and_addresses_from_the_file_reach_the_opener(self):
        os.mkdir(os.path.join(self.cd.doc, "de"))
        manual = "Benutzer Handbuch 'v2' & neu.pdf"
        harness.Cd.write(os.path.join(self.cd.doc, "de", manual), "%PDF")
        self.start_in("de_DE.UTF-8", "[Documents.de]\nUsersManual = ../doc/de/%s\n[Addresses]\n"
                      "Buy = https://shop.example.org/kaufen?id=7&lang=de\n"
                      "Report = https://reports.example.org/\n" % manual)
        drive("click", "hidden", LABELS[1])
        wait_for(lambda: len(self.cd.records()) >= 1, "the opener for the manual")
        drive("click", "hidden", LABELS[7])
        wait_for(lambda: len(self.cd.records()) >= 2, "the opener for the purchase page")
        drive("click", "hidden", LABELS[5])
        wait_for(lambda: len(self.cd.records()) >= 3, "the opener for the report")
        opened = [re.fullmatch(r"opener \S* (.*)", record).group(1) for record in self.cd.records()]
        doc = os.path.realpath(os.path.join(self.cd.doc, "de"))
        # Wine's browser helper writes the file as an address, with some characters percent-encoded.
        self.assertEqual(urllib.parse.unquote(opened[0]), "[file://%s/%s]" % (doc, manual))
        self.assertEqual(opened[1], "[https://shop.example.org/kaufen?id=7&lang=de]")
        self.assertTrue(opened[2].startswith("[https://reports.example.org/cgi-bin/lmw_report.cgi?"
                                             "product=StarglassMarsDemo-1.4.3%26amp;os="), opened[2])
        self.assertEqual(opened[2].count("["), 1)


class CheckTest(author_cases.CheckTest):
    """sglauncher.exe --check under Wine, on the same files as on Linux, from a copy of the program in the
    folder (the launcher reads the file beside itself)."""

    CASE_SENSITIVE_NAMES = False

    @staticmethod
    def sample_disc_example(example):
        # The Windows folder's demos are programs ending in .exe.
        return re.sub(r"^(demo_\w+) =", r"\1.exe =", example, flags=re.M)

    def check(self, content=None):
        if content is not None:
            harness.Cd.write(os.path.join(self.program, "launcher.ini"), content)
        program = os.path.join(self.program, "sglauncher.exe")
        if not os.path.exists(program):
            os.symlink(os.environ["SG_LAUNCHER"], program)
        done = subprocess.run([WINE, program, "--check"], cwd=self.root, capture_output=True, timeout=TIMEOUT)
        return done.stdout.decode().replace("\r\n", "\n"), done.returncode


if __name__ == "__main__":
    unittest.main(verbosity=2)

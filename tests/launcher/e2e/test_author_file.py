"""launcher.ini as an author meets it: sglauncher --check on good and bad files, a label left empty
taking its button out of the keyboard's way, and the demo buttons named, ordered and hidden by the file."""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import harness

LAUNCHER = os.environ["SG_LAUNCHER"]
SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
EXAMPLE = os.path.join(SOURCES, "examples", "launcher.ini")
# The documents the example names.
EXAMPLE_DOCUMENTS = ["sgMarsReadMe.txt", "sgMarsUsersManual.pdf", "lmwToolkit.pdf", "lmwTechnologyDescription.pdf",
                     "de/sgMarsHandbuch.pdf"]

# One line of each kind of problem, among good lines, comments, a byte-order mark and Windows line ends.
BAD_FILE = ("\ufeff; a comment\r\n"
            "Overview = before any section\r\n"
            "[Labels]\r\n"
            "  Overview = Start  \r\n"
            "this line is no setting\r\n"
            "Colour = red\r\n"
            "[Labels.de]\r\n"
            "# another comment\r\n"
            "Exit = Beenden\r\n"
            "[Colours]\r\n"
            "Red = 1\r\n"
            "[Documents]\r\n"
            "Brochure = ../doc/lmwToolkit.pdf\r\n"
            "UsersManual = ../doc/no such manual.pdf\r\n"
            "TechnologyDescription = ../doc\r\n"
            "[Addresses]\r\n"
            "WebSite = ftp://files.example.org\r\n"
            "Buy = www.example.org/buy\r\n"
            "Report = https://www.example.org\r\n"
            "[Labels.fr]\r\n").encode() + b"Exit = Quitter \xe9\r\n[Labels\r\nExit = lost\r\n= no name\r\n"
BAD_FILE_PROBLEMS = """\
launcher.ini:2: setting outside any [section]
launcher.ini:5: not a setting (name = value) or a [section]
launcher.ini:6: unknown key Colour in [Labels]
launcher.ini:10: unknown section [Colours]
launcher.ini:14: no such document: ../doc/no such manual.pdf
launcher.ini:15: no such document: ../doc
launcher.ini:17: not an http or https address: ftp://files.example.org
launcher.ini:18: not an http or https address: www.example.org/buy
launcher.ini:21: not UTF-8 text
launcher.ini:22: not a setting (name = value) or a [section]
launcher.ini:24: not a setting (name = value) or a [section]
"""
COMMAND_LABELS = ["Overview", "Starglass Mars Users Manual", "Lumenweft Brochure", "Lumenweft Technology Description",
                  "Check Your System Configuration", "Report Your Experience", "Go To Quillmark Web Site",
                  "Buy full-featured Starglass Mars", "Exit"]


class CheckTest(unittest.TestCase):
    """--check in a program folder of its own, with no display: it opens no window."""

    # Whether demo keys must match the case of their files' names, as the system does.
    CASE_SENSITIVE_NAMES = True

    @staticmethod
    def sample_disc_example(example):
        """The example as the sample disc's program folder needs it: its demos' names are this system's."""
        return example

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="sglauncher-check-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.program = os.path.join(self.root, "StarglassMars")
        os.makedirs(os.path.join(self.root, "doc", "de"))
        os.mkdir(self.program)
        for name in ("lmwToolkit.pdf",):
            harness.Cd.write(os.path.join(self.root, "doc", name), "%PDF")

    def check(self, content=None):
        if content is not None:
            harness.Cd.write(os.path.join(self.program, "launcher.ini"), content)
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        env.pop("DISPLAY", None)
        done = subprocess.run([LAUNCHER, "--check"], cwd=self.program, env=env, capture_output=True, timeout=60)
        self.assertEqual(done.stderr, b"")
        return done.stdout.decode(), done.returncode

    def test_each_kind_of_problem_on_its_line(self):
        cases = [
            (BAD_FILE, BAD_FILE_PROBLEMS, 1),
            ("[Labels]\nExit = Quit\n", "launcher.ini: no problems\n", 0),
            ("", "launcher.ini: no problems\n", 0),
            # Exactly 64 KiB is read; one byte more is not.
            ("[Labels]\n" + "#" * (65536 - 10) + "\n", "launcher.ini: no problems\n", 0),
            ("[Labels]\n" + "#" * (65536 - 9) + "\n", "launcher.ini: larger than 64 KiB, not read\n", 1),
            ("[Labels]\nExit = Quit\n" + "#" * (65 * 1024), "launcher.ini: larger than 64 KiB, not read\n", 1),
            (None, "launcher.ini: not found in the program folder\n", 1),
        ]
        for content, expected, status in cases:
            with self.subTest(content=content if content is None else content[:40]):
                path = os.path.join(self.program, "launcher.ini")
                if content is None and os.path.exists(path):
                    os.unlink(path)
                self.assertEqual(self.check(content), (expected, status))

    def test_random_bytes_give_problems_on_lines_of_the_file(self):
        for seed in range(5):
            with self.subTest(seed=seed):
                content = random.Random(seed).randbytes(4096)
                out, status = self.check(content)
                self.assertEqual(status, 1)
                lines = out.splitlines()
                self.assertTrue(lines)
                ends = content.count(b"\n") + content.count(b"\r") + 1
                for line in lines:
                    found = re.fullmatch(r"launcher\.ini:(\d+): [^\x00-\x1f\x7f]+", line)
                    self.assertTrue(found, line)
                    self.assertLessEqual(int(found.group(1)), ends)

    def test_readme_example_is_the_shipped_file_and_has_no_problems_on_the_sample_disc(self):
        with open(EXAMPLE, encoding="utf-8") as f:
            example = f.read()
        with open(os.path.join(SOURCES, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        block = "\n".join("    " + line if line else "" for line in example.rstrip("\n").split("\n"))
        self.assertIn("\n\n" + block + "\n\n", readme)
        # The sample disc's own folders (the launcher's), with the example's German manual added.
        sample = os.path.dirname(os.path.realpath(LAUNCHER))
        for folder, into in ((sample, self.program), (os.path.join(sample, "..", "doc"), os.path.join(self.root, "doc"))):
            for name in set(os.listdir(folder)) - set(os.listdir(into)):
                os.symlink(os.path.join(folder, name), os.path.join(into, name))
        harness.Cd.write(os.path.join(self.root, "doc", "de", "sgMarsHandbuch.pdf"), "document")
        self.assertEqual(self.check(self.sample_disc_example(example)), ("launcher.ini: no problems\n", 0))

    def test_demo_keys_name_files_beside_the_launcher(self):
        harness.Cd.write(os.path.join(self.program, "demo_mars"), "#!/bin/sh\n", 0o755)
        harness.Cd.write(os.path.join(self.program, "demo_x y.exe"), "#!/bin/sh\n", 0o755)
        os.mkdir(os.path.join(self.program, "demo_folder"))
        content = ("[Demos]\ndemo_mars = Mars\ndemo_x y.exe = A long label that will not fit the column at all\n"
                   "demo_moons = Moons\n[Demos.de]\ndemo_mars.exe = Mars\ndemo_folder = Ordner\nDEMO_MARS = Mars\n"
                   "demo_mars =\n")
        problems = ("launcher.ini:4: no such demo beside the launcher: demo_moons\n"
                    "launcher.ini:6: no such demo beside the launcher: demo_mars.exe\n"
                    "launcher.ini:7: no such demo beside the launcher: demo_folder\n")
        if self.CASE_SENSITIVE_NAMES:
            problems += "launcher.ini:8: no such demo beside the launcher: DEMO_MARS\n"
        self.assertEqual(self.check(content), (problems, 1))


class ButtonsTest(harness.LauncherTestCase):
    """The buttons as a screen reader meets them: a command button hidden by an empty label; the demo buttons
    named by [Demos] and [Demos.de] in the user's language and the file's order, one hidden, each labelled one
    starting its own program."""
    ACCESSIBLE = True
    FILE = ("[Demos]\n"
            "demo_valles.exe = Valles Marineris Flyover\n"
            "demo_mars = Mars Globe\n"
            "demo_secret =\n"
            "demo_moons = Phobos and Deimos\n"
            "[Demos.de]\n"
            "demo_mars = Marsglobus\n"
            "demo_valles.exe = Flug \u00fcber Valles Marineris\n")

    def run_in(self, language, expected):
        # Written in an order unlike the file's, so that the folder's listing and the file's order differ.
        for name in ("demo_moons", "demo_secret", "demo_zulu", "demo_mars", "demo_valles.exe"):
            self.cd.write(os.path.join(self.cd.program, name), self.cd.recorder(name), 0o755)
        self.cd.write(os.path.join(self.cd.program, "launcher.ini"), self.FILE)
        self.addCleanup(os.environ.__setitem__, "LANG", os.environ.get("LANG", "C.UTF-8"))
        os.environ["LANG"] = language
        self.start()
        app = self.a11y.application()
        pyatspi = self.a11y.pyatspi
        demos = sorted((b for b in self.a11y.buttons(app) if b.name not in COMMAND_LABELS), key=self.a11y.top)
        self.assertEqual([(b.name, b.getState().contains(pyatspi.STATE_SHOWING)) for b in demos],
                         [(label, True) for label, _ in expected])
        self.assertEqual(len(self.a11y.buttons(app)), 9 + len(expected))

        # Tab walks down the demo column from the last command button and never meets the hidden demo.
        def focused():
            found = [b.name for b in self.a11y.buttons(app) if b.getState().contains(pyatspi.STATE_FOCUSED)]
            return found[0] if len(found) == 1 else None
        harness.wait_for(lambda: focused() == "Overview", what="the focus on the first button")
        for _ in range(8):
            self.launcher.key(self.launcher.window, "Tab")
        harness.wait_for(lambda: focused() == "Exit", what="Tab to Exit")
        for label, _ in expected:
            self.launcher.key(self.launcher.window, "Tab")
            harness.wait_for(lambda: focused() == label, what="Tab to " + repr(label))

        for (label, program), button in zip(expected, demos):
            with self.subTest(label=label):
                before = len(self.cd.records())
                self.a11y.press(button)
                harness.wait_for(lambda: len(self.cd.records()) > before, what="a record from " + label)
                self.assertEqual(self.cd.records()[before:], [program + " IsUnMapped"])
                self.launcher.wait_mapped()
        self.launcher.key(self.launcher.window, "Escape")
        self.assertEqual(self.launcher.wait_exit(), 0)

    def test_german_labels_in_the_files_order(self):
        self.run_in("de_DE.UTF-8", [("Flug \u00fcber Valles Marineris", "demo_valles.exe"),
                                    ("Marsglobus", "demo_mars"), ("Phobos and Deimos", "demo_moons"),
                                    ("        Zulu Demo        ", "demo_zulu")])

    def test_other_languages_take_the_plain_section(self):
        self.run_in("fr_FR.UTF-8", [("Valles Marineris Flyover", "demo_valles.exe"), ("Mars Globe", "demo_mars"),
                                    ("Phobos and Deimos", "demo_moons"), ("        Zulu Demo        ", "demo_zulu")])


    def test_an_empty_label_hides_its_button_and_tab_skips_it(self):
        self.cd.write(os.path.join(self.cd.program, "launcher.ini"),
                      "[Labels]\nBrochure =\n[Labels.de]\nExit = Beenden\nUsersManual = Handbuch\n")
        self.cd.write(os.path.join(self.cd.program, "demo_mars"), self.cd.recorder("mars", 0), 0o755)
        self.addCleanup(os.environ.__setitem__, "LANG", os.environ.get("LANG", "C.UTF-8"))
        os.environ["LANG"] = "de_AT.UTF-8"
        self.start()
        app = self.a11y.application()
        pyatspi = self.a11y.pyatspi
        order = ["Overview", "Handbuch", "Lumenweft Technology Description", "Check Your System Configuration",
                 "Report Your Experience", "Go To Quillmark Web Site", "Buy full-featured Starglass Mars",
                 "Beenden", "        Mars Demo        "]

        def showing():
            return [b for b in self.a11y.buttons(app) if b.getState().contains(pyatspi.STATE_SHOWING)]
        self.assertEqual(sorted(b.name for b in showing()), sorted(order))

        def focused():
            found = [b.name for b in showing() if b.getState().contains(pyatspi.STATE_FOCUSED)]
            return found[0] if len(found) == 1 else None
        harness.wait_for(lambda: focused() == order[0], what="the focus on the first button")
        for expected in order[1:]:
            self.launcher.key(self.launcher.window, "Tab")
            harness.wait_for(lambda: focused() == expected, what="Tab to " + repr(expected))
        for expected in reversed(order[:-1]):
            self.launcher.key(self.launcher.window, "shift+Tab")
            harness.wait_for(lambda: focused() == expected, what="Shift+Tab to " + repr(expected))
        self.launcher.key(self.launcher.window, "Escape")
        self.assertEqual(self.launcher.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)

"""The Windows half of the disc image under Wine: the image mounted read-only as the CD-ROM drive D:,
the report runs from it, and the launcher started the way AutoPlay starts autorun.inf's program (from
the disc's root) shows its window with the picture and its demo buttons, and ends with status 0."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "launcher", "e2e"))
import harness  # noqa: E402

WINE = os.environ["SG_WINE"]
DRIVER = os.environ["SG_DRIVER"]
BUILT_CD = os.environ["SG_CD"]
MAKE_DISC = os.environ["SG_MAKE_DISC"]
DRIVE_D = os.path.join(os.environ["WINEPREFIX"], "dosdevices", "d:")


def wine(*arguments, **options):
    return subprocess.run([WINE, *arguments], capture_output=True, timeout=300, **options)


class DiscAsDriveD(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="sgdisc-wine-")
        image = os.path.join(cls.work, "StarglassMars.iso")
        subprocess.run([MAKE_DISC, image, os.path.join(BUILT_CD, "doc"), "",
                        os.path.join(BUILT_CD, "StarglassMars")], check=True)
        # Read-only either way: a kernel loop mount where the kernel reads ISO 9660, FUSE otherwise.
        cls.mount = os.path.join(cls.work, "disc")
        os.mkdir(cls.mount)
        if subprocess.run(["mount", "-o", "loop,ro", image, cls.mount], capture_output=True).returncode == 0:
            cls.unmount = ["umount", cls.mount]
        else:
            subprocess.run(["fuseiso", image, cls.mount, "-o", "ro"], check=True)
            cls.unmount = ["fusermount", "-u", cls.mount]
        # D: is a CD-ROM drive in the tests' prefix; for this test it holds the disc.
        cls.previous = os.readlink(DRIVE_D)
        os.remove(DRIVE_D)
        os.symlink(cls.mount, DRIVE_D)

    @classmethod
    def tearDownClass(cls):
        os.remove(DRIVE_D)
        os.symlink(cls.previous, DRIVE_D)
        # The disc stays busy until Wine lets go of the files it opened there.
        harness.wait_for(lambda: subprocess.run(cls.unmount, capture_output=True).returncode == 0, 60,
                         "the disc to unmount")
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_disc_is_a_cd_rom_drive_that_the_report_leaves_out(self):
        # DRIVE_CDROM with its file system, as Windows sees an inserted disc.
        self.assertEqual(wine(DRIVER, "drive", "D:\\").stdout.decode().split(), ["5", "CDFS"])
        # The report runs from the disc; its drive list holds fixed and network drives only.
        done = wine("D:\\StarglassMars\\sgsysinfo.exe", "-H")
        self.assertEqual(done.returncode, 0, (done.stdout, done.stderr))
        text = done.stdout.decode("cp1252").replace("\r\n", "\n")
        self.assertRegex(text, r"(?m)^1 C:\\ - Fixed drive, ")
        self.assertNotIn("D:\\", text)

    def test_autorun_program_started_from_the_root_shows_its_window(self):
        with open(os.path.join(self.mount, "autorun.inf"), encoding="ascii") as f:
            entries = dict(line.rstrip("\r\n").split("=", 1) for line in f if "=" in line)
        self.assertEqual(entries["open"], "StarglassMars\\sglauncher.exe")
        # AutoPlay runs the program with the disc's root as the current folder.
        launcher = subprocess.Popen([WINE, "start", "/wait", "/d", "D:\\", "D:\\" + entries["open"]],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.assertEqual(subprocess.run([WINE, DRIVER, "wait", "hidden", "120"]).returncode, 0,
                             "no main window")
            fields = wine(DRIVER, "window", "hidden").stdout.split()
            visible, width, height = int(fields[0]), int(fields[3]), int(fields[4])
            # The picture's size: the launcher found mars.jpg in its own folder on the disc.
            self.assertEqual((visible, width, height), (1, 800, 600))
            texts = [line.split("\t")[8] for line in wine(DRIVER, "controls", "hidden").stdout.decode().splitlines()]
            self.assertEqual(sorted(t.strip() for t in texts if t.strip().endswith("Demo")),
                             ["Fullscreen Demo", "Mars Demo", "Moons Demo"])
            self.assertEqual(wine(DRIVER, "click", "hidden", "Exit").returncode, 0)
            self.assertEqual(launcher.wait(60), 0)
        finally:
            if launcher.poll() is None:
                launcher.kill()
                launcher.wait()


if __name__ == "__main__":
    unittest.main(verbosity=2)

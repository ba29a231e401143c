#!/usr/bin/env python3
"""sgsysinfo where something outside it never answers: a dead network share, a silent name server, a
stopped X server. Each case runs in private namespaces of its own.
    hostile_surroundings_test.py SGSYSINFO DeadShare|SilentNameServer|StalledDisplay"""
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

import hostile

TOOL = sys.argv.pop(1)
# However many queries hang, a report ends within this. The thread checker's build runs every call many
# times slower and sets a bound of its own: what it checks there is that the report ends at all.
REPORT_BOUND = float(os.environ.get("SG_REPORT_BOUND", "3.0"))


def drive_lines(text):
    """The drive lines of a hard-drive section, without their numbers and sizes."""
    section = text.split("HARD DRIVE INFORMATION\n----------------------\n", 1)[1].split("\n\n", 1)[0]
    return [re.sub(r"^\d+ (.*), Total Size: .*$", r"\1", line) for line in section.split("\n") if line]


class DeadShare(hostile.WithDeadShare, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        hostile.become_subreaper()
        status, cls.healthy, _ = hostile.run_timed([TOOL, "-H"])
        assert status == 0, cls.healthy

    def test_report_ends_in_time_with_the_share_at_zero_and_leaves_nothing_running(self):
        runs = 0
        for option in ("-H", "-A"):
            with self.subTest(option=option):
                if not self.share:
                    self.skipTest("the share was ended by a run that did not end")
                status, text, seconds = hostile.run_timed([TOOL, option], rescue=self.end_share)
                runs += 1
                self.assertIn(status, (0, 1) if option == "-A" else (0,), text)  # -A: 1 without OpenGL
                self.assertLess(seconds, REPORT_BOUND, text)
                self.assertEqual(drive_lines(self.healthy) + [f"{self.share.folder} - Network drive, fuse.sshfs"],
                                 drive_lines(text), text)
                self.assertRegex(text, rf"\n\d+ {re.escape(self.share.folder)} - Network drive, fuse.sshfs, "
                                       r"Total Size: 0, Free Space: 0\n")
                # One space query per run, however many sections ask for the drives.
                self.assertEqual(runs, self.share.statfs_requests)
        # The queries left behind end with the share.
        self.end_share()
        self.assertTrue(hostile.wait_for_no_children(10), f"still running: {hostile.children()}")


class LocalMountsOnDeadShare(hostile.WithDeadShare, unittest.TestCase):
    """Paths below a share whose every look-up waits for good: the source of a local-type mount, and the
    password database read through the name service."""
    SHARE = {"lookups_hang": True}

    @classmethod
    def setUpClass(cls):
        hostile.become_subreaper()
        status, cls.healthy, _ = hostile.run_timed([TOOL, "-H"])
        assert status == 0, cls.healthy

    def check_runs(self, env=None):
        for option in ("-H", "-S", "-A"):
            with self.subTest(option=option):
                status, text, seconds = hostile.run_timed([TOOL, option], env=env, rescue=self.end_share)
                self.assertIn(status, (0, 1) if option == "-A" else (0,), text)  # -A: 1 without OpenGL
                self.assertLess(seconds, REPORT_BOUND, text)
                if option != "-S":
                    self.assertEqual(drive_lines(self.healthy) + [f"{self.share.folder} - Network drive, fuse.sshfs"],
                                     drive_lines(text), text)
        lookups = self.share.lookups
        self.end_share()
        self.assertTrue(hostile.wait_for_no_children(10), f"still running: {hostile.children()}")
        return lookups

    def test_a_bindfs_mount_of_a_folder_on_the_share(self):
        self.another_mount(source=os.path.join(self.share.folder, "inner"), kind="fuse.bindfs")
        self.check_runs()

    def test_the_password_database_on_the_share(self):
        env = hostile.passwd_on(self.share.folder)
        if env is None:
            self.skipTest(f"no {hostile.NSS_WRAPPER} (Debian's libnss-wrapper)")
        self.assertGreater(self.check_runs(env), 0, "the name service never read the share")


class LoopDeviceOnDeadShare(hostile.WithDeadShare, unittest.TestCase):
    """A fixed drive on a loop device whose file lies on a share that stops answering once the drive is
    mounted: what the file system keeps in memory still answers, reading the device does not."""

    @classmethod
    def setUpClass(cls):
        hostile.become_subreaper()
        status, cls.healthy, _ = hostile.run_timed([TOOL, "-H"])
        assert status == 0, cls.healthy
        with tempfile.TemporaryDirectory() as folder:
            image = os.path.join(folder, hostile.DeadShare.IMAGE)
            subprocess.run(["mke2fs", "-q", "-F", "-t", "ext2", "-L", "SG_LOOP", image, "8M"], check=True,
                           stdout=subprocess.DEVNULL)
            with open(image, "rb") as f:
                cls.SHARE = {"image": f.read()}

    def test_the_drive_is_listed_in_time_without_its_label(self):
        folder = tempfile.mkdtemp(prefix="sg-loop-drive-")
        self.addCleanup(os.rmdir, folder)
        mounted = subprocess.run(["mount", "-o", "loop,ro", os.path.join(self.share.folder, hostile.DeadShare.IMAGE),
                                  folder], capture_output=True, text=True, timeout=20)
        if mounted.returncode != 0:
            self.skipTest(f"no loop device backed by a file on the share here: {mounted.stderr.strip()}")
        # Lazily: the loop device goes once nothing reads it any more.
        self.addCleanup(hostile.libc.umount2, folder.encode(), hostile.MNT_DETACH)
        device = subprocess.run(["findmnt", "-n", "-o", "SOURCE", folder], capture_output=True, text=True,
                                check=True).stdout.strip()
        # Only what the file system holds stays in memory; a read of the device goes to the share.
        subprocess.run(["blockdev", "--flushbufs", device], check=True)
        self.share.stop_reading()
        for option in ("-H", "-A"):
            with self.subTest(option=option):
                status, text, seconds = hostile.run_timed([TOOL, option], rescue=self.end_share)
                self.assertIn(status, (0, 1) if option == "-A" else (0,), text)  # -A: 1 without OpenGL
                self.assertLess(seconds, REPORT_BOUND, text)
                self.assertEqual(drive_lines(self.healthy) + [f"{self.share.folder} - Network drive, fuse.sshfs",
                                                              f"{folder} - Fixed drive, ext2"], drive_lines(text), text)
        self.assertGreater(self.share.waiting_reads, 0, "the label was never read from the share")
        self.end_share()
        self.assertTrue(hostile.wait_for_no_children(10), f"still running: {hostile.children()}")


class SilentNameServer(unittest.TestCase):
    def test_socket_section_ends_in_time_with_the_host_unknown(self):
        server = hostile.SilentNameServer()
        status, text, seconds = hostile.run_timed([TOOL, "-S"])
        self.assertEqual(0, status, text)
        self.assertLess(seconds, REPORT_BOUND, text)
        self.assertGreater(server.queries, 0, "the lookup never reached the name server")
        self.assertRegex(text, r"^------------------\nSOCKET INFORMATION\n------------------\n"
                               r"Version:       2\.0\nHighest Ver:   2\.0\nDescription:   Linux sockets \(glibc [\d.]+\)\n"
                               r"System Status: Running\nMax:           \d+\n"
                               r"IP Address:    Unknown\nDomain Name:   Unknown\nUDP Max:       65507\n\n$")


class StalledDisplay(unittest.TestCase):
    def test_sections_without_graphics_end_in_time(self):
        display = hostile.StalledDisplay()
        self.addCleanup(display.end)
        status, text, seconds = hostile.run_timed([TOOL, "-O", "-M", "-H", "-S"],
                                                  env=dict(os.environ, DISPLAY=display.display))
        self.assertEqual(0, status, text)
        self.assertLess(seconds, REPORT_BOUND, text)
        titles = re.findall(r"^-+\n([A-Z ]+)\n-+\n", text, re.M)
        self.assertEqual(["OS INFORMATION", "MEMORY INFORMATION", "HARD DRIVE INFORMATION", "SOCKET INFORMATION"],
                         titles)

    def test_graphics_end_in_time_with_the_layers_line_and_the_other_sections(self):
        display = hostile.StalledDisplay()
        self.addCleanup(display.end)
        start = time.monotonic()
        result = subprocess.run([TOOL, "-O", "-G"], capture_output=True, text=True, timeout=20,
                                env=dict(os.environ, DISPLAY=display.display))
        seconds = time.monotonic() - start
        # Graphics not reached: the report is incomplete, and says why as the layer would.
        self.assertEqual(1, result.returncode, result.stderr)
        self.assertLess(seconds, REPORT_BOUND, result.stderr)
        self.assertRegex(result.stderr, r'^GLUT: Fatal Error in \S+: cannot open display "%s"\.\n$' % display.display)
        self.assertEqual(["OS INFORMATION"], re.findall(r"^-+\n([A-Z ]+)\n-+\n", result.stdout, re.M))


NAMESPACES = {
    "DeadShare": hostile.CLONE_NEWNS,
    "LocalMountsOnDeadShare": hostile.CLONE_NEWNS,
    "LoopDeviceOnDeadShare": hostile.CLONE_NEWNS,
    "SilentNameServer": hostile.CLONE_NEWNS | hostile.CLONE_NEWUTS | hostile.CLONE_NEWNET,
    "StalledDisplay": hostile.CLONE_NEWNS | hostile.CLONE_NEWNET,
}

if __name__ == "__main__":
    hostile.enter_namespaces(NAMESPACES[sys.argv[1]])
    unittest.main()

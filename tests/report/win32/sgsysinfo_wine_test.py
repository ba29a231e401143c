#!/usr/bin/env python3
"""sgsysinfo.exe under Wine: every section with the facts of this machine, the address, and the command
line's errors. Usage: sgsysinfo_wine_test.py SGSYSINFO_EXE   (in the tests' own Wine prefix)"""
import os
import shutil
import subprocess
import sys
import unittest
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "launcher", "e2e"))
from harness import gl_renderer  # noqa: E402
from report_text import ReportText, meminfo  # noqa: E402

TOOL = sys.argv.pop(1)
WINE = os.environ.get("SG_WINE") or shutil.which("wine64") or "/usr/lib/wine/wine64"


def run(*arguments):
    result = subprocess.run([WINE, TOOL, *arguments], capture_output=True, timeout=300)
    # A Windows console program ends its lines with CR LF.
    return result.returncode, result.stdout.replace(b"\r\n", b"\n"), result.stderr.replace(b"\r\n", b"\n")


class AllSections(ReportText, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        status, out, err = run("-A", "-R")
        assert status == 0, err
        # Redirected, the tool writes UTF-8 whatever the code page.
        cls.text = out.decode("utf-8")

    def test_sections_in_order(self):
        titles = ["OS INFORMATION", "PROCESSOR INFORMATION", "PROCESSOR FEATURES", "GRAPHICS INFORMATION",
                  "MEMORY INFORMATION", "HARD DRIVE INFORMATION", "SOCKET INFORMATION"]
        self.assertTrue(self.text.startswith("--------------\nOS INFORMATION\n"))
        positions = [self.text.index("\n" + title + "\n") for title in titles[1:]]
        self.assertEqual(positions, sorted(positions))

    def test_facts_of_this_machine(self):
        # Wine's default setting is Windows 7 with its first service pack.
        self.assertEqual(self.value("OS:"), "Microsoft Windows 7 Service Pack 1 (Build 7601)")
        with open("/proc/cpuinfo") as f:
            count = sum(1 for line in f if line.startswith("processor"))
        self.assertEqual(self.value("Number of CPUs:"), str(count))
        total = meminfo()["MemTotal"] + 655360
        self.assertSizeBetween(self.value("Total:"), total, total, 0)
        self.assertEqual(self.value("Domain Name:"), os.uname().nodename)
        self.assertEqual(self.value("System Status:"), "Running")
        # What OpenGL names on this display, as the host reads it.
        renderer = self.text.split("GL Renderer:\n\n", 1)[1].split("\n", 1)[0]
        self.assertEqual(renderer, gl_renderer())
        os_line, _cpu, _speed, cpus, summary_renderer, memory = self.summary()
        self.assertEqual(os_line, "Microsoft Windows 7 Service Pack 1 (Build 7601)")
        self.assertEqual((cpus, summary_renderer, memory),
                         (str(count), renderer, self.value("Total:")))

    def test_fixed_drives_listed_and_the_cd_rom_left_out(self):
        drives = self.text.split("HARD DRIVE INFORMATION\n", 1)[1].split("\n\n-", 1)[0]
        self.assertRegex(drives, r"(?m)^1 C:\\ - Fixed drive, NTFS, Total Size: ")
        self.assertRegex(drives, r"(?m)^2 Z:\\ - Fixed drive, ")
        # D: is the tests' CD-ROM drive: the report lists fixed and network drives only.
        self.assertNotIn("D:\\", drives)


class Address(unittest.TestCase):
    def test_report_address_carries_the_summary(self):
        status, out, err = run("--report-address")
        self.assertEqual(status, 0, err)
        address = out.decode("ascii").rstrip("\n")
        self.assertTrue(address.startswith("http://www.example.com/cgi-bin/lmw_report.cgi?"), address)
        # The fields are separated by an escaped "&amp;".
        query = dict(urllib.parse.unquote(field).split("=", 1)
                     for field in urllib.parse.urlsplit(address).query.split("%26amp;"))
        self.assertEqual(query["os"], "Microsoft Windows 7 Service Pack 1 (Build 7601)")
        self.assertEqual(query["glrenderer"], gl_renderer())


class CommandLine(unittest.TestCase):
    def test_bad_option_gives_one_line_and_status_2(self):
        status, out, err = run("-X")
        self.assertEqual(status, 2)
        self.assertEqual(err, b"sgsysinfo: unknown option '-X' (try --help)\n")
        self.assertEqual(out, b"")

    def test_help(self):
        status, out, err = run("--help")
        self.assertEqual(status, 0)
        self.assertTrue(out.startswith(b"Usage: sgsysinfo OPTION...\n"))
        self.assertEqual(err, b"")


if __name__ == "__main__":
    unittest.main(verbosity=2)

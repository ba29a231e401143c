#!/usr/bin/env python3
"""sgsysinfo -A -R on this machine, each fact checked against an independent tool."""
import os
import re
import resource
import socket
import subprocess
import sys
import unittest

from report_text import ReportText, format_byte_size, meminfo

TOOL = sys.argv.pop(1)


def size_in_bytes(text):
    number, unit = text.split(" ")
    scale = {"bytes": 1, "KB": 1024, "MB": 1024 ** 2, "GB": 1024 ** 3, "TB": 1024 ** 4}[unit]
    return float(number) * scale


class RealRun(ReportText, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        result = subprocess.run([TOOL, "-A", "-R"], capture_output=True, timeout=300)
        assert result.returncode == 0, result.stderr
        cls.text = result.stdout.decode("utf-8")
        cls.glxinfo = subprocess.run(["glxinfo"], capture_output=True, text=True, check=True, timeout=60).stdout

    def section(self, title):
        dashes = "-" * (36 if title == "GRAPHICS INFORMATION" else len(title))
        start = self.text.index(f"{dashes}\n{title}\n{dashes}\n") + 2 * len(dashes) + len(title) + 3
        # Up to the blank line before the next heading.
        return self.text[start:self.text.index("\n\n-", start)]

    def test_sections_in_order_then_six_summary_lines(self):
        titles = ["OS INFORMATION", "PROCESSOR INFORMATION", "PROCESSOR FEATURES", "GRAPHICS INFORMATION",
                  "MEMORY INFORMATION", "HARD DRIVE INFORMATION", "SOCKET INFORMATION"]
        positions = [self.text.index("\n" + title + "\n") for title in titles[1:]]
        self.assertTrue(self.text.startswith("--------------\nOS INFORMATION\n"))
        self.assertEqual(positions, sorted(positions))
        os_line, cpu_type, speed, count, renderer, memory = self.summary()
        self.assertEqual(os_line, self.value("OS:"))
        self.assertEqual(cpu_type, self.value("CPU Type:"))
        self.assertEqual(count, self.value("Number of CPUs:"))
        self.assertEqual(memory, self.value("Total:"))
        self.assertRegex(speed, r"^(\d+ MHz|Unknown|0)$")

    def test_renderer_and_extensions_match_glxinfo(self):
        renderer = re.search(r"^OpenGL renderer string: (.*)$", self.glxinfo, re.M).group(1)
        self.assertEqual(self.summary()[4], renderer)
        graphics = self.section("GRAPHICS INFORMATION")
        self.assertTrue(graphics.startswith(f"GL Renderer:\n\n{renderer}\n\nGL Extensions:\n\n"))
        reported = graphics.split("GL Extensions:\n\n", 1)[1].split("\n")
        block = self.glxinfo.split("\nOpenGL extensions:\n", 1)[1]
        expected = []
        for line in block.split("\n"):
            if not line.startswith("    "):
                break
            expected += [name.strip() for name in line.split(",") if name.strip()]
        self.assertEqual(sorted(reported), sorted(expected))
        self.assertEqual(len(reported), len(set(reported)))

    def test_memory_matches_proc_meminfo(self):
        info = meminfo()
        self.assertEqual(self.value("Total:"), format_byte_size(info["MemTotal"] + 655360, 0))
        self.assertEqual(self.value("Total Page:"), format_byte_size(info["SwapTotal"] + 655360, 2))
        available = size_in_bytes(self.value("Available:"))
        self.assertAlmostEqual(available, info["MemAvailable"] + 655360, delta=info["MemTotal"] * 0.05)
        self.assertAlmostEqual(size_in_bytes(self.value("Avail Page:")), info["SwapFree"] + 655360,
                               delta=info["SwapTotal"] * 0.05 + 0.005 * 1024 ** 3)

    def test_virtual_memory_is_the_process_address_space(self):
        # A process started without address randomisation has its stack at the top of that space.
        maps = subprocess.run(["setarch", "-R", "cat", "/proc/self/maps"], capture_output=True, text=True).stdout
        ends = [int(line.split("-")[1].split()[0], 16) for line in maps.split("\n") if line.endswith("[stack]")]
        if not ends:
            self.skipTest("setarch -R cannot start a process without address randomisation here")
        limit = resource.getrlimit(resource.RLIMIT_AS)[0]
        top = ends[0] if limit == resource.RLIM_INFINITY else min(ends[0], limit)
        self.assertEqual(self.value("Total Virtual:"), format_byte_size(top + 655360, 2))
        self.assertLessEqual(size_in_bytes(self.value("Avail Virtual:")), size_in_bytes(self.value("Total Virtual:")))

    def test_drives_match_df(self):
        lines = self.section("HARD DRIVE INFORMATION").split("\n")
        drives = [line for line in lines if line]
        df = subprocess.run(["df", "-B1", "--output=target,fstype,size,used", "-a"], capture_output=True,
                            text=True, timeout=60).stdout.split("\n")[1:]
        by_root = {}
        for row in df:
            fields = row.split()
            if len(fields) == 4:
                by_root[fields[0]] = fields[1:]
        pattern = re.compile(r"^(\d+) (.*) - (.*), (.*), Total Size: (.*), Free Space: (.*)$")
        for number, line in enumerate(drives, 1):
            with self.subTest(line=line):
                match = pattern.match(line)
                self.assertIsNotNone(match)
                self.assertEqual(int(match.group(1)), number)
                root = match.group(2)
                self.assertIn(root, by_root)
                fstype, size, used = by_root[root]
                self.assertEqual(match.group(4), fstype)
                self.assertEqual(match.group(5), format_byte_size(int(size), 2))
                free = size_in_bytes(match.group(6))
                self.assertAlmostEqual(free, int(size) - int(used), delta=max(int(size) * 0.01, 1e6))
        # The root file system of a machine on a real block device is a fixed drive.
        root_source = subprocess.run(["findmnt", "-n", "-o", "SOURCE", "/"], capture_output=True, text=True).stdout
        if root_source.startswith("/dev/"):
            self.assertTrue(any(" / - " in line for line in drives), drives)

    def test_host_name_matches_hostname(self):
        host = subprocess.run(["hostname"], capture_output=True, text=True, check=True).stdout.strip()
        self.assertEqual(self.value("Domain Name:"), host)
        self.assertEqual(self.value("System Status:"), "Running")
        self.assertEqual(self.value("UDP Max:"), "65507")

    def test_processor_count_matches_getconf(self):
        count = subprocess.run(["getconf", "_NPROCESSORS_ONLN"], capture_output=True, text=True, check=True).stdout.strip()
        self.assertEqual(self.value("Number of CPUs:"), count)


if __name__ == "__main__":
    unittest.main()

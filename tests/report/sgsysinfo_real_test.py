#!/usr/bin/env python3
"""sgsysinfo -A -R on this machine, each fact checked against an independent tool."""
import errno
import os
import re
import resource
import socket
import subprocess
import sys
import threading
import unittest

from report_text import ReportText, meminfo, parse_size, report_value

TOOL = sys.argv.pop(1)


def size_in_bytes(text):
    parsed = parse_size(text)
    if parsed is None:
        raise AssertionError("not a size: " + text)
    return parsed[0]


def cpuinfo_field(key):
    """The value of "key : value" for the first processor in /proc/cpuinfo; "" when absent."""
    with open("/proc/cpuinfo") as f:
        for line in f:
            name, _, value = line.partition(":")
            if name.strip() == key:
                return value.strip()
            if not line.strip():
                break
    return ""


def largest_loopback_datagram():
    """The largest UDP payload the kernel takes for one datagram to a loopback address; 0 when it sends none there
    (a network namespace whose loopback is down)."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as receiver, \
            socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sender:
        try:
            receiver.bind(("127.0.0.1", 0))
            receiver.setblocking(False)
            # Room in the send buffer for the largest candidate, so that only the size limit refuses one.
            sender.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1 << 18)
            sender.sendto(b"x", receiver.getsockname())
        except OSError:
            return 0
        # Between a size that went and one refused as too long.
        accepted, refused = 1, 1 << 17
        while refused - accepted > 1:
            size = (accepted + refused) // 2
            try:
                sender.sendto(bytes(size), receiver.getsockname())
                accepted = size
            except OSError as error:
                if error.errno != errno.EMSGSIZE:
                    return 0
                refused = size
            try:
                while True:
                    receiver.recv(1)
            except BlockingIOError:
                pass
        return accepted


class MeminfoWatch:
    """/proc/meminfo read over and over, from before to after a run of the tool: the least and the most of each
    figure meanwhile."""

    def __init__(self):
        self.low, self.high = {}, {}
        self._stop = threading.Event()
        self._take()
        self._thread = threading.Thread(target=self._watch)
        self._thread.start()

    def _take(self):
        for key, value in meminfo().items():
            self.low[key] = min(self.low.get(key, value), value)
            self.high[key] = max(self.high.get(key, value), value)

    def _watch(self):
        while not self._stop.wait(0.002):
            self._take()

    def stop(self):
        self._stop.set()
        self._thread.join()
        self._take()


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
        # The tool measures a processor with a time-stamp counter (the summary and the processor section each
        # once); it gives "0" for any other.
        tsc = "tsc" in cpuinfo_field("flags").split()
        for measured in (speed, self.value("CPU Speed:")):
            if tsc:
                self.assertRegex(measured, r"^[1-9]\d* MHz$")
            else:
                self.assertEqual(measured, "0")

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
        # Memory in use changes all the time: each figure lies between the least and the most the kernel said
        # while the tool ran. A run outside them (the use went up and back down between two readings) is made
        # again; a wrong figure misses every time.
        figures = [("Total:", "MemTotal", 0), ("Available:", "MemAvailable", 2), ("Total Page:", "SwapTotal", 2),
                   ("Avail Page:", "SwapFree", 2)]
        for _ in range(3):
            watch = MeminfoWatch()
            result = subprocess.run([TOOL, "-M"], capture_output=True, text=True, timeout=300)
            watch.stop()
            self.assertEqual(result.returncode, 0, result.stderr)
            failures = []
            for label, key, decimals in figures:
                try:
                    self.assertSizeBetween(report_value(result.stdout, label) or label + " missing",
                                           watch.low[key] + 655360, watch.high[key] + 655360, decimals)
                except AssertionError as failure:
                    failures.append("%s %s" % (label, failure))
            if not failures:
                break
        self.assertEqual(failures, [])

    def test_virtual_memory_is_the_process_address_space(self):
        # A process started without address randomisation has its stack at the top of that space.
        maps = subprocess.run(["setarch", "-R", "cat", "/proc/self/maps"], capture_output=True, text=True).stdout
        ends = [int(line.split("-")[1].split()[0], 16) for line in maps.split("\n") if line.endswith("[stack]")]
        if not ends:
            self.skipTest("setarch -R cannot start a process without address randomisation here")
        limit = resource.getrlimit(resource.RLIMIT_AS)[0]
        top = ends[0] if limit == resource.RLIM_INFINITY else min(ends[0], limit)
        self.assertSizeBetween(self.value("Total Virtual:"), top + 655360, top + 655360, 2)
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
                self.assertSizeBetween(match.group(5), int(size), int(size), 2)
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

    def test_udp_limit_is_the_largest_datagram_the_kernel_sends(self):
        largest = largest_loopback_datagram()
        if not largest:
            self.skipTest("no datagram can be sent to the loopback address here (is the loopback interface down?)")
        self.assertEqual(self.value("UDP Max:"), str(largest))

    def test_processor_count_matches_getconf(self):
        count = subprocess.run(["getconf", "_NPROCESSORS_ONLN"], capture_output=True, text=True, check=True).stdout.strip()
        self.assertEqual(self.value("Number of CPUs:"), count)


if __name__ == "__main__":
    unittest.main(verbosity=2)

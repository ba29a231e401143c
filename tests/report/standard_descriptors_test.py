#!/usr/bin/env python3
"""The programs of the CD started with standard descriptors closed: nothing they open takes those numbers."""
import os
import subprocess
import sys
import tempfile
import time
import unittest

TOOL, LAUNCHER, DEMO = sys.argv[1:4]
del sys.argv[1:4]


def closing(*descriptors):
    def close():
        for descriptor in descriptors:
            os.close(descriptor)
    return close


def links(pid):
    folder = f"/proc/{pid}/fd"
    found = {}
    for name in os.listdir(folder):
        try:
            found[int(name)] = os.readlink(os.path.join(folder, name))
        except OSError:
            pass
    return found


def wait_for_display_connection(process):
    """The descriptors of the process once it holds a socket (its display connection)."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise AssertionError(f"ended early with status {process.returncode}")
        found = links(process.pid)
        if any(target.startswith("socket:") for target in found.values()):
            return found
        time.sleep(0.05)
    raise AssertionError("no display connection")


class ClosedDescriptors(unittest.TestCase):
    def test_report_tool_fails_visibly_without_output_and_works_without_input_and_error(self):
        for arguments in (["-R"], ["-G"], ["--report-address"]):
            with self.subTest(arguments=arguments):
                result = subprocess.run([TOOL, *arguments], stdin=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        preexec_fn=closing(1), timeout=120)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr, b"sgsysinfo: cannot write the report\n")
        result = subprocess.run([TOOL, "-O", "-G"], stdout=subprocess.PIPE, preexec_fn=closing(0, 2), timeout=120)
        self.assertEqual(result.returncode, 0)
        self.assertTrue(result.stdout.startswith(b"--------------\nOS INFORMATION\n"))
        self.assertIn(b"\nGRAPHICS INFORMATION\n", result.stdout)

    def test_launcher_and_demo_hold_the_null_device_there(self):
        env = dict(os.environ, NO_AT_BRIDGE="1")
        with tempfile.TemporaryDirectory() as folder:
            for command in ([LAUNCHER], [DEMO, "--seconds", "30"]):
                with self.subTest(program=os.path.basename(command[0])):
                    process = subprocess.Popen(command, cwd=folder, env=env, preexec_fn=closing(0, 1, 2))
                    try:
                        found = wait_for_display_connection(process)
                        self.assertEqual([found.get(d) for d in (0, 1, 2)], ["/dev/null"] * 3, found)
                    finally:
                        process.kill()
                        process.wait()


if __name__ == "__main__":
    unittest.main()

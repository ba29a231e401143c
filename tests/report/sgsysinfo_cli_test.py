#!/usr/bin/env python3
"""The report tool's command line: usage, errors, sections without OpenGL and without a display."""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "launcher", "e2e"))
import harness  # noqa: E402

TOOL = sys.argv.pop(1)


def run(*arguments, display=True, env_extra=None):
    env = dict(os.environ)
    if display is False:
        env.pop("DISPLAY", None)
    elif isinstance(display, str):
        env["DISPLAY"] = display
    env.update(env_extra or {})
    return subprocess.run([TOOL, *arguments], capture_output=True, env=env, timeout=120)


class CommandLine(unittest.TestCase):
    def test_help_prints_usage(self):
        result = run("--help")
        self.assertEqual(result.returncode, 0)
        self.assertTrue(result.stdout.startswith(b"Usage: sgsysinfo OPTION...\n"))
        self.assertIn(b"--report-address", result.stdout)
        self.assertEqual(result.stderr, b"")

    def test_bad_options_give_one_line_and_status_2(self):
        cases = [
            ((), b"sgsysinfo: no option given (try --help)\n"),
            (("-X",), b"sgsysinfo: unknown option '-X' (try --help)\n"),
            (("-O", "--all"), b"sgsysinfo: unknown option '--all' (try --help)\n"),
            (("-O", "a b;$(touch x)\n\xff".encode("latin-1")),
             b"sgsysinfo: unknown option 'a b;$(touch x)\\x0A\\xFF' (try --help)\n"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr, message)
                self.assertEqual(result.stdout, b"")

    def test_sections_without_opengl_need_no_display(self):
        result = run("-O", "-m", display=False)
        self.assertEqual(result.returncode, 0, result.stderr)
        text = result.stdout.decode("utf-8")
        self.assertTrue(text.startswith("--------------\nOS INFORMATION\n--------------\nOS:             "))
        self.assertIn("\n\n------------------\nMEMORY INFORMATION\n------------------\nTotal:         ", text)
        self.assertTrue(text.endswith("\n\n"))

    def test_without_opengl_every_other_section_is_printed_and_the_status_is_1(self):
        with harness.Display("640x480", glx=False, set_display=False) as no_glx, \
                harness.Display("640x480", set_display=False) as refusing:
            indirect = dict(display=refusing.name, env_extra={"LIBGL_ALWAYS_INDIRECT": "1"})
            setups = [
                ("no display", dict(display=False), "cannot open display", None),
                ("no GLX", dict(display=no_glx.name), "", None),
                ("indirect rendering refused", indirect, "", refusing.indirect_rendering_skip_reason()),
            ]
            for name, how, reason, skip_reason in setups:
                with self.subTest(setup=name):
                    if skip_reason:
                        self.skipTest(skip_reason)
                    result = run("-O", "-G", "-R", **how)
                    self.assertEqual(result.returncode, 1)
                    stderr = result.stderr.decode("utf-8", "replace")
                    self.assertRegex(stderr, r"^GLUT: Fatal Error in \S+: .*" + reason)
                    text = result.stdout.decode("utf-8")
                    self.assertTrue(text.startswith("--------------\nOS INFORMATION\n--------------\nOS:  "))
                    self.assertNotIn("GRAPHICS INFORMATION", text)
                    # The summary keeps its six lines; only the renderer is missing.
                    lines = text.split("\n")
                    summary = lines[-7:-1]
                    self.assertEqual(lines[-1], "")
                    self.assertEqual(summary[4], "")
                    self.assertRegex(summary[5], r"^\d")
                    self.assertEqual(lines[3], "OS:             " + summary[0])

                    everything = run("-A", **how)
                    self.assertEqual(everything.returncode, 1)
                    for title in (b"OS", b"PROCESSOR", b"MEMORY", b"HARD DRIVE", b"SOCKET"):
                        self.assertIn(b"\n" + title + b" INFORMATION\n", everything.stdout)
                    self.assertNotIn(b"GRAPHICS", everything.stdout)

                    address = run("--report-address", **how)
                    self.assertEqual(address.returncode, 1)
                    self.assertIn(b"%26amp;glrenderer=%26amp;mem=", address.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)

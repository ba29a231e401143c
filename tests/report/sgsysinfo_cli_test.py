#!/usr/bin/env python3
"""The report tool's command line: usage, errors, sections without OpenGL and without a display."""
import os
import subprocess
import sys
import unittest

TOOL = sys.argv.pop(1)


def run(*arguments, display=True):
    env = dict(os.environ)
    if not display:
        env.pop("DISPLAY", None)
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

    def test_opengl_sections_without_display_end_with_the_layer_fatal_error(self):
        for arguments in (("-G",), ("-R",), ("--report-address",), ("-A",)):
            with self.subTest(arguments=arguments):
                result = run(*arguments, display=False)
                self.assertEqual(result.returncode, 1)
                self.assertRegex(result.stderr.decode("utf-8", "replace"), r"^GLUT: Fatal Error in \S+: ")
                self.assertNotIn(b"GRAPHICS INFORMATION", result.stdout)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The report's ANSI texts under a Russian and a Japanese code page: runs the report's Windows test program
for each. Usage: code_page_test.py REPORT_WIN32_TESTS_EXE   (WINEPREFIX names the tests' Wine prefix)

Wine takes its code page from the locale and writes a locale that differs from its prefix's into the
prefix's registry, which would reach the other tests of the run: this runs in a copy of the prefix, with a
server of its own and no display."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

EXE = None
WINE = os.environ.get("SG_WINE") or shutil.which("wine64") or "/usr/lib/wine/wine64"
WINESERVER = os.path.join(os.path.dirname(os.path.realpath(WINE)), "wineserver")


class CodePages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="sg-codepages-")
        cls.prefix = os.path.join(cls.root, "prefix")
        shutil.copytree(os.environ["WINEPREFIX"], cls.prefix, symlinks=True, ignore=shutil.ignore_patterns("*.tmp"))
        cls.locales = os.path.join(cls.root, "locales")
        for name in ("ru_RU", "ja_JP"):
            subprocess.run(["localedef", "-c", "-i", name, "-f", "UTF-8", os.path.join(cls.locales, name + ".UTF-8")],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)

    @classmethod
    def tearDownClass(cls):
        env = dict(os.environ, WINEPREFIX=cls.prefix)
        subprocess.run([WINESERVER, "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER, "-w"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        shutil.rmtree(cls.root, ignore_errors=True)

    def test_russian_and_japanese(self):
        for locale, page in (("ru_RU", "1251"), ("ja_JP", "932")):
            with self.subTest(locale=locale):
                env = dict(os.environ, WINEPREFIX=self.prefix, LOCPATH=self.locales, LC_ALL=locale + ".UTF-8",
                           LANG=locale + ".UTF-8", SG_CODE_PAGE=page)
                env.pop("DISPLAY", None)
                done = subprocess.run([WINE, EXE, "--gtest_filter=ReportCodePages.*"], env=env, capture_output=True,
                                      timeout=300)
                self.assertEqual(done.returncode, 0, done.stdout.decode(errors="replace"))
                # The server keeps the locale it started with: the next one starts afresh.
                subprocess.run([WINESERVER, "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                subprocess.run([WINESERVER, "-w"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               timeout=60)


if __name__ == "__main__":
    EXE = sys.argv.pop(1)
    unittest.main(verbosity=2)

"""The demonstration programs on a private Xvfb: each renders a globe, ends by itself after --seconds and
ends when its window is asked to close; the pointer turns and zooms the globe; bad input is refused or
survived."""
import os
import shutil
import tempfile
import time
import unittest

import demo_support as demo


def stable_screenshot(window):
    """The window once two screenshots in a row agree: the input so far has been drawn."""
    previous = demo.screenshot(window)

    def settled():
        nonlocal previous
        image = demo.screenshot(window)
        same = image.pixels == previous.pixels
        previous = image
        return image if same else None
    return demo.wait_for(settled, 10, "a settled frame")


class DemoProgramTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = demo.harness.Display()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def run_to_globe(self, program, arguments=(), cwd=None, display=None):
        process = demo.start(program, arguments, cwd, display=display)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        window = demo.layer_window(process, display=display)
        facts = demo.wait_for_globe(window, display=display)
        self.assertTrue(demo.is_globe(facts), "%s shows no globe: %s" % (program, facts))
        return process, window

    def test_each_demo_renders_a_globe_and_ends_by_itself(self):
        # Each on a display of its own, the next started once the last shows its globe: their seconds
        # run side by side.
        running = []
        for program in demo.DEMOS:
            display = demo.harness.Display(set_display=False)
            self.addCleanup(display.close)
            started = time.monotonic()
            process, _ = self.run_to_globe(program, ["--seconds", "8", "--fps"], display=display.name)
            running.append((program, display, started, process))
        for program, display, started, process in running:
            with self.subTest(program):
                status, out, err = demo.finish(process)
                self.assertEqual(status, 0, err)
                self.assertGreaterEqual(time.monotonic() - started, 8.0)
                self.assertRegex(out, r"^frames [1-9][0-9]* seconds [0-9.]+ fps [0-9.]+\n$")
                # Paced: a loaded machine can only lower the rate, never raise it past the pace.
                self.assertLessEqual(float(out.split()[5]), 65.0)
                self.assertTrue(demo.no_layer_windows(display=display.name))

    def test_close_request_ends_each_demo_with_status_0(self):
        for program in demo.DEMOS:
            with self.subTest(program):
                process, window = self.run_to_globe(program)
                demo.send_close(window)
                status, _, err = demo.finish(process, timeout=15)
                self.assertEqual(status, 0, err)
                self.assertTrue(demo.no_layer_windows())

    def test_wheel_brings_the_globe_nearer_and_dragging_turns_it(self):
        process, window = self.run_to_globe("demo_mars", ["--spin", "0"])
        still = demo.screenshot(window)
        # Without input the still globe draws the same frame again.
        self.assertEqual(demo.screenshot(window).pixels, still.pixels)

        demo.x("xdotool", "mousemove", "--window", window, "320", "240", "click", "--repeat", "3", "4")
        nearer = stable_screenshot(window)
        self.assertGreater(demo.mars_fraction(nearer), 1.3 * demo.mars_fraction(still))

        demo.x("xdotool", "mousemove", "--window", window, "200", "240", "mousedown", "1")
        for step in range(1, 6):
            demo.x("xdotool", "mousemove", "--window", window, str(200 + 30 * step), "240")
        demo.x("xdotool", "mouseup", "1")
        turned = stable_screenshot(window)
        changed = sum(1 for a, b in zip(turned.pixels[::97], nearer.pixels[::97]) if abs(a - b) > 24)
        self.assertGreater(changed, len(turned.pixels[::97]) // 20)
        demo.send_close(window)
        self.assertEqual(demo.finish(process)[0], 0)

    def test_bad_options_are_refused_with_the_usage(self):
        cases = [
            ("demo_mars", ["--seconds", "0"], "--seconds wants a whole number from 1 to 86400"),
            ("demo_mars", ["--seconds", "86401"], "--seconds wants a whole number from 1 to 86400"),
            ("demo_moons", ["--seconds=1x"], "--seconds wants a whole number from 1 to 86400"),
            ("demo_moons", ["--seconds"], "--seconds wants a whole number from 1 to 86400"),
            ("demo_mars", ["--spin", "nan"], "--spin wants degrees per second from -3600 to 3600"),
            ("demo_mars", ["--mode", "640x480"], "unknown option --mode"),
            ("demo_fullscreen", ["--mode"], "--mode wants a game-mode string"),
            ("demo_fullscreen", ["--frobnicate", "1"], "unknown option --frobnicate"),
        ]
        for program, arguments, message in cases:
            with self.subTest(program=program, arguments=arguments):
                status, _, err = demo.finish(demo.start(program, arguments))
                self.assertEqual(status, 2)
                self.assertIn("%s: %s\nusage: %s " % (program, message, program), err)
                self.assertTrue(demo.no_layer_windows())

    def test_without_a_display_the_layer_ends_the_program_with_status_1(self):
        saved = os.environ["DISPLAY"]
        os.environ["DISPLAY"] = ":4093"
        try:
            status, _, err = demo.finish(demo.start("demo_moons", ["--seconds", "1"]))
        finally:
            os.environ["DISPLAY"] = saved
        self.assertEqual(status, 1)
        self.assertIn("GLUT: Fatal Error in demo_moons: ", err)

    def test_unusable_picture_gives_a_generated_globe(self):
        # A folder name with spaces, quotes and shell characters; the picture is looked up beside the program.
        root = tempfile.mkdtemp(prefix="demo 'odd' $(x) ")
        self.addCleanup(shutil.rmtree, root, True)
        program = os.path.join(root, "demo_mars")
        shutil.copy(os.path.join(demo.PROGRAMS, "demo_mars"), program)
        picture = os.path.join(root, "mars.jpg")
        cases = [
            ("corrupt", b"\xff\xd8\xff\xe0 this is no picture" * 50),
            ("empty", b""),
            ("missing", None),
        ]
        for name, content in cases:
            with self.subTest(name):
                if content is None:
                    os.remove(picture)
                else:
                    with open(picture, "wb") as f:
                        f.write(content)
                process, _ = self.run_to_globe(program, ["--seconds", "4"], cwd=root)
                status, _, err = demo.finish(process)
                self.assertEqual(status, 0, err)
                self.assertIn("mars.jpg: ", err)
                self.assertIn("; showing a generated surface\n", err)


if __name__ == "__main__":
    unittest.main(verbosity=2)

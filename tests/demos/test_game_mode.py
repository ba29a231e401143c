"""demo_fullscreen on a server that really switches display modes: the mode that its game-mode string
names is on while it runs, and the display's own mode is back after it ends, whichever way it ends."""
import sys
import unittest

import demo_support as demo


class GameModeDemoTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = demo.DummyXorg()

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def run_in_game_mode(self, arguments, wanted_mode, end):
        self.assertEqual(self.server.current_mode(), "1024x768")
        process = demo.start("demo_fullscreen", arguments)
        window = demo.layer_window(process)
        self.assertTrue(demo.is_globe(demo.wait_for_globe(window)))
        self.assertEqual(self.server.current_mode(), wanted_mode)
        facts = demo.harness.window_facts(window)
        self.assertEqual((facts["Width"], facts["Height"]), tuple(wanted_mode.split("x")))
        end(window)
        status, _, err = demo.finish(process)
        self.assertEqual(status, 0, err)
        self.assertEqual(self.server.current_mode(), "1024x768")

    def test_mode_is_switched_and_restored_after_the_seconds(self):
        self.run_in_game_mode(["--seconds", "5"], "800x600", lambda window: None)

    def test_mode_is_restored_after_a_close_request(self):
        self.run_in_game_mode(["--mode", "width~700 height>=480"], "800x600", demo.send_close)

    def test_a_larger_mode_enlarges_the_screen_and_the_smallest_comes_back(self):
        demo.x("xrandr", "-s", "640x480")
        try:
            self.assertEqual(self.server.current_mode(), "640x480")
            process = demo.start("demo_fullscreen", ["--mode", "1024x768", "--seconds", "5"])
            window = demo.layer_window(process)
            self.assertTrue(demo.is_globe(demo.wait_for_globe(window)))
            self.assertEqual(self.server.current_mode(), "1024x768")
            facts = demo.harness.window_facts(window)
            self.assertEqual((facts["Width"], facts["Height"]), ("1024", "768"))
            status, _, err = demo.finish(process)
            self.assertEqual((status, err), (0, ""))
            self.assertEqual(self.server.current_mode(), "640x480")
            self.assertIn("current 640 x 480", demo.x("xrandr"))
        finally:
            demo.x("xrandr", "-s", "1024x768")

    def test_a_mode_string_that_matches_nothing_keeps_the_display(self):
        process = demo.start("demo_fullscreen", ["--mode", "2048x1536", "--seconds", "4"])
        window = demo.layer_window(process)
        self.assertTrue(demo.is_globe(demo.wait_for_globe(window)))
        self.assertEqual(self.server.current_mode(), "1024x768")
        status, _, err = demo.finish(process)
        self.assertEqual(status, 0, err)
        self.assertIn('demo_fullscreen: no display mode matches "2048x1536"; keeping the current one\n', err)


if __name__ == "__main__":
    reason = demo.xorg_unavailable()
    if reason:
        print("skipped:", reason)
        sys.exit(77)
    unittest.main(verbosity=2)

"""The GL window layer's windows inside the launcher get their X events through the toolkit's loop: a
close request to a hidden window that the report made reaches the layer, whose exit callback ends the
launcher with status 0. Without the hand-off the request would sit unread and the launcher would run on."""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

SEND_CLOSE = os.environ["SG_SEND_CLOSE"]


class LayerEvents(harness.LauncherTestCase):
    ACCESSIBLE = True

    def test_close_request_to_a_report_window_reaches_the_layer(self):
        self.start()
        app = self.a11y.application()
        self.a11y.press(self.a11y.button(app, "Report Your Experience"))
        harness.wait_for(self.cd.records, timeout=60, what="the opener")
        self.launcher.wait_mapped()
        self.assertIsNone(self.launcher.process.poll())

        layer_windows = harness.x("xdotool", "search", "--class", "GLUT").split()
        self.assertTrue(layer_windows, "the report made no layer window")
        for window in layer_windows:
            self.assertEqual(harness.map_state(window), "IsUnMapped")
        subprocess.run([SEND_CLOSE, layer_windows[-1]], check=True)
        self.assertEqual(self.launcher.wait_exit(timeout=30), 0)


if __name__ == "__main__":
    unittest.main()

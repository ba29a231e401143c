"""Reading the report's text, and the host's facts in the report's own units: shared by the checks of the
tool on this machine and under Wine."""
import re


def format_byte_size(value, decimals):
    x = float(value)
    unit = 0
    while x > 1000.0:
        x *= 0.0009765625
        unit += 1
    return f"{x:.{decimals}f}" + [" bytes", " KB", " MB", " GB", " TB"][unit]


def meminfo():
    values = {}
    with open("/proc/meminfo") as f:
        for line in f:
            key, rest = line.split(":", 1)
            values[key] = int(rest.split()[0]) * 1024
    return values


class ReportText:
    """For a test case whose class holds the report's text in `text`."""

    def value(self, label):
        match = re.search("^" + re.escape(label) + r" +(.*)$", self.text, re.M)
        self.assertIsNotNone(match, label)
        return match.group(1)

    def summary(self):
        lines = self.text.split("\n")
        self.assertEqual(lines[-1], "")
        return lines[-7:-1]

"""Reading the report's text, and the host's facts in bytes: shared by the checks of the tool on this machine
and under Wine."""
import re

SIZE = re.compile(r"^(\d+)(?:\.(\d+))? (bytes|KB|MB|GB|TB)$")
UNIT_POWERS = {"bytes": 0, "KB": 1, "MB": 2, "GB": 3, "TB": 4}


def parse_size(text):
    """(bytes, decimals, tolerance) for a size text such as "251.97 GB", the tolerance being half its last digit;
    None for any other text."""
    match = SIZE.match(text)
    if not match:
        return None
    whole, fraction, unit = match.groups()
    scale = 1024 ** UNIT_POWERS[unit]
    decimals = len(fraction or "")
    return float(whole + "." + (fraction or "0")) * scale, decimals, 0.5 * 10 ** -decimals * scale


def report_value(text, label):
    """What follows the label and its blanks on its line of a report text; None without such a line."""
    match = re.search("^" + re.escape(label) + r" +(.*)$", text, re.M)
    return match.group(1) if match else None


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
        found = report_value(self.text, label)
        self.assertIsNotNone(found, label)
        return found

    def summary(self):
        lines = self.text.split("\n")
        self.assertEqual(lines[-1], "")
        return lines[-7:-1]

    def assertSizeBetween(self, text, first, second, decimals):
        """text is a size with that many decimals standing for a count between first and second bytes (in either
        order), give or take half its last digit."""
        parsed = parse_size(text)
        self.assertIsNotNone(parsed, text)
        bytes_, shown_decimals, tolerance = parsed
        self.assertEqual(shown_decimals, decimals, text)
        if not min(first, second) - tolerance <= bytes_ <= max(first, second) + tolerance:
            self.fail("%s stands for no count from %d to %d bytes" % (text, min(first, second), max(first, second)))

#!/usr/bin/env python3
"""The probes' Windows sources under Wine, each fact checked against the host's own reading of it or
against a setting made in Wine first (version, drives, input settings, locale, sound).

Usage: win32_sources_test.py SOURCE_FACTS_EXE   (WINEPREFIX names the tests' Wine prefix, SG_CD the CD folder)

The settings made here, and the locale that every Wine process writes into its prefix's registry when its
own differs, would reach the other tests of the run: the test runs in a copy of the run's prefix, with a
server of its own and no display.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

EXE = None
WINE = os.environ.get("SG_WINE") or shutil.which("wine64") or "/usr/lib/wine/wine64"
WINESERVER = os.path.join(os.path.dirname(os.path.realpath(WINE)), "wineserver")
PREFIX = None
APP = "HKCU\\Software\\Wine\\AppDefaults\\sysinfo_source_facts.exe"


def setUpModule():
    global PREFIX
    root = tempfile.mkdtemp(prefix="sg-wineprefix-")
    PREFIX = os.path.join(root, "prefix")
    # Without the registry's half-written saves, which the run's server may be renaming meanwhile.
    shutil.copytree(os.environ["WINEPREFIX"], PREFIX, symlinks=True, ignore=shutil.ignore_patterns("*.tmp"))
    # D: is the CD folder, whatever another test has made of the run's D: meanwhile.
    drive_d = os.path.join(PREFIX, "dosdevices", "d:")
    os.remove(drive_d)
    os.symlink(os.environ["SG_CD"], drive_d)
    os.environ["WINEPREFIX"] = PREFIX
    os.environ.pop("DISPLAY", None)
    # The copy's server, and the services it starts, stay up for the whole module, as on a booted Windows:
    # a server that ends between two programs starts them again, and Wine's network service, started on
    # first use, can take longer on a loaded machine than a host lookup's deadline allows.
    subprocess.run([WINESERVER, "-p"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    subprocess.run([WINE, "ipconfig"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)


def tearDownModule():
    if PREFIX:
        subprocess.run([WINESERVER, "-k"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER, "-w"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        shutil.rmtree(os.path.dirname(PREFIX), ignore_errors=True)


def facts(group, env=None):
    """Runs the program for one group of facts and returns them as a dict."""
    run_env = dict(os.environ)
    run_env.update(env or {})
    out = subprocess.run([WINE, EXE, group], env=run_env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         timeout=300, check=True).stdout
    result = {}
    for line in out.decode("cp1252").splitlines():
        key, _, value = line.partition("=")
        result[key] = value
    return result


def reg(*args):
    subprocess.run([WINE, "reg"] + list(args) + ["/f"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=300, check=True)


def reg_delete(key, value=None):
    cmd = [WINE, "reg", "delete", key] + (["/v", value] if value else []) + ["/f"]
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)


def host_cpuinfo():
    fields = {}
    with open("/proc/cpuinfo") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields.setdefault(key.strip(), value.strip())
    with open("/proc/cpuinfo") as f:
        count = sum(1 for line in f if line.startswith("processor"))
    return fields, count


def meminfo_bytes(key):
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1]) * 1024
    raise KeyError(key)


class Processor(unittest.TestCase):
    def test_count_vendor_family_model_and_speed_match_the_host(self):
        got = facts("processor")
        host, count = host_cpuinfo()
        self.assertEqual(got["cpuid.id"], "1")
        self.assertEqual(int(got["processors"]), count)
        self.assertEqual(got["cpuid.vendor"], host["vendor_id"])
        eax = int(got["cpuid.1.eax"], 16)
        family, model = (eax >> 8) & 0xF, (eax >> 4) & 0xF
        if family == 0xF:
            family += (eax >> 20) & 0xFF
        if family >= 6:
            model += ((eax >> 16) & 0xF) << 4
        self.assertEqual(family, int(host["cpu family"]))
        self.assertEqual(model, int(host["model"]))
        # The priority class is raised to high (0x80) and given back.
        before, raised, after = got["priority"].split()
        self.assertEqual(raised, "0x00000080")
        self.assertEqual(before, after)
        if "cpu MHz" in host and got["nominal_mhz"] != "none":
            self.assertAlmostEqual(int(got["nominal_mhz"]), float(host["cpu MHz"]), delta=float(host["cpu MHz"]) * 0.5)

    def test_clocks_measure_a_sleep(self):
        got = facts("timer")
        self.assertGreater(int(got["timer.frequency"]), 0)
        for key in ("timer.counter_ms", "timer.clock_ms"):
            self.assertGreaterEqual(int(got[key]), 190, key)
            self.assertLess(int(got[key]), 20000, key)


class Version(unittest.TestCase):
    # Wine's version settings: the record each gives, and the description made of it.
    TABLE = [
        (None, "6.1 7601 2 1 Service Pack 1", "Microsoft Windows 7 Service Pack 1 (Build 7601)"),
        ("winxp64", "5.2 3790 2 1 Service Pack 2", "Service Pack 2 (Build 3790)"),
        ("vista", "6.0 6002 2 1 Service Pack 2", "Microsoft Windows Vista Service Pack 2 (Build 6002)"),
        ("win8", "6.2 9200 2 1 ", "Microsoft Windows 8  (Build 9200)"),
        ("win81", "6.3 9600 2 1 ", "Microsoft Windows 8.1  (Build 9600)"),
        ("win10", "10.0 18362 2 1 ", "Microsoft Windows 10  (Build 18362)"),
    ]

    def tearDown(self):
        reg_delete(APP, "Version")

    def test_version_settings(self):
        for setting, record, description in self.TABLE:
            with self.subTest(setting=setting or "default"):
                if setting:
                    reg("add", APP, "/v", "Version", "/d", setting)
                else:
                    reg_delete(APP, "Version")
                got = facts("version")
                self.assertEqual(got["version.156"], record)
                # The plain block has no product type.
                self.assertEqual(got["version.148"], re.sub(r"^(\S+ \S+ \S+) \d", r"\1 0", record))
                self.assertEqual(got["version.lookup"], "1 1")
                major, minor, build = re.match(r"(\d+)\.(\d+) (\d+)", record).groups()
                word = int(got["version.word"], 16)
                self.assertEqual((word & 0xFF, (word >> 8) & 0xFF, word >> 16), (int(major), int(minor), int(build)))
                self.assertEqual(got["version.description"], description)


class Memory(unittest.TestCase):
    def test_counts_match_proc_meminfo(self):
        got = {k: int(v) for k, v in facts("memory").items()}
        total = meminfo_bytes("MemTotal")
        self.assertAlmostEqual(got["memory.total_phys"], total, delta=16 << 20)
        self.assertLessEqual(got["memory.avail_phys"], got["memory.total_phys"])
        # Other programs allocate and free meanwhile: a tenth of the memory is slack enough.
        self.assertAlmostEqual(got["memory.avail_phys"], meminfo_bytes("MemAvailable"), delta=total // 10)
        self.assertAlmostEqual(got["memory.total_page"], total + meminfo_bytes("SwapTotal"), delta=16 << 20)
        # 64-bit counts: a 64-bit process has far more than 4 GB of address space.
        self.assertGreater(got["memory.total_virtual"], 1 << 40)
        self.assertLessEqual(got["memory.avail_virtual"], got["memory.total_virtual"])


class Drives(unittest.TestCase):
    # Wine's mount manager reads its drives when the prefix's server starts: the D: link to a folder and
    # its registry type "cdrom" come with the copied prefix (scripts/windows-build.sh made them).
    def test_c_z_and_a_cdrom(self):
        got = facts("drives")
        self.assertEqual(got["drives.ex"], "1")
        drives = {k[len("drive."):]: v.split("|") for k, v in got.items() if k.startswith("drive.")}
        self.assertTrue({"C", "D", "Z"} <= set(drives), drives)
        for letter, folder in (("C", os.path.join(PREFIX, "drive_c")), ("Z", "/")):
            kind, total, free, _label, _serial, fs = drives[letter]
            st = os.statvfs(folder)
            self.assertEqual(kind, "3", letter)
            self.assertEqual(int(total), st.f_blocks * st.f_frsize, letter)
            self.assertAlmostEqual(int(free), st.f_bavail * st.f_frsize, delta=max(int(total) // 20, 1 << 30))
            self.assertEqual(fs, "NTFS", letter)
        cd = os.path.realpath(os.path.join(PREFIX, "dosdevices", "d:"))
        with open(os.path.join(cd, ".windows-label")) as f:
            expected_label = f.read().strip()
        with open(os.path.join(cd, ".windows-serial")) as f:
            expected_serial = int(f.read().strip(), 16)
        kind, _total, _free, label, serial, fs = drives["D"]
        self.assertEqual((kind, label, int(serial, 16), fs), ("5", expected_label, expected_serial, "CDFS"))


class Network(unittest.TestCase):
    def test_winsock_host_name_and_address(self):
        got = facts("sockets")
        self.assertEqual(got["sockets.startup"], "0")
        # Version 1.1 asked for and given; major number in the low byte.
        self.assertEqual(got["sockets.version"].split()[0], "0x00000101")
        self.assertTrue(got["sockets.description"])
        self.assertEqual(got["host.name"], os.uname().nodename)
        self.assertEqual(got["computer"].upper(), os.uname().nodename.split(".")[0].upper()[:15])
        host_addresses = set()
        out = subprocess.run(["ip", "-4", "-o", "addr"], stdout=subprocess.PIPE, text=True).stdout
        for line in out.splitlines():
            host_addresses.add(line.split()[3].split("/")[0])
        addresses = [a for a in got["host.addresses"].split(",") if a]
        self.assertTrue(addresses)
        self.assertLessEqual(set(addresses), host_addresses)


class Sound(unittest.TestCase):
    def test_no_card_no_device_and_a_null_device_counts(self):
        home = tempfile.mkdtemp(prefix="sg-home-")
        try:
            self.assertEqual(facts("wave", {"HOME": home})["wave.count"], "0")
            with open(os.path.join(home, ".asoundrc"), "w") as f:
                f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
            got = facts("wave", {"HOME": home})
            self.assertGreaterEqual(int(got["wave.count"]), 1)
            self.assertTrue(got["wave.0"].split("|")[1])
        finally:
            shutil.rmtree(home)


class Input(unittest.TestCase):
    KEYBOARD = "HKCU\\Control Panel\\Keyboard"
    MOUSE = "HKCU\\Control Panel\\Mouse"
    SETTINGS = [(KEYBOARD, "KeyboardSpeed", "17"), (KEYBOARD, "KeyboardDelay", "2"),
                (MOUSE, "MouseThreshold1", "4"), (MOUSE, "MouseThreshold2", "12"), (MOUSE, "MouseSpeed", "2"),
                (MOUSE, "SwapMouseButtons", "1")]

    def tearDown(self):
        for key, value, _ in self.SETTINGS:
            reg_delete(key, value)

    def test_settings_from_the_registry(self):
        for key, value, data in self.SETTINGS:
            reg("add", key, "/v", value, "/d", data)
        got = facts("input")
        self.assertEqual(got["keyboard"], "17 2")
        self.assertEqual(got["mouse"], "1 1 4 12 2")


class Locale(unittest.TestCase):
    # What Windows' national-language tables give for each locale.
    TABLE = {
        "en_US": {"locale.layout": "0x04090409", "locale.language": "English", "locale.country": "United States",
                  "locale.country_code": "1", "locale.ansi_code_page": "1252", "locale.oem_code_page": "437",
                  "locale.currency": "$", "locale.time_format": "h:mm:ss tt", "locale.time_marker": "0",
                  "locale.long_date": "dddd, MMMM d, yyyy", "locale.calendar": "1",
                  "locale.system_language": "0x00000409 English"},
        "de_DE": {"locale.layout": "0x04070407", "locale.language": "German", "locale.country": "Germany",
                  "locale.country_code": "49", "locale.ansi_code_page": "1252", "locale.oem_code_page": "850",
                  "locale.currency": "\u20ac", "locale.time_format": "HH:mm:ss", "locale.time_marker": "1",
                  "locale.long_date": "dddd, d. MMMM yyyy", "locale.calendar": "1",
                  "locale.system_language": "0x00000407 German"},
    }
    # Time-zone names come in the language of the locale.
    ZONES = {"en_US": ("America/New_York", "Eastern Standard Time"),
             "de_DE": ("Europe/Berlin", "Mitteleurop\u00e4ische Zeit")}

    @classmethod
    def setUpClass(cls):
        # The host may have no locales but C: compile the two into a folder of our own.
        cls.locales = tempfile.mkdtemp(prefix="sg-locales-")
        for name in cls.TABLE:
            subprocess.run(["localedef", "-i", name, "-f", "UTF-8", os.path.join(cls.locales, name + ".UTF-8")],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.locales)

    def test_two_locales(self):
        for name, expected in self.TABLE.items():
            with self.subTest(locale=name):
                zone, zone_name = self.ZONES[name]
                got = facts("locale", {"LOCPATH": self.locales, "LC_ALL": name + ".UTF-8", "LANG": name + ".UTF-8",
                                       "TZ": zone})
                for key, value in expected.items():
                    # Windows adds the country to the language's name; Wine does not.
                    if key == "locale.system_language":
                        self.assertTrue(got.get(key, "").startswith(value), got.get(key))
                    else:
                        self.assertEqual(got.get(key), value, key)
                self.assertEqual(got["locale.time_zone"], zone_name)


if __name__ == "__main__":
    EXE = sys.argv.pop(1)
    shared = os.environ.get("WINEPREFIX", "")
    if not shared or os.path.realpath(shared) == os.path.realpath(os.path.expanduser("~/.wine")):
        sys.exit("WINEPREFIX must name the tests' Wine prefix (scripts/windows-test.sh makes one)")
    unittest.main(verbosity=2)

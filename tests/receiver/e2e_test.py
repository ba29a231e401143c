#!/usr/bin/env python3
"""The whole loop with real parts on the loopback address: lighttpd running the receiver on a port of
its own, sgsysinfo's report address opened by headless Chromium, the row in the database, the maker's
summary behind the web server's password (ThroughTheWebServer), and 2,000 reports from 32 clients at once
(UnderLoad).
    e2e_test.py LMW_REPORT_CGI SGSYSINFO sqlite|postgres cgi|fastcgi [CLASS]    (on an X display with OpenGL)"""
import base64
import concurrent.futures
import html
import http.client
import json
import os
import re
import subprocess
import sys
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import receiver_harness as rh  # noqa: E402

PROGRAM = sys.argv.pop(1)
SGSYSINFO = sys.argv.pop(1)
BACKEND = sys.argv.pop(1)
FASTCGI = sys.argv.pop(1) == "fastcgi"
SCRIPT = "/cgi-bin/lmw_report.cgi"


class WebServer(unittest.TestCase):
    """lighttpd running the receiver, on the chosen database."""
    @classmethod
    def setUpClass(cls):
        cls.backend = rh.make_backend(BACKEND)

    @classmethod
    def tearDownClass(cls):
        cls.backend.close()

    def setUp(self):
        # A fresh database, and a server whose kept FastCGI processes have not seen the old one.
        self.backend.reset()
        self.server = rh.Lighttpd(PROGRAM, self.backend, fastcgi=FASTCGI)
        self.addCleanup(self.server.close)

    def get(self, path, query="", user=None, method="GET", body=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=120)
        headers = {}
        if user:
            headers["Authorization"] = "Basic " + base64.b64encode(user.encode()).decode()
        connection.request(method, path + ("?" + query if query else ""), body=body, headers=headers)
        response = connection.getresponse()
        result = response.status, response.read().decode("utf-8", errors="replace")
        connection.close()
        return result

    def maker(self):
        return rh.Lighttpd.USER + ":" + rh.Lighttpd.PASSWORD


class ThroughTheWebServer(WebServer):
    def test_sgsysinfo_address_opened_in_a_browser_is_stored_and_summarised(self):
        summary = subprocess.run([SGSYSINFO, "-R"], capture_output=True, timeout=300)
        self.assertEqual(summary.returncode, 0, summary.stderr)
        lines = summary.stdout.decode().split("\n")[:6]
        address = subprocess.run([SGSYSINFO, "--report-address"], capture_output=True, timeout=300)
        self.assertEqual(address.returncode, 0, address.stderr)
        address = address.stdout.decode().rstrip("\n")
        # The site part set to this server: what a disc built for it would open.
        url = self.server.url() + address[address.index(SCRIPT) + len(SCRIPT):]

        dom = rh.browser_dom(url)
        self.assertIn("<h1>Thank you</h1>", dom)
        rows = self.backend.rows()
        self.assertEqual(len(rows), 1)
        # The processor's speed is measured anew by each run of sgsysinfo: the two runs agree closely.
        stored_speed, printed_speed = rows[0][4], lines[2]
        self.assertEqual(rows[0][1:4] + rows[0][5:], ["1.4.3"] + lines[:2] + lines[3:])
        self.assertRegex(stored_speed, r"^[1-9][0-9]* MHz$")
        self.assertLess(abs(int(stored_speed.split()[0]) - int(printed_speed.split()[0])),
                        int(printed_speed.split()[0]) // 10 + 1, (stored_speed, printed_speed))
        shown = re.findall(r"<tr><th>[^<]*</th><td>([^<]*)</td></tr>", dom)
        self.assertEqual(shown, [html.escape(v, quote=False) for v in rows[0]])

        # The maker's summary, logged in through the web server's own password.
        page = rh.browser_dom("http://%s@127.0.0.1:%d%s/summary" % (
            self.maker().replace(" ", "%20"), self.server.port, SCRIPT))
        self.assertIn('<p id="total">1 reports in all.', page)
        cpu_type = lines[1].strip(" ")
        for section, label in (("versions", "1.4.3"), ("processors", cpu_type), ("counts", lines[3]),
                               ("days", rows[0][0])):
            part = page[page.index('<section id="%s">' % section):]
            part = part[:part.index("</section>")]
            self.assertIn("<svg", part)
            self.assertIn("<title>%s: 1</title>" % html.escape(label, quote=False), part)
            self.assertIn("<td>%s</td>" % html.escape(label, quote=False), part)
        status, text = self.get(SCRIPT + "/summary.json", user=self.maker())
        self.assertEqual(status, 200)
        self.assertEqual([[r[c] for c in rh.COLUMNS] for r in json.loads(text)["reports"]], rows)

        # Without the password: the web server's refusal, and no data.
        for path in ("/summary", "/summary.csv", "/summary.json"):
            status, text = self.get(SCRIPT + path)
            self.assertEqual(status, 401)
            self.assertNotIn(cpu_type, text)
            status, text = self.get(SCRIPT + path, user=rh.Lighttpd.USER + ":wrong")
            self.assertEqual(status, 401)
        self.assertNotIn(cpu_type, rh.browser_dom(self.server.url(SCRIPT + "/summary")))

    def test_real_machines_strings_arrive_whole(self):
        # Renderer, processor and system names seen on real machines, each made sgsysinfo's renderer
        # (Mesa's force_gl_renderer) so that the launcher's own code writes it into the address.
        strings = ["SVGA3D; build: RELEASE;  LLVM;", "GPU #2 of 2", "Radeon 100% edition", "Radeon %41%42 edition",
                   "AMD Athlon(tm) 64 X2 Dual Core Processor 4200+", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2",
                   "virgl (Mesa Intel(R) UHD Graphics 620 (KBL GT2))", "O'Brien's card; C:\\GPU -- x",
                   "Intel(R) Core(TM)\ti7-8550U CPU @ 1.80GHz", "Windows 10 Famille (Fran\u00e7ais) \u706b\u661f",
                   "R&D=1 & \"co\" <b>|^", "=HYPERLINK(\"x\")", "+1", "AT&amp;T %26amp;mem=1"]
        for text in strings:
            with self.subTest(text):
                environment = dict(os.environ, force_gl_renderer=text)
                address = subprocess.run([SGSYSINFO, "--report-address"], capture_output=True, timeout=300,
                                         env=environment)
                self.assertEqual(address.returncode, 0, address.stderr)
                address = address.stdout.decode().split("\n")[0]
                self.assertIn("%26amp;glrenderer=", address)
                url = self.server.url() + address[address.index(SCRIPT) + len(SCRIPT):]
                dom = rh.browser_dom(url)
                self.assertIn("<h1>Thank you</h1>", dom, self.server.error_log()[-2000:])
                self.assertEqual(self.backend.rows()[-1][6], text)
        self.assertEqual([r[6] for r in self.backend.rows()], strings)

    def test_bad_requests_through_the_server_store_nothing(self):
        good = ("product=StarglassMarsDemo-1.4.3%26amp;os=o%26amp;cpu=c%26amp;cpuspeed=s%26amp;ncpu=1%26amp;"
                "glrenderer=g%26amp;mem=m")
        self.assertEqual(self.get(SCRIPT, good)[0], 200)
        before = self.backend.rows()
        # A 1 MiB address: the web server refuses it before the receiver sees it.
        status, _ = self.get(SCRIPT, good + "x" * (1 << 20))
        self.assertGreaterEqual(status, 400)
        self.assertLess(status, 500)
        for query, method, body, reason in (
                (good.replace("%26amp;mem=m", ""), "GET", None, 'The field &quot;mem&quot; is missing.'),
                (good + "%26amp;os=2", "GET", None, 'The field &quot;os&quot; appears more than once.'),
                (good.replace("os=o", "os=%C3"), "GET", None, 'The field &quot;os&quot; is not valid UTF-8.'),
                ("", "POST", good, "this request used POST.")):
            status, text = self.get(SCRIPT, query, method=method, body=body)
            self.assertEqual(status, 400, query)
            self.assertIn(reason, text)
        self.assertEqual(self.backend.rows(), before)
        # An address that only begins with the program's name is not the program's.
        self.assertEqual(self.get("/cgi-bin/lmw_report.cgiX/summary")[0], 404)

    def test_a_database_replaced_under_the_running_receiver_gets_the_next_report(self):
        # Kept FastCGI processes hold a connection to the old file or tables; nothing may go there.
        def report(cpu):
            return ("product=StarglassMarsDemo-1.4.3%26amp;os=o%26amp;cpu=" + cpu + "%26amp;cpuspeed=s%26amp;ncpu=1"
                    "%26amp;glrenderer=g%26amp;mem=m")
        for _ in range(4):  # reaching each of the server's processes
            self.assertEqual(self.get(SCRIPT, report("before"))[0], 200)
        self.backend.reset()
        for _ in range(4):
            self.assertEqual(self.get(SCRIPT, report("after"))[0], 200)
        self.assertEqual([r[3] for r in self.backend.rows()], ["after"] * 4)
        self.assertEqual(self.get(SCRIPT + "/summary.csv", user=self.maker())[1].count("after"), 4)
        self.assertEqual(self.get(SCRIPT + "/summary.csv")[0], 401)


@unittest.skipUnless(FASTCGI, "a process kept between requests")
class KeptProcess(WebServer):
    """What a FastCGI process kept between requests must not carry from one to the next."""
    def report(self, cpu):
        return self.get(SCRIPT, "product=StarglassMarsDemo-1.4.3%26amp;os=o%26amp;cpu=" + cpu
                        + "%26amp;cpuspeed=s%26amp;ncpu=1%26amp;glrenderer=g%26amp;mem=m")[0]

    def test_failed_opens_leave_no_descriptor_and_a_newer_schema_is_refused(self):
        for _ in range(4):  # each of the server's processes holds its connection
            self.assertEqual(self.report("before"), 200)
        held = self.server.program_descriptors()
        self.assertGreater(held, 0)
        # Another program upgrades the database: kept connections must not write into it, and every
        # open that fails on it must close what it opened.
        self.backend.set_schema_version(2)
        for _ in range(100):
            self.assertEqual(self.report("newer"), 500)
        self.assertLessEqual(self.server.program_descriptors(), held)
        self.assertIn("newer than this receiver's 1", self.server.error_log())
        self.backend.set_schema_version(1)
        self.assertEqual(self.report("after"), 200)
        self.assertEqual([r[3] for r in self.backend.rows()], ["before"] * 4 + ["after"])


class UnderLoad(WebServer):
    def test_2000_reports_from_32_clients_are_each_stored_once(self):
        def send(number):
            query = ("product=StarglassMarsDemo-1.4.3%26amp;os=Load%20test%26amp;cpu=client%20" + str(number)
                     + "%26amp;cpuspeed=1000%20MHz%26amp;ncpu=32%26amp;glrenderer=llvmpipe%26amp;mem=4%20GB")
            status, text = self.get(SCRIPT, query)
            return status, "<td>client %d</td>" % number in text

        with concurrent.futures.ThreadPoolExecutor(max_workers=32) as pool:
            answers = list(pool.map(send, range(2000)))
        self.assertEqual(answers.count((200, True)), 2000, ([a for a in answers if a != (200, True)][:5],
                                                            self.server.error_log()[-3000:], self.backend.log_tail()))
        rows = self.backend.rows()
        self.assertEqual(sorted(r[3] for r in rows), sorted("client %d" % n for n in range(2000)))
        for row in rows:
            self.assertEqual(row[1:3] + row[4:], ["1.4.3", "Load test", "1000 MHz", "32", "llvmpipe", "4 GB"])
        self.assertTrue(self.backend.consistent())
        log = self.server.error_log()
        self.assertNotIn("locked", log)
        self.assertNotIn("lmw_report.cgi:", log)


if __name__ == "__main__":
    unittest.main()

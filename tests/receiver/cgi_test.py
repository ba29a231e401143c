#!/usr/bin/env python3
"""The receiver run as a CGI on a real database (SQLite file or private PostgreSQL cluster): what it
refuses and stores, what its pages show, the maker's summary, its schema, and writers killed mid-way.
    cgi_test.py LMW_REPORT_CGI sqlite|postgres"""
import concurrent.futures
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import receiver_harness as rh  # noqa: E402

PROGRAM = sys.argv.pop(1)
BACKEND = sys.argv.pop(1)

GOOD = {"product": "StarglassMarsDemo-1.4.3", "os": "Debian GNU/Linux 12 (bookworm), Linux 6.1.0",
        "cpu": "Intel(R) Core(TM) i5 CPU", "cpuspeed": "2400 MHz", "ncpu": "4",
        "glrenderer": "Mesa Intel(R) HD Graphics", "mem": "8 GB"}
KEYS = list(GOOD)


def launcher_value(value):
    """A value as the launcher writes it: a space, "&" and the command interpreter's operators, and what
    a browser or server would cut or change, each byte of the UTF-8 form on its own."""
    out = ""
    for byte in value.encode():
        c = chr(byte)
        if c == " ":
            out += "%20"
        elif c == "&":
            out += "%26amp;"
        elif c in '|<>^"%#=' or byte < 0x20 or byte >= 0x7F:
            out += "%%%02X" % byte
        else:
            out += c
    return out


def launcher_form(values):
    return "%26amp;".join(k + "=" + (values[k] if k == "product" else launcher_value(values[k])) for k in KEYS)


def plain_form(pairs):
    return "&".join(k + "=" + urllib.parse.quote(v, safe="") for k, v in pairs)


def stored(values, day):
    return [day, values["product"].split("-", 1)[1]] + [values[k] for k in KEYS[1:]]


def today_range():
    return {time.strftime("%Y-%m-%d", time.gmtime(time.time() + d)) for d in (-5, 0, 5)}


class Receiver(unittest.TestCase):
    # One database server for the whole class; each test starts from an empty database.
    @classmethod
    def setUpClass(cls):
        cls.backend = rh.make_backend(BACKEND)

    @classmethod
    def tearDownClass(cls):
        cls.backend.close()

    def setUp(self):
        self.backend.reset()

    def cgi(self, query="", **kwargs):
        return rh.run_cgi(PROGRAM, self.backend, query, **kwargs)

    def test_bad_reports_get_400_with_the_reason_and_leave_the_database_unchanged(self):
        status, _, _, _ = self.cgi(launcher_form(GOOD))
        self.assertEqual(status, 200)
        before = self.backend.rows()
        good = list(GOOD.items())
        cases = [
            ("missing field", plain_form(good[:-1]), {}, 'The field "mem" is missing.'),
            ("duplicated field", plain_form(good + [("cpu", "again")]), {}, 'The field "cpu" appears more than once.'),
            ("duplicated in the launcher's form", launcher_form(GOOD) + "%26amp;os=again", {},
             'The field "os" appears more than once.'),
            ("over-long value", plain_form(good[:1] + [("os", "x" * 256)] + good[2:]), {},
             'The field "os" is longer than 255 bytes.'),
            # The most one variable of a program's environment can hold (a 1 MiB query goes through the
            # web server in the end-to-end test).
            ("120 KiB query", launcher_form(GOOD) + "x" * (120 << 10), {}, "The report is longer than 8192 bytes."),
            ("invalid UTF-8", launcher_form(GOOD).replace("8%20GB", "8%FF%20GB"), {},
             'The field "mem" is not valid UTF-8.'),
            ("bad percent-encoding", plain_form(good).replace("2400", "%2G400"), {},
             'The field "cpuspeed" has a bad percent-encoding.'),
            ("different product", launcher_form(dict(GOOD, product="OtherDemo-1.0")), {},
             "The report is not for StarglassMarsDemo-VERSION."),
            ("SQL in the product", plain_form([("product", "StarglassMarsDemo-1'; DROP TABLE reports; --")]
                                              + good[1:]), {},
             "The report is not for StarglassMarsDemo-VERSION."),
            ("unknown field", plain_form(good + [("id", "1")]), {}, 'The field "id" is not part of a report.'),
            ("parameter appended to the launcher's address", launcher_form(GOOD) + "%26amp;fbclid=IwAR0x", {},
             'The field "fbclid" is not part of a report.'),
            ("line end", launcher_form(dict(GOOD, os="a\nb")), {},
             'The field "os" holds a control character (U+000A), which no summary line holds.'),
            ("C1 control", launcher_form(dict(GOOD, cpu="a\x9bb")), {},
             'The field "cpu" holds a control character (U+009B), which no summary line holds.'),
            ("bidirectional override", launcher_form(dict(GOOD, glrenderer="RLO\u202eevil")), {},
             'The field "glrenderer" holds an invisible formatting character (U+202E), which no summary line holds.'),
            ("zero-width space", launcher_form(dict(GOOD, mem="8\u200bGB")), {},
             'The field "mem" holds an invisible formatting character (U+200B), which no summary line holds.'),
            ("POST with a body", "", {"method": "POST", "body": launcher_form(GOOD).encode()},
             "A report is sent in the address with GET; this request used POST."),
            ("GET with a body", launcher_form(GOOD), {"body": b"x=1"},
             "A report is sent in the address; this request carried a body."),
            ("empty", "", {}, "The address carries no report."),
        ]
        for name, query, options, reason in cases:
            with self.subTest(name):
                status, headers, body, _ = self.cgi(query, **options)
                self.assertEqual(status, 400)
                self.assertEqual(headers["Content-Type"], "text/html; charset=utf-8")
                shown = reason.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
                self.assertIn('<p class="error">' + shown.replace('"', "&quot;").replace("'", "&#39;") + "</p>",
                              body)
                self.assertIn("Nothing was stored.", body)
        self.assertEqual(self.backend.rows(), before)

    def test_sql_and_markup_are_stored_verbatim(self):
        # Bound parameters store them and every page escapes them (below): nothing to refuse.
        hostile = ["O'Brien'); DROP TABLE reports", "x -- y", "x /* y */", '"quoted"', "<script>alert(1)</script>",
                   "</td><svg onload=alert(3)>", "a\\b; `id`"]
        for text in hostile:
            with self.subTest(text):
                values = dict(GOOD, **{key: text for key in KEYS[1:]})
                status, _, _, _ = self.cgi(launcher_form(values))
                self.assertEqual(status, 200)
                self.assertEqual(self.backend.rows()[-1][2:], [text] * 6)
        self.assertEqual(len(self.backend.rows()), len(hostile))

    def test_characters_that_pages_escape_are_stored_verbatim_and_shown_escaped_everywhere(self):
        shown = ["Linux & more &amp (x86-64)", "AT&T Unix|Ünïcødé 火星", "Intel(R) Core(TM) i7 & co",
                 "&#60", "1 & 2", "Mesa & &gt"]
        values = dict(GOOD)
        for i, key in enumerate(KEYS[1:]):
            values[key] = shown[i]
        status, _, page, _ = self.cgi(launcher_form(values))
        self.assertEqual(status, 200)
        day = self.backend.rows()[0][0]
        self.assertIn(day, today_range())
        self.assertEqual(self.backend.rows(), [stored(values, day)])
        self.assertIn("<td>Linux &amp; more &amp;amp (x86-64)</td>", page)
        self.assertIn("<td>&amp;#60</td>", page)
        self.assertIn("<td>Mesa &amp; &amp;gt</td>", page)

        # The summary's tables and charts show the same values escaped.
        status, _, summary, _ = self.cgi(path_info="/summary", extra={"REMOTE_USER": "maker"})
        self.assertEqual(status, 200)
        self.assertIn("<td>&amp;#60</td>", summary)
        self.assertNotIn("<td>&#60</td>", summary)

        status, headers, text, _ = self.cgi(path_info="/summary.csv", extra={"REMOTE_USER": "maker"})
        self.assertEqual((status, headers["Content-Type"]), (200, "text/csv; charset=utf-8"))
        self.assertEqual(text, "day,version,os,cpu,cpuspeed,ncpu,glrenderer,mem\r\n"
                         + ",".join('"' + v.replace('"', '""') + '"' for v in stored(values, day)) + "\r\n")
        status, headers, text, _ = self.cgi(path_info="/summary.json", extra={"REMOTE_USER": "maker"})
        self.assertEqual((status, headers["Content-Type"]), (200, "application/json"))
        self.assertEqual(json.loads(text), {"from": "", "to": "", "reports": [dict(zip(rh.COLUMNS,
                                                                                       stored(values, day)))]})

    def test_exports_keep_formulas_text_and_the_page_gathers_the_rest_of_each_table(self):
        maker = {"REMOTE_USER": "maker"}
        formulas = dict(GOOD, os="=HYPERLINK(\"http://x\")", cpu="+1", cpuspeed="-1 MHz", ncpu="@1",
                        glrenderer="\tx", mem="8=8 GB")
        self.assertEqual(self.cgi(launcher_form(formulas))[0], 200)
        day = self.backend.rows()[0][0]
        status, _, text, _ = self.cgi(path_info="/summary.csv", extra=maker)
        self.assertEqual(status, 200)
        self.assertEqual(text.split("\r\n")[1], '"%s","1.4.3","\'=HYPERLINK(""http://x"")","\'+1","\'-1 MHz","\'@1",'
                                                 '"\'\tx","8=8 GB"' % day)
        # The JSON keeps the values as they are.
        status, _, text, _ = self.cgi(path_info="/summary.json", extra=maker)
        self.assertEqual(json.loads(text)["reports"][0]["os"], formulas["os"])

        for number in range(20):
            self.assertEqual(self.cgi(launcher_form(dict(GOOD, cpu="Processor %02d" % number)))[0], 200)
        status, _, page, _ = self.cgi(path_info="/summary", extra=maker)
        part = page[page.index('<section id="processors">'):]
        part = part[:part.index("</section>")]
        self.assertEqual(part.count("<tr><td>"), 13)
        self.assertIn("<tr><td>(9 others)</td><td class=\"n\">9</td>", part)

    def test_browser_and_plain_forms_store_the_same_row(self):
        # What a browser makes of the launcher's address: it percent-encodes what is not ASCII and
        # leaves the launcher's own escapes alone.
        values = dict(GOOD, os="Windows 98 Second Edition", cpu="AMD Athlon(tm) XP 2000+",
                      glrenderer="RADEON 9600 x86/SSE2 & more|less", mem="512 MB")
        browser = urllib.parse.quote(launcher_form(values), safe="%/:=&;()+,|")
        self.assertEqual(self.cgi(browser)[0], 200)
        self.assertEqual(self.cgi(plain_form(values.items()))[0], 200)
        rows = self.backend.rows()
        self.assertEqual(rows[0], stored(values, rows[0][0]))
        self.assertEqual(rows[1], rows[0])

    def test_privacy_no_address_cookie_agent_or_time_is_kept_or_logged(self):
        sender = {"REMOTE_ADDR": "203.0.113.77", "REMOTE_HOST": "sender.example.net", "HTTP_COOKIE": "id=c00k1e",
                  "HTTP_USER_AGENT": "SpyAgent/9.9", "HTTP_REFERER": "http://ref.example.org/"}
        status, _, _, log = self.cgi(launcher_form(GOOD), extra=sender)
        self.assertEqual(status, 200)
        self.assertEqual(log, "")
        self.assertEqual(self.backend.columns(), ["id"] + rh.COLUMNS)
        raw = self.backend.raw_bytes() + repr(self.backend.rows()).encode()
        for value in sender.values():
            self.assertNotIn(value.encode(), raw)
        self.assertRegex(self.backend.rows()[0][0], r"^\d{4}-\d{2}-\d{2}$")

    def test_summary_refuses_without_login_and_keeps_to_its_range(self):
        self.assertEqual(self.cgi(launcher_form(GOOD))[0], 200)
        for path in ("/summary", "/summary.csv", "/summary.json"):
            status, _, body, _ = self.cgi(path_info=path)
            self.assertEqual(status, 403, path)
            self.assertIn("<h1>Summary not shown</h1>", body)
            self.assertNotIn("Intel", body)
            self.assertNotIn("8 GB", body)
        maker = {"REMOTE_USER": "maker"}
        day = self.backend.rows()[0][0]
        status, _, page, _ = self.cgi("from=%s&to=%s" % (day, day), path_info="/summary", extra=maker)
        self.assertEqual(status, 200)
        self.assertIn('<p id="total">1 reports from %s to %s.' % (day, day), page)
        status, _, text, _ = self.cgi("from=2000-01-01&to=2000-12-31", path_info="/summary.json", extra=maker)
        self.assertEqual(json.loads(text)["reports"], [])
        for query, reason in (("from=yesterday", "A day is written YYYY-MM-DD."),
                              ("from=2026-01-01&user=x", "The summary takes only the days &quot;from&quot; and "
                                                         "&quot;to&quot;.")):
            status, _, page, _ = self.cgi(query, path_info="/summary", extra=maker)
            self.assertEqual(status, 400)
            self.assertIn(reason, page)
        status, _, page, _ = self.cgi(path_info="/other")
        self.assertEqual(status, 404)
        self.assertIn("<h1>Page not found</h1>\n<p class=\"error\">There is no such page.</p>", page)

    def test_schema_is_created_with_its_version_and_a_newer_one_is_refused(self):
        self.assertEqual(self.cgi(launcher_form(GOOD))[0], 200)
        self.assertEqual(self.backend.sql("SELECT version FROM schema_version"),
                         [(1,)] if BACKEND == "sqlite" else [("1",)])
        self.backend.set_schema_version(2)
        status, _, page, log = self.cgi(launcher_form(GOOD))
        self.assertEqual(status, 500)
        self.assertIn("The report could not be stored just now.", page)
        self.assertIn("the database has schema version 2, newer than this receiver's 1", log)
        self.assertEqual(len(self.backend.rows()), 1)

    @unittest.skipUnless(BACKEND == "sqlite", "an SQLite file's modes")
    def test_a_read_only_moment_stores_nothing_and_the_next_report_is_stored(self):
        path = self.backend.path
        self.assertEqual(self.cgi(launcher_form(GOOD), user="nobody")[0], 200)
        # The last connection to close empties the log and removes its files.
        reader = sqlite3.connect(path)
        reader.execute("SELECT count(*) FROM reports").fetchall()
        reader.close()
        self.assertFalse(os.path.exists(path + "-shm"))
        os.chmod(path, 0o444)
        status, _, page, log = self.cgi(launcher_form(dict(GOOD, cpu="read-only")), user="nobody")
        self.assertEqual(status, 500)
        self.assertIn("The report could not be stored just now.", page)
        self.assertIn(path + " is read-only for this process; nothing was stored", log)
        self.assertFalse(os.path.exists(path + "-shm"))
        os.chmod(path, 0o644)
        self.assertEqual(self.cgi(launcher_form(dict(GOOD, cpu="writable")), user="nobody")[0], 200)
        # A shared-memory file left read-only (by a receiver before this one) is named, not written through.
        os.chmod(path + "-shm", 0o444)
        status, _, _, log = self.cgi(launcher_form(dict(GOOD, cpu="shm read-only")), user="nobody")
        self.assertEqual(status, 500)
        self.assertIn(path + "-shm is not writable for this process; nothing was stored", log)
        os.chmod(path + "-shm", 0o644)
        self.assertEqual(self.cgi(launcher_form(dict(GOOD, cpu="again")), user="nobody")[0], 200)
        self.assertEqual([r[3] for r in self.backend.rows()], [GOOD["cpu"], "writable", "again"])

    @unittest.skipUnless(BACKEND == "sqlite", "SQLite's log")
    def test_a_reader_holding_a_transaction_delays_no_report_and_the_log_stays_short(self):
        self.assertEqual(self.cgi(launcher_form(GOOD))[0], 200)
        reader = sqlite3.connect(self.backend.path, isolation_level=None)
        reader.execute("BEGIN")
        reader.execute("SELECT count(*) FROM reports").fetchall()

        def send(number):
            started = time.monotonic()
            status = self.cgi(launcher_form(dict(GOOD, cpu="held %d" % number)))[0]
            return status, time.monotonic() - started

        # Four at once, as a busy server runs them; the log passes its checkpoint length meanwhile.
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            answers = list(pool.map(send, range(40)))
        reader.execute("COMMIT")
        reader.close()
        # A wait for the reader lasted the whole busy timeout (30 s); a report takes milliseconds.
        self.assertEqual([status for status, _ in answers], [200] * 40)
        self.assertLess(max(seconds for _, seconds in answers), 10, answers)
        self.assertEqual(len(self.backend.rows()), 41)
        # Once the reader is gone the checkpoints let the log start over: it never holds much more
        # than a checkpoint's length.
        for number in range(60):
            self.assertEqual(self.cgi(launcher_form(dict(GOOD, cpu="steady %d" % number)))[0], 200)
        with sqlite3.connect(self.backend.path) as db:
            _, log_frames, _ = db.execute("PRAGMA wal_checkpoint(PASSIVE)").fetchone()
        self.assertLess(log_frames, 100)

    def test_first_reports_arriving_together_create_the_schema_once(self):
        env = dict(os.environ, REQUEST_METHOD="GET", **self.backend.environment())
        writers = []
        for number in range(16):
            env["QUERY_STRING"] = launcher_form(dict(GOOD, cpu="first %d" % number))
            writers.append(subprocess.Popen([PROGRAM], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE))
        for writer in writers:
            out, err = writer.communicate(timeout=120)
            self.assertTrue(out.startswith(b"Status: 200 OK\r\n"), err)
        self.assertEqual(sorted(r[3] for r in self.backend.rows()), sorted("first %d" % n for n in range(16)))

    def test_writers_killed_mid_way_leave_whole_rows_and_the_next_report_is_stored(self):
        env = dict(os.environ, REQUEST_METHOD="GET", **self.backend.environment())
        self.assertEqual(self.cgi(launcher_form(GOOD))[0], 200)
        rng = random.Random(30)
        started = 0
        for _ in range(8):
            batch = []
            for _ in range(10):
                env["QUERY_STRING"] = launcher_form(dict(GOOD, cpu="killed %d" % started))
                started += 1
                batch.append(subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL,
                                              stderr=subprocess.DEVNULL))
            for process in batch:
                time.sleep(rng.uniform(0, 0.01))
                process.send_signal(signal.SIGKILL)
            for process in batch:
                process.wait()
        self.assertTrue(self.backend.consistent())
        rows = self.backend.rows()
        self.assertLessEqual(len(rows), started + 1)
        for row in rows[1:]:
            self.assertEqual(row[:3] + row[4:], stored(GOOD, row[0])[:3] + stored(GOOD, row[0])[4:])
        status, _, _, _ = self.cgi(launcher_form(dict(GOOD, cpu="after")))
        self.assertEqual(status, 200)
        self.assertEqual(self.backend.rows()[-1][3], "after")
        self.assertEqual(self.backend.rows()[:-1], rows)


class Unconfigured(unittest.TestCase):
    def test_without_a_database_nothing_is_stored_and_the_log_says_why(self):
        class Nothing:
            def environment(self):
                return {}
        status, _, page, log = rh.run_cgi(PROGRAM, Nothing(), launcher_form(GOOD))
        self.assertEqual(status, 500)
        self.assertIn("Nothing was stored.", page)
        self.assertIn("lmw_report.cgi: no database is set: LMW_REPORT_DATABASE", log)
        status, _, page, _ = rh.run_cgi(PROGRAM, Nothing(), path_info="/summary", extra={"REMOTE_USER": "maker"})
        self.assertEqual(status, 500)
        self.assertIn("<h1>Summary not shown</h1>\n<p class=\"error\">The reports could not be read just now.</p>",
                      page)


if __name__ == "__main__":
    unittest.main()

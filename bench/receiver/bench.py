#!/usr/bin/env python3
"""The receiver's costs through lighttpd, side by side in one run:
  - per report: ab with 2,000 requests (1 client, then 32 at once) against the floor, a CGI that only
    answers "ok" under the same server, and against the receiver on SQLite and on PostgreSQL;
  - the summary page, its CSV and its JSON at 100,000 and at 1,000,000 stored reports on each database
    (one in ten with a processor name of its own): time, answer size and the program's peak memory.
    bench.py LMW_REPORT_CGI OK_FLOOR_CGI [--exports-only]"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "receiver"))
import receiver_harness as rh  # noqa: E402

PROGRAM, FLOOR = sys.argv[1], sys.argv[2]
QUERY = ("product=StarglassMarsDemo-1.4.3%26amp;os=Debian%20GNU/Linux%2012%20(bookworm),%20Linux%206.1.0"
         "%26amp;cpu=Intel(R)%20Core(TM)%20i5-8250U%20CPU%20@%201.60GHz%26amp;cpuspeed=1800%20MHz%26amp;ncpu=8"
         "%26amp;glrenderer=Mesa%20Intel(R)%20UHD%20Graphics%20620%20(KBL%20GT2)%26amp;mem=16%20GB")


def ab(url, concurrency, requests=2000):
    out = subprocess.run(["ab", "-q", "-n", str(requests), "-c", str(concurrency), url], capture_output=True,
                         text=True, timeout=1800).stdout
    failed = int(re.search(r"Failed requests:\s+(\d+)", out).group(1))
    non2xx = re.search(r"Non-2xx responses:\s+(\d+)", out)
    mean = float(re.search(r"Time per request:\s+([\d.]+) \[ms\] \(mean, across", out).group(1))
    return mean, failed + (int(non2xx.group(1)) if non2xx else 0)


def fill(backend, count, seed=1):
    rng = random.Random(seed)
    systems = ["Microsoft Windows XP Professional Service Pack 2 (Build 2600)", "Windows 98 Second Edition",
               "Debian GNU/Linux 12 (bookworm), Linux 6.1.0", "Microsoft Windows 2000 Professional"]
    cpus = ["Intel(R) Pentium(R) 4 CPU 2.40GHz", "AMD Athlon(tm) XP 2000+", "Intel(R) Core(TM)2 CPU 6600",
            "VIA Nehemiah", "AMD Ryzen 5 3600 6-Core Processor"]
    renderers = ["GeForce4 MX 440/AGP/SSE2", "RADEON 9600 x86/SSE2", "Intel 865G", "GDI Generic",
                 "llvmpipe (LLVM 15.0.6, 256 bits)", "NVIDIA GeForce RTX 3060/PCIe/SSE2"]
    rows = []
    for i in range(count):
        cpu = rng.choice(cpus) if rng.random() < 0.9 else "Engineering sample %d-%d" % (seed, i)
        rows.append(("2026-%02d-%02d" % (rng.randint(1, 12), rng.randint(1, 28)), rng.choice(["1.4.3", "1.4.2", "1.5"]),
                     rng.choice(systems), cpu, "%d MHz" % rng.randint(400, 4000),
                     str(rng.choice([1, 1, 2, 4, 8, 16])), rng.choice(renderers),
                     rng.choice(["128 MB", "257 MB", "512 MB", "1 GB", "2 GB", "8 GB", "16 GB", "32 GB"])))
    if backend.name == "sqlite":
        import sqlite3
        with sqlite3.connect(backend.path) as db:
            db.executemany("INSERT INTO reports (" + ",".join(rh.COLUMNS) + ") VALUES (?,?,?,?,?,?,?,?)", rows)
    else:
        data = "".join("\t".join(r) + "\n" for r in rows)
        subprocess.run(["psql", "-X", "-q", "-d", backend.connection(), "-c",
                        "COPY reports (" + ",".join(rh.COLUMNS) + ") FROM STDIN"], input=data.encode(), check=True)


def export_cost(backend, path):
    """The program run as the web server runs it for the maker: seconds, bytes written, peak memory (MB).
    GNU time starts it: a program started straight from this one would count this one's memory as its own."""
    env = {"PATH": "/usr/bin:/bin", "GATEWAY_INTERFACE": "CGI/1.1", "REQUEST_METHOD": "GET", "QUERY_STRING": "",
           "SCRIPT_NAME": "/cgi-bin/lmw_report.cgi", "PATH_INFO": path, "REMOTE_USER": "maker"}
    env.update(backend.environment())
    with tempfile.NamedTemporaryFile("r") as peak:
        start = time.perf_counter()
        process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak.name, PROGRAM], stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, env=env)
        size = 0
        while True:
            chunk = process.stdout.read(1 << 16)
            if not chunk:
                break
            size += len(chunk)
        assert process.wait() == 0
        seconds = time.perf_counter() - start
        return seconds, size, int(peak.read().split()[-1]) / 1024


def exports(results):
    for name in ("sqlite", "postgres"):
        backend = rh.make_backend(name)
        try:
            rh.run_cgi(PROGRAM, backend, QUERY)  # creates the schema
            stored = 1
            for size in (100000, 1000000):
                fill(backend, size - stored, seed=size)
                stored = size
                for path in ("/summary", "/summary.csv", "/summary.json"):
                    seconds, length, peak = export_cost(backend, path)
                    results.append("%-8s %-13s at %9s reports: %6.2f s  %8.1f MB written  peak memory %6.1f MB"
                                   % (name, path, format(size, ","), seconds, length / 1e6, peak))
                    print(results[-1], flush=True)
        finally:
            backend.close()


def main():
    results = []
    if "--exports-only" in sys.argv:
        exports(results)
        return
    for name in ("sqlite", "postgres"):
        backend = rh.make_backend(name)
        # The floor is always a CGI; the receiver as a CGI and as a FastCGI program under the same server.
        server = rh.Lighttpd(PROGRAM, backend, extra_cgi={"ok_floor.cgi": FLOOR})
        fastcgi = rh.Lighttpd(PROGRAM, backend, extra_cgi={"ok_floor.cgi": FLOOR}, fastcgi=True)
        try:
            for concurrency in (1, 32):
                floor, floor_bad = ab(server.url("/cgi-bin/ok_floor.cgi"), concurrency)
                for form, where in (("CGI", server), ("FastCGI", fastcgi)):
                    report, report_bad = ab(where.url("/cgi-bin/lmw_report.cgi?" + QUERY), concurrency)
                    results.append("%-8s c=%-2d  floor %.2f ms  receiver (%s) %.2f ms  ratio %.2f  (failed: %d / %d)"
                                   % (name, concurrency, floor, form, report, report / floor, floor_bad, report_bad))
                    print(results[-1], flush=True)
        finally:
            fastcgi.close()
            server.close()
            backend.close()
    exports(results)
    print("\n".join(["", "load average: " + open("/proc/loadavg").read().strip()]))


if __name__ == "__main__":
    main()

"""Real parts for the receiver's tests: the CGI run as a web server runs it, an SQLite file or a private
PostgreSQL cluster behind it, and lighttpd on a loopback port of its own. Everything started here is
stopped by its own cleanup, also when a test fails."""
import csv
import io
import os
import pwd
import shutil
import signal
import socket
import sqlite3
import subprocess
import tempfile
import time

PG_BIN = "/usr/lib/postgresql/15/bin"
COLUMNS = ["day", "version", "os", "cpu", "cpuspeed", "ncpu", "glrenderer", "mem"]


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


class SqliteBackend:
    name = "sqlite"

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="receiver-sqlite-")
        # lighttpd's CGI children may run as another user: the folder takes the WAL's files too.
        os.chmod(self.folder, 0o777)
        self.path = os.path.join(self.folder, "reports.sqlite")

    def environment(self):
        return {"LMW_REPORT_DATABASE": self.path}

    def sql(self, statement):
        with sqlite3.connect(self.path, timeout=30) as db:
            return db.execute(statement).fetchall()

    def rows(self):
        if not os.path.exists(self.path):
            return []
        return [list(r) for r in self.sql("SELECT " + ",".join(COLUMNS) + " FROM reports ORDER BY id")]

    def columns(self):
        return [r[1] for r in self.sql("PRAGMA table_info(reports)")]

    def set_schema_version(self, version):
        self.sql("UPDATE schema_version SET version = %d" % version)

    def consistent(self):
        return self.sql("PRAGMA integrity_check") == [("ok",)]

    def raw_bytes(self):
        data = b""
        for suffix in ("", "-wal", "-shm"):
            if os.path.exists(self.path + suffix):
                with open(self.path + suffix, "rb") as f:
                    data += f.read()
        return data

    def log_tail(self):
        return ""

    def reset(self):
        for suffix in ("", "-wal", "-shm"):
            if os.path.exists(self.path + suffix):
                os.remove(self.path + suffix)

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


class PostgresBackend:
    """A cluster of the test's own: its data and socket folder in a private temporary folder, no TCP
    port, run as an unprivileged user (the server refuses root); made with initdb, run by postgres itself
    rather than pg_ctl, so that it is this process's child."""
    name = "postgres"

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="receiver-pg-")
        os.chmod(self.folder, 0o755)
        self.data = os.path.join(self.folder, "data")
        self.log = os.path.join(self.folder, "server.log")
        self.started = False
        self.user = None
        if os.geteuid() == 0:
            self.user = pwd.getpwnam("postgres")
            os.chown(self.folder, self.user.pw_uid, self.user.pw_gid)
        self._as_owner([PG_BIN + "/initdb", "-D", self.data, "-U", "postgres", "--auth=trust", "-E", "UTF8",
                        "--locale=C.UTF-8"])
        # The server in the foreground as this process's child, which it does not outlive even when the
        # test is killed (the signal is set after the change of user, which would clear it).
        with open(self.log, "ab") as log:
            self.server = subprocess.Popen(
                self._owner_prefix() + ["setpriv", "--pdeathsig", "KILL", "--", PG_BIN + "/postgres", "-D", self.data,
                                        "-c", "listen_addresses=", "-c", "unix_socket_directories=" + self.folder,
                                        "-c", "fsync=off", "-c", "max_connections=60"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log, cwd=self.folder)
        wait_for(self._ready, 60, "the PostgreSQL server")
        self.started = True

    def _owner_prefix(self):
        if not self.user:
            return []
        return ["setpriv", "--reuid=%d" % self.user.pw_uid, "--regid=%d" % self.user.pw_gid, "--clear-groups", "--"]

    def _ready(self):
        if self.server.poll() is not None:
            raise AssertionError("PostgreSQL ended: " + self.log_tail())
        return subprocess.run(["psql", "-X", "-d", self.connection(), "-c", "SELECT 1"], capture_output=True,
                              timeout=60).returncode == 0

    def _as_owner(self, command):
        subprocess.run(self._owner_prefix() + command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120,
                       cwd=self.folder)

    def connection(self):
        return "host=%s dbname=postgres user=postgres" % self.folder

    def environment(self):
        return {"LMW_REPORT_POSTGRES": self.connection()}

    def sql(self, statement):
        result = subprocess.run(["psql", "-X", "--csv", "-v", "ON_ERROR_STOP=1", "-d", self.connection(), "-c",
                                 statement], capture_output=True, timeout=60)
        if result.returncode != 0:
            raise AssertionError("psql: " + result.stderr.decode(errors="replace"))
        table = list(csv.reader(io.StringIO(result.stdout.decode())))
        return [tuple(r) for r in table[1:]]

    def _has_reports(self):
        return self.sql("SELECT to_regclass('reports') IS NOT NULL") == [("t",)]

    def rows(self):
        if not self._has_reports():
            return []
        return [list(r) for r in self.sql("SELECT " + ",".join(COLUMNS) + " FROM reports ORDER BY id")]

    def columns(self):
        return [r[0] for r in self.sql("SELECT column_name FROM information_schema.columns WHERE table_name = "
                                       "'reports' ORDER BY ordinal_position")]

    def set_schema_version(self, version):
        self.sql("UPDATE schema_version SET version = %d" % version)

    def consistent(self):
        # Every row whole: no column of any row is missing.
        return self.sql("SELECT count(*) FROM reports WHERE " + " OR ".join(c + " IS NULL" for c in COLUMNS)) == [("0",)]

    def raw_bytes(self):
        return b""

    def log_tail(self):
        with open(self.log, errors="replace") as f:
            return f.read()[-3000:]

    def reset(self):
        self.sql("DROP TABLE IF EXISTS reports, schema_version")

    def close(self):
        if self.started:
            self.server.send_signal(signal.SIGQUIT)  # immediate shutdown
            try:
                self.server.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()
            self.started = False
        shutil.rmtree(self.folder, ignore_errors=True)


def make_backend(name):
    return SqliteBackend() if name == "sqlite" else PostgresBackend()


def run_cgi(program, backend, query="", method="GET", path_info=None, body=b"", extra=None, user=None):
    """Runs the CGI as a web server would (RFC 3875): its request in the environment, a body on its
    standard input; as user when given (file modes bind only other users than root). Returns (status,
    headers, body, stderr)."""
    env = {"PATH": "/usr/bin:/bin", "GATEWAY_INTERFACE": "CGI/1.1", "REQUEST_METHOD": method,
           "QUERY_STRING": query, "SCRIPT_NAME": "/cgi-bin/lmw_report.cgi", "SERVER_PROTOCOL": "HTTP/1.1"}
    if path_info is not None:
        env["PATH_INFO"] = path_info
    if body:
        env["CONTENT_LENGTH"] = str(len(body))
        env["CONTENT_TYPE"] = "application/x-www-form-urlencoded"
    env.update(backend.environment())
    env.update(extra or {})
    command = [program]
    if user:
        command = ["setpriv", "--reuid", user, "--regid", str(pwd.getpwnam(user).pw_gid), "--clear-groups",
                   "--"] + command
    result = subprocess.run(command, input=body, capture_output=True, env=env, timeout=120)
    head, _, content = result.stdout.partition(b"\r\n\r\n")
    headers = dict(line.split(": ", 1) for line in head.decode().split("\r\n") if ": " in line)
    status = int(headers.get("Status", "0").split()[0])
    return status, headers, content.decode("utf-8", errors="replace"), result.stderr.decode(errors="replace")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Lighttpd:
    """lighttpd in the foreground on 127.0.0.1 and a free port, running the receiver at
    /cgi-bin/lmw_report.cgi (as a CGI, or kept running as a FastCGI program), with a password on the
    summary (user "maker")."""
    USER, PASSWORD = "maker", "red planet"

    def __init__(self, program, backend, extra_cgi=None, fastcgi=False):
        self.folder = tempfile.mkdtemp(prefix="receiver-httpd-")
        os.chmod(self.folder, 0o755)
        cgi_bin = os.path.join(self.folder, "htdocs", "cgi-bin")
        os.makedirs(cgi_bin)
        shutil.copy(program, os.path.join(cgi_bin, "lmw_report.cgi"))
        for name, source in (extra_cgi or {}).items():
            shutil.copy(source, os.path.join(cgi_bin, name))
        subprocess.run(["htpasswd", "-c", "-b", "-B", os.path.join(self.folder, "htpasswd"), self.USER,
                        self.PASSWORD], check=True, capture_output=True, timeout=60)
        self.process = None
        environment = ", ".join('"%s" => "%s"' % item for item in backend.environment().items())
        # Another test may take a free port between the look and lighttpd's bind: a few tries.
        for _ in range(5):
            self.port = free_port()
            with open(os.path.join(self.folder, "lighttpd.conf"), "w") as conf:
                settings = {"root": os.path.join(self.folder, "htdocs"), "port": self.port,
                            "folder": self.folder, "environment": environment}
                conf.write(CONFIG % settings + (FASTCGI_CONFIG % settings if fastcgi else ""))
            # The CGI's standard error reaches the server's: kept in a file, never a pipe that could fill.
            with open(os.path.join(self.folder, "stderr.log"), "ab") as stderr:
                self.process = subprocess.Popen(["setpriv", "--pdeathsig", "KILL", "--", "lighttpd", "-D", "-f",
                                                 os.path.join(self.folder, "lighttpd.conf")],
                                                stdout=subprocess.DEVNULL, stderr=stderr)
            if self._wait_listening():
                return
            self.process.kill()
            self.process.wait()
        raise AssertionError("lighttpd did not start: " + self.error_log())

    def _wait_listening(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and self.process.poll() is None:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return True
            except OSError:
                time.sleep(0.05)
        return False

    def program_descriptors(self):
        """The open descriptors of the receiver's kept FastCGI processes, in all."""
        program = os.path.join(self.folder, "htdocs", "cgi-bin", "lmw_report.cgi")
        count = 0
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                if os.readlink("/proc/%s/exe" % pid) == program:
                    count += len(os.listdir("/proc/%s/fd" % pid))
            except OSError:
                pass
        return count

    def url(self, path="/cgi-bin/lmw_report.cgi"):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def error_log(self):
        """The server's error log and its standard error, where the CGI's complaints go."""
        text = ""
        for name in ("error.log", "stderr.log"):
            if os.path.exists(os.path.join(self.folder, name)):
                with open(os.path.join(self.folder, name), errors="replace") as f:
                    text += f.read()
        return text

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


CONFIG = """
server.modules = ("mod_auth", "mod_authn_file", "mod_setenv", "mod_fastcgi", "mod_cgi")
server.document-root = "%(root)s"
server.bind = "127.0.0.1"
server.port = %(port)d
server.errorlog = "%(folder)s/error.log"
server.max-worker = 0
server.max-request-field-size = 16384
# lighttpd refuses an encoded control character anywhere in an address by default; the receiver takes a
# tab in a value (processor names hold them) and refuses the other controls itself.
server.http-parseopts = ("header-strict" => "enable", "host-strict" => "enable", "host-normalize" => "enable",
                         "url-normalize-unreserved" => "enable", "url-normalize-required" => "enable",
                         "url-ctrls-reject" => "disable", "url-path-2f-decode" => "enable",
                         "url-path-dotseg-remove" => "enable")
mimetype.assign = (".html" => "text/html")
setenv.add-environment = ( %(environment)s )
$HTTP["url"] =~ "^/cgi-bin/" { cgi.assign = ( ".cgi" => "" ) }
auth.backend = "htpasswd"
auth.backend.htpasswd.userfile = "%(folder)s/htpasswd"
$HTTP["url"] =~ "^/cgi-bin/lmw_report\\.cgi/summary" {
  auth.require = ( "" => ("method" => "basic", "realm" => "Reports", "require" => "valid-user") )
}
"""
# The receiver kept running by lighttpd, two processes, the rest of the path after its name as PATH_INFO.
# Only the program's own address: fastcgi.server alone takes every address it begins.
FASTCGI_CONFIG = """
$HTTP["url"] =~ "^/cgi-bin/lmw_report\\.cgi(/|$)" {
  fastcgi.server = ( "/cgi-bin/lmw_report.cgi" => ( (
    "socket" => "%(folder)s/lmw_report.socket",
    "bin-path" => "%(root)s/cgi-bin/lmw_report.cgi",
    "bin-environment" => ( %(environment)s ),
    "max-procs" => 2,
    "check-local" => "disable"
  ) ) )
}
"""


def browser_dom(url, timeout=180):
    """What headless Chromium shows for url, as its document tree; a fresh profile each time."""
    profile = tempfile.mkdtemp(prefix="receiver-chromium-")
    try:
        result = subprocess.run(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile, "--dump-dom", url],
            stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
        if result.returncode != 0:
            raise AssertionError("chromium: status %d: %s" % (result.returncode, result.stderr[-2000:]))
        return result.stdout.decode("utf-8", errors="replace")
    finally:
        shutil.rmtree(profile, ignore_errors=True)

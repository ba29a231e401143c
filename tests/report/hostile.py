"""Hostile surroundings made for real, for tests that run as root in private namespaces: a network
share whose server is gone (a FUSE file system of type fuse.sshfs that never answers a space query),
a name server that reads queries and never answers, and an X server stopped with SIGSTOP."""
import atexit
import ctypes
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
libc = ctypes.CDLL(None, use_errno=True)


def enter_namespaces(flags):
    """Runs the rest of this process in new namespaces (CLONE_NEW* flags, mount propagation private);
    exits with SKIP, saying why, where the kernel refuses them."""
    if os.geteuid() != 0:
        print("skipped: private namespaces need root", flush=True)
        sys.exit(SKIP)
    if libc.unshare(flags) != 0:
        print(f"skipped: the kernel refuses new namespaces: {os.strerror(ctypes.get_errno())}", flush=True)
        sys.exit(SKIP)
    if flags & CLONE_NEWNS:
        mount(None, "/", None, MS_REC | MS_PRIVATE)


CLONE_NEWNS, CLONE_NEWUTS, CLONE_NEWNET = 0x20000, 0x4000000, 0x40000000
MS_BIND, MS_REC, MS_PRIVATE, MNT_DETACH = 0x1000, 0x4000, 0x40000, 2


def mount(source, target, kind, flags=0, data=None):
    enc = lambda s: None if s is None else s.encode()
    if libc.mount(enc(source), enc(target), enc(kind), ctypes.c_ulong(flags), enc(data)) != 0:
        raise OSError(ctypes.get_errno(), f"mount {target}: {os.strerror(ctypes.get_errno())}")


def become_subreaper():
    """Orphans of the programs under test become this process's children, so that a test can see that
    none is left running."""
    PR_SET_CHILD_SUBREAPER = 36
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl")


def wait_for_no_children(bound):
    """True once every child of this process has ended and been reaped, within bound seconds."""
    end = time.monotonic() + bound
    while time.monotonic() < end:
        try:
            while os.waitpid(-1, os.WNOHANG)[0] != 0:
                pass
        except ChildProcessError:
            return True
        time.sleep(0.02)
    return False


def children():
    mine = str(os.getpid())
    found = []
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                if fields[1] == mine:
                    found.append(pid)
            except OSError:
                pass
    return found


class DeadShare:
    """A FUSE mount (fuse.sshfs unless told) whose space query never returns; with lookups_hang, no
    look-up of a name inside it returns either, so that any path below its folder waits for good.
    Everything else it answers or refuses."""
    FUSE_LOOKUP, FUSE_GETATTR, FUSE_OPEN, FUSE_READ, FUSE_STATFS, FUSE_RELEASE, FUSE_FLUSH = 1, 3, 14, 15, 17, 18, 25
    FUSE_INIT, FUSE_INTERRUPT = 26, 36
    IMAGE = "disk.img"

    def __init__(self, source="deadhost:/share", kind="fuse.sshfs", lookups_hang=False, image=None):
        """image: the bytes of a file IMAGE that the share serves (uncached), and space queries answered,
        until stop_reading()."""
        self.folder = tempfile.mkdtemp(prefix="sg-dead-share-")
        self.kind = kind
        self.statfs_requests = 0
        self.lookups = 0
        self.lookups_hang = lookups_hang
        self.image = image
        self.reads_hang = False
        self.waiting_reads = 0
        self.fd = os.open("/dev/fuse", os.O_RDWR)
        mount(source, self.folder, kind, 0,
              f"fd={self.fd},rootmode=40000,user_id=0,group_id=0,allow_other")
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    @staticmethod
    def _reply(fd, unique, error=0, body=b""):
        os.write(fd, struct.pack("<IiQ", 16 + len(body), error, unique) + body)

    def _serve(self):
        fd = self.fd
        while True:
            try:
                request = os.read(fd, 1 << 20)
            except OSError:
                return  # aborted or unmounted
            _, opcode, unique, node = struct.unpack_from("<IIQQ", request)
            try:
                if opcode == self.FUSE_INIT:
                    self._reply(fd, unique, 0, struct.pack("<IIIIHHIIHHI7I", 7, 31, 0, 0, 0, 0, 65536, 1, 0, 0, 0,
                                                       *[0] * 7))
                elif opcode == self.FUSE_GETATTR and node == 1:
                    attr = struct.pack("<QQQQQQIIIIIIIIII", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0o40755, 2, 0, 0, 0, 4096, 0)
                    self._reply(fd, unique, 0, struct.pack("<QII", 0, 0, 0) + attr)
                elif opcode == self.FUSE_STATFS and self.image is not None and not self.reads_hang:
                    # Still there while a drive is made from its image (the loop device asks).
                    self._reply(fd, unique, 0, struct.pack("<QQQQQIIII6I", 0, 0, 0, 0, 0, 4096, 255, 4096, 0,
                                                           *[0] * 6))
                elif opcode == self.FUSE_STATFS:
                    self.statfs_requests += 1  # never answered: the server has gone away
                elif opcode == self.FUSE_LOOKUP and self.lookups_hang:
                    self.lookups += 1
                elif opcode == self.FUSE_LOOKUP and self.image is not None:
                    if request[40:].split(b"\0", 1)[0].decode() == self.IMAGE:
                        self._reply(fd, unique, 0, struct.pack("<QQQQII", 2, 0, 0, 0, 0, 0) + self._image_attr())
                    else:
                        self._reply(fd, unique, -2)  # ENOENT
                elif opcode == self.FUSE_GETATTR and node == 2 and self.image is not None:
                    self._reply(fd, unique, 0, struct.pack("<QII", 0, 0, 0) + self._image_attr())
                elif opcode == self.FUSE_OPEN and node == 2:
                    self._reply(fd, unique, 0, struct.pack("<QII", 1, 1, 0))  # FOPEN_DIRECT_IO: nothing cached
                elif opcode == self.FUSE_READ and node == 2:
                    if self.reads_hang:
                        self.waiting_reads += 1
                    else:
                        _, offset, size = struct.unpack_from("<QQI", request, 40)
                        self._reply(fd, unique, 0, self.image[offset:offset + size])
                elif opcode in (self.FUSE_RELEASE, self.FUSE_FLUSH):
                    self._reply(fd, unique)
                elif opcode != self.FUSE_INTERRUPT:
                    self._reply(fd, unique, -38)  # ENOSYS
            except OSError:
                return

    def _image_attr(self):
        blocks = (len(self.image) + 511) // 512
        return struct.pack("<QQQQQQIIIIIIIIII", 2, len(self.image), blocks, 0, 0, 0, 0, 0, 0, 0o100644, 1, 0, 0, 0,
                           4096, 0)

    def stop_reading(self):
        """From now on no read of the image and no space query returns: its server has gone away."""
        self.reads_hang = True

    def connection(self):
        """The FUSE connection number of the mount, from the mount table (asking the share would hang)."""
        with open("/proc/self/mountinfo") as f:
            for line in f:
                fields = line.split()
                if fields[4] == self.folder:
                    return int(fields[2].split(":")[1])
        raise LookupError(self.folder)

    def abort_and_unmount(self):
        """Ends every request the share holds, as the connection's abort file does, then unmounts it (once)."""
        if self.fd is None:
            return
        connections = "/sys/fs/fuse/connections"
        if not os.listdir(connections):
            mount("fusectl", connections, "fusectl")
        with open(f"{connections}/{self.connection()}/abort", "w") as f:
            f.write("1")
        libc.umount2(self.folder.encode(), MNT_DETACH)
        os.close(self.fd)
        self.fd = None
        self.thread.join(10)
        os.rmdir(self.folder)


class WithDeadShare:
    """Test-case mixin: a dead share for each test as self.share (made with SHARE's arguments), aborted and
    unmounted when the test ends, however it ends, or earlier by end_share(); more FUSE mounts made by
    another_mount() end with it, the last made first."""
    SHARE = {}

    def setUp(self):
        super().setUp()
        self.share = DeadShare(**self.SHARE)
        self.more = []
        self.addCleanup(self.end_share)

    def another_mount(self, **arguments):
        mount = DeadShare(**arguments)
        self.more.append(mount)
        return mount

    def end_share(self):
        while self.more:
            self.more.pop().abort_and_unmount()
        if self.share:
            self.share.abort_and_unmount()
            self.share = None


class SilentNameServer:
    """In new UTS, network and mount namespaces: a host name that /etc/hosts lacks, and a resolver
    pointed at a loopback socket that reads every query and answers none."""

    def __init__(self, address="127.0.0.53"):
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
        socket.sethostname("sg-silent-host")
        self.files = tempfile.mkdtemp(prefix="sg-silent-dns-")
        # The bind mounts end with the namespace; the files are the test's to remove.
        atexit.register(shutil.rmtree, self.files, True)
        for name, text in (("hosts", "127.0.0.1 localhost\n"), ("resolv.conf", f"nameserver {address}\n"),
                           ("nsswitch.conf", "hosts: files dns\n")):
            path = os.path.join(self.files, name)
            with open(path, "w") as f:
                f.write(text)
            mount(path, "/etc/" + name, None, MS_BIND)
        self.queries = 0
        self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.udp.bind((address, 53))
        self.tcp = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.tcp.bind((address, 53))
        self.tcp.listen(16)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            self.udp.recv(4096)
            self.queries += 1


class StalledDisplay:
    """An Xvfb of this test's own, stopped with SIGSTOP once it is ready: it takes connections and
    answers nothing."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-noreset"],
                                       pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.server.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        os.kill(self.server.pid, signal.SIGSTOP)

    def end(self):
        os.kill(self.server.pid, signal.SIGCONT)
        self.server.terminate()
        self.server.wait(30)


NSS_WRAPPER = "/usr/lib/x86_64-linux-gnu/libnss_wrapper.so"


def passwd_on(folder):
    """An environment in which the password and group databases are files in folder, through Debian's
    nss_wrapper (None where it is not installed). The sanitizer runtime accepts being loaded after it."""
    if not os.path.exists(NSS_WRAPPER):
        return None
    return dict(os.environ, LD_PRELOAD=NSS_WRAPPER, NSS_WRAPPER_DISABLE_DEEPBIND="1",
                NSS_WRAPPER_PASSWD=os.path.join(folder, "passwd"), NSS_WRAPPER_GROUP=os.path.join(folder, "group"),
                ASAN_OPTIONS="verify_asan_link_order=0:" + os.environ.get("ASAN_OPTIONS", ""))


def run_timed(arguments, env=None, bound=20, rescue=None):
    """Runs a program by its argument vector; its status, its output text (read to its end, so a helper
    still holding the output counts) and the time taken in seconds. A program still running after bound
    seconds fails the run: rescue() first frees what it may hang on, then it is killed."""
    start = time.monotonic()
    process = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    try:
        out, _ = process.communicate(timeout=bound)
    except subprocess.TimeoutExpired:
        if rescue:
            rescue()
        process.kill()
        process.communicate()
        raise AssertionError(f"{arguments} did not end within {bound} s")
    return process.returncode, out.decode("utf-8", "replace"), time.monotonic() - start

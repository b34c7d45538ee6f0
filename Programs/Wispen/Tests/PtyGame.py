"""The game on a pseudo-terminal, for the terminal tests: this process becomes the session leader
of a new pseudo-terminal and runs the game as its foreground job, as a shell would, so that
Ctrl-C, Ctrl-Z and the window size reach it as they do from a real terminal. Every wait is
bounded; every process started here is ended by its pid."""
import fcntl
import os
import select
import signal
import struct
import sys
import termios
import time

WAIT = 20.0  # seconds for any one step
LEAVE_SCREEN = b"\x1b[?1049l"


class Failure(Exception):
    pass


def check(cond, text):
    if not cond:
        raise Failure(text)


def modes(fd):
    return termios.tcgetattr(fd)[:6]  # the flags and speeds


def set_size(master, rows, cols):
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


class Game:
    """One game process on the slave side. With foreground, it is the terminal's foreground job;
    with no_ctty, it runs in a session of its own, without a controlling terminal; stdin, when
    given, is its input instead of the slave."""

    def __init__(self, slave, master, args, foreground=True, no_ctty=False, stdin=None):
        self.slave, self.master = slave, master
        self.out = b""
        self.status = None
        self.pid = os.fork()
        if self.pid == 0:
            try:
                if no_ctty:
                    os.setsid()
                else:
                    os.setpgid(0, 0)
                for fd in (0, 1, 2):
                    os.dup2(stdin if fd == 0 and stdin is not None else slave, fd)
                os.execv(args[0], args)
            finally:
                os._exit(127)
        if not no_ctty:
            os.setpgid(self.pid, self.pid)
            if foreground:
                os.tcsetpgrp(slave, self.pid)

    def read_some(self, timeout):
        r, _, _ = select.select([self.master], [], [], timeout)
        if not r:
            return False
        try:
            chunk = os.read(self.master, 65536)
        except OSError:
            return False
        self.out += chunk
        return bool(chunk)

    def read_until(self, what, since=0, wait=WAIT):
        deadline = time.monotonic() + wait
        while what not in self.out[since:]:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure("no %r on the screen within %.0f s" % (what, wait))
            self.read_some(min(left, 0.2))
        return self.out.index(what, since)

    def read_for(self, seconds):
        """Reads whatever comes for this long: a bounded wait for time to pass, screen drained."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.read_some(min(deadline - time.monotonic(), 0.2))

    def drain(self):
        while self.read_some(0):
            pass

    def poll(self, stopped=False):
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG | (os.WUNTRACED if stopped else 0))
            if pid == self.pid:
                if stopped and os.WIFSTOPPED(status):
                    return status
                self.status = status
        return self.status

    def wait(self, stopped=False, wait=WAIT):
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            self.drain()
            status = self.poll(stopped)
            if status is not None:
                self.drain()
                return status
            time.sleep(0.02)
        raise Failure("the game neither stopped nor ended within %.0f s" % wait)

    def exit_code(self, wait=WAIT):
        status = self.wait(wait=wait)
        check(os.WIFEXITED(status), "the game did not exit (status %d)" % status)
        return os.WEXITSTATUS(status)

    def after_restore(self):
        """What the game wrote after it gave the normal screen back."""
        at = self.out.rfind(LEAVE_SCREEN)
        check(at >= 0, "the normal screen was not restored")
        return self.out[at + len(LEAVE_SCREEN):]

    def kill(self):
        if self.status is not None:
            return
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass


def as_session_leader(run, limit, rows=40, cols=100):
    """Runs run(slave, master) in a child that leads a new session on a new pseudo-terminal of
    rows x cols; exits with 0 when it passes. The child is ended by its pid after limit seconds."""
    master, slave = os.openpty()
    set_size(master, rows, cols)
    leader = os.fork()
    if leader == 0:
        code = 1
        try:
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
            signal.signal(signal.SIGTTOU, signal.SIG_IGN)  # taking the foreground back
            run(slave, master)
            code = 0
        except Failure as e:
            print("FAIL:", e)
        except Exception as e:  # noqa: BLE001 - reported as a failure of the test
            print("FAIL:", repr(e))
        sys.stdout.flush()
        os._exit(code)
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        pid, status = os.waitpid(leader, os.WNOHANG)
        if pid == leader:
            sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 1)
        time.sleep(0.05)
    os.kill(leader, signal.SIGKILL)
    os.waitpid(leader, 0)
    print("FAIL: the test did not finish in time")
    sys.exit(1)

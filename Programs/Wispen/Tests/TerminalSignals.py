#!/usr/bin/env python3
"""The game on a pseudo-terminal: every signal that stops or suspends it leaves the terminal's
modes as they were, a resume takes raw mode again and a resize redraws.

Usage: TerminalSignals.py <Wispen>. This process becomes the session leader of a new
pseudo-terminal and runs the game as its foreground job, as a shell would, so that Ctrl-Z
really stops it. Every wait is bounded; the game is ended by its pid."""
import fcntl
import os
import select
import signal
import struct
import sys
import termios
import time

GAME = sys.argv[1]
WAIT = 20.0  # seconds for any one step


class Failure(Exception):
    pass


def modes(fd):
    a = termios.tcgetattr(fd)
    return a[:6]  # the flags and speeds; the control characters do not change here


class Game:
    def __init__(self, slave, master):
        self.slave, self.master = slave, master
        self.out = b""
        self.pid = os.fork()
        if self.pid == 0:
            try:
                os.setpgid(0, 0)
                for fd in (0, 1, 2):
                    os.dup2(slave, fd)
                os.execv(GAME, [GAME, "-frames=0"])
            finally:
                os._exit(127)
        os.setpgid(self.pid, self.pid)
        os.tcsetpgrp(slave, self.pid)

    def read_until(self, what, since):
        deadline = time.monotonic() + WAIT
        while what not in self.out[since:]:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure("no %r on the screen within %.0f s" % (what, WAIT))
            r, _, _ = select.select([self.master], [], [], min(left, 0.2))
            if r:
                try:
                    self.out += os.read(self.master, 65536)
                except OSError:
                    raise Failure("the terminal closed before %r" % what)
        return self.out.index(what, since)

    def drain(self):
        while select.select([self.master], [], [], 0)[0]:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.out += chunk

    def wait(self, stopped=False):
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            self.drain()
            pid, status = os.waitpid(self.pid, os.WNOHANG | os.WUNTRACED)
            if pid == self.pid:
                return status
            time.sleep(0.02)
        raise Failure("the game neither stopped nor ended within %.0f s" % WAIT)

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass


def check(cond, text):
    if not cond:
        raise Failure(text)


def run(slave, master):
    cooked = modes(slave)
    check(cooked[3] & termios.ICANON and cooked[3] & termios.ECHO, "the terminal did not start in line mode")

    # Each quit signal: a clean exit with the modes and the screen put back.
    for sig in (signal.SIGQUIT, signal.SIGHUP, signal.SIGTERM, signal.SIGINT):
        name = signal.Signals(sig).name
        game = Game(slave, master)
        try:
            game.read_until(b"-- Log ", 0)
            check(not modes(slave)[3] & termios.ICANON, name + ": the game did not enter raw mode")
            os.kill(game.pid, sig)
            status = game.wait()
            check(os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0,
                  "%s: the game did not end cleanly (status %d)" % (name, status))
            check(modes(slave) == cooked, name + ": the terminal's modes were not restored")
            check(b"\x1b[?1049l" in game.out, name + ": the normal screen was not restored")
            print("%s: exit 0, modes restored" % name)
        finally:
            game.kill()
            os.tcsetpgrp(slave, os.getpgrp())

    # Ctrl-Z: stopped with the modes restored; the resume takes raw mode again and redraws;
    # a resize redraws to the new width.
    game = Game(slave, master)
    try:
        game.read_until(b"-- Log ", 0)
        os.kill(game.pid, signal.SIGTSTP)
        status = game.wait(stopped=True)
        check(os.WIFSTOPPED(status), "SIGTSTP: the game did not stop (status %d)" % status)
        check(modes(slave) == cooked, "SIGTSTP: the terminal's modes were not restored while stopped")
        check(game.out.rfind(b"\x1b[?1049l") > game.out.rfind(b"\x1b[?1049h"),
              "SIGTSTP: the normal screen was not restored while stopped")
        print("SIGTSTP: stopped, modes restored")

        mark = len(game.out)
        os.tcsetpgrp(slave, game.pid)
        os.kill(game.pid, signal.SIGCONT)
        game.read_until(b"-- Log ", mark)
        check(not modes(slave)[3] & termios.ICANON, "SIGCONT: raw mode was not taken again")
        print("SIGCONT: raw mode again, redrawn")

        mark = len(game.out)
        fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 70, 0, 0))
        game.read_until(b"-- Log " + b"-" * 63 + b"\x1b[K", mark)
        print("SIGWINCH: redrawn 70 columns wide")

        os.kill(game.pid, signal.SIGTERM)
        status = game.wait()
        check(os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, "SIGTERM after a resume: no clean exit")
        check(modes(slave) == cooked, "SIGTERM after a resume: the terminal's modes were not restored")
    finally:
        game.kill()


def main():
    master, slave = os.openpty()
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 40, 100, 0, 0))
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
    deadline = time.monotonic() + 6 * WAIT + 30
    while time.monotonic() < deadline:
        pid, status = os.waitpid(leader, os.WNOHANG)
        if pid == leader:
            sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 1)
        time.sleep(0.05)
    os.kill(leader, signal.SIGKILL)
    os.waitpid(leader, 0)
    print("FAIL: the test did not finish in time")
    sys.exit(1)


if __name__ == "__main__":
    main()

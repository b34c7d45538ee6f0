#!/usr/bin/env python3
"""The game on a pseudo-terminal as a player meets it, one case per run:

  last-words      each way a run ends leaves exactly one line after the terminal is given back
  suspend         offline, the arrangement's clock does not count the seconds the game was stopped
  lost-terminal   a terminal whose other side is closed, with no SIGHUP (its input, then its
                  output): the game quits at once
  small-window    a window too small shows the size it needs and the game goes on; the help shows
                  at the smallest size that shows the board
  online-ctrl-s   online, Ctrl-S typed and Ctrl-Q 7 s later: the match goes on, both players finish
  online-no-read  online, the terminal not read at all for 7 s: the match goes on, both finish
  server-silent   online, the server process stopped (SIGSTOP): the status says the server is not
                  answering; continued (SIGCONT): the line goes, and the match goes on to its end
  opponent-silent online, the opponent's process (with a headset) stopped: the status says the
                  opponent is not answering; continued: the line goes, the match goes on to its end

Usage: TerminalSession.py <case> <Wispen> <RealtimeServer>. Every wait is bounded; every process
started here is ended by its pid."""
import fcntl
import os
import re
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from PtyGame import WAIT, Failure, Game, as_session_leader, check, modes, set_size  # noqa: E402

CASE, GAME, SERVER = sys.argv[1], sys.argv[2], sys.argv[3]
LOG_RULE = b"-- Log "
FREEZE = 7.0  # seconds the terminal does not take the game's output


def one_line_after_restore(game, pattern):
    """Exactly one line after the normal screen is back, and it matches pattern."""
    rest = game.after_restore().decode("utf-8", "replace")
    lines = rest.split("\r\n")
    check(len(lines) == 2 and lines[1] == "", "not exactly one line after the restore: %r" % rest)
    check(re.fullmatch(pattern, lines[0]), "the last line %r is not %r" % (lines[0], pattern))
    return lines[0]


class Server:
    """The local realtime server on a free loopback port; peers silent for timeout_ms are dropped."""

    def __init__(self, workdir, timeout_ms=3000):
        self.log = open(os.path.join(workdir, "server.log"), "w+")
        self.proc = subprocess.Popen([SERVER, "--port", "0", "--timeout-ms", str(timeout_ms), "--stats-interval-ms",
                                      "200"], stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + WAIT
        self.endpoint = None
        while self.endpoint is None:
            check(time.monotonic() < deadline, "the server did not start")
            self.log.seek(0)
            m = re.search(r"listening on ([0-9.]+:[0-9]+)", self.log.read())
            if m:
                self.endpoint = m.group(1)
            else:
                time.sleep(0.02)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(WAIT)
        self.log.close()


def dead_port():
    """A loopback port that was free a moment ago: a server started and stopped."""
    with tempfile.TemporaryDirectory() as d:
        s = Server(d)
        port = s.endpoint
        s.stop()
    return port


def case_last_words(slave, master):
    quit_line = r"Wispen: You left the match"
    result_line = r"Wispen: You (win|lose): .+"
    cases = [
        ("q", [], lambda g: os.write(master, b"q"), 0, quit_line),
        ("Ctrl-C", [], lambda g: os.write(master, b"\x03"), 0, quit_line),
        ("SIGTERM", [], lambda g: os.kill(g.pid, signal.SIGTERM), 0, quit_line),
        ("a frame limit", ["-frames=90"], None, 0, r"Wispen: Stopped after 90 frames"),
        ("an unattended match to its end", ["-autoplay"], None, 0, result_line),
        ("no server", ["-online", "-server=" + dead_port()], None, 3,
         r"Wispen: Could not reach the realtime server \(exit 3\)"),
    ]
    for name, args, action, code, pattern in cases:
        cooked = modes(slave)
        game = Game(slave, master, [GAME] + args)
        try:
            if action:
                game.read_until(LOG_RULE)
                action(game)
            got = game.exit_code(wait=120)
            check(got == code, "%s: exit %d, not %d" % (name, got, code))
            check(modes(slave) == cooked, name + ": the terminal's modes were not restored")
            print("%s: exit %d, %s" % (name, got, one_line_after_restore(game, pattern)))
        finally:
            game.kill()
            os.tcsetpgrp(slave, os.getpgrp())


def arrangement_left(game, since, last=False):
    """The seconds left to arrange, from the first status shown after since (or the last)."""
    game.read_until(b" s left (Enter", since)
    shown = re.findall(rb"Arrange your ghosts: (\d+) s left", game.out[since:])
    check(shown, "no arrangement countdown on the screen")
    return int(shown[-1 if last else 0])


def case_suspend(slave, master):
    game = Game(slave, master, [GAME])
    try:
        game.read_until(b"Arrange your ghosts: 28 s left")
        before = arrangement_left(game, len(game.out) - 200)
        stop = 4.0
        os.kill(game.pid, signal.SIGTSTP)
        status = game.wait(stopped=True)
        check(os.WIFSTOPPED(status), "the game did not stop")
        game.read_for(stop)
        mark = len(game.out)
        os.tcsetpgrp(slave, game.pid)
        os.kill(game.pid, signal.SIGCONT)
        game.read_until(b" s left (Enter", mark)
        game.read_for(1.0)  # time for frames that would catch up with the stop
        after = arrangement_left(game, mark, last=True)
        print("arrangement: %d s left before a %.0f s stop, %d s a second after it" % (before, stop, after))
        check(after >= before - 2, "the stopped seconds were counted: %d s left, %d before" % (after, before))
        os.write(master, b"q")
        check(game.exit_code() == 0, "no clean exit after the resume")
    finally:
        game.kill()
        os.tcsetpgrp(slave, os.getpgrp())


def case_lost_terminal():
    # Input and output on terminals of their own, so that each side's loss is seen by itself.
    for lost in ("input", "output"):
        out_master, out_slave = os.openpty()
        in_master, in_slave = os.openpty()
        set_size(out_master, 40, 100)
        # A session of its own without a controlling terminal: a closed terminal sends no SIGHUP.
        game = Game(out_slave, out_master, [GAME], no_ctty=True, stdin=in_slave)
        try:
            game.read_until(LOG_RULE)
            t0 = time.monotonic()
            for fd in (in_master, in_slave) if lost == "input" else (out_master, out_slave):
                os.close(fd)
            status = None
            while status is None and time.monotonic() - t0 < 5:
                if lost == "input":
                    game.drain()
                status = game.poll()
                time.sleep(0.02)
            check(status is not None, "the game went on for 5 s after its %s terminal was gone" % lost)
            check(os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0,
                  "the game did not quit cleanly (status %d)" % status)
            print("%s terminal closed: the game quit after %.2f s, exit 0" % (lost, time.monotonic() - t0))
        finally:
            game.kill()
            for fd in (in_master, in_slave, out_master, out_slave):
                try:
                    os.close(fd)
                except OSError:
                    pass


def case_small_window(slave, master):
    set_size(master, 10, 30)
    game = Game(slave, master, [GAME])
    try:
        game.read_until(b"This window is 30\xc3\x9710")
        game.read_until(b"Wispen needs at least 34\xc3\x97")
        # The game goes on behind the message: its clock runs.
        game.read_for(2.5)
        mark = len(game.out)
        set_size(master, 30, 100)
        left = arrangement_left(game, mark)
        check(left <= 28, "the arrangement clock did not run behind the message (%d s left)" % left)
        # The smallest window for the board at 40 columns: the board, then the help in its place.
        set_size(master, 21, 40)
        mark = len(game.out)
        game.read_until(LOG_RULE, mark)
        os.write(master, b"?")
        game.read_until(b"-- Help (? closes)", mark)
        game.read_until(b"Keys", mark)
        print("30x10: the size needed is named; 40x21: the board, and the help on ?")
        os.write(master, b"q")
        check(game.exit_code() == 0, "no clean exit")
    finally:
        game.kill()
        os.tcsetpgrp(slave, os.getpgrp())


class OnlineRun:
    """The game on the terminal and a headless opponent, both unattended, through a fresh server
    whose peers time out after timeout_ms; each started by start, all ended by their pids when the
    run is left."""

    def __init__(self, slave, master, timeout_ms=3000):
        self.slave, self.master = slave, master
        self.workdir = tempfile.mkdtemp()
        self.server = Server(self.workdir, timeout_ms)
        self.game = None
        self.opponent = None

    def __enter__(self):
        return self

    def start_game(self, *extra):
        self.game = Game(self.slave, self.master,
                         [GAME, "-autoplay", "-online", "-server=" + self.server.endpoint] + list(extra))
        return self.game

    def start_opponent(self, *extra):
        self.opponent_log = open(os.path.join(self.workdir, "opponent.log"), "w+")
        self.opponent = subprocess.Popen([GAME, "-headless", "-autoplay", "-online", "-server=" + self.server.endpoint]
                                         + list(extra), stdout=self.opponent_log, stderr=subprocess.STDOUT)
        return self.opponent

    def finish(self):
        """Both play to the end: exit 0 each, one winner and one loser. Returns the terminal's last line."""
        code = self.game.exit_code(wait=120)
        opponent_code = self.opponent.wait(60)
        self.opponent_log.seek(0)
        theirs = re.search(r"You (win|lose)", self.opponent_log.read())
        mine = one_line_after_restore(self.game, r"Wispen: You (win|lose): .+")
        print("on the terminal: exit %d, %s; the opponent: exit %d, %s"
              % (code, mine, opponent_code, theirs.group(0) if theirs else "no result"))
        check(code == 0 and opponent_code == 0, "the match did not go on to its end")
        check(theirs and theirs.group(0) not in mine, "not one winner and one loser")
        return mine

    def __exit__(self, *_):
        if self.game:
            self.game.kill()
        if self.opponent and self.opponent.poll() is None:
            self.opponent.kill()
            self.opponent.wait(WAIT)
        self.server.stop()
        os.tcsetpgrp(self.slave, os.getpgrp())


def case_online(slave, master, freeze):
    with OnlineRun(slave, master) as run:
        cooked = modes(slave)
        game = run.start_game()
        # The wait for an opponent counts down.
        first = game.read_until(b"waiting for an opponent, 59 s left")
        game.read_until(b"waiting for an opponent, 58 s left", first)
        opponent = run.start_opponent()
        # From the moment both are in the room, for longer than the peer timeout.
        game.read_until(b"Setting up the match", wait=60)
        freeze(game, opponent)
        run.finish()
        check(modes(slave) == cooked, "the terminal's modes were not restored")


def ctrl_s(game, opponent):
    os.write(game.master, b"\x13")
    game.read_for(FREEZE)
    os.write(game.master, b"\x11")
    print("Ctrl-S, and Ctrl-Q %.0f s later" % FREEZE)


def no_read(game, opponent):
    # The terminal is not read while the opponent plays on: the game's frames fill its buffer.
    try:
        opponent.wait(FREEZE)
    except subprocess.TimeoutExpired:
        pass
    waiting = fcntl.ioctl(game.master, termios.FIONREAD, struct.pack("i", 0))
    print("not read for %.0f s: %d bytes waited in the terminal" % (FREEZE, struct.unpack("i", waiting)[0]))


def last_frame(game):
    """The newest whole picture on the screen: from its move home to its clearing of the rest."""
    end = game.out.rfind(b"\x1b[J")
    start = game.out.rfind(b"\x1b[H", 0, end)
    return game.out[start:end] if start >= 0 else b""


def read_until_gone(game, what, wait=WAIT):
    """Reads until a whole picture no longer shows what."""
    deadline = time.monotonic() + wait
    while what in last_frame(game):
        check(time.monotonic() < deadline, "%r still on the screen after %.0f s" % (what, wait))
        game.read_some(0.2)


def case_silence(slave, master, silent):
    """Online, the server or the opponent stopped for as long as the status takes to say so, then
    continued. Ten-second timeouts everywhere, so that the stop drops no one."""
    timeout = "-PhotonTimeoutMs=10000"
    with OnlineRun(slave, master, timeout_ms=10000) as run:
        game = run.start_game(timeout)
        game.read_until(b"waiting for an opponent")
        opponent = run.start_opponent(timeout, "-headset=simulated")
        game.read_until(b"Setting up the match", wait=60)
        stopped = run.server.proc if silent == "server" else opponent
        line = b"The realtime server is not answering" if silent == "server" else b"The opponent is not answering"
        mark = len(game.out)
        t0 = time.monotonic()
        os.kill(stopped.pid, signal.SIGSTOP)
        try:
            game.read_until(line, mark, wait=8)
            shown = time.monotonic() - t0
        finally:
            os.kill(stopped.pid, signal.SIGCONT)
        read_until_gone(game, line)
        print("%s stopped: %s shown after %.1f s, gone %.1f s after the stop" %
              (silent, line.decode(), shown, time.monotonic() - t0))
        run.finish()


def main():
    if CASE == "lost-terminal":
        try:
            case_lost_terminal()
        except Failure as e:
            print("FAIL:", e)
            sys.exit(1)
        return
    runs = {
        "last-words": case_last_words,
        "suspend": case_suspend,
        "small-window": case_small_window,
        "online-ctrl-s": lambda s, m: case_online(s, m, ctrl_s),
        "online-no-read": lambda s, m: case_online(s, m, no_read),
        "server-silent": lambda s, m: case_silence(s, m, "server"),
        "opponent-silent": lambda s, m: case_silence(s, m, "opponent"),
    }
    if CASE not in runs:
        print("unknown case", CASE)
        sys.exit(2)
    as_session_leader(runs[CASE], 8 * WAIT + 120)


if __name__ == "__main__":
    main()

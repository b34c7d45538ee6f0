#!/usr/bin/env python3
"""The game on a pseudo-terminal: every signal that stops or suspends it leaves the terminal's
modes as they were, a resume takes raw mode again and a resize redraws.

Usage: TerminalSignals.py <Wispen>. This process becomes the session leader of a new
pseudo-terminal and runs the game as its foreground job, as a shell would, so that Ctrl-Z
really stops it. Every wait is bounded; the game is ended by its pid."""
import os
import signal
import sys
import termios

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from PtyGame import WAIT, Game as PtyGame, as_session_leader, check, modes, set_size  # noqa: E402

GAME = sys.argv[1]


def Game(slave, master):
    return PtyGame(slave, master, [GAME, "-frames=0"])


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
        set_size(master, 30, 70)
        game.read_until(b"-- Log " + b"-" * 63 + b"\x1b[K", mark)
        print("SIGWINCH: redrawn 70 columns wide")

        os.kill(game.pid, signal.SIGTERM)
        status = game.wait()
        check(os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, "SIGTERM after a resume: no clean exit")
        check(modes(slave) == cooked, "SIGTERM after a resume: the terminal's modes were not restored")
    finally:
        game.kill()


if __name__ == "__main__":
    as_session_leader(run, 6 * WAIT + 30)

#!/usr/bin/python3
"""The built game driven by a gamepad that the kernel itself sees: a pad
made with uinput, laid out as the usual Linux driver gives a standard pad.
The game runs offscreen as its own process and the pad alone plays it:
A closes the About dialog, the D-pad serves and moves, Start pauses, the
D-pad goes on, the served balls are left alone until the game is over,
Start on the game-over screen begins a new game, played to its end too,
Back turns the sound off; then the pad is unplugged and the game ends on
SIGTERM. What the game leaves shows each step: its lines on standard
error, the two recorded games (each checked with --verify, the first with
its pause and its arrows), and the stored settings.

Usage: uinput_programme.py TUILERONDO_EXECUTABLE
Exits 77 (skipped) where the machine has no uinput, saying why."""
import glob
import os
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77


def saute(pourquoi):
    print("skipped: " + pourquoi)
    sys.exit(SKIP)


def attend(pred, secondes, quoi):
    fin = time.monotonic() + secondes
    while not pred():
        if time.monotonic() > fin:
            raise AssertionError("never: " + quoi)
        time.sleep(0.05)


def main():
    exe = os.path.abspath(sys.argv[1])
    if not os.path.exists("/dev/uinput"):
        saute("this machine has no /dev/uinput (its kernel has no uinput module loaded)")
    try:
        os.close(os.open("/dev/uinput", os.O_WRONLY | os.O_NONBLOCK))
    except OSError as e:
        saute("/dev/uinput cannot be opened here: " + e.strerror)
    from evdev import AbsInfo, UInput, ecodes as ec

    stick = AbsInfo(value=0, min=-32768, max=32767, fuzz=16, flat=128, resolution=0)
    gachette = AbsInfo(value=0, min=0, max=255, fuzz=0, flat=0, resolution=0)
    croix = AbsInfo(value=0, min=-1, max=1, fuzz=0, flat=0, resolution=0)
    capacites = {
        ec.EV_KEY: [ec.BTN_SOUTH, ec.BTN_EAST, ec.BTN_NORTH, ec.BTN_WEST, ec.BTN_TL, ec.BTN_TR,
                    ec.BTN_SELECT, ec.BTN_START, ec.BTN_MODE, ec.BTN_THUMBL, ec.BTN_THUMBR],
        ec.EV_ABS: [(ec.ABS_X, stick), (ec.ABS_Y, stick), (ec.ABS_Z, gachette), (ec.ABS_RX, stick),
                    (ec.ABS_RY, stick), (ec.ABS_RZ, gachette), (ec.ABS_HAT0X, croix), (ec.ABS_HAT0Y, croix)],
    }

    tmp = tempfile.mkdtemp(prefix="tuilerondo-uinput-")
    config, donnees = os.path.join(tmp, "config"), os.path.join(tmp, "data")
    os.makedirs(os.path.join(config, "Quintavell"))
    with open(os.path.join(config, "Quintavell", "TUILROND.ini"), "w") as f:
        f.write("[General]\nSPEED=2\n")  # Turbo: the games end sooner
    env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_DATA_HOME=donnees, QT_QPA_PLATFORM="offscreen")
    erreurs = os.path.join(tmp, "stderr")
    rejeux = os.path.join(donnees, "tuilerondo", "replays")

    def lignes():
        with open(erreurs, errors="replace") as f:
            return [l.rstrip("\n") for l in f if "gamepad" in l]

    def parties():
        return sorted(glob.glob(os.path.join(rejeux, "*.replay")))

    pad = UInput(capacites, name="Tuilerondo uinput pad", vendor=0x045E, product=0x028E, version=0x0110,
                 bustype=ec.BUS_USB)

    def appuie(code, valeur=1, type_=ec.EV_KEY, puis=0):
        pad.write(type_, code, valeur)
        pad.syn()
        time.sleep(0.08)
        pad.write(type_, code, puis)
        pad.syn()
        time.sleep(0.08)

    def croix_droite():
        appuie(ec.ABS_HAT0X, 1, ec.EV_ABS)

    def joue_jusqu_a(n):  # taps the D-pad (each serve) until n games are recorded
        fin = time.monotonic() + 300
        while len(parties()) < n:
            if time.monotonic() > fin:
                raise AssertionError("game %d never ended" % n)
            croix_droite()
            time.sleep(0.4)

    with open(erreurs, "w") as sortie:
        jeu = subprocess.Popen([exe], env=env, cwd=tmp, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=sortie)
    try:
        attend(lambda: any("gamepad connected: Tuilerondo uinput pad" in l for l in lignes()), 30,
               "the game saw the pad")
        time.sleep(1.0)
        appuie(ec.BTN_SOUTH)  # A: the About dialog closes
        time.sleep(0.5)
        croix_droite()  # the serve
        time.sleep(1.0)
        appuie(ec.BTN_START)  # the pause
        time.sleep(1.0)
        croix_droite()  # play goes on
        joue_jusqu_a(1)
        time.sleep(1.0)
        appuie(ec.BTN_START)  # on the game-over screen: a new game
        time.sleep(1.0)
        joue_jusqu_a(2)
        appuie(ec.BTN_SELECT)  # Back: M, the sound off
        time.sleep(0.5)
        pad.close()  # unplugged
        attend(lambda: any("gamepad disconnected: Tuilerondo uinput pad" in l for l in lignes()), 30,
               "the game saw the pad go")
        jeu.send_signal(signal.SIGTERM)
        code = jeu.wait(timeout=30)
    finally:
        if jeu.poll() is None:
            jeu.kill()
            jeu.wait()
    assert code == 0, "exit status %d" % code
    l = lignes()
    assert l == ["tuilerondo: gamepad connected: Tuilerondo uinput pad",
                 "tuilerondo: gamepad disconnected: Tuilerondo uinput pad"], l
    enregistrees = parties()
    assert len(enregistrees) == 2, enregistrees
    for p in enregistrees:
        r = subprocess.run([exe, "--verify", p], env=env, capture_output=True, text=True)
        assert r.returncode == 0, (p, r.stdout, r.stderr)
    premiere = open(enregistrees[0]).read()
    assert "direction" in premiere and "phase" in premiere, premiere
    with open(os.path.join(config, "Quintavell", "TUILROND.ini")) as f:
        reglages = f.read()
    assert "SOUND=0" in reglages, reglages
    print("passed: a pad made with uinput served, moved, paused and played two games to their end")


if __name__ == "__main__":
    main()

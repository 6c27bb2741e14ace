#!/usr/bin/env python3
"""The built game on a private Xvfb, heard through a sound server of the
test's own: a PulseAudio with a null sink whose monitor is recorded.

    ecoute.py SCENARIO GAME LEVEL-TOOL

Scenarios:
  serie    Game, New asked 100 times over more than a minute: each asks for
           the serve sound. At least 95 % of them must be found in the
           recording within 100 ms of the menu choice, each of the first 20
           whole, and the server must never hold more than one stream of
           the game. Then M: three more News silent; M again: heard.
  coupure  The server killed in the middle of a run and started again: the
           game plays on, says so in one line, and the serve is heard
           again afterwards.
  tardif   The game started with no server, the server started after it:
           the serve is heard once the server is there.
  muet     --mute: a run of News records silence only.
  pendu    A socket that accepts and never answers, then a real server
           stopped with SIGSTOP: the game starts, serves and ends on SIGTERM
           with status 0; the time from the signal to its end is printed.

Every wait is for a state the test can see, with a generous limit. Times of
the recording are mapped to the clock from the moments its chunks arrive:
a sample's time is its index over the rate plus the smallest lateness seen,
so a sound is never placed earlier than it was heard. Exits 77 (skipped)
only when the sound server cannot start at all.
"""

import bisect
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import wave

RATE = 48000
SEUIL = 327          # 1 % of full scale: above it, a sample sounds
ECART_S = 0.030      # silence that separates two sounds


def fail(msg):
    print("FAIL: " + msg, flush=True)
    sys.exit(1)


def attend(limite, cond, pas=0.02):
    fin = time.monotonic() + limite
    while time.monotonic() < fin:
        if cond():
            return True
        time.sleep(pas)
    return cond()


class Enregistreur:
    """parec on the null sink's monitor, read here so that each chunk's
    arrival is timed."""

    def __init__(self, dossier):
        self.data = bytearray()
        self.arrivees = []   # (samples so far, clock) at each chunk's arrival
        self.p = subprocess.Popen(
            ["parec", "-d", "tuilerondo_test.monitor", "--format=s16le", f"--rate={RATE}",
             "--channels=1", "--latency-msec=10", "--raw"],
            stdout=subprocess.PIPE, stderr=open(os.path.join(dossier, "parec.err"), "ab"))
        self.t = threading.Thread(target=self._lit, daemon=True)
        self.t.start()

    def _lit(self):
        while True:
            b = self.p.stdout.read1(4096)
            if not b:
                return
            t = time.monotonic()
            self.data += b
            self.arrivees.append((len(self.data) // 2, t))

    def taille(self):
        return len(self.data) // 2

    def arrete(self):
        self.p.terminate()
        self.p.wait()
        self.t.join()

    def sons(self, apres=0.0):
        """The sounds of the recording as (start, end) times on the clock."""
        n = len(self.data) // 2
        v = memoryview(bytes(self.data[:n * 2])).cast("h")
        ecart = int(ECART_S * RATE)
        out, debut, dernier = [], None, None
        for i in range(n):
            if abs(v[i]) > SEUIL:
                if debut is None or i - dernier > ecart:
                    if debut is not None:
                        out.append((debut, dernier))
                    debut = i
                dernier = i
        if debut is not None:
            out.append((debut, dernier))
        out = [(self.horloge(a), self.horloge(b)) for a, b in out]
        return [s for s in out if s[0] >= apres]

    def horloge(self, i):
        """The clock of sample i: its index over the rate plus the smallest
        lateness of the chunks within two seconds of it, so that a sample
        lost or a burst of the recorder moves only the times near it."""
        k = bisect.bisect_left(self.arrivees, (i, 0.0))
        proches = self.arrivees[max(0, k - 200):k + 200]
        return i / RATE + min(t - n / RATE for n, t in proches)


class Banc:
    """Xvfb, the sound server and the game, in a folder of the test's own."""

    def __init__(self, exe, outil):
        self.d = tempfile.mkdtemp(prefix="tuilerondo-ecoute-")
        self.exe, self.outil = exe, outil
        self.xvfb = self.serveur = self.jeu = self.silence = None
        self.rt = os.path.join(self.d, "run")
        os.mkdir(self.rt, 0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.rt, PULSE_RUNTIME_PATH=self.rt,
                        PULSE_SERVER="unix:" + self.rt + "/native", HOME=self.d,
                        XDG_CONFIG_HOME=self.d + "/config", XDG_DATA_HOME=self.d + "/data",
                        QT_QPA_PLATFORM="xcb")
        self.env.pop("SDL_AUDIODRIVER", None)
        for _ in range(3):  # another Xvfb may take the same number at the same time
            if self.demarre_x():
                break
        else:
            fail("Xvfb did not start: " + open(self.d + "/xvfb.log").read())
        # A level whose bottom row of bricks lies just above the served ball.
        os.makedirs(self.d + "/jeu")
        os.makedirs(self.d + "/niveaux")
        os.makedirs(self.d + "/config/Quintavell")
        shutil.copy(exe, self.d + "/jeu/tuilerondo")
        with open(self.d + "/niveaux/01.txt", "w") as f:
            f.write("...................\n" * 18 + "1111111111111111111\n")
        subprocess.run([outil, "build", self.d + "/jeu/VEZODAZO.DEC", self.d + "/niveaux"],
                       check=True, stdout=subprocess.DEVNULL)
        with open(self.d + "/config/Quintavell/TUILROND.ini", "w") as f:
            f.write("[General]\nSPEED=1\n")

    def demarre_x(self):
        if self.xvfb:
            self.arrete_x()
        r, w = os.pipe()
        # -noreset: a server that resets when its last client (an xdotool
        # call) leaves drops a game still opening its connection.
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "800x600x24",
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                                     stderr=open(self.d + "/xvfb.log", "a"))
        os.close(w)
        num = b""
        while not num.endswith(b"\n"):
            b = os.read(r, 16)
            if not b:
                break
            num += b
        os.close(r)
        self.env["DISPLAY"] = ":" + num.decode().strip()
        return attend(10, lambda: self.xvfb.poll() is None and self.tient_l_ecran() and
                      self.xdo("getdisplaygeometry").returncode == 0)

    def tient_l_ecran(self):
        """Whether our Xvfb holds its display's listening socket: two servers
        started at once may report the same number, and clients reach only
        the one that holds it."""
        nom = "@/tmp/.X11-unix/X" + self.env["DISPLAY"][1:]
        with open("/proc/net/unix") as f:
            noeuds = {"socket:[%s]" % c[6] for c in (l.split() for l in f) if len(c) > 7 and c[7] == nom}
        dossier = "/proc/%d/fd" % self.xvfb.pid
        try:
            liens = {os.readlink(os.path.join(dossier, fd)) for fd in os.listdir(dossier)}
        except OSError:
            return False
        return bool(noeuds & liens)

    def arrete_x(self):
        """SIGTERM, so that the server removes its socket file and leaves no
        stale one for the next server of that number."""
        self.xvfb.terminate()
        try:
            self.xvfb.wait(10)
        except subprocess.TimeoutExpired:
            self.xvfb.kill()
            self.xvfb.wait()

    def fin(self):
        for p in (self.jeu, self.silence, self.serveur):
            if p and p.poll() is None:
                p.send_signal(signal.SIGCONT)
                p.kill()
                p.wait()
        if self.xvfb and self.xvfb.poll() is None:
            self.arrete_x()
        shutil.rmtree(self.d, ignore_errors=True)

    # ------------------------------------------------------------ the server

    def pactl(self, *args):
        return subprocess.run(["pactl", *args], env=self.env, capture_output=True, text=True)

    def demarre_serveur(self, requis=True):
        self.serveur = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "-n", "--system=false", "--exit-idle-time=-1",
             "--use-pid-file=no", "--disable-shm=yes",
             "-L", f"module-null-sink sink_name=tuilerondo_test rate={RATE}",
             "-L", f"module-native-protocol-unix socket={self.rt}/native auth-anonymous=1"],
            env=self.env, stdout=open(self.d + "/pulse.log", "a"), stderr=subprocess.STDOUT)
        if not attend(30, lambda: self.serveur.poll() is None and self.pactl("info").returncode == 0):
            if requis:
                print(open(self.d + "/pulse.log").read())
                print("SKIP: the private sound server did not start")
                sys.exit(77)
            fail("the sound server did not start again")
        os.environ.update(PULSE_SERVER=self.env["PULSE_SERVER"], XDG_RUNTIME_DIR=self.rt,
                          PULSE_RUNTIME_PATH=self.rt, HOME=self.d)
        # A desktop's sink already runs when a game starts; a null sink alone
        # starts on a two-second block. A stream of silence at low latency
        # brings it to a desktop's pace before the game comes.
        self.silence = subprocess.Popen(
            ["pacat", "--playback", "-d", "tuilerondo_test", "--latency-msec=10", "--raw",
             "--format=s16le", f"--rate={RATE}", "--channels=1", "/dev/zero"],
            env=self.env, stderr=subprocess.DEVNULL)
        if not attend(30, lambda: 0 <= self.latence_du_puits() < 0.05):
            fail(f"the null sink's latency stayed at {self.latence_du_puits()} s")

    def latence_du_puits(self):
        for l in self.pactl("list", "sinks").stdout.splitlines():
            l = l.strip()
            if l.startswith("Latency:"):
                return int(l.split()[1]) / 1e6
        return -1

    def tue_serveur(self):
        self.serveur.kill()
        self.serveur.wait()
        self.silence.wait()
        self.serveur = None

    def flux_du_jeu(self):
        """How many streams of the game the server holds."""
        sortie = self.pactl("list", "sink-inputs").stdout
        return sortie.count(f"application.process.id = \"{self.jeu.pid}\"")

    # ------------------------------------------------------------ the game

    def xdo(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)

    def fenetre(self, titre):
        ids = self.xdo("search", "--onlyvisible", "--name", titre).stdout.split()
        return ids[0] if ids else None

    def lance(self, *args, pulse=None):
        env = dict(self.env)
        if pulse:
            env["PULSE_SERVER"] = pulse
        self.err = open(self.d + "/jeu.err", "w")
        t = time.monotonic()
        self.jeu = subprocess.Popen([self.d + "/jeu/tuilerondo", *args], cwd=self.d, env=env,
                                    stdout=subprocess.DEVNULL, stderr=self.err)
        attend(60, lambda: self.jeu.poll() is not None or self.fenetre("^About"))
        if self.jeu.poll() is not None or not self.fenetre("^About"):
            x = "answers" if self.xdo("getdisplaygeometry").returncode == 0 else "does not answer"
            fail(f"no About dialog at start-up (the Xvfb {x}): " + self.erreurs())
        self.depart = time.monotonic() - t
        self.principale = self.fenetre("^Tuilerondo$")
        if not self.principale:
            fail("no main window")
        self.xdo("windowfocus", "--sync", self.fenetre("^About"))
        self.xdo("key", "Return")
        if not attend(30, lambda: not self.fenetre("^About")):
            fail("Return did not close the About dialog")
        self.xdo("windowfocus", "--sync", self.principale)

    def erreurs(self):
        self.err.flush()
        return open(self.d + "/jeu.err").read()

    def nouveau(self):
        """Game, New through the menu; the clock when the choice was made."""
        self.xdo("key", "alt+g")
        self.xdo("key", "n")
        return time.monotonic()

    def quitte(self):
        """SIGTERM, as the desktop does at logout; the seconds the game took
        to end, which must be with status 0."""
        t = time.monotonic()
        self.jeu.send_signal(signal.SIGTERM)
        try:
            code = self.jeu.wait(60)
        except subprocess.TimeoutExpired:
            fail("the game did not end within a minute of SIGTERM")
        duree = time.monotonic() - t
        if code != 0:
            fail(f"the game ended with status {code}: " + self.erreurs())
        return duree


def longueur_service():
    """How long the serve sound sounds, from its file (above the threshold)."""
    w = wave.open(os.path.join(os.path.dirname(__file__), "../../resources/sounds/0.wav"))
    v = memoryview(w.readframes(w.getnframes())).cast("h")
    haut = [i for i in range(len(v)) if abs(v[i]) > SEUIL]
    return (haut[-1] - haut[0]) / w.getframerate()


def trouve(sons, t, limite=0.100):
    """The first sound that starts within limite after t, or None."""
    for s in sons:
        if t - 0.005 <= s[0] <= t + limite:
            return s
    return None


def rafale(b, rec, n, pas, apres_chacun=None):
    """n News, one every pas seconds; the clocks of the choices."""
    temps = []
    for _ in range(n):
        temps.append(b.nouveau())
        if apres_chacun:
            apres_chacun()
        prochain = temps[-1] + pas
        while time.monotonic() < prochain:
            time.sleep(0.01)
    time.sleep(0.3)  # the last sound plays to its end (it lasts under 200 ms)
    return temps


def calme(rec):
    """Waits until the level's own serve sound has been heard and is over."""
    def fini():
        s = rec.sons()
        return s and rec.horloge(rec.taille() - 1) - s[-1][1] > 0.3
    if not attend(30, fini):
        fail("the level's serve sound was not heard, or never ended")


def serie(b):
    b.demarre_serveur()
    rec = Enregistreur(b.d)
    b.lance()
    calme(rec)
    flux = []
    temps = rafale(b, rec, 100, 0.62, lambda: flux.append(b.flux_du_jeu()))
    sons = rec.sons()
    retards, entiers = [], 0
    longueur = longueur_service()
    manques = []
    for i, t in enumerate(temps):
        s = trouve(sons, t)
        if s:
            retards.append(s[0] - t)
        else:
            tard = trouve(sons, t, 0.5)
            manques.append(f"{i} ({1000 * (tard[0] - t):.0f} ms)" if tard else f"{i} (none)")
        # Whole, even when a loaded machine let the menu answer late.
        s = s or trouve(sons, t, 0.5)
        if i < 20 and s and s[1] - s[0] >= longueur - 0.015:
            entiers += 1
    duree = temps[-1] - temps[0]
    print(f"{len(temps)} serves over {duree:.1f} s: {len(retards)} heard within 100 ms; "
          f"menu choice to sound median {1000 * statistics.median(retards):.1f} ms, "
          f"max {1000 * max(retards):.1f} ms; {entiers} of the first 20 whole; "
          f"streams of the game on the server at most {max(flux)}", flush=True)
    if manques:
        print("not heard within 100 ms: serves " + ", ".join(manques), flush=True)
    if duree < 60:
        fail("the run was shorter than a minute")
    if len(retards) < 95:
        fail(f"only {len(retards)} of 100 serves were heard within 100 ms")
    if entiers < 20:
        fail(f"only {entiers} of the first 20 serves were heard whole")
    if max(flux) > 1:
        fail(f"the server held {max(flux)} streams of the game")

    # M: silent while off, heard again once on.
    b.xdo("key", "m")
    debut = time.monotonic()
    rafale(b, rec, 3, 0.62)
    if rec.sons(debut):
        fail("sound was heard after M turned it off")
    b.xdo("key", "m")
    t = rafale(b, rec, 2, 0.62)
    if not trouve(rec.sons(debut), t[0]) and not trouve(rec.sons(debut), t[1]):
        fail("M did not turn the sound back on")
    print(f"M: silent while off, heard again after; SIGTERM to end {b.quitte():.3f} s", flush=True)
    rec.arrete()
    if b.erreurs().strip():
        fail("standard error was not empty: " + b.erreurs())


def entendu_apres(b, limite):
    """News every 0.6 s until one is heard, at most limite seconds."""
    fin = time.monotonic() + limite
    rec = Enregistreur(b.d)
    attend(30, lambda: rec.taille() > 0)
    while time.monotonic() < fin:
        t = b.nouveau()
        time.sleep(0.5)
        if trouve(rec.sons(), t, 0.3):
            rec.arrete()
            return True
    rec.arrete()
    return False


def revient(b, quoi, perte, requis=True):
    """Starts the server while the game runs without one: the serve must be
    heard again within 30 s, and standard error hold two lines, the loss
    (with perte in it) and the return."""
    t = time.monotonic()
    b.demarre_serveur(requis)
    if not entendu_apres(b, 30):
        fail(f"{quoi}: the sound never came back: " + b.erreurs())
    print(f"{quoi}: heard again {time.monotonic() - t:.1f} s after the server started", flush=True)
    b.quitte()
    lignes = b.erreurs().strip().splitlines()
    print("standard error: " + " | ".join(lignes))
    if len(lignes) != 2 or perte not in lignes[0] or "back" not in lignes[1]:
        fail("standard error should hold one line for the loss and one for the return")


def coupure(b):
    b.demarre_serveur()
    b.lance()
    if not entendu_apres(b, 20):
        fail("the serve was not heard before the server was killed")
    b.tue_serveur()
    for _ in range(5):
        b.nouveau()
        time.sleep(0.4)
    if b.jeu.poll() is not None:
        fail("the game ended when its sound server did")
    revient(b, "server killed and started again", "went away", requis=False)


def tardif(b):
    b.lance()
    for _ in range(3):
        b.nouveau()
        time.sleep(0.3)
    revient(b, "server started after the game", "no sound output")


def muet(b):
    b.demarre_serveur()
    rec = Enregistreur(b.d)
    b.lance("--mute")
    rafale(b, rec, 5, 0.62)
    if b.flux_du_jeu():
        fail("with --mute the game holds a stream on the server")
    clients = b.pactl("list", "clients").stdout
    if f"application.process.id = \"{b.jeu.pid}\"" in clients:
        fail("with --mute the game connected to the server")
    b.quitte()
    rec.arrete()
    if rec.taille() < RATE or rec.sons():
        fail("with --mute the recording is not silent")
    print("--mute: no connection to the server, the recording silent", flush=True)


def pendu(b):
    prise = b.d + "/muet.sock"
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(prise)
    s.listen(8)
    pris = []
    threading.Thread(target=lambda: [pris.append(s.accept()) for _ in range(8)], daemon=True).start()
    for nom, pulse, arret in (("a socket that never answers", "unix:" + prise, None),
                              ("a server stopped with SIGSTOP", None, signal.SIGSTOP)):
        if arret:
            b.demarre_serveur()
        t = time.monotonic()
        b.lance(pulse=pulse)
        if arret:
            entendu_apres(b, 10)
            b.serveur.send_signal(arret)
        depart = time.monotonic() - t
        b.xdo("key", "Left")
        for _ in range(3):
            b.nouveau()
            time.sleep(0.2)
        duree = b.quitte()
        print(f"{nom}: up in {depart:.2f} s; SIGTERM to the end {duree:.3f} s, status 0", flush=True)
        if arret:
            b.serveur.send_signal(signal.SIGCONT)


def releve(pid):
    """Per thread: name, context switches and CPU ticks so far."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            nom = open(f"/proc/{pid}/task/{tid}/comm").read().strip()
            st = open(f"/proc/{pid}/task/{tid}/status").read().split("\n")
            cs = sum(int(l.split()[1]) for l in st if "ctxt_switches" in l)
            f = open(f"/proc/{pid}/task/{tid}/stat").read().rsplit(")", 1)[1].split()
            out[tid] = (nom, cs, int(f[11]) + int(f[12]))
        except OSError:
            pass
    return out


def couts(b):
    """Not a test: the wake-ups and CPU of each thread of the game, idle (the
    ball on the paddle) and in play (a New every 0.62 s, the serve heard),
    with sound on, --mute and no server. Printed as a table."""
    tick = os.sysconf("SC_CLK_TCK")
    b.demarre_serveur()
    for cas, args, pulse in (("sound on", [], None), ("--mute", ["--mute"], None),
                             ("no server", [], "unix:" + b.d + "/nulle-part")):
        b.lance(*args, pulse=pulse)
        print(f"{cas}: start to the About dialog {b.depart:.3f} s", flush=True)
        time.sleep(2)
        for etat in ("idle", "play"):
            a, t = releve(b.jeu.pid), time.monotonic()
            if etat == "idle":
                time.sleep(10)
            else:
                rafale(b, None, 16, 0.62)
            z, d = releve(b.jeu.pid), time.monotonic() - t
            par_nom = {}
            for tid, (nom, cs, cpu) in z.items():
                cs0, cpu0 = a.get(tid, (nom, 0, 0))[1:]
                n, c, k = par_nom.get(nom, (0, 0.0, 0.0))
                par_nom[nom] = (n + 1, c + (cs - cs0) / d, k + 100.0 * (cpu - cpu0) / tick / d)
            for nom, (n, c, k) in sorted(par_nom.items(), key=lambda x: -x[1][1]):
                if c >= 0.05 or k > 0:
                    print(f"| {cas} | {etat} | {nom} x{n} | {c:.1f} | {k:.2f} % |", flush=True)
        b.quitte()


def main():
    scenario, exe, outil = sys.argv[1], os.path.realpath(sys.argv[2]), os.path.realpath(sys.argv[3])
    for t in ("Xvfb", "xdotool", "pulseaudio", "pactl", "parec"):
        if not shutil.which(t):
            fail(f"{t} is not installed (scripts/setup.sh installs it)")
    b = Banc(exe, outil)
    try:
        {"serie": serie, "coupure": coupure, "tardif": tardif, "muet": muet, "pendu": pendu,
         "couts": couts}[scenario](b)
    finally:
        b.fin()


if __name__ == "__main__":
    main()

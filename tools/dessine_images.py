#!/usr/bin/env python3
"""Draws the game's pictures as pixel art and writes them as XPM files.

Run from the repository root:  python3 tools/dessine_images.py
It rewrites resources/bitmaps/<id>.xpm (bitmaps 70 to 109) and
resources/icons/100*.xpm. The XPM files are what the build embeds; this
script is only how they were drawn, kept so a picture can be redrawn.
Everything is deterministic: running it twice gives the same files.
"""

import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BITMAPS = os.path.join(ROOT, "resources", "bitmaps")
ICONS = os.path.join(ROOT, "resources", "icons")

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


# ---------------------------------------------------------------- colours

def hexa(s):
    """'#rrggbb' -> (r, g, b)."""
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def clair(c, t):
    return mix(c, WHITE, t)


def sombre(c, t):
    return mix(c, BLACK, t)


# ---------------------------------------------------------------- images

class Image:
    def __init__(self, w, h, fond=BLACK):
        self.w, self.h = w, h
        self.px = [[fond] * w for _ in range(h)]

    def put(self, x, y, c):
        if c is not None and 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def motif(self, x0, y0, rows, pal):
        """Draws an ASCII pattern; '.' and characters absent from pal are
        transparent."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in pal:
                    self.put(x0 + i, y0 + j, pal[ch])

    def agrandie(self, k):
        out = Image(self.w * k, self.h * k)
        for y in range(out.h):
            for x in range(out.w):
                out.px[y][x] = self.px[y // k][x // k]
        return out


def miroir(moitie):
    """Completes each half row (left half) with its mirror image."""
    return [r + r[::-1] for r in moitie]


XPM_CHARS = (" .+@#$%&*=-;>,')!~{]^/(_:<[}|1234567890abcdefghijklmnopqrstuvwxyz"
             "ABCDEFGHIJKLMNOPQRSTUVWXYZ`?")


def ecrit_xpm(path, img, nom):
    couleurs = []
    for row in img.px:
        for c in row:
            if c not in couleurs:
                couleurs.append(c)
    # Black first, so it is always the space character: files read easily.
    if BLACK in couleurs:
        couleurs.remove(BLACK)
        couleurs.insert(0, BLACK)
    cpp = 1 if len(couleurs) <= len(XPM_CHARS) else 2
    if cpp == 1:
        codes = [XPM_CHARS[i] for i in range(len(couleurs))]
    else:
        codes = [XPM_CHARS[i // len(XPM_CHARS)] + XPM_CHARS[i % len(XPM_CHARS)]
                 for i in range(len(couleurs))]
    code = dict(zip(couleurs, codes))
    lines = ["/* XPM */", "static const char *const %s[] = {" % nom,
             '"%d %d %d %d",' % (img.w, img.h, len(couleurs), cpp)]
    for c in couleurs:
        if c is None:
            lines.append('"%s c None",' % code[c])      # transparent
        else:
            lines.append('"%s c #%02X%02X%02X",' % ((code[c],) + c))
    for j, row in enumerate(img.px):
        fin = "," if j < img.h - 1 else ""
        lines.append('"%s"%s' % ("".join(code[c] for c in row), fin))
    lines.append("};")
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def bruit(x, y, graine):
    """Deterministic value noise in [0, 1) for pixel (x, y)."""
    n = (x * 374761393 + y * 668265263 + graine * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65536.0


# ---------------------------------------------------------------- bricks

# Base colours of the cells, one per brick picture.
BRIQUES = {
    73: hexa("#E040C8"),   # magenta, cell '1'
    74: hexa("#2F6CF0"),   # blue, cells '2' and 'S'
    75: hexa("#E02A2A"),   # red, cells '3', 'P' and 'B'
    76: hexa("#2EC040"),   # green, cells '4', 'V' and 'M'
    77: hexa("#F4CC1C"),   # yellow, cells '5' and 'R'
    109: hexa("#8A3AC8"),  # purple, cells '6' and '7'
}


def brique(base):
    """A 20 x 16 brick: a black joint along the right and bottom edges keeps
    neighbouring bricks apart; inside it a bevel, light at the top and left,
    dark at the bottom and right, and a glossy upper band."""
    img = Image(20, 16)
    bord_clair = clair(base, 0.62)
    clair1 = clair(base, 0.30)
    brillant = clair(base, 0.14)
    ombre1 = sombre(base, 0.28)
    bord_sombre = sombre(base, 0.55)
    W, H = 19, 15                       # inside of the joint
    for y in range(H):
        for x in range(W):
            c = brillant if 2 <= y <= 5 else base
            if y == 0 or x == 0:
                c = bord_clair
            elif y == H - 1 or x == W - 1:
                c = bord_sombre
            elif y == 1 or x == 1:
                c = clair1
            elif y == H - 2 or x == W - 2:
                c = ombre1
            img.put(x, y, c)
    # Where the light edge meets the dark one, the corner takes the middle.
    img.put(0, H - 1, sombre(base, 0.15))
    img.put(W - 1, 0, sombre(base, 0.15))
    img.put(1, H - 2, base)
    img.put(W - 2, 1, base)
    # Glint in the upper left.
    img.put(2, 2, clair(base, 0.85))
    img.put(3, 2, clair(base, 0.55))
    img.put(2, 3, clair(base, 0.55))
    return img


def mur():
    """The grey wall: a riveted steel block, thicker bevel than the bricks,
    so it reads as something that does not break."""
    base = hexa("#8C94A4")
    img = Image(20, 16)
    W, H = 19, 15
    for y in range(H):
        for x in range(W):
            d = min(x, y)
            e = min(W - 1 - x, H - 1 - y)
            if d == 0 and e > 0:
                c = clair(base, 0.70)
            elif e == 0:
                c = sombre(base, 0.60)
            elif d == 1 and e > 1:
                c = clair(base, 0.38)
            elif e == 1:
                c = sombre(base, 0.35)
            else:
                # a faint diagonal brushed texture
                c = clair(base, 0.10) if (x + y) % 4 == 0 else base
            img.put(x, y, c)
    img.put(0, H - 1, sombre(base, 0.2))
    img.put(W - 1, 0, sombre(base, 0.2))
    for (rx, ry) in ((3, 3), (W - 5, 3), (3, H - 5), (W - 5, H - 5)):
        img.put(rx, ry, clair(base, 0.85))
        img.put(rx + 1, ry, clair(base, 0.30))
        img.put(rx, ry + 1, clair(base, 0.30))
        img.put(rx + 1, ry + 1, sombre(base, 0.55))
    return img


# ---------------------------------------------------------------- balls

BALLE = [
    "..cbbc..",
    ".cbaabc.",
    "cbawabbd",
    "cbaabbbd",
    "cbbbbbcd",
    "cbbbbccd",
    ".dcccdd.",
    "..dddd..",
]


def balle(pal):
    img = Image(8, 8)
    img.motif(0, 0, BALLE, pal)
    return img


BALLE_BLANCHE = {"w": WHITE, "a": hexa("#F4F6FF"), "b": hexa("#D4D8E8"),
                 "c": hexa("#A0A6BC"), "d": hexa("#646A80")}
BALLE_ROUGE = {"w": hexa("#FFE0D8"), "a": hexa("#FF7A6A"), "b": hexa("#E8262A"),
               "c": hexa("#B01018"), "d": hexa("#6C0810")}


# ---------------------------------------------------------------- missile

MISSILE = [
    "...rr...",
    "..rRRr..",
    "..dddd..",
    "..wWlm..",
    "..wWlm..",
    "..wccm..",
    "..wCcm..",
    "..wWlm..",
    "..wWlm..",
    ".rwWlmr.",
    "rRwWlmrd",
    "rd.nn.dd",
    "...YY...",
    "..yYYy..",
    "...oo...",
    "...O....",
]

PAL_MISSILE = {
    "r": hexa("#E03030"), "R": hexa("#FF8070"), "d": hexa("#8C1818"),
    "w": hexa("#E8ECF4"), "W": WHITE, "l": hexa("#B8C0D0"), "m": hexa("#7C8498"),
    "c": hexa("#60D8FF"), "C": hexa("#D0F4FF"), "n": hexa("#505868"),
    "Y": hexa("#FFFFD0"), "y": hexa("#FFE060"), "o": hexa("#FF9020"),
    "O": hexa("#C84010"),
}


def missile():
    img = Image(8, 16)
    img.motif(0, 0, MISSILE, PAL_MISSILE)
    return img


# ---------------------------------------------------------------- paddle

PAL_VAISSEAU = {
    "k": hexa("#262C3C"), "n": hexa("#566074"), "m": hexa("#8A94A8"),
    "l": hexa("#C4CCDC"), "w": hexa("#F4F8FF"),
    "c": hexa("#68DCFF"), "C": hexa("#1E74C0"),
    "r": hexa("#D42A2A"), "R": hexa("#FF6A58"), "d": hexa("#7C1616"),
}

# The ship under the bar (rows 7 to 22 of the paddle), left half.
VAISSEAU = miroir([
    "..............kn",   # 7  the mast that holds the bar
    ".............kml",   # 8
    "............kmlw",   # 9
    "............kmCc",   # 10 cockpit
    "............kmCc",   # 11
    "............kmlC",   # 12
    "............kmll",   # 13
    "......kk....kmll",   # 14
    ".....kRrk..kkmll",   # 15
    ".....kRrkkknmmll",   # 16 wing root
    ".....krrnmmmmmll",   # 17
    ".....krrmmmlllll",   # 18
    ".....kddnnmmmmml",   # 19
    ".....kmmk.knnmmm",   # 20
    ".....knnk..knnnn",   # 21
    "......kk....kkkk",   # 22 nozzles
])

PAL_FLAMME = [hexa("#FFFFF0"), hexa("#FFF08A"), hexa("#FFC030"),
              hexa("#FF7A18"), hexa("#C83A10"), hexa("#6A1A08")]


def flamme(img, x0, largeur, y0, longueur, graine):
    """A jet of flame below a nozzle: hot and wide under the nozzle, colder
    and thinner toward its tip."""
    for j in range(longueur):
        t = j / max(1, longueur - 1)
        w = largeur if t < 0.5 else max(1, largeur - (2 if largeur > 2 else 1))
        if t > 0.85 and largeur > 1:
            w = max(1, largeur // 2)
        x = x0 + (largeur - w) // 2
        for i in range(w):
            bord = (i == 0 or i == w - 1) and w > 2
            k = int(t * (len(PAL_FLAMME) - 2)) + (1 if bord else 0)
            if bruit(x + i, y0 + j, graine) > 0.8:
                k += 1
            img.put(x + i, y0 + j, PAL_FLAMME[min(k, len(PAL_FLAMME) - 1)])


def barre(img, x0, y0, w, h, rayon):
    """The paddle's red bar: a rounded bar lit from above, with steel caps
    at its ends."""
    rouge = [hexa("#FFB0A0"), hexa("#FF5A48"), hexa("#E42828"),
             hexa("#C41A1A"), hexa("#961010"), hexa("#600A0A")]
    acier = [hexa("#FFFFFF"), hexa("#D8DEEA"), hexa("#AAB2C4"),
             hexa("#8A92A6"), hexa("#646C80"), hexa("#3C4252")]
    cap = max(2, w // 9)
    for y in range(h):
        for x in range(w):
            # rounded ends
            dx = 0
            if x < rayon:
                dx = rayon - x
            elif x >= w - rayon:
                dx = x - (w - rayon - 1)
            dy = 0
            if y < rayon:
                dy = rayon - y
            elif y >= h - rayon:
                dy = y - (h - rayon - 1)
            if dx and dy and dx * dx + dy * dy > rayon * rayon + 1:
                continue
            k = int(y * len(rouge) / h)
            pal = acier if (x < cap or x >= w - cap) else rouge
            c = pal[k]
            if pal is rouge and (x == cap or x == w - cap - 1):
                c = sombre(c, 0.35)          # joint between cap and bar
            img.put(x0 + x, y0 + y, c)
    # a long highlight along the top of the red part
    for x in range(cap + 2, cap + 2 + w // 3):
        img.put(x0 + x, y0 + 1, hexa("#FFD8D0"))


def raquette(frame):
    img = Image(32, 32)
    barre(img, 0, 0, 32, 7, 3)
    img.motif(0, 7, VAISSEAU, PAL_VAISSEAU)
    # Three frames: the jets pulse, the side ones against the middle one.
    centre = (4, 7, 5)[frame]
    cotes = (5, 3, 4)[frame]
    flamme(img, 13, 6, 23, centre, 11 + frame)
    flamme(img, 6, 2, 22, cotes, 21 + frame)
    flamme(img, 24, 2, 22, cotes, 31 + frame)
    return img


PETIT_VAISSEAU = miroir([
    "........kn",   # 4
    ".......kml",   # 5
    ".......kCc",   # 6
    ".......kml",   # 7
    "...k...kml",   # 8
    "..kRk.knml",   # 9
    "..krnmmmml",   # 10
    "..kdnnmmmm",   # 11
    "..kmk.knnn",   # 12
    "...k...kkk",   # 13
])


def petite_raquette():
    """The 20 x 20 small paddle picture: the same paddle, smaller."""
    img = Image(20, 20)
    barre(img, 0, 0, 20, 4, 2)
    img.motif(0, 4, PETIT_VAISSEAU, PAL_VAISSEAU)
    flamme(img, 8, 4, 14, 4, 5)
    flamme(img, 3, 1, 13, 3, 6)
    flamme(img, 16, 1, 13, 3, 7)
    return img


# ---------------------------------------------------------------- explosion

def explosion(etape):
    """Picture etape (0 to 4) of the paddle blowing up: a flash, a growing
    fireball, then smoke and embers fading out."""
    img = Image(32, 32)
    if etape == 0:
        # the paddle is hit: its bar snaps in the middle as the flash starts
        img = raquette(0)
        for y in range(0, 7):
            for x in range(11, 21):
                if 13 <= x <= 18 or bruit(x, y, 3) > 0.45:
                    img.put(x, y, BLACK)
    cx, cy = 15.5, 13.0
    rayons = (6.5, 10.0, 14.0, 15.0, 15.5)
    R = rayons[etape]
    feu = [hexa("#FFFFFF"), hexa("#FFF6B0"), hexa("#FFD040"), hexa("#FF9020"),
           hexa("#E84A10"), hexa("#A02008"), hexa("#581006")]
    fumee = [hexa("#8A7A70"), hexa("#5E524C"), hexa("#3A3230"), hexa("#241E1C")]
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.15)
            n = bruit(x, y, 7 + etape)
            r = d + (n - 0.5) * (2.0 + etape * 1.2)
            if r > R:
                continue
            t = r / R
            if etape <= 2:
                # bright core, hot shell, red rim
                k = int(t * t * (len(feu) - 1) + (0.0 if etape == 0 else 0.6 * etape * (1 - t)))
                k = min(len(feu) - 1, max(0, k - (1 if etape == 0 else 0)))
                if etape == 2 and t < 0.35:
                    k = 1 if n > 0.3 else 0
                img.put(x, y, feu[k])
            elif etape == 3:
                # the fire burns out from the inside: smoke in the middle,
                # a ragged ring of flame outside
                if t < 0.55:
                    c = fumee[min(3, int(n * 2 + t * 2))]
                    if n > 0.86:
                        c = feu[4]
                elif t < 0.85:
                    c = feu[3 + int(n * 3)] if n > 0.25 else fumee[1]
                else:
                    c = feu[5] if n > 0.45 else None
                img.put(x, y, c)
            else:
                # thin smoke and the last embers
                if n < 0.45 and t < 0.9:
                    img.put(x, y, fumee[2 + (1 if t > 0.5 else 0)])
                elif n > 0.93:
                    img.put(x, y, feu[3] if t < 0.6 else feu[5])
    # debris of the bar and the ship thrown outward
    debris = [(-1.0, -0.9, "r"), (1.0, -0.8, "r"), (-0.3, -1.0, "m"),
              (0.5, -1.0, "r"), (-1.0, 0.2, "m"), (1.0, 0.3, "l"),
              (-0.6, 0.9, "n"), (0.7, 0.9, "m")]
    pal = {"r": hexa("#E42828"), "m": hexa("#8A94A8"), "l": hexa("#C4CCDC"),
           "n": hexa("#566074")}
    if etape >= 1:
        dist = (0, 7, 10, 12, 13)[etape]
        for (ux, uy, ch) in debris:
            x = int(round(cx + ux * dist))
            y = int(round(cy + uy * dist))
            c = pal[ch] if etape < 4 else sombre(pal[ch], 0.5)
            img.put(x, y, c)
            if etape <= 2:
                img.put(x + (1 if ux > 0 else -1), y, sombre(c, 0.3))
    return img


# ---------------------------------------------------------------- bonuses

def capsule(corps, signe, pal_signe, frame, etincelle=None, cerne=True):
    """A falling bonus, 20 x 16: a rounded pill in the kind's colour with
    its sign in the middle. A band of light sweeps across the pill over the
    three frames, so the capsule seems to turn as it falls."""
    img = Image(20, 16)
    x0, y0, w, h = 1, 2, 18, 12
    r = 5.5
    tons = [clair(corps, 0.55), clair(corps, 0.25), corps, corps,
            sombre(corps, 0.15), sombre(corps, 0.32), sombre(corps, 0.5)]
    contour = sombre(corps, 0.68)
    dedans = []
    for y in range(h):
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            cxr = min(max(px, r), w - r)
            cyr = min(max(py, r), h - r)
            d = math.hypot(px - cxr, py - cyr)
            if d > r:
                continue
            bord = d > r - 1.0
            c = contour if bord else tons[min(len(tons) - 1, int(y * len(tons) / h))]
            img.put(x0 + x, y0 + y, c)
            if not bord:
                dedans.append((x0 + x, y0 + y))
    dedans = set(dedans)
    # sheen along the top
    for x in range(x0 + 4, x0 + w - 4):
        if (x, y0 + 1) in dedans:
            img.put(x, y0 + 1, clair(corps, 0.75))
    # the band of light, slanted, at a new place in each frame
    bx = (4, 9, 14)[frame]
    for y in range(y0, y0 + h):
        for k in range(2):
            x = bx + k - (y - y0) // 4
            if (x, y) in dedans:
                img.put(x, y, clair(img.get(x, y), 0.45 if k == 0 else 0.25))
    # the sign, ringed with the pill's dark colour so it reads on any frame
    sw = max(len(row) for row in signe)
    sh = len(signe)
    sx = 10 - sw // 2
    sy = 8 - sh // 2
    if cerne:
        anneau = sombre(corps, 0.55)
        plein = set()
        for j, row in enumerate(signe):
            for i, ch in enumerate(row):
                if ch in pal_signe:
                    plein.add((sx + i, sy + j))
        for (x, y) in plein:
            for (dx, dy) in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1)):
                q = (x + dx, y + dy)
                if q not in plein and q in dedans:
                    img.put(q[0], q[1], anneau)
    img.motif(sx, sy, signe, pal_signe)
    if etincelle:
        etincelle(img, sx, sy, frame)
    return img


SIGNE_VAISSEAU = [
    "...w...",
    "..wcw..",
    "..wCw..",
    ".rwwwr.",
    "rrwlwrr",
    "r.yly.r",
]
PAL_SIGNE_VAISSEAU = {"w": WHITE, "l": hexa("#B8C0D0"), "c": hexa("#68DCFF"),
                      "C": hexa("#1E74C0"), "r": hexa("#FF4A3A"),
                      "y": hexa("#FFE060")}

SIGNE_ARGENT = [
    "..y..",
    ".yyyy",
    "y.y..",
    ".yyy.",
    "..y.y",
    "yyyy.",
    "..y..",
]
PAL_SIGNE_ARGENT = {"y": hexa("#FFF060")}

SIGNE_FREIN = [
    "..wwwww..",
    ".wwlwlww.",
    "wlwwwwwlw",
    "wnnwwwwww",
    "wwwnkwwww",
    "wwwwwwwww",
]
PAL_SIGNE_FREIN = {"w": hexa("#EEF4FF"), "l": hexa("#8CA0D0"),
                   "n": hexa("#D02020"), "k": hexa("#203A80")}

SIGNE_BOMBE = [
    ".....f",
    "....f.",
    "..kkf.",
    ".kkkkk",
    "kHkkkkk",
    "kHkkkkk",
    "kkkkkkk",
    ".kkkkk.",
]
PAL_SIGNE_BOMBE = {"k": hexa("#141418"), "H": hexa("#787C8C"),
                   "f": hexa("#D8B070")}


def etincelle_bombe(img, sx, sy, frame):
    """The bomb's fuse burns: its spark changes at each frame."""
    jaune, blanc, orange = hexa("#FFE040"), WHITE, hexa("#FF8020")
    x, y = sx + 6, sy - 1
    formes = [
        [(0, 0, blanc), (1, 0, jaune), (0, -1, jaune)],
        [(0, 0, jaune), (1, -1, blanc), (-1, -1, orange), (1, 1, orange)],
        [(0, 0, blanc), (0, -1, orange), (1, 0, orange), (1, -1, jaune)],
    ]
    for (dx, dy, c) in formes[frame]:
        img.put(x + dx, y + dy, c)


SIGNE_MISSILE = [
    "..d..",
    ".drd.",
    ".www.",
    ".wlw.",
    ".wcw.",
    ".wlw.",
    "dwlwd",
    "d.y.d",
]
PAL_SIGNE_MISSILE = {"d": hexa("#7C1010"), "r": hexa("#E03030"),
                     "w": WHITE, "l": hexa("#B8C0D0"), "c": hexa("#40A0E0"),
                     "y": hexa("#FFF6A0")}

SIGNE_BALLE = [
    "..rrr..",
    ".rRRrr.",
    "rRWRrrd",
    "rRRrrrd",
    "rrrrrdd",
    ".rrrdd.",
    "..ddd..",
]
PAL_SIGNE_BALLE = {"W": hexa("#FFE0D8"), "R": hexa("#FF7A6A"),
                   "r": hexa("#E8262A"), "d": hexa("#8C0C14")}

# Bonus kinds: first picture id, colour of the pill, sign.
BONUS = [
    (81, hexa("#18A8C0"), SIGNE_VAISSEAU, PAL_SIGNE_VAISSEAU, None),   # life
    (84, hexa("#22A838"), SIGNE_ARGENT, PAL_SIGNE_ARGENT, None),       # points
    (87, hexa("#2A5CE8"), SIGNE_FREIN, PAL_SIGNE_FREIN, None),         # brake
    (90, hexa("#D82828"), SIGNE_BOMBE, PAL_SIGNE_BOMBE, etincelle_bombe),  # bomb
    (93, hexa("#F08A18"), SIGNE_MISSILE, PAL_SIGNE_MISSILE, None),     # missile
    (102, hexa("#F0C820"), SIGNE_BALLE, PAL_SIGNE_BALLE, None),        # super ball
]


# ---------------------------------------------------------------- panel dots

def point_cadre():
    """Bitmap 107: a light grey square with a white inner edge along its
    right and bottom sides."""
    img = Image(6, 6, hexa("#C0C0C0"))
    for i in range(6):
        img.put(5, i, WHITE)
        img.put(i, 5, WHITE)
    return img


def point_fond():
    """Bitmap 108: a plain mid-grey square."""
    return Image(6, 6, hexa("#808080"))


# ---------------------------------------------------------------- icon

# The icon is drawn as a scene on a 32-unit square and rendered at each size
# with 4 x 4 samples a pixel, so the large sizes are as smooth as the small
# ones are sharp (the bricks sit on whole units, so at 32 pixels every edge
# falls on a pixel edge).

ICONE_BRIQUES = [BRIQUES[75], BRIQUES[77], BRIQUES[76], BRIQUES[74]]


def icone_point(u, v, px):
    """Colour of the icon at (u, v), in units; px is a pixel's size in
    units. Returns None outside the tile."""
    # the tile: a dark rounded square with a lighter rim
    du = max(0.0, 4.0 - u, u - 28.0)
    dv = max(0.0, 4.0 - v, v - 28.0)
    d = math.hypot(du, dv)
    if d > 4.0:
        return None
    c = mix(hexa("#1C2458"), hexa("#05070F"), v / 32.0)
    if d > 4.0 - max(px, 0.6):
        return hexa("#3C4888")
    # the bricks: four staggered rows, one brick missing where the ball went
    if 4.0 <= v < 20.0 and 2.0 <= u < 30.0:
        rang = int((v - 4.0) // 4)
        j = (v - 4.0) - rang * 4
        decale = 3.5 if rang % 2 else 0.0
        k = math.floor((u - 2.0 - decale) / 7.0)
        i = (u - 2.0 - decale) - k * 7.0
        if j < 3.0 and i < 6.0 and not (rang == 3 and k in (1, 2)):
            base = ICONE_BRIQUES[rang]
            e = max(px, 0.5)
            if j < e or i < e:
                return clair(base, 0.55)
            if j >= 3.0 - e or i >= 6.0 - e:
                return sombre(base, 0.5)
            return clair(base, 0.12) if j < 1.5 else base
    # the ball: a lit sphere
    bx, by, br = 16.0, 21.8, 2.7
    dx, dy = (u - bx) / br, (v - by) / br
    if dx * dx + dy * dy <= 1.0:
        dz = math.sqrt(1.0 - dx * dx - dy * dy)
        lx, ly, lz = -0.45, -0.55, 0.70
        diff = max(0.0, dx * lx + dy * ly + dz * lz)
        reflet = max(0.0, 2 * diff * dz - lz) ** 18
        t = 0.25 + 0.75 * diff
        col = mix(hexa("#4A5068"), hexa("#E8ECF8"), t)
        return mix(col, WHITE, min(1.0, reflet))
    # the paddle's bar: rounded, lit from above, steel caps
    if 7.0 <= u < 25.0 and 26.0 <= v < 30.0:
        r = 2.0
        cu = min(max(u, 7.0 + r), 25.0 - r)
        cv = min(max(v, 26.0 + r), 30.0 - r)
        if math.hypot(u - cu, v - cv) <= r:
            t = (v - 26.0) / 4.0
            acier = u < 9.5 or u >= 22.5
            haut = hexa("#F4F6FF") if acier else hexa("#FF8A78")
            mil = hexa("#A8B0C2") if acier else hexa("#DC2424")
            bas = hexa("#40465A") if acier else hexa("#5C0808")
            col = mix(haut, mil, t / 0.45) if t < 0.45 else mix(mil, bas, (t - 0.45) / 0.55)
            if not acier and 0.12 < t < 0.3 and 10.5 < u < 17.0:
                col = mix(col, WHITE, 0.5)
            return col
    return c


def icone(taille, echantillons=4):
    img = Image(taille, taille, None)
    px = 32.0 / taille
    n = echantillons
    for y in range(taille):
        for x in range(taille):
            acc = [0, 0, 0]
            dedans = 0
            for sj in range(n):
                for si in range(n):
                    u = (x + (si + 0.5) / n) * px
                    v = (y + (sj + 0.5) / n) * px
                    c = icone_point(u, v, px)
                    if c is not None:
                        dedans += 1
                        for k in range(3):
                            acc[k] += c[k]
            # XPM has no partial transparency: a pixel mostly outside the
            # tile is left out, the others take the colour of their inside
            if dedans * 2 < n * n:
                continue
            # a few levels a channel keep the palette small
            img.px[y][x] = tuple(min(255, int(round(a / dedans / 6.0) * 6)) for a in acc)
    return img


# ---------------------------------------------------------------- main

def images():
    """Every bitmap id with its picture."""
    out = {}
    for f in range(3):
        out[70 + f] = raquette(f)
    for ident, base in BRIQUES.items():
        out[ident] = brique(base)
    out[78] = balle(BALLE_BLANCHE)
    out[79] = mur()
    out[80] = petite_raquette()
    for (premier, corps, signe, pal, etincelle) in BONUS:
        for f in range(3):
            # the black bomb needs no ring on its red pill
            out[premier + f] = capsule(corps, signe, pal, f, etincelle,
                                       cerne=premier != 90)
    for e in range(5):
        out[96 + e] = explosion(e)
    out[101] = missile()
    out[105] = balle(BALLE_ROUGE)
    out[106] = Image(20, 16)
    out[107] = point_cadre()
    out[108] = point_fond()
    return out


def main():
    os.makedirs(BITMAPS, exist_ok=True)
    os.makedirs(ICONS, exist_ok=True)
    tout = images()
    assert sorted(tout) == list(range(70, 110)), sorted(tout)
    for ident, img in sorted(tout.items()):
        ecrit_xpm(os.path.join(BITMAPS, "%d.xpm" % ident), img, "bitmap_%d" % ident)
    ecrit_xpm(os.path.join(ICONS, "100.xpm"), icone(32), "icon_100")
    for taille in (16, 48, 64, 128, 256):
        ecrit_xpm(os.path.join(ICONS, "100-%d.xpm" % taille), icone(taille),
                  "icon_100_%d" % taille)
    return 0


if __name__ == "__main__":
    sys.exit(main())

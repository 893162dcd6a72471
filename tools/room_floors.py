#!/usr/bin/env python3
"""Paints the floor pictures of the room shells into content/sprites/ (KitchenTiles, GarageConcrete,
AtticFloorboards, LivingRoomCarpet) and the Kids Room's play mat (PlayMat). A floor shows its picture once across the whole room, so the pattern (tiles,
slabs, boards) is repeated many times inside it: 1024 px across a room of about 40 m. Seeded, so a
run writes the same files.

Usage: tools/room_floors.py
"""
import os, random, struct, zlib
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")
def png(path, w, h, px):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        raw += px[y * w * 3:(y + 1) * w * 3]
    def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(data)
def clamp(v): return max(0, min(255, int(v)))
N = 1024
rnd = random.Random(7)
# Kitchen: cream and sage checker tiles with grout.
px = bytearray(N * N * 3); T = 16
for y in range(N):
    for x in range(N):
        tx, ty = x // T, y // T
        if x % T == 0 or y % T == 0: c = (150, 146, 136)
        elif (tx + ty) % 2: c = (226, 220, 204)
        else: c = (168, 190, 172)
        i = (y * N + x) * 3; px[i:i + 3] = bytes(c)
png(os.path.join(OUT, "KitchenTiles.png"), N, N, px)
# Garage: concrete slabs with joints, speckle and a few oil stains.
px = bytearray(N * N * 3); T = 64
stains = [(rnd.randrange(N), rnd.randrange(N), rnd.randrange(12, 40)) for _ in range(14)]
noise = {(a, b): rnd.choice([-3, -1, 0, 1, 3]) for a in range(N // 4) for b in range(N // 4)}
slabTint = {(a, b): rnd.choice([-8, -4, 0, 4, 8]) for a in range(N // T) for b in range(N // T)}
for y in range(N):
    for x in range(N):
        t = slabTint[(x // T, y // T)] + noise[(x // 4, y // 4)]
        v = 132 + t
        if x % T < 2 or y % T < 2: v = 98
        c = [v, v + 1, v + 3]
        for sx, sy, r in stains:
            d2 = (x - sx) ** 2 + (y - sy) ** 2
            if d2 < r * r:
                k = 0.55 * (1 - d2 / (r * r)) ** 0.5
                c = [ch * (1 - k) + 30 * k for ch in c]
        i = (y * N + x) * 3; px[i:i + 3] = bytes(clamp(ch) for ch in c)
png(os.path.join(OUT, "GarageConcrete.png"), N, N, px)
# Attic: floorboards along the picture's height, staggered ends, each board its own shade.
px = bytearray(N * N * 3); W = 24
boards = []
for b in range(N // W + 1):
    off = rnd.randrange(0, 256); L = rnd.choice([192, 256, 320])
    boards.append((off, L, [rnd.uniform(-18, 14) for _ in range(12)]))
for y in range(N):
    for x in range(N):
        b = x // W; off, L, shades = boards[b]
        seg = ((y + off) // L) % 12
        s = shades[seg]
        grain = 6 * ((x * 7 + (y // 3) * 13) % 11 - 5) / 5
        c = [100 + s + grain, 70 + s * 0.8 + grain * 0.7, 46 + s * 0.6 + grain * 0.5]
        if x % W == 0 or (y + off) % L < 2: c = [40, 28, 20]
        i = (y * N + x) * 3; px[i:i + 3] = bytes(clamp(ch) for ch in c)
png(os.path.join(OUT, "AtticFloorboards.png"), N, N, px)
# Living Room: a slate-blue twist-pile carpet, heathered pixel by pixel with softer blotches, so the
# white skirting stands out against it.
px = bytearray(N * N * 3)
blotch = {(a, b): rnd.uniform(-6, 6) for a in range(N // 8 + 1) for b in range(N // 8 + 1)}
for y in range(N):
    for x in range(N):
        t = blotch[(x // 8, y // 8)] + rnd.uniform(-9, 9)
        c = [62 + t, 86 + t * 1.1, 116 + t * 1.2]
        i = (y * N + x) * 3; px[i:i + 3] = bytes(clamp(ch) for ch in c)
png(os.path.join(OUT, "LivingRoomCarpet.png"), N, N, px)
# Kids Room: a play mat with a town on it: grass, a ring road and a cross street with dashed lines,
# houses, a pond and a red border. 512 px over a 3 m mat.
M = 512
px = bytearray(M * M * 3)
# Houses in the four blocks between the streets, clear of the roads and the pond.
spots = [(120, 125), (190, 120), (125, 195), (195, 200), (320, 320), (395, 325), (325, 395), (395, 400), (120, 330),
         (190, 400), (300, 200), (415, 215)]
tints = [(220, 60, 50), (250, 200, 40), (70, 130, 220), (240, 140, 40)]
houses = [(hx, hy, tints[k % 4]) for k, (hx, hy) in enumerate(spots)]
for y in range(M):
    for x in range(M):
        c = (110, 190, 90)
        edge = min(x, y, M - 1 - x, M - 1 - y)
        ring = min(abs(x - 64), abs(x - 447), abs(y - 64), abs(y - 447))
        onRing = 64 - 22 <= x <= 447 + 22 and 64 - 22 <= y <= 447 + 22 and ring < 22
        cross = abs(x - 256) < 20 or abs(y - 256) < 20
        if (x - 360) ** 2 + (y - 150) ** 2 < 40 ** 2: c = (80, 150, 230)
        for hx, hy, hc in houses:
            if abs(x - hx) < 16 and abs(y - hy) < 16: c = hc
            elif abs(x - hx) < 18 and abs(y - hy) < 18: c = (250, 250, 245)
        if onRing or (cross and 42 < x < 470 and 42 < y < 470):
            c = (90, 92, 100)
            dash = (ring < 2 and onRing and ((x + y) // 12) % 2 == 0) or ((abs(x - 256) < 2 or abs(y - 256) < 2) and ((x + y) // 12) % 2 == 0)
            if dash: c = (250, 250, 250)
        if edge < 14: c = (210, 50, 50)
        i = (y * M + x) * 3; px[i:i + 3] = bytes(c)
png(os.path.join(OUT, "PlayMat.png"), M, M, px)

#!/usr/bin/env python3
"""Writes the story backdrops to assets/story/backgrounds/<id>.svg.

Plain vector scenes on a 1920 x 1080 view box, drawn only with what an SVG
Tiny renderer takes (shapes, paths, gradients, opacity). The sky is left
transparent so the scene's gradient shows through. Run from the repository
root; the output is committed.
"""
import random
import sys
from pathlib import Path

W, H = 1920, 1080


def svg(body, defs=""):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
        f"<defs>\n{defs}</defs>\n{body}</svg>\n"
    )


def lin(name, stops, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<linearGradient id="{name}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>\n'


def rad(name, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{name}" cx="0.5" cy="0.5" r="0.5">{s}</radialGradient>\n'


def stars(rng, count, y_max, r_max=2.4, color="#ffffff"):
    out = []
    for _ in range(count):
        x, y = rng.uniform(0, W), rng.uniform(0, y_max)
        r = rng.uniform(0.6, r_max)
        out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.1f}" fill="{color}" fill-opacity="{rng.uniform(0.3, 0.95):.2f}"/>')
    return "\n".join(out) + "\n"


def academy_entrance(rng):
    defs = lin("stone", [(0, "#3d4268", 1), (1, "#1c1f36", 1)]) + rad("glow", [(0, "#ffd54f", 0.9), (1, "#ffb300", 0)])
    b = stars(rng, 60, 420)
    # Towers
    for x, w, h in [(300, 220, 700), (1400, 220, 700)]:
        b += f'<rect x="{x}" y="{H - h}" width="{w}" height="{h}" fill="url(#stone)"/>\n'
        b += f'<polygon points="{x - 20},{H - h} {x + w / 2},{H - h - 220} {x + w + 20},{H - h}" fill="#1f2340"/>\n'
        for wy in (H - h + 90, H - h + 260, H - h + 430):
            b += f'<rect x="{x + w / 2 - 22}" y="{wy}" width="44" height="70" rx="22" fill="#ffca28"/>\n'
            b += f'<circle cx="{x + w / 2}" cy="{wy + 35}" r="70" fill="url(#glow)" fill-opacity="0.5"/>\n'
    # Wall with the arched gate
    b += f'<path d="M520 {H} L520 520 L1400 520 L1400 {H} L1160 {H} L1160 760 A200 200 0 0 0 760 760 L760 {H} Z" fill="url(#stone)"/>\n'
    for x in range(520, 1400, 80):
        b += f'<rect x="{x}" y="480" width="48" height="44" fill="#3c4270"/>\n'
    b += f'<path d="M760 {H} L760 760 A200 200 0 0 1 1160 760 L1160 {H} Z" fill="#0d0f1f"/>\n'
    b += f'<path d="M790 {H} L790 770 A170 170 0 0 1 1130 770 L1130 {H}" fill="none" stroke="#8c93c8" stroke-width="6" stroke-opacity="0.6"/>\n'
    for x in (640, 1280):
        b += f'<rect x="{x - 30}" y="600" width="60" height="90" rx="30" fill="#ffca28"/>\n'
    b += f'<rect x="0" y="{H - 40}" width="{W}" height="40" fill="#151829"/>\n'
    return svg(b, defs)


def training_grounds(rng):
    defs = lin("dust", [(0, "#8d6e63", 1), (1, "#4e342e", 1)])
    b = f'<path d="M0 700 Q480 660 960 690 T1920 680 L1920 {H} L0 {H} Z" fill="url(#dust)"/>\n'
    # Fence
    for x in range(0, W + 1, 120):
        b += f'<rect x="{x}" y="600" width="18" height="130" fill="#5d4037"/>\n'
    b += '<rect x="0" y="625" width="1920" height="14" fill="#6d4c41"/>\n<rect x="0" y="680" width="1920" height="14" fill="#6d4c41"/>\n'
    # Training posts with straw dummies
    for x in (420, 960, 1500):
        b += f'<rect x="{x - 14}" y="620" width="28" height="330" fill="#4e342e"/>\n'
        b += f'<rect x="{x - 90}" y="680" width="180" height="22" fill="#5d4037"/>\n'
        b += f'<ellipse cx="{x}" cy="760" rx="60" ry="90" fill="#c8a15a"/>\n'
        b += f'<circle cx="{x}" cy="640" r="44" fill="#d4b06a"/>\n'
        b += f'<ellipse cx="{x}" cy="960" rx="110" ry="18" fill="#3e2723" fill-opacity="0.5"/>\n'
    for _ in range(40):
        x, y = rng.uniform(0, W), rng.uniform(760, H)
        b += f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rng.uniform(10, 40):.0f}" ry="4" fill="#a1887f" fill-opacity="0.35"/>\n'
    return svg(b, defs)


def headmistress_chamber(rng):
    defs = lin("wall", [(0, "#311b45", 0.0), (1, "#1a0f26", 0.85)]) + lin("pane", [(0, "#b39ddb", 0.5), (1, "#4527a0", 0.2)])
    b = f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#wall)"/>\n'
    # Tall window
    b += '<path d="M810 820 L810 260 A150 150 0 0 1 1110 260 L1110 820 Z" fill="url(#pane)" stroke="#6a4f8c" stroke-width="14"/>\n'
    b += '<rect x="953" y="120" width="14" height="700" fill="#6a4f8c"/>\n<rect x="810" y="480" width="300" height="12" fill="#6a4f8c"/>\n'
    # Shelves both sides
    for x in (120, 1480):
        b += f'<rect x="{x}" y="300" width="320" height="620" fill="#3e2723"/>\n'
        for sy in range(340, 900, 110):
            b += f'<rect x="{x + 10}" y="{sy + 80}" width="300" height="12" fill="#5d4037"/>\n'
            bx = x + 18
            while bx < x + 290:
                bw = rng.randint(14, 28)
                bh = rng.randint(50, 78)
                col = rng.choice(["#7b1fa2", "#1976d2", "#c62828", "#2e7d32", "#ffa000", "#5d4037"])
                b += f'<rect x="{bx}" y="{sy + 80 - bh}" width="{bw}" height="{bh}" fill="{col}"/>\n'
                bx += bw + 3
    # Desk
    b += '<rect x="640" y="820" width="640" height="40" fill="#5d4037"/>\n<rect x="670" y="860" width="60" height="220" fill="#4e342e"/>\n<rect x="1190" y="860" width="60" height="220" fill="#4e342e"/>\n'
    b += '<rect x="760" y="790" width="120" height="30" fill="#efebe9"/>\n<circle cx="1120" cy="790" r="26" fill="#ffca28" fill-opacity="0.8"/>\n'
    return svg(b, defs)


def battle_arena(rng):
    defs = lin("wall", [(0, "#6d2b2b", 1), (1, "#2b0d0d", 1)]) + lin("sand", [(0, "#a1795a", 1), (1, "#3e2a1e", 1)])
    b = f'<path d="M0 420 Q960 340 1920 420 L1920 760 L0 760 Z" fill="url(#wall)"/>\n'
    for x in range(40, W, 160):
        b += f'<rect x="{x}" y="{430 - 20 * (1 - abs(x - 960) / 960)}" width="30" height="330" fill="#4a1c1c"/>\n'
    # Banners
    for i, x in enumerate(range(200, W, 380)):
        col = ["#b71c1c", "#ffa000", "#1976d2", "#7b1fa2", "#2e7d32"][i % 5]
        b += f'<path d="M{x} 400 L{x + 70} 400 L{x + 70} 580 L{x + 35} 540 L{x} 580 Z" fill="{col}"/>\n'
        b += f'<rect x="{x - 6}" y="392" width="82" height="10" fill="#3e2723"/>\n'
    b += f'<ellipse cx="960" cy="{H}" rx="1300" ry="360" fill="url(#sand)"/>\n'
    b += '<ellipse cx="960" cy="1000" rx="600" ry="110" fill="none" stroke="#d7b98e" stroke-width="6" stroke-opacity="0.4"/>\n'
    return svg(b, defs)


def library(rng):
    defs = rad("candle", [(0, "#ffe082", 0.8), (1, "#ffb300", 0)])
    b = ""
    for x in range(0, W, 360):
        b += f'<rect x="{x + 20}" y="160" width="320" height="920" fill="#3e2723"/>\n'
        for sy in range(200, 1000, 130):
            b += f'<rect x="{x + 28}" y="{sy + 100}" width="304" height="14" fill="#5d4037"/>\n'
            bx = x + 34
            while bx < x + 320:
                bw = rng.randint(14, 30)
                bh = rng.randint(60, 96)
                col = rng.choice(["#6d4c41", "#8d6e63", "#4e342e", "#1b5e20", "#880e4f", "#283593", "#bf8f00"])
                if bx + bw > x + 326:
                    break
                b += f'<rect x="{bx}" y="{sy + 100 - bh}" width="{bw}" height="{bh}" fill="{col}"/>\n'
                bx += bw + 2
    # Ladder
    b += '<path d="M1180 1080 L1300 220 M1280 1080 L1400 220" stroke="#a1887f" stroke-width="16" fill="none"/>\n'
    for i in range(8):
        y = 1000 - i * 105
        x = 1180 + (1080 - y) * 120 / 860
        b += f'<rect x="{x:.0f}" y="{y}" width="100" height="12" fill="#a1887f"/>\n'
    # Candles
    for x, y in [(260, 930), (720, 540), (1620, 670), (980, 930)]:
        b += f'<circle cx="{x}" cy="{y - 40}" r="90" fill="url(#candle)"/>\n'
        b += f'<rect x="{x - 10}" y="{y - 30}" width="20" height="40" fill="#fff8e1"/>\n'
        b += f'<ellipse cx="{x}" cy="{y - 42}" rx="7" ry="14" fill="#ffca28"/>\n'
    return svg(b, defs)


def courtyard(rng):
    defs = lin("grass", [(0, "#2e7d32", 1), (1, "#1b3d1d", 1)]) + lin("water", [(0, "#4fc3f7", 0.9), (1, "#0277bd", 0.9)])
    b = f'<path d="M0 640 Q960 600 1920 640 L1920 {H} L0 {H} Z" fill="url(#grass)"/>\n'
    # Paths
    b += f'<path d="M860 {H} L930 700 L990 700 L1060 {H} Z" fill="#a1887f"/>\n'
    b += '<path d="M0 900 Q480 800 880 760 L900 800 Q500 850 0 980 Z" fill="#a1887f"/>\n'
    b += '<path d="M1920 900 Q1440 800 1040 760 L1020 800 Q1420 850 1920 980 Z" fill="#a1887f"/>\n'
    # Fountain
    b += '<ellipse cx="960" cy="760" rx="230" ry="60" fill="#9e9e9e"/>\n<ellipse cx="960" cy="750" rx="200" ry="46" fill="url(#water)"/>\n'
    b += '<rect x="940" y="580" width="40" height="170" fill="#bdbdbd"/>\n<ellipse cx="960" cy="590" rx="80" ry="20" fill="#bdbdbd"/>\n'
    b += '<path d="M960 560 Q900 600 880 700 M960 560 Q1020 600 1040 700" stroke="#b3e5fc" stroke-width="6" fill="none" stroke-opacity="0.8"/>\n'
    # Trees
    for x, s in [(180, 1.2), (520, 0.9), (1400, 0.9), (1740, 1.2)]:
        b += f'<rect x="{x - 18 * s:.0f}" y="{640 - 40 * s:.0f}" width="{36 * s:.0f}" height="{200 * s:.0f}" fill="#4e342e"/>\n'
        for dx, dy, r in [(0, -170, 120), (-80, -100, 90), (80, -100, 90)]:
            b += f'<circle cx="{x + dx * s:.0f}" cy="{640 + dy * s:.0f}" r="{r * s:.0f}" fill="#1b5e20"/>\n'
        b += f'<circle cx="{x - 20 * s:.0f}" cy="{640 - 200 * s:.0f}" r="{60 * s:.0f}" fill="#388e3c" fill-opacity="0.7"/>\n'
    return svg(b, defs)


def starfield(rng):
    defs = rad("star", [(0, "#ffffff", 1), (1, "#bbdefb", 0)])
    b = stars(rng, 420, H, 2.2)
    for _ in range(14):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        b += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rng.uniform(10, 22):.0f}" fill="url(#star)"/>\n'
    return svg(b, defs)


def void(rng):
    defs = rad("mote", [(0, "#b39ddb", 0.6), (1, "#7e57c2", 0)])
    b = ""
    for _ in range(26):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        b += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rng.uniform(8, 30):.0f}" fill="url(#mote)" opacity="{rng.uniform(0.2, 0.6):.2f}"/>\n'
    return svg(b, defs)


def throne_room(rng):
    defs = lin("pillar", [(0, "#8d6e63", 1), (0.5, "#d7ccc8", 1), (1, "#6d4c41", 1)], x2=1, y2=0) + lin("carpet", [(0, "#8e0000", 1), (1, "#c62828", 1)])
    b = f'<rect x="0" y="760" width="{W}" height="320" fill="#3e2723" fill-opacity="0.85"/>\n'
    # Long carpet
    b += f'<path d="M900 620 L1020 620 L1300 {H} L620 {H} Z" fill="url(#carpet)"/>\n'
    b += f'<path d="M912 620 L632 {H} M1008 620 L1288 {H}" stroke="#ffc107" stroke-width="8"/>\n'
    # Pillars
    for x in (120, 420, 1380, 1680):
        b += f'<rect x="{x}" y="120" width="120" height="760" fill="url(#pillar)"/>\n'
        b += f'<rect x="{x - 20}" y="100" width="160" height="40" fill="#a1887f"/>\n<rect x="{x - 20}" y="860" width="160" height="40" fill="#a1887f"/>\n'
    # Throne
    b += '<rect x="860" y="470" width="200" height="60" fill="#6d4c41"/>\n'
    b += '<path d="M870 470 L870 260 Q960 180 1050 260 L1050 470 Z" fill="#ffa000"/>\n'
    b += '<path d="M900 460 L900 290 Q960 230 1020 290 L1020 460 Z" fill="#b71c1c"/>\n'
    b += '<rect x="840" y="530" width="240" height="90" fill="#ffb300"/>\n<rect x="820" y="610" width="280" height="24" fill="#8d6e63"/>\n'
    b += '<polygon points="930,240 945,200 960,230 975,200 990,240" fill="#ffd54f"/>\n'
    return svg(b, defs)


def crystal_chamber(rng):
    defs = lin("crystal", [(0, "#e0f7fa", 0.95), (0.5, "#4dd0e1", 0.85), (1, "#6a1b9a", 0.8)]) + rad("shine", [(0, "#80deea", 0.55), (1, "#00838f", 0)])
    b = f'<path d="M0 820 Q960 760 1920 820 L1920 {H} L0 {H} Z" fill="#1a1030" fill-opacity="0.9"/>\n'
    for cx, base, n in [(300, 900, 5), (960, 860, 7), (1620, 900, 5), (640, 980, 3), (1300, 980, 3)]:
        b += f'<ellipse cx="{cx}" cy="{base - 120}" rx="260" ry="200" fill="url(#shine)"/>\n'
        for i in range(n):
            off = (i - (n - 1) / 2) * 46
            hgt = rng.uniform(180, 420) * (1.15 - abs(off) / 260)
            tilt = off * 0.45
            w = rng.uniform(28, 44)
            x = cx + off
            b += (f'<polygon points="{x - w:.0f},{base} {x - w * 0.8 + tilt:.0f},{base - hgt * 0.8:.0f} '
                  f'{x + tilt:.0f},{base - hgt:.0f} {x + w * 0.8 + tilt:.0f},{base - hgt * 0.8:.0f} {x + w:.0f},{base}" '
                  f'fill="url(#crystal)" stroke="#b2ebf2" stroke-width="2" stroke-opacity="0.6"/>\n')
    return svg(b, defs)


SCENES = {
    "academy_entrance": academy_entrance,
    "training_grounds": training_grounds,
    "headmistress_chamber": headmistress_chamber,
    "battle_arena": battle_arena,
    "library": library,
    "courtyard": courtyard,
    "starfield": starfield,
    "void": void,
    "throne_room": throne_room,
    "crystal_chamber": crystal_chamber,
}


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "assets/story/backgrounds")
    out.mkdir(parents=True, exist_ok=True)
    for i, (name, draw) in enumerate(SCENES.items()):
        text = draw(random.Random(1000 + i))
        (out / f"{name}.svg").write_text(text)
        print(f"{name}.svg {len(text)} bytes")


if __name__ == "__main__":
    main()

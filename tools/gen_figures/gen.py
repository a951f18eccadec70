#!/usr/bin/env python3
"""Writes assets/figures.json, the figure of every unit kind, from the choices below and the installed art.

The art is Debian's wesnoth-1.16-data (GPL-2+); only its images are read: the file names of the frames
and, from the standing image, the row the figure stands on. Run after changing a choice:
    tools/gen_figures/gen.py [ART_ROOT]      (default /usr/share/games/wesnoth/1.16)
"""
import json
import os
import re
import struct
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/games/wesnoth/1.16"
CORE = os.path.join(ART, "data", "core", "images")
OUT = os.path.join(ROOT, "assets", "figures.json")

# The dark elves are wood elves in shadow colours.
DARK = [0.62, 0.5, 0.86]
STONE = [0.78, 0.76, 0.74]

# key: (sprite, clips and options). Clip values are frame patterns after the sprite's name: '*'
# stands for an optional dash and a frame number ("-attack*" matches -attack, -attack2, -attack-3).
# attack / attack2: the swings of the kind's triggers; skill: the cast; idle (breathing or wing beats
# only: the package's idle fidgets would play every second), walk, stun, die. No walk
# frames: the standing figure bobs as it walks; no die frames: it sinks and fades.
# Options: scale (figure size; 1 = a soldier), fly (height of a flyer), shadow (an image drawn on the
# ground under a flyer), tint, portrait (under portraits/; none: the figure's own standing frame).
FIGURES = {
    # Humans
    "UnitHumanShieldman": ("units/human-loyalists/heavyinfantry",
                           dict(attack="-attack*", stun="-defend*", portrait="humans/heavy-infantry")),
    "UnitHumanSpearman": ("units/human-loyalists/spearman",
                          dict(attack="-attack-se*", stun="-defend*", die="-death*",
                               portrait="humans/spearman")),
    "UnitHumanArcher": ("units/human-loyalists/bowman",
                        dict(attack="-bow-attack*", skill="-bow-attack*", stun="-bow-defend*",
                             portrait="humans/bowman")),
    "UnitHumanMage": ("units/human-magi/red-mage",
                      dict(attack="-attack-magic*", skill="-attack-magic*", stun="-defend*",
                           portrait="humans/mage-red")),
    "UnitHumanKnight": ("units/human-loyalists/knight/knight",
                        dict(idle="-se-bob*", walk="-se-run*", attack="-se-attack*", attack2="-se-slash*",
                             stun="-se-defend*", die="-se-die*", scale=1.1, portrait="humans/knight")),
    "UnitHumanCrusader": ("units/human-loyalists/royalguard",
                          dict(attack="-attack-sword*", stun="-defend*", portrait="humans/royal-guard")),
    "UnitHumanPriest": ("units/human-magi/white-mage",
                        dict(attack="-magic*", skill="-magic*", stun="-defend*", die="-die*",
                             portrait="humans/mage-white")),
    "UnitHumanBallista": ("units/human-loyalists/siegetrooper",
                          dict(attack="-attack*", stun="-defend*", scale=1.1)),
    "UnitHumanBishop": ("units/human-magi/white-cleric",
                        dict(attack="-magic*", skill="-magic*", stun="-defend*", portrait="humans/mage-light")),
    # Dragons
    "UnitDragonHydra": ("units/drakes/burner",
                        dict(attack="-fire-se*", skill="-fire-se*", stun="-defend*", scale=1.15,
                             portrait="drakes/burner")),
    "UnitDragonKnight": ("units/drakes/arbiter",
                         dict(attack="-pierce-se*", attack2="-blade-se*", stun="-defend*", scale=1.15,
                              portrait="drakes/warden")),
    "UnitDragonRed": ("units/drakes/inferno",
                      dict(idle="-fly*", walk="-fly*", attack="-fire-se*", skill="-fire-se*", stun="-defend*",
                           scale=1.2, fly=True, portrait="drakes/inferno")),
    "UnitDragonBone": ("units/monsters/skeletal-dragon/skeletal-dragon", dict(scale=1.1, fly=True)),
    # Orcs
    "UnitOrcGrunt": ("units/orcs/grunt",
                     dict(attack="-attack*", stun="-defend*", die="-die*", portrait="orcs/grunt")),
    "UnitOrcThrower": ("units/orcs/assassin",
                       dict(attack="-ranged*", skill="-attack*", stun="-defend*", die="-die*",
                            portrait="orcs/assassin")),
    "UnitOrcCatapult": ("units/trolls/lobber",
                        dict(attack="-attack-ranged*", stun="-defend*", portrait="trolls/troll-rocklobber")),
    "UnitOrcShaman": ("units/goblins/rouser",
                      dict(attack="-attack*", skill="-lead*", stun="-defend*", portrait="goblins/rouser")),
    "UnitOrcWarlock": ("units/undead-necromancers/dark-sorcerer",
                       dict(attack="-magic*", skill="-magic*", stun="-defend*", tint=[0.8, 1.0, 0.75])),
    "UnitOrcWolfRider": ("units/goblins/wolf-rider",
                         dict(walk="-moving*", attack="-attack*", stun="-defend*", die="-die*",
                              portrait="goblins/wolf-rider")),
    "UnitOrcCart": ("units/goblins/pillager",
                    dict(walk="-moving*", attack="-attack*", stun="-defend*", portrait="goblins/pillager")),
    "UnitOrcWyvern": ("units/monsters/wyvern/wild-wyvern",
                      dict(idle="-fly*", walk="-fly*", attack="-fly-takeoff*", skill="-fly-takeoff*",
                           stun="-fly-defend*", fly=True, shadow="-fly-shadow")),
    "UnitOrcBlademaster": ("units/orcs/warlord",
                           dict(attack="-attack-sword*", stun="-defend*", scale=1.05, portrait="orcs/warlord")),
    # Ogres and trolls
    "UnitOgerBrute": ("units/ogres/ogre",
                      dict(attack="-attack*", stun="-defend*", portrait="monsters/ogre")),
    "UnitOgerShaman": ("units/trolls/shaman",
                       dict(attack="-ranged*", attack2="-fist*", skill="-ranged*", stun="-defend*",
                            portrait="trolls/troll-shaman")),
    "UnitOgerMage": ("units/monsters/jinn/jinn",
                     dict(attack="-attack*", skill="-lightning*", stun="-defend*", portrait="monsters/jinn")),
    "UnitOgerBerserker": ("units/trolls/warrior",
                          dict(attack="-attack*", stun="-defend*", scale=1.05, portrait="trolls/troll-warrior")),
    # Elves
    "UnitElfArcher": ("units/elves-wood/archer",
                      dict(attack="-bow-attack*", skill="-bow-attack*", stun="-bow-defend*",
                           die="-die*", portrait="elves/archer")),
    "UnitElfFireMage": ("units/elves-wood/sorceress",
                        dict(attack="-magic*", skill="-magic*", stun="-defend*", portrait="elves/sorceress")),
    "UnitElfSentinel": ("units/elves-wood/captain",
                        dict(attack="-melee*", stun="-defend*", portrait="elves/captain")),
    "UnitElfFlameArcher": ("units/elves-wood/marksman",
                           dict(attack="-bow-attack*", skill="-bow-attack*", stun="-bow-defend*", die="-die*",
                                portrait="elves/marksman")),
    "UnitElfBladeDancer": ("units/elves-wood/fighter",
                           dict(attack="-melee*", stun="-defend*", portrait="elves/fighter")),
    "UnitElfDruid": ("units/elves-wood/druid",
                     dict(attack="-magic*", skill="-magic*", stun="-defend*", portrait="elves/druid")),
    "UnitElfWindRanger": ("units/elves-wood/avenger",
                          dict(attack="-bow-attack*", skill="-bow-attack*", stun="-bow-defend*", die="-die*",
                               portrait="elves/ranger")),
    # Golems: earth, tree, ice and fire
    "UnitGolemStone": ("units/monsters/giant-mudcrawler",
                       dict(attack="-attack*", skill="-ranged*", stun="-defend*", die="-death*", scale=1.35,
                            portrait="monsters/giant-mudcrawler")),
    "UnitGolemTreant": ("units/woses/wose",
                        dict(attack="-attack*", stun="-defend*", die="-die-fall*", scale=1.1,
                             portrait="woses/wose")),
    "UnitGolemIce": ("units/monsters/yeti",
                     dict(attack="-attack*", stun="-defend*", die="-die*", scale=1.2, portrait="monsters/yeti")),
    "UnitGolemMagma": ("units/monsters/fireghost",
                       dict(attack="-attack*", skill="-ranged*", stun="-defend*", die="-death*", scale=1.5,
                            portrait="monsters/fire_guardian")),
    # Undead
    "UnitUndeadGhoul": ("units/undead/ghoul",
                        dict(attack="-attack*", stun="-defend*", portrait="undead/ghoul")),
    "UnitUndeadSkullArcher": ("units/undead-skeletal/archer/archer",
                              dict(walk="-bob*", attack="-bow-attack*", skill="-bow-attack*",
                                   stun="-bow-defend*", die="-die*", portrait="undead/archer")),
    "UnitUndeadDreadGuard": ("units/undead-skeletal/revenant/revenant",
                             dict(walk="-se-bob*", attack="-attack*", stun="-defend*", die="-dying*",
                                  portrait="undead/revenant")),
    "UnitUndeadDarkRanger": ("units/undead-skeletal/banebow",
                             dict(attack="-bow-attack*", skill="-bow-attack*", stun="-bow-defend*",
                                  portrait="undead/banebow")),
    "UnitUndeadNec": ("units/undead-necromancers/necromancer",
                      dict(attack="-magic*", skill="-magic*", stun="-defend*", portrait="humans/necromancer")),
    "UnitUndeadKnight": ("units/undead-skeletal/deathknight",
                         dict(attack="-melee-attack*", stun="-defend*", portrait="undead/death-knight")),
    "UnitUndeadAbomination": ("units/undead/zombie-troll",
                              dict(attack="-attack*", stun="-defend*", die="-die*", scale=1.3,
                                   portrait="undead/zombie-troll")),
    "UnitUndeadFrostLord": ("units/undead-skeletal/draug",
                            dict(walk="-bob*", attack="-attack*", stun="-defend*", scale=1.05,
                                 portrait="undead/draug")),
    "UnitUndeadVampire": ("units/undead/nightgaunt",
                          dict(attack="-attack*", stun="-defend*", die="-die*", portrait="undead/nightgaunt")),
    # Dark elves
    "UnitDarkElfHexer": ("units/elves-wood/shaman",
                         dict(attack="-attack*", skill="-heal*", stun="-defend*", tint=DARK,
                              portrait="elves/shaman")),
    "UnitDarkElfShadow": ("units/elves-wood/champion",
                          dict(attack="-attack*", stun="-defend*", tint=DARK)),
    "UnitDarkElfSorceress": ("units/elves-wood/enchantress",
                             dict(attack="-magic*", skill="-magic*", stun="-defend*", tint=DARK)),
    "UnitDarkElfDemonBlade": ("units/elves-wood/hero",
                              dict(attack="-melee*", stun="-defend*", tint=DARK, portrait="elves/hero")),
    "UnitDarkElfNightStalker": ("units/elves-wood/ranger",
                                dict(attack="-sword*", stun="-sword-defend*", die="-die*", tint=DARK,
                                     portrait="elves/ranger+female")),
    # Enemy soldiers: figures of their own
    "UnitEnemyOrcWarrior": ("units/orcs/warrior", dict(attack="-attack*", stun="-defend*", portrait="orcs/warrior")),
    "UnitEnemyOrcAxeman": ("units/orcs/leader", dict(attack="-attack*", stun="-defend*", portrait="orcs/ruler")),
    "UnitEnemyOrcShaman": ("units/trolls/whelp",
                           dict(attack="-attack*", stun="-defend*", portrait="trolls/whelp")),
    "UnitEnemyElfSpearman": ("units/elves-wood/marshal",
                             dict(attack="-melee*", stun="-defend*")),
    "UnitEnemyElfStalker": ("units/elves-wood/sharpshooter",
                            dict(attack="-sword*", stun="-sword-defend*", die="-die*")),
    "UnitEnemyElfBowman": ("units/elves-wood/archer+female",
                           dict(attack="-bow-attack*", stun="-bow-defend*", die="-die*",
                                portrait="elves/archer+female")),
    "UnitEnemyLegionSkeleton": ("units/undead-skeletal/skeleton/skeleton",
                                dict(walk="-se-run*", attack="-se-melee*", stun="-se-defend*",
                                     die="-dying*", portrait="undead/skeleton")),
    "UnitEnemyLegionReaper": ("units/undead-skeletal/deathblade",
                              dict(attack="-attack*", stun="-defend*", die="-dying*",
                                   portrait="undead/deathblade")),
    "UnitEnemyLegionArcher": ("units/undead-skeletal/bone-shooter",
                              dict(walk="-bob*", attack="-bow-attack*", stun="-bow-defend*",
                                   portrait="undead/bone-shooter")),
    "UnitEnemyHumanGuard": ("units/human-loyalists/shocktrooper",
                            dict(attack="-attack*", stun="-defend*", portrait="humans/iron-mauler")),
    "UnitEnemyHumanPikeman": ("units/human-loyalists/pikeman",
                              dict(attack="-attack-se*", stun="-defend*", die="-die*",
                                   portrait="humans/pikeman")),
    "UnitEnemyHumanCrossbow": ("units/human-loyalists/sergeant",
                               dict(attack="-crossbow-attack*", stun="-crossbow-defend*",
                                    portrait="humans/sergeant")),
    "UnitEnemyHumanCleric": ("units/human-magi/white-mage+female",
                             dict(attack="-magic*", skill="-magic*", stun="-defend*", die="-die*",
                                  portrait="humans/mage-white+female")),
    # Bosses
    "UnitBossWolf": ("units/monsters/wolf-great",
                     dict(walk="-moving*", attack="-attack*", stun="-defend*", scale=1.7,
                          portrait="wolves/wolf-great")),
    "UnitBossMinotaur": ("units/monsters/boar/woodland",
                         dict(walk="-moving*", attack="-bite*", attack2="-charge*", skill="-charge*",
                              stun="-defend*", scale=1.7, portrait="monsters/woodland_boar")),
    "UnitBossSpider": ("units/monsters/spider",
                       dict(attack="-melee*", skill="-ranged*", scale=1.6, portrait="monsters/giant-spider")),
    "UnitBossScorpion": ("units/monsters/scorpion/scorpion",
                         dict(attack="-pincer*", attack2="-stinger*", skill="-stinger*", stun="-defend*",
                              scale=1.7, portrait="monsters/scorpion")),
    "UnitBossTitan": ("units/woses/wose-ancient",
                      dict(attack="-attack*", stun="-defend*", die="-die-fall*", scale=1.5, tint=STONE,
                           portrait="woses/ancient-wose")),
    "UnitBossDrake": ("units/drakes/armageddon",
                      dict(idle="-fly*", walk="-fly*", attack="-fire-se*", skill="-fire-se*", stun="-defend*",
                           scale=1.5, fly=True)),
    # Raid bosses
    "UnitRaidColossus": ("units/monsters/icemonax/great-icemonax",
                         dict(attack="-claws*", attack2="-tail*", skill="-tail*", stun="-defend*", scale=1.8,
                              portrait="monsters/big-icemonax")),
    "UnitRaidForgeLord": ("units/monsters/firewraith/firewraith",
                          dict(attack="-s*", skill="-s*", stun="-defend*", scale=2.0,
                               portrait="monsters/fire_wraith_A")),
    "UnitRaidDemonKing": ("units/monsters/fire-dragon", dict(scale=1.7, portrait="monsters/fire-dragon")),
    # Summons
    "UnitSpawnSkeleton": ("units/undead-skeletal/skeleton/skeleton",
                          dict(walk="-se-run*", attack="-se-melee*", stun="-se-defend*",
                               die="-dying*", scale=0.95, portrait="undead/skeleton")),
    "UnitSpawnSkeletonWarrior": ("units/undead-skeletal/revenant/revenant",
                                 dict(walk="-se-bob*", attack="-attack*", stun="-defend*", die="-dying*",
                                      scale=0.95, portrait="undead/revenant")),
    "UnitSpawnSkeletonArcher": ("units/undead-skeletal/archer/archer",
                                dict(walk="-bob*", attack="-bow-attack*", stun="-bow-defend*",
                                     die="-die*", scale=0.95, portrait="undead/archer")),
    "UnitSpawnForgeImp": ("units/monsters/ant/fire-ant",
                          dict(attack="-flame*", stun="-defend*", portrait="monsters/fire_ant")),
}

# World units per pixel of a scale-1 figure: a soldier of about 50 pixels stands a little over two
# cells tall, so that the far side of the board still reads at a glance.
UNITS_PER_PIXEL = 0.045


def read_png(path):
    """(width, height, alpha rows) of an 8-bit non-interlaced PNG."""
    data = open(path, "rb").read()
    pos, idat, plte, trns = 8, b"", None, None
    while pos < len(data):
        ln, = struct.unpack(">I", data[pos:pos + 4])
        typ, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + ln]
        pos += 12 + ln
        if typ == b"IHDR":
            w, h, bd, ct, _, _, il = struct.unpack(">IIBBBBB", body)
        elif typ == b"PLTE":
            plte = body
        elif typ == b"tRNS":
            trns = body
        elif typ == b"IDAT":
            idat += body
    if bd != 8 or il != 0:
        raise SystemExit("%s: only 8-bit non-interlaced PNGs are read" % path)
    ch = {6: 4, 2: 3, 0: 1, 4: 2, 3: 1}[ct]
    raw, stride = zlib.decompress(idat), w * ch
    prev, i, alpha = bytearray(stride), 0, []
    for _ in range(h):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - ch] if x >= ch else 0
            b = prev[x]
            c = prev[x - ch] if x >= ch else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
        prev = line
        if ct == 6:
            alpha.append([line[x * 4 + 3] for x in range(w)])
        elif ct == 4:
            alpha.append([line[x * 2 + 1] for x in range(w)])
        elif ct == 3 and trns:
            alpha.append([trns[k] if k < len(trns) else 255 for k in line])
        else:
            alpha.append([255] * w)
    return w, h, alpha


def ground_pixels(name):
    """Pixels from the image's centre down to where the figure stands: the lowest row holding a few
    opaque pixels (the package's own soft shadows are translucent)."""
    w, h, alpha = read_png(os.path.join(CORE, name + ".png"))
    for y in range(h - 1, -1, -1):
        if sum(1 for a in alpha[y] if a >= 250) >= 3:
            return y + 1 - h / 2.0
    return h / 4.0


def frames(sprite, pattern):
    """Names of the frames `pattern` matches after the sprite's name, in frame-number order."""
    if not pattern:
        return []
    folder, base = os.path.split(sprite)
    rx = re.compile("^" + re.escape(base + pattern).replace(r"\*", r"-?(\d*)") + r"\.png$")
    found = []
    for f in os.listdir(os.path.join(CORE, folder)):
        m = rx.match(f)
        if m:
            found.append((int(m.group(1)) if m.group(1) else 0, f[:-4]))
    found.sort()
    return [folder + "/" + f for _, f in found]


def clip(sprite, pattern, fallback):
    got = frames(sprite, pattern) if pattern else []
    if pattern and not got:
        raise SystemExit("%s: no frames match '%s'" % (sprite, pattern))
    return got or fallback


def blow_of(n):
    # The strike lands a little past the middle of a swing.
    return min(n - 1, (n * 3) // 5)


def figure(key, sprite, o):
    if not os.path.exists(os.path.join(CORE, sprite + ".png")):
        raise SystemExit("%s: no image %s" % (key, sprite))
    stand = [sprite]
    idle = clip(sprite, o.get("idle"), stand)
    attack = clip(sprite, o.get("attack"), stand)
    attacks = [{"frames": attack, "blow": blow_of(len(attack))}]
    if o.get("attack2"):
        a2 = clip(sprite, o["attack2"], stand)
        attacks.append({"frames": a2, "blow": blow_of(len(a2))})
    skill = clip(sprite, o.get("skill"), attack)
    portrait = o.get("portrait")
    if portrait and not os.path.exists(os.path.join(CORE, "portraits", portrait + ".png")):
        raise SystemExit("%s: no portrait %s" % (key, portrait))
    fig = {
        "key": key,
        "sprite": sprite,
        "unitsPerPixel": round(UNITS_PER_PIXEL * o.get("scale", 1.0), 5),
        "ground": round(ground_pixels(sprite), 1),
        "fly": bool(o.get("fly", False)),
        "shadow": sprite + o["shadow"] if o.get("shadow") else "",
        "tint": o.get("tint", [1.0, 1.0, 1.0]),
        "portrait": "portraits/" + portrait if portrait else "",
        "idle": idle,
        "walk": clip(sprite, o.get("walk"), []),
        "attacks": attacks,
        "skill": {"frames": skill, "blow": blow_of(len(skill))},
        "stun": clip(sprite, o.get("stun"), stand),
        "die": clip(sprite, o.get("die"), []),
    }
    if fig["shadow"] and not os.path.exists(os.path.join(CORE, fig["shadow"] + ".png")):
        raise SystemExit("%s: no shadow %s" % (key, fig["shadow"]))
    return fig


def main():
    if not os.path.isdir(CORE):
        raise SystemExit("no art at %s (install wesnoth-1.16-data)" % CORE)
    units = json.load(open(os.path.join(ROOT, "assets", "units.json")))["units"]
    keys = [u["key"] for u in units]
    missing = [k for k in keys if k not in FIGURES]
    extra = [k for k in FIGURES if k not in keys]
    if missing or extra:
        raise SystemExit("figures missing for %s; figures of unknown kinds %s" % (missing, extra))
    table = {
        "source": "Debian wesnoth-1.16-data (GPL-2+), read from the installed package",
        "units": [figure(k, *FIGURES[k]) for k in keys],
    }
    with open(OUT, "w") as f:
        json.dump(table, f, indent=1)
        f.write("\n")
    print("wrote %s: %d figures" % (OUT, len(table["units"])))


if __name__ == "__main__":
    main()

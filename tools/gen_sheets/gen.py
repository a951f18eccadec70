#!/usr/bin/env python3
"""Writes assets/sheets/*.json and assets/text/*.csv from the content tables here (run from anywhere)."""
import csv
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from units import (TRIBE, GRADE, RTYPE, SLOT, ATK, ARMOR, UTYPE, ROLE, SKILL, HEROES, ENEMIES,
                   ENEMY_SCALE, BOSSES, RAIDS, SUMMONS, COOLDOWN, SKILL_VALUE, RACE_LISTS, BOSS_LISTS,
                   BOSS_MODE, RAID_MODE)
from skilltext import SKILL_TEXT, SKILL_NAME_LOC, SKILL_DESC_LOC
import texts

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# --out DIR writes the assets folder's generated files under DIR instead (the build's check compares them).
OUT = os.path.join(ROOT, "assets")
if len(sys.argv) == 3 and sys.argv[1] == "--out":
    OUT = sys.argv[2]
    os.makedirs(os.path.join(OUT, "sheets"), exist_ok=True)
    os.makedirs(os.path.join(OUT, "text"), exist_ok=True)
elif len(sys.argv) != 1:
    raise SystemExit("usage: gen.py [--out DIR]")
SHEETS = os.path.join(OUT, "sheets")
TEXT = os.path.join(OUT, "text")

TERMS = {}  # key -> [en, ko, ja, zh-cn, zh-tw]; insertion order kept per file
FILES = {}  # file -> list of keys


def term(file, key, en, ko="", ja="", cn="", tw=""):
    if key in TERMS:
        if TERMS[key][0] != en:
            raise SystemExit("term %s defined twice with different text" % key)
        return
    if not (ko or ja or cn or tw) and key in texts.TERM_LOC:
        ko, ja, cn, tw = texts.TERM_LOC[key]
    TERMS[key] = [en, ko, ja, cn, tw]
    FILES.setdefault(file, []).append(key)


def write_sheet(name, rows):
    with open(os.path.join(SHEETS, name + ".json"), "w", encoding="utf-8") as f:
        json.dump({"SheetName": "legion_data", "WorksheetName": name, "dataArray": rows}, f,
                  ensure_ascii=False, indent=1)
        f.write("\n")


def r1(x):
    return round(float(x), 2)


# ---------------------------------------------------------------- UNIT
def skill_format(cls, text, cd, ad, ap):
    """Maps {CD}/{AD}/{AP} to the placeholder order the description filler uses for this row."""
    if cls in ("HeroSkillElfGolem", "HeroUndeadDK", "HeroSkillOgerCheap", "HeroSkillSkullArcher"):
        order = ["CD"]
    elif cls == "HeroSkillOgerMage":
        order = ["CD", "AD", "AP"] if ad > 0 and ap > 0 else (["CD", "AP"] if ap > 0 else ["CD"])
    elif ad == 0 and ap == 0:
        order = ["SV"]  # the filler puts the skill value itself in {0}
    elif cd > 0:
        order = ["CD"] + (["AD"] if ad > 0 else []) + (["AP"] if ap > 0 else [])
    else:
        order = (["AD"] if ad > 0 else []) + (["AP"] if ap > 0 else [])
    out = text
    for tok in ("CD", "AD", "AP", "SV"):
        if "{%s}" % tok in out:
            if tok not in order:
                raise SystemExit("%s: description uses {%s} but the row has no such part" % (cls, tok))
            out = out.replace("{%s}" % tok, "{%d}" % order.index(tok))
    return out


UNIT_ROWS = []
UNIT_INFO = []  # (key, role note, skill class, group type, list) for the README


def unit_row(key, name, rarity, tribes, role, utype, slot, kind, scale, cls):
    r = ROLE[role]
    g = GRADE[rarity]
    m = scale * (1 + 0.06 * g)
    cd, adf, apf, sv, note = SKILL[kind]
    cd = COOLDOWN.get(cls, cd)
    if adf > 0:
        adf = adf + 0.25 * g
    if apf > 0:
        apf = apf + 0.25 * g
    if kind == "guard":
        sv = 40 + 5 * g
    sv = SKILL_VALUE.get(cls, sv * (1 + 0.3 * g))
    hp, dmg, ap = r["hp"] * m, r["dmg"] * m, r["ap"] * m
    aspd = r["aspd"]
    dps = dmg / aspd
    sd = dmg * adf + ap * apf + sv
    skilluse = (30.0 / cd) if cd > 0 else 0.0
    total = dps * 30 + sd * skilluse
    row = {
        "num": len(UNIT_ROWS), "key": key, "slotnum": slot, "unitgradetype": g,
        "tribe": TRIBE[tribes[0]], "tribe2": TRIBE[tribes[1]], "tribe3": TRIBE[tribes[2]],
        "name": name, "rtype": RTYPE[r["rt"]], "slottype": SLOT[r["st"]], "atktype": ATK[r["at"]],
        "armor": ARMOR[r["arm"]], "uniytype": UTYPE[utype], "detect": float(r["det"]),
        "range": float(r["rng"]), "movespeed": float(r["mv"]), "desc": "",
        "hp": r1(hp), "damage": r1(dmg), "atkspeed": r1(aspd), "apower": r1(ap),
        "rangefactor": r1(r["rng"] / 1.5), "skillvalue": r1(sv), "skillcool": r1(cd),
        "adfactor": r1(adf), "apfactor": r1(apf), "dps": r1(dps), "total": r1(total),
        "totaldamage": r1(dps * 30), "totalskill": r1(sd * skilluse), "skillusetime": r1(skilluse),
        "hpdpstotal": r1(hp * total / 1000.0), "dpshpfactor": r1(total / hp),
        "skillactivetype": note,
    }
    sname, sdesc = SKILL_TEXT[cls]
    fmt = skill_format(cls, sdesc, row["skillcool"], row["adfactor"], row["apfactor"])
    row["desc"] = "%s; %s %s" % (sname, role, utype.lower())
    UNIT_ROWS.append(row)
    loc = texts.UNIT_NAMES.get(key, ("", "", "", ""))
    term("units", key, name, *loc)
    term("units", "SkillName" + key, sname, *SKILL_NAME_LOC[cls])
    loc_desc = [skill_format(cls, t, row["skillcool"], row["adfactor"], row["apfactor"]) if t else ""
                for t in SKILL_DESC_LOC.get(cls, ("", "", "", ""))]
    term("units", "SkillDesc" + key, fmt, *loc_desc)


for (key, name, rar, tribes, role, ut, slot, cls, kind, grp) in HEROES:
    unit_row(key, name, rar, tribes, role, ut, slot, kind, 1.0, cls)
    UNIT_INFO.append((key, "hero %s %s/%s/%s, %s" % (rar, *tribes, role), cls, grp))
for (key, name, tribes, role, ut, slot, cls, grp) in ENEMIES:
    kind = "heal" if cls == "HeroSkillHealEnemy" else "none"
    unit_row(key, name, "N", tribes, role, ut, slot, kind, ENEMY_SCALE, cls)
    UNIT_INFO.append((key, "enemy soldier (%s), %s" % (tribes[1], role), cls, grp))
for (key, name, tribes, role, ut, slot, cls, scale) in BOSSES:
    unit_row(key, name, "E", tribes, role, ut, slot, "bossmagic" if role == "flyer" else "boss", scale, cls)
    UNIT_INFO.append((key, "boss, %s" % role, cls, "Alone"))
for (key, name, tribes, role, ut, slot, cls, scale) in RAIDS:
    unit_row(key, name, "L", tribes, role, ut, slot, "raid", scale, cls)
    UNIT_INFO.append((key, "raid boss, %s" % role, cls, "Alone"))
for (key, name, tribes, role, ut, slot, cls, grp, scale) in SUMMONS:
    unit_row(key, name, "N", tribes, role, ut, slot, "none", scale, cls)
    UNIT_INFO.append((key, "summon, %s" % role, cls, grp))
write_sheet("UNIT", UNIT_ROWS)
UNIT_KEYS = {r["key"] for r in UNIT_ROWS}
BY_KEY = {r["key"]: r for r in UNIT_ROWS}
for race, keys in RACE_LISTS.items():
    rows = {BY_KEY[k]["slotnum"] for k in keys}
    assert len(rows) >= 4, (race, rows)  # 20 arena squads need four rows of six
    assert all(BY_KEY[k]["unitgradetype"] == 0 for k in keys), race
for k in sum(BOSS_LISTS.values(), []) + BOSS_MODE + RAID_MODE:
    assert k in UNIT_KEYS, k

# rarity, tribe and unit-type terms
for i, n in enumerate(["Normal", "Rare", "Epic", "Legendary"]):
    term("common", n, n, *texts.RARITY[n])
for ut in UTYPE:
    en, desc = texts.UNIT_TYPES[ut]
    term("common", "UnitType" + ut, en, *texts.UNIT_TYPE_LOC[ut])
    term("common", "UnitTypeDesc" + ut, desc)
for key, vals in texts.CURRENCIES.items():
    term("common", key, *vals)
for key, vals in texts.PLACEMENT.items():
    term("common", key, *vals)

# ---------------------------------------------------------------- Synergy
SYN_ORDER = ["DarkElf", "Dragon", "Elf", "Golem", "Human", "Oger", "Orc", "Shield", "Mage", "Slayer",
             "Buffer", "Fire", "Archer", "Machine", "Knight", "Hammer", "Undead", "Frost", "Warrior"]
SYN_VALUES = {
    "DarkElf": (20, 40, 70), "Dragon": (10, 20, 35), "Elf": (4, 8, 12), "Golem": (8, 15, 25),
    "Human": (2, 4, 6), "Oger": (8, 15, 25), "Orc": (20, 35, 60), "Shield": (10, 20, 35),
    "Mage": (15, 30, 50), "Slayer": (20, 40, 70), "Buffer": (10, 20, 35), "Fire": (15, 30, 50),
    "Archer": (15, 30, 50), "Machine": (10, 20, 35), "Knight": (15, 30, 50), "Hammer": (25, 45, 70),
    "Undead": (20, 40, 60), "Frost": (15, 30, 50), "Warrior": (8, 15, 25),
}
kinds_per_tribe = {t: 0 for t in SYN_ORDER}
for h in HEROES:
    for t in set(h[3]):
        if t in kinds_per_tribe:
            kinds_per_tribe[t] += 1
syn_rows = []
for i, t in enumerate(SYN_ORDER):
    counts = (2, 4, 6) if kinds_per_tribe[t] >= 7 else (2, 3, 4)
    v = SYN_VALUES[t]
    en_name, en_desc, en_effect = texts.SYNERGY[t]
    syn_rows.append({"name": t, "desc": en_desc.replace("{0}", "/".join("%g" % x for x in v)), "effect": en_effect,
                     "tribe": TRIBE[t], "synergytype": i, "count1": counts[0], "count2": counts[1],
                     "count3": counts[2], "value1": float(v[0]), "value2": float(v[1]),
                     "value3": float(v[2])})
    term("synergies", "Name" + t, en_name, *texts.TRIBE_LOC[t])
    term("synergies", "Desc" + t, en_desc)
for d in range(1, 41):
    syn_rows.append({"name": "Dummy%d" % d, "desc": "", "effect": "", "tribe": TRIBE["Dummy%d" % d],
                     "synergytype": 18 + d, "count1": 99, "count2": -1, "count3": -1,
                     "value1": 0.0, "value2": 0.0, "value3": 0.0})
syn_rows.append({"name": "Enemy", "desc": "", "effect": "", "tribe": TRIBE["Enemy"], "synergytype": 59,
                 "count1": 99, "count2": -1, "count3": -1, "value1": 0.0, "value2": 0.0, "value3": 0.0})
write_sheet("Synergy", syn_rows)

# ---------------------------------------------------------------- Item, Enhance, EnhanceL, EnhanceS
STATS = ["attackdamage", "attackspeed", "skillpower", "skilltime", "health", "defence", "resistance",
         "healthgen", "penet", "critical", "blood", "dodge", "reducecc", "barrior"]
STAT_BASE = {"attackdamage": 8, "attackspeed": 5, "skillpower": 10, "skilltime": 5, "health": 80,
             "defence": 6, "resistance": 6, "healthgen": 1, "penet": 4, "critical": 4, "blood": 3,
             "dodge": 3, "reducecc": 5, "barrior": 3}
GRADE_MUL = {0: 1.0, 1: 1.6, 3: 3.0, 4: 4.5}
GRADE_NAME = {0: "C", 1: "B", 3: "S", 4: "L"}
BLOCKS = [0, 1, 3, 4]  # C rows 0-23, B 24-47, S 48-71 (the A merge of B row r lands on r + 24), L 72-95
item_rows = []
for block, grade in enumerate(BLOCKS):
    for grp, (family, kinds) in enumerate(texts.ITEM_GROUPS):
        for k, (names, stats, enh) in enumerate(kinds):
            r = len(item_rows)
            row = {"key": "ITEM%d" % r, "name": names[block], "grade": grade, "group": grp,
                   "enhtypes": enh[block]}
            for s in STATS:
                w = stats.get(s, 0)
                row[s] = r1(STAT_BASE[s] * w * GRADE_MUL[grade]) if w else 0.0
            item_rows.append(row)
            term("items", "ITEM%d" % r, names[block], *texts.item_loc(names[block]))
assert len(item_rows) == 96
write_sheet("Item", item_rows)

enh_rows = []
for k, (member, desc, value, en) in enumerate(texts.ENHANCE, start=1):
    enh_rows.append({"enhtype": k, "desc": desc, "value": float(value), "value_ex": 0.0})
    term("enchants", member, en)
write_sheet("Enhance", enh_rows)
enhl_rows = []
for k, (member, gt, desc, value, en) in enumerate(texts.ENHANCE_L, start=1):
    enhl_rows.append({"enhtypel": k, "grouptype": gt, "desc": desc, "value": float(value), "value_ex": 0.0})
    term("enchants", member, en)
write_sheet("EnhanceL", enhl_rows)
enhs_rows = []
for k, (member, desc, value) in enumerate(texts.ENHANCE_S):
    enhs_rows.append({"enhtypes": k, "desc": desc, "value": float(value), "value_ex": 0.0})
write_sheet("EnhanceS", enhs_rows)

# ---------------------------------------------------------------- castles
CASTLES = ["CastleHuman", "CastleOrc", "CastleElf", "CastleUndead"]
castle_rows = []
for i, key in enumerate(CASTLES):
    name, desc, skill, loc = texts.CASTLE[key]
    castle_rows.append({"num": i, "key": key, "name": name, "desc": desc, "skillname": skill})
    term("castles", "Name" + key, name, *loc)
    term("castles", key, desc)
    term("castles", "Skill" + key, skill, *texts.CASTLE_SKILL_LOC[key])
write_sheet("CASTLE", castle_rows)

cs_rows = []
for race, key in enumerate(CASTLES):
    nodes = texts.CASTLE_NODES[key]
    assert len(nodes) == 18
    for n, (start, per, dur, en) in enumerate(nodes):
        tkey = "%sSkill%d" % (key, n)
        assert "{0}" in en
        span = "%g to %g" % (start, start + 4 * per)  # levels 1 to 5
        cs_rows.append({"name": tkey, "desc": en.replace("{0}", span), "castleskillnum": n,
                        "value": float(per), "valuestart": float(start), "valuetime": float(dur)})
        term("castles", tkey, en)
write_sheet("CastleSkill", cs_rows)

write_sheet("CastleLevel", [{
    "starthp": 100, "perlevel": 10, "maxhp": 600, "gridaddlevel": 5, "lexpstart": 40, "lexpfactor": 20,
    "lvrewardgold": 300, "lvrewardgem": 30, "levelupfactor": 8, "gradeupfactor": 20, "maxexp": 1500}])
write_sheet("SingleStageReward", [{
    "cleargoldstart": 100, "cleargoldperlevel": 15, "clearrewardexpstart": 30,
    "clearrewardexpperlevel": 0.1, "cleargem": 150, "cleardiamond": 20, "perroundlvupcount": 1,
    "gradeupcount": 25, "unitcountupcount": 4, "maxunitcount": 12}])
write_sheet("ArenaStageReward", [{
    "clearpointstart": 2, "clearpointperlevel": 1, "itemlevelcount": 3, "unitlevelcount": 2,
    "perroundlvupcount": 2, "gradeupcount": 8, "maxunitcount": 20, "levelupcostfactor": 1.0,
    "unitcountupcount": 2}])
write_sheet("BossStageReward", [
    {"clearrubystart": 100, "clearrubyperlevel": 50, "clearrewardgemstart": 0, "clearrewardgemperlevel": 0,
     "perroundlvupcount": 1, "gradeupcount": 1, "maxunitcount": 8, "bossidxfactor": 1.0, "bossidxreward": 0.5},
    {"clearrubystart": 300, "clearrubyperlevel": 150, "clearrewardgemstart": 10, "clearrewardgemperlevel": 5,
     "perroundlvupcount": 1, "gradeupcount": 1, "maxunitcount": 12, "bossidxfactor": 1.0, "bossidxreward": 0.5}])

# ---------------------------------------------------------------- collections
col_rows = []
for i, (key, stat, value, units, en) in enumerate(texts.COLLECTIONS):
    for u in units:
        assert u in UNIT_KEYS, u
    col_rows.append({"name": key, "keydesc": stat, "unit1": units[0], "unit2": units[1], "unit3": units[2],
                     "value1": float(value)})
    term("progression", key, en)
assert len({r["keydesc"] for r in col_rows}) == len(col_rows)
write_sheet("Collection", col_rows)

# ---------------------------------------------------------------- daily, missions, quests
write_sheet("Daily", [{"daycount": i + 1, "dailyrewardtype": a, "rewardcount": b, "dailyrewardtype2": c,
                       "rewardcount2": d} for i, (a, b, c, d) in enumerate(texts.DAILY)])
mis_rows = []
for key, rtype, reward, value1, en in texts.MISSIONS:
    mis_rows.append({"name": key, "rewardtype": rtype, "reward": reward, "desc": en.replace("{0}", str(value1)),
                     "value1": value1})
    term("progression", key, en)
write_sheet("Mission", mis_rows)
q_rows = []
for i, (event, count, ruby, gold, en) in enumerate(texts.QUESTS):
    key = "Quest%02d" % (i + 1)
    q_rows.append({"questname": key, "questdesc": event, "tempdesc": en, "count": count,
                   "rewardruby": ruby, "rewardgold": gold})
    term("progression", key, en)
write_sheet("Quest", q_rows)

# ---------------------------------------------------------------- shop
shop_rows = []
for (name, desckey, stype, price, disc, gem, ruby, steel, ticket, chest, en) in texts.SHOP:
    total = gem * 10 + ruby + steel * 20 + ticket * 100 + chest * 150
    shop_rows.append({"name": name, "desckey": desckey, "shoptype": stype, "pricedollor": price,
                      "discount": float(disc), "totalvalue": total, "gem": gem, "ruby": ruby,
                      "steel": steel, "ticket": ticket, "weaponchest": chest})
    term("progression", desckey, en, *texts.SHOP_LOC.get(desckey, ("", "", "", "")))
write_sheet("Shop", shop_rows)

# ---------------------------------------------------------------- buildings
b_rows = []
for (key, town, idx, maxc, name, desc, value, time, lvf, pf, cost, maxr, rtype) in texts.BUILDINGS:
    b_rows.append({"buildingname": key, "townidx": town, "buildingidx": idx, "maxcount": maxc, "name": name,
                   "desc": desc, "value": float(value), "time": time, "lvfactor": float(lvf),
                   "peoplefactor": float(pf), "cost": cost, "maxreward": maxr})
    term("progression", "Name" + key, name, *texts.BUILDING_LOC.get(key, ("", "", "", "")))
    term("progression", key, desc, *texts.BUILDING_DESC_LOC.get(key, ("", "", "", "")))
write_sheet("Building", b_rows)

# ---------------------------------------------------------------- test legions
t_rows = []
for legion, squads in texts.TESTS:
    for unit, slot, lv in squads:
        assert unit in UNIT_KEYS, unit
        t_rows.append({"testname": legion, "unitname": unit, "slotnum": slot, "lv": lv, "weapon": 0})
write_sheet("Test", t_rows)

# ---------------------------------------------------------------- localisation files
HEADER = ["Key", "English", "Korean", "Japanese", "Chinese(CN)", "Chinese(TW)"]
for file, rows in texts.FILE_TERMS.items():
    for key, *loc in rows:
        term(file, key, *loc)
for file, keys in FILES.items():
    with open(os.path.join(TEXT, file + ".csv"), "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, quoting=csv.QUOTE_MINIMAL, lineterminator="\r\n")
        w.writerow(HEADER)
        for k in keys:
            w.writerow([k] + TERMS[k])

# README key list, between the markers of assets/README.md
readme = os.path.join(ROOT, "assets", "README.md")
with open(readme, encoding="utf-8") as f:
    text = f.read()
begin, end = "<!-- units:begin -->\n", "<!-- units:end -->"
table = "| key | role | skill class | squad |\n|---|---|---|---|\n" + "".join(
    "| `%s` | %s | `%s` | %s |\n" % info for info in UNIT_INFO)
head, rest = text.split(begin)
text = head + begin + table + end + rest.split(end, 1)[1]
with open(os.path.join(OUT, "README.md"), "w", encoding="utf-8") as f:
    f.write(text)
print("wrote %d units, %d items, %d terms" % (len(UNIT_ROWS), len(item_rows), len(TERMS)))

#!/usr/bin/env python3
"""Checks assets/sheets/*.json and assets/text/*.csv: columns, types, the readers' row rules, terms."""
import csv
import glob
import json
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
I, F, S = "int", "float", "string"


def cols(layout):
    return [tuple(c.split(":")) for c in layout.split()]


# column:type in column order; enum columns are int with a max
COLUMNS = {
    "UNIT": cols("num:int key:string slotnum:int unitgradetype:int:3 tribe:int:69 tribe2:int:69 tribe3:int:69 "
                 "name:string rtype:int:2 slottype:int:2 atktype:int:2 armor:int:2 uniytype:int:7 detect:float "
                 "range:float movespeed:float desc:string hp:float damage:float atkspeed:float apower:float "
                 "rangefactor:float skillvalue:float skillcool:float adfactor:float apfactor:float dps:float "
                 "total:float totaldamage:float totalskill:float skillusetime:float hpdpstotal:float "
                 "dpshpfactor:float skillactivetype:string"),
    "Item": cols("key:string name:string grade:int group:int enhtypes:int:12 attackdamage:float attackspeed:float "
                 "skillpower:float skilltime:float health:float defence:float resistance:float healthgen:float "
                 "penet:float critical:float blood:float dodge:float reducecc:float barrior:float"),
    "Enhance": cols("enhtype:int:12 desc:string value:float value_ex:float"),
    "EnhanceL": cols("enhtypel:int:16 grouptype:int desc:string value:float value_ex:float"),
    "EnhanceS": cols("enhtypes:int:12 desc:string value:float value_ex:float"),
    "CASTLE": cols("num:int key:string name:string desc:string skillname:string"),
    "CastleLevel": cols("starthp:int perlevel:int maxhp:int gridaddlevel:int lexpstart:int lexpfactor:int "
                        "lvrewardgold:int lvrewardgem:int levelupfactor:int gradeupfactor:int maxexp:int"),
    "CastleSkill": cols("name:string desc:string castleskillnum:int value:float valuestart:float valuetime:float"),
    "Collection": cols("name:string keydesc:string unit1:string unit2:string unit3:string value1:float"),
    "Daily": cols("daycount:int dailyrewardtype:int:4 rewardcount:int dailyrewardtype2:int:2 rewardcount2:int"),
    "Building": cols("buildingname:string townidx:int buildingidx:int maxcount:int name:string desc:string "
                     "value:float time:int lvfactor:float peoplefactor:float cost:int maxreward:int"),
    "Mission": cols("name:string rewardtype:string reward:int desc:string value1:int"),
    "Quest": cols("questname:string questdesc:string tempdesc:string count:int rewardruby:int rewardgold:int"),
    "Shop": cols("name:string desckey:string shoptype:int:2 pricedollor:int discount:float totalvalue:int gem:int "
                 "ruby:int steel:int ticket:int weaponchest:int"),
    "SingleStageReward": cols("cleargoldstart:int cleargoldperlevel:int clearrewardexpstart:int "
                              "clearrewardexpperlevel:float cleargem:int cleardiamond:int perroundlvupcount:int "
                              "gradeupcount:int unitcountupcount:int maxunitcount:int"),
    "ArenaStageReward": cols("clearpointstart:int clearpointperlevel:int itemlevelcount:int unitlevelcount:int "
                             "perroundlvupcount:int gradeupcount:int maxunitcount:int levelupcostfactor:float "
                             "unitcountupcount:int"),
    "BossStageReward": cols("clearrubystart:int clearrubyperlevel:int clearrewardgemstart:int "
                            "clearrewardgemperlevel:int perroundlvupcount:int gradeupcount:int maxunitcount:int "
                            "bossidxfactor:float bossidxreward:float"),
    "Synergy": cols("name:string desc:string effect:string tribe:int:69 synergytype:int:60 count1:int count2:int "
                    "count3:int value1:float value2:float value3:float"),
    "Test": cols("testname:string unitname:string slotnum:int lv:int weapon:int"),
}

errors = []


def err(msg):
    errors.append(msg)


def load(name):
    path = os.path.join(ROOT, "assets", "sheets", name + ".json")
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    if list(doc.keys()) != ["SheetName", "WorksheetName", "dataArray"] or doc["WorksheetName"] != name:
        err("%s: asset fields or WorksheetName wrong" % name)
    return doc["dataArray"]


sheets = {}
for name, layout in COLUMNS.items():
    rows = load(name)
    sheets[name] = rows
    want = [c[0] for c in layout]
    for i, row in enumerate(rows):
        if list(row.keys()) != want:
            err("%s row %d: columns %s, want %s" % (name, i, list(row.keys()), want))
            continue
        for c in layout:
            v = row[c[0]]
            if c[1] == I and not (isinstance(v, int) and not isinstance(v, bool)):
                err("%s row %d %s: %r is not an int" % (name, i, c[0], v))
            elif c[1] == F and not isinstance(v, float):
                err("%s row %d %s: %r is not a float number" % (name, i, c[0], v))
            elif c[1] == S and not isinstance(v, str):
                err("%s row %d %s: %r is not a string" % (name, i, c[0], v))
            if len(c) == 3 and isinstance(v, int) and not 0 <= v <= int(c[2]):
                err("%s row %d %s: %d out of its enumeration" % (name, i, c[0], v))

# cross-check with the loader's column table when it is there
loader = os.path.join(ROOT, "game", "data", "SheetColumns.json")
if os.path.exists(loader):
    for s in json.load(open(loader, encoding="utf-8"))["sheets"]:
        mine = [c[0] for c in COLUMNS[s["sheet"]]]
        theirs = [c["name"] for c in s["columns"]]
        if mine != theirs:
            err("%s: loader columns %s differ from %s" % (s["sheet"], theirs, mine))

U = sheets["UNIT"]
keys = [r["key"] for r in U]
if len(set(keys)) != len(keys) or "" in keys:
    err("UNIT keys not unique")
units = {r["key"]: r for r in U}
for r in U:
    if r["atkspeed"] <= 0 or r["hp"] <= 0:
        err("UNIT %s: non-positive hp or attack interval" % r["key"])
    if not 0 <= r["slotnum"] <= 4:
        err("UNIT %s: slotnum %d outside the enemy rows 0-4" % (r["key"], r["slotnum"]))
    if r["tribe"] in (59, 66) and (set((r["tribe2"], r["tribe3"])) & set(range(8, 19))):
        err("UNIT %s: an enemy or summon with a class tribe would enter the class pools" % r["key"])
heroes = [r for r in U if r["tribe"] <= 7]
for pool, classes in {1: (11, 15), 2: (18, 10), 3: (14, 17), 4: (16, 13), 5: (12, 9)}.items():
    grades = {r["unitgradetype"] for r in heroes if r["tribe2"] in classes or r["tribe3"] in classes}
    if grades != {0, 1, 2, 3}:
        err("class pool %d lacks rarities: has %s" % (pool, sorted(grades)))
for pool, races in {0: (0, 4), 1: (1, 7), 2: (2, 5), 3: (3, 6)}.items():
    grades = {r["unitgradetype"] for r in heroes if r["tribe"] in races}
    if grades != {0, 1, 2, 3}:
        err("race pool %d lacks rarities: has %s" % (pool, sorted(grades)))

it = sheets["Item"]
if len(it) != 96:
    err("Item: %d rows" % len(it))
for r, row in enumerate(it):
    if row["key"] != "ITEM%d" % r:
        err("Item row %d key %s" % (r, row["key"]))
    if row["grade"] == 1:
        s = it[r + 24] if r + 24 < len(it) else None
        if not s or s["grade"] != 3 or s["group"] != row["group"]:
            err("Item B row %d has no S kind of its group at %d" % (r, r + 24))
    if row["grade"] == 2:
        err("Item row %d: A rows are never rolled" % r)
groups = {row["group"] for row in it}
for g in groups:
    have = {row["grade"] for row in it if row["group"] == g}
    if not {0, 1, 3, 4} <= have:
        err("Item group %d lacks grades: %s" % (g, sorted(have)))

for name, col, first, n in (("Enhance", "enhtype", 1, 12), ("EnhanceL", "enhtypel", 1, 16), ("EnhanceS", "enhtypes", 0, 12)):
    rows = sheets[name]
    if len(rows) != n:
        err("%s: %d rows, want %d" % (name, len(rows), n))
    for i, row in enumerate(rows):
        if row[col] != i + first:
            err("%s row %d serves kind %d" % (name, i, row[col]))
gts = {row["grouptype"] for row in sheets["EnhanceL"][:15]}
if gts != {0, 1}:
    err("EnhanceL grouptypes among kinds 1-15: %s" % gts)

if [r["key"] for r in sheets["CASTLE"]] != ["CastleHuman", "CastleOrc", "CastleElf", "CastleUndead"]:
    err("CASTLE keys")
cs = sheets["CastleSkill"]
if len(cs) != 72:
    err("CastleSkill: %d rows" % len(cs))
for i, row in enumerate(cs):
    if row["castleskillnum"] != i % 18:
        err("CastleSkill row %d is node %d" % (i, row["castleskillnum"]))
    for lv in range(1, 6):
        if row["valuestart"] + row["value"] * (lv - 1) <= 0:
            err("CastleSkill row %d: value at level %d not positive" % (i, lv))

for name in ("CastleLevel", "SingleStageReward", "ArenaStageReward"):
    if len(sheets[name]) != 1:
        err("%s: %d rows" % (name, len(sheets[name])))
if len(sheets["BossStageReward"]) != 2:
    err("BossStageReward rows")
cl = sheets["CastleLevel"][0]
if cl["lvrewardgold"] < 153 or cl["lexpstart"] <= 0 or cl["maxexp"] <= 0 or cl["lexpfactor"] < 0:
    err("CastleLevel costs")
for name in ("SingleStageReward", "ArenaStageReward"):
    row = sheets[name][0]
    if row["gradeupcount"] <= 0 or row["unitcountupcount"] <= 0:
        err("%s zero divisor" % name)

syn = sheets["Synergy"]
if len(syn) < 60:
    err("Synergy rows")
for i, row in enumerate(syn[:60]):
    if row["synergytype"] != i:
        err("Synergy row %d has type %d" % (i, row["synergytype"]))
    if row["count1"] <= 0:
        err("Synergy row %d would be active with no unit" % i)

if len(sheets["Mission"]) != 9:
    err("Mission rows")
for i, row in enumerate(sheets["Mission"]):
    if row["value1"] <= 0 or row["rewardtype"] not in ("Ruby", "Diamond", "Steel"):
        err("Mission row %d" % i)
qs = sheets["Quest"]
if not 20 <= len(qs) <= 40:
    err("Quest chain length %d" % len(qs))
QUEST_EVENTS = {"Unit level up", "Raise a unit rank by one level", "Castle level up", "Buy a unit",
                "Building construction", "Building grade up", "Building level up", "Buying equipments",
                "Equip units with equipment", "Equipment level upgrade", "Merging equipment",
                "Play Arena Mode", "Clear boss mode"}
for i, row in enumerate(qs):
    if row["count"] <= 0 or row["questdesc"] not in QUEST_EVENTS:
        err("Quest row %d" % i)
    if i and row["questname"] == qs[i - 1]["questname"]:
        err("Quest row %d repeats the name of the row before" % i)
    if row["rewardgold"] <= 0 and row["rewardruby"] <= 0:
        err("Quest row %d pays nothing" % i)

b = sheets["Building"]
if len({r["buildingname"] for r in b}) != len(b):
    err("Building names not unique")
for row in b:
    if row["time"] <= 0 or row["maxreward"] <= 0 or not 0 <= row["townidx"] <= 4:
        err("Building %s" % row["buildingname"])

shop = sheets["Shop"]
names = [r["name"] for r in shop]
if len(shop) != 15 or len(set(names)) != 15:
    err("Shop rows")
for n in ("Wooden Chest", "Silver Chest", "Golden Chest", "Epic Chest", "Legendary Chest", "Speed Package"):
    if n not in names:
        err("Shop lacks %s" % n)
want_desc = {"ShopChest%d" % i for i in range(1, 6)} | {"ShopGem%d" % i for i in range(1, 7)} | \
    {"ShopTicket%d" % i for i in range(1, 4)} | {"ShopSpeed"}
if {r["desckey"] for r in shop} != want_desc:
    err("Shop desckeys")

for row in sheets["Collection"]:
    for u in ("unit1", "unit2", "unit3"):
        if row[u] not in units:
            err("Collection %s names unknown unit %s" % (row["name"], row[u]))
for row in sheets["Test"]:
    if row["unitname"] not in units:
        err("Test %s names unknown unit %s" % (row["testname"], row["unitname"]))
if not sheets["Daily"]:
    err("Daily empty")

# localisation
terms = {}
HEADER = ["Key", "English", "Korean", "Japanese", "Chinese(CN)", "Chinese(TW)"]
for path in sorted(glob.glob(os.path.join(ROOT, "assets", "text", "*.csv"))):
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    if rows[0] != HEADER:
        err("%s: header %s" % (path, rows[0]))
    for r in rows[1:]:
        if len(r) != 6 or not r[0] or not r[1]:
            err("%s: bad row %s" % (path, r))
            continue
        if r[0] in terms:
            err("%s: term %s repeats" % (path, r[0]))
        terms[r[0]] = r[1]


def need(key, placeholder=False):
    if key not in terms:
        err("missing term %s" % key)
    elif placeholder and "{0}" not in terms[key]:
        err("term %s lacks {0}" % key)


for r in U:
    need(r["key"]), need("SkillName" + r["key"]), need("SkillDesc" + r["key"])
for r in sheets["Item"]:
    need(r["key"])
ENH = ["Enh_criticalDmg", "Enh_reduceDmg", "Enh_moveSpeed", "Enh_range", "Enh_reduceAoe", "Enh_dmgMul",
       "Enh_apMul", "Enh_hpMul", "Enh_penetAD", "Enh_penetAP", "Enh_healInc", "Enh_barriorInc"]
ENHL = ["LowHPIncADAP", "LowHPIncAS", "AD2AP", "AP2AD", "DecAM", "DecRG", "HealBan", "PerBreakShield",
        "LowHPIncAMRG", "LowHPSH", "KillEnemySH", "ShieldIncRGAM", "RangeReduce", "MeleeReduce", "LowHPHeal",
        "ShieldTimeInc"]
for r in sheets["Enhance"]:
    need(ENH[r["enhtype"] - 1], True)
for r in sheets["EnhanceL"]:
    need("EnhanceLType_" + ENHL[r["enhtypel"] - 1], True)
for r in sheets["Test"]:
    if r["slotnum"] >= 1000 and units[r["unitname"]]["slottype"] != 0:
        err("Test %s: %s may not stand on a castle cell" % (r["testname"], r["unitname"]))
for r in sheets["CASTLE"]:
    need("Name" + r["key"]), need("Skill" + r["key"]), need(r["key"])
for r in cs:
    need(r["name"], True)
for r in sheets["Mission"]:
    need(r["name"], True)
for r in qs:
    need(r["questname"])
for r in shop:
    need(r["desckey"])
for r in b:
    need(r["buildingname"]), need("Name" + r["buildingname"])
for r in sheets["Collection"]:
    need(r["name"])
for r in syn[:19]:
    need("Name" + r["name"]), need("Desc" + r["name"], True)
for n in ("Normal", "Rare", "Epic", "Legendary"):
    need(n)

if errors:
    print("\n".join(errors))
    sys.exit(1)
print("sheets and texts ok: %d units, %d terms" % (len(U), len(terms)))

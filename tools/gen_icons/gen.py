#!/usr/bin/env python3
"""Writes assets/icons.json, the art image of every named icon, item row, skill and town building.

The images are Debian's wesnoth-1.16-data (GPL-2+), read at run time from the installed package; this
checks that each chosen image exists there. Run after changing a choice:
    tools/gen_icons/gen.py [ART_ROOT]      (default /usr/share/games/wesnoth/1.16)
"""
import json
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/games/wesnoth/1.16"
TREES = [os.path.join(ART, "data", "core", "images"), os.path.join(ART, "images")]
OUT = os.path.join(ROOT, "assets", "icons.json")

# Icons by name (lobby markers, currencies, tribes, unit types).
ICONS = {
    "IconGold": "items/gold-coins-medium",
    "IconRuby": "items/ball-magenta",
    "IconGem": "items/ball-blue",
    "IconStone": "items/rock",
    "IconScroll": "icons/scroll_red",
    "IconWeaponChest": "items/chest-plain-closed",
    "IconExp": "icons/book2",
    "IconLock": "icons/action/lock_30",
    "IconSettings": "icons/action/settings",
    "IconArenaBadge0": "misc/laurel-bronze",
    "IconArenaBadge1": "misc/laurel-silver",
    "IconArenaBadge2": "misc/laurel",
    "IconArenaBadge3": "misc/icon-amla-tough",
    "IconUnitTypeKEEPER": "icons/profiles/steadfast",
    "IconUnitTypeGIANT": "icons/profiles/impact",
    "IconUnitTypeAIR": "icons/unit-groups/race_gryphon_30",
    "IconUnitTypeRIDER": "icons/profiles/charge",
    "IconUnitTypeASSASIN": "icons/profiles/backstab",
    "IconUnitTypeMAGIC": "icons/profiles/magical",
    "IconUnitTypeDEALER": "icons/profiles/marksman",
    "IconUnitTypeTANK": "icons/profiles/terrain_defense",
    "IconTribeHuman": "icons/unit-groups/race_human_30",
    "IconTribeOrc": "icons/unit-groups/race_orc_30",
    "IconTribeElf": "icons/unit-groups/race_elf_30",
    "IconTribeUndead": "icons/unit-groups/race_undead_30",
    "IconTribeDragon": "icons/unit-groups/race_drake_30",
    "IconTribeGolem": "icons/unit-groups/race_wose_30",
    "IconTribeDarkElf": "icons/profiles/nightstalk",
    "IconTribeOger": "icons/unit-groups/race_ogre_30",
    "IconTribeMage": "icons/profiles/arcane",
    "IconTribeMachine": "icons/unit-groups/race_mechanical_30",
    "IconTribeShield": "icons/profiles/steadfast",
    "IconTribeBuffer": "icons/profiles/leadership",
    "IconTribeArcher": "icons/profiles/marksman",
    "IconTribeHammer": "icons/profiles/impact",
    "IconTribeFire": "icons/profiles/fire",
    "IconTribeSlayer": "icons/profiles/berserk",
    "IconTribeKnight": "icons/profiles/charge",
    "IconTribeFrost": "icons/profiles/cold",
    "IconTribeWarrior": "icons/profiles/blade",
    "IconTribeEnemyHuman": "icons/unit-groups/race_human_30",
    "IconTribeEnemyOrc": "icons/unit-groups/race_orc_30",
    "IconTribeEnemyLegion": "icons/unit-groups/race_undead_30",
    "IconTribeEnemyElf": "icons/unit-groups/race_elf_30",
    "IconTribeMiddleBoss": "icons/unit-groups/race_monster_30",
    "IconTribeFinalBoss": "icons/unit-groups/race_monster_30",
    "IconTribeSpawn": "icons/unit-groups/race_undead_30",
}

# Item rows by name.
ITEMS = {
    "Iron Sword": "items/sword-short", "Iron Axe": "items/axe-small", "Iron Mace": "items/club",
    "Dagger": "items/dagger", "Steel Sword": "items/sword", "War Axe": "items/axe", "Flanged Mace": "items/mace",
    "Kris": "items/dagger-poison", "Runeblade": "items/sword-2", "Skullsplitter": "items/axe-2",
    "Thunder Maul": "items/hammer", "Venomfang": "items/dagger-poison-bare", "Dawnbreaker": "items/sword-holy",
    "Worldcleaver": "items/flame-sword", "Godhammer": "items/hammer-runic", "Soulreaver": "items/sword-wraith",
    "Short Bow": "items/bow", "Crossbow": "items/crossbow", "Sling": "items/sling", "Javelin": "items/spear-javelin",
    "Long Bow": "items/bow-2", "Heavy Crossbow": "icons/crossed_sword_and_hammer", "Hunter's Sling": "items/leather-pack",
    "War Javelin": "items/spear", "Storm Bow": "items/bow-elven", "Siege Repeater": "items/thunderstick",
    "Meteor Sling": "items/bomb", "Wind Lance": "items/spear-fancy", "Skypiercer": "items/bow-elven-2",
    "Doomcaster": "items/bow-crystal", "Starfall": "items/bow-crystal-2", "Heaven's Spear": "items/spear-fancy-2",
    "Oak Staff": "items/staff-plain", "Wand": "items/staff-magic-wand", "Rod": "items/staff", "Totem": "items/branch",
    "Ash Staff": "items/staff-2", "Ember Wand": "items/torch", "Jeweled Rod": "items/staff-magic",
    "Spirit Totem": "items/staff-druid", "Archstaff": "items/staff-magic-2", "Phoenix Wand": "items/sceptre-of-fire",
    "Frost Scepter": "items/storm-trident", "Ancestor Totem": "items/branch-bare", "Staff of Ages": "items/dragonstatue",
    "Wand of Suns": "items/brazier-lit1", "Scepter of Winter": "items/storm-trident-2",
    "World Totem": "items/ornate1",
    "Glass Orb": "items/ball-green", "Spellbook": "items/book1", "Idol": "items/talisman-stone",
    "Prism": "items/potion-grey", "Crystal Orb": "items/ball-blue", "Grimoire": "items/book3",
    "Bone Idol": "items/talisman-bone", "Star Prism": "items/potion-yellow", "Orb of Storms": "items/ball-magenta",
    "Codex Arcana": "items/book4", "Idol of Night": "items/bonestack", "Sun Prism": "items/holy-water",
    "Eye of Eternity": "items/ornate2", "Book of Names": "items/book5", "Heart of Shadow": "items/potion-poison",
    "Prism of Creation": "items/stone-tablet",
    "Leather Vest": "icons/armor_leather", "Cloth Robe": "icons/cloak_leather_brown", "Buckler": "icons/silver_buckler",
    "Helm": "icons/helmet_leather-cap", "Chain Mail": "icons/armor-chain", "Silk Robe": "icons/dress_silk_green",
    "Kite Shield": "icons/shield_steel", "Great Helm": "icons/helmet_great2", "Runic Plate": "icons/breastplate",
    "Warded Robe": "icons/tunic_elven", "Tower Shield": "icons/shield_tower", "Crown Helm": "icons/helmet_crested",
    "Aegis Plate": "icons/steel_armor", "Robe of Stars": "items/cloak-green", "Bulwark of Ages": "icons/shield_polished",
    "Helm of Kings": "icons/circlet_winged",
    "Copper Ring": "icons/stone_ring", "Amulet": "icons/jewelry_necklace_amber", "Boots": "icons/sandals",
    "Talisman": "items/talisman-ankh", "Silver Ring": "items/ring-silver", "Jade Amulet": "items/necklace-stone",
    "Swift Boots": "icons/boots_elven", "Rune Talisman": "icons/ankh_necklace", "Ring of Life": "items/ring-red",
    "Guardian Amulet": "items/ankh-necklace", "Shadow Boots": "icons/greaves", "Holy Talisman": "items/ankh-necklace2",
    "Ring of Eternity": "icons/jewelry_ring_prismatic", "Amulet of Dawn": "icons/jewelry_butterfly_pin",
    "Boots of the Wind": "icons/hat-huntsman", "Talisman of Ages": "items/necklace-bone",
}

# Skills by class.
SKILLS = {
    "HeroSkillHumanShiled": "heater-shield", "HumanSpear": "spear", "HeroHumanArcher": "bow",
    "HeroSkillHumanMage": "fireball", "HeroSkillKnight": "lance", "HeroSkillRetPally": "sword-holy",
    "HerpSkillPriest": "lightbeam", "HeroSkillBallistar": "ballista", "HeroSkillHumanHoly": "staff-elven-star",
    "HeroSkillHydra": "fangs-snake", "HeroSkillDragonKnight": "slam-drake", "HeroSkillDragonRed": "fire-breath-drake",
    "HeroSkillIceDragon": "iceball", "HeroOrcMutal": "greatsword-orcish", "HeroSkillOrcThrow": "hatchet",
    "HeroCata": "rock_thrown", "HeroSkillShamman": "lightning", "HeroSkillOrcWarlock": "dark-missile",
    "HeroSkillOrcKnight": "fangs-animal", "HeroSkillOrcCart": "spear-orcish", "HeroSkillOrcMutal": "sting",
    "HeroSkillBladeMaster": "scimitar", "HeroSkillOger": "club", "HeroSkillOgerShamman": "staff-plague",
    "HeroSkillOgerMage": "fire-blast", "HeroSkillOgerCheap": "fist-troll", "HeroSkillElfArcher": "bow-elven",
    "HeroSkillFireMage": "staff-ruby", "HeroSkillPaladin": "sword-elven", "HeroFireArcher": "bow-elven-magic",
    "HeroSkillElfAssasin": "dagger-curved", "HeroSkillElfPriest": "entangle", "HeroSkillElfHero": "bow-short-reinforced",
    "HeroSkillGolem": "crush-wose", "HeroSkillElfGolem": "thorns", "HeroSkillIceGolem": "fist-yeti",
    "HeroFireGolem": "claws-fire-elemental", "HeroSkillUndeadSkull": "claws-undead",
    "HeroSkillSkullArcher": "crossbow-undead", "HeroUndeadDK": "axe-undead", "HeroSkillUndeadArcher": "crossbow-iron",
    "HeroWarlock": "staff-necromantic", "HeroSkillUndeadKnight": "hoof-skeletal", "HeroSkillUndeadGrip": "touch-zombie",
    "HeroSkillFrostDK": "battleaxe-undead", "HeroSkillUndeadSlayer": "fangs", "HeroSkillWarlock2": "curse",
    "HeroSkillDarkElfAssasin": "dagger-orcish", "HeroSkillDarkElf": "magic-missile", "HeroSkillDevil": "warblade-red",
    "HeroSkillDarkElfAssasin2": "blowgun", "HeroSkillMeleeEnemy": "sword-orcish", "HeroSkillAxeEnemy": "axe",
    "HeroSkillHealEnemy": "staff-green", "HeroSkillSpearEnemy": "spear-simple", "HeroSkillAssasinEnemy": "dagger-human",
    "HeroSkillShieldEnemy": "rectangular-shield", "HeroSkillStunEnemy": "mace-spiked", "HeroSkillBossWolf": "claws-animal",
    "HeroSkillBossMinota": "battleaxe", "HeroSkillBossSpider": "fangs-spider", "HeroSkillScorpion": "pincers",
    "HeroSkillRaid0": "hammer-troll", "HeroSkillRaid1": "hammer-dwarven-runic", "HeroSkillRaid2": "baneblade",
    "HeroSkillSkeleton": "sword-human-short",
}


def exists(image):
    return any(os.path.exists(os.path.join(t, image + ".png")) for t in TREES)


def main():
    if not os.path.isdir(TREES[0]):
        raise SystemExit("no art at %s (install wesnoth-1.16-data)" % TREES[0])
    sheet = json.load(open(os.path.join(ROOT, "assets", "sheets", "Item.json")))
    rows = sheet["dataArray"] if isinstance(sheet, dict) else sheet
    names = [r["name"] for r in rows]
    units = json.load(open(os.path.join(ROOT, "assets", "units.json")))["units"]
    skills = sorted({u["skill"] for u in units if u.get("skill")})
    problems = ["item row '%s' has no icon" % n for n in names if n not in ITEMS]
    problems += ["icon of unknown item '%s'" % n for n in ITEMS if n not in names]
    problems += ["skill '%s' has no icon" % s for s in skills if s not in SKILLS]
    entries = [{"name": k, "image": v} for k, v in ICONS.items()]
    entries += [{"name": "IconItem" + n, "image": ITEMS[n]} for n in names if n in ITEMS]
    entries += [{"name": "IconSkill" + s, "image": "attacks/" + SKILLS[s]} for s in skills if s in SKILLS]
    # A town building's icon is its first picture in the town's art table.
    town = json.load(open(os.path.join(ROOT, "assets", "town_art.json")))
    entries += [{"name": "IconBuilding" + b["kind"], "image": b["grades"][0]} for b in town["buildings"]]
    problems += ["%s: no image %s" % (e["name"], e["image"]) for e in entries if not exists(e["image"])]
    if problems:
        raise SystemExit("\n".join(problems))
    table = {"source": "Debian wesnoth-1.16-data (GPL-2+), read from the installed package", "icons": entries}
    with open(OUT, "w") as f:
        json.dump(table, f, indent=1)
        f.write("\n")
    print("wrote %s: %d icons" % (OUT, len(entries)))


if __name__ == "__main__":
    main()

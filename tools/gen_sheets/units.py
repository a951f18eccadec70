# Unit roster of the UNIT sheet: heroes, enemy soldiers, bosses, raid bosses and summons.

# TRIBE values
TRIBE = {n: i for i, n in enumerate(
    ["Human", "Orc", "Elf", "Undead", "Dragon", "Golem", "DarkElf", "Oger", "Mage", "Machine",
     "Shield", "Buffer", "Archer", "Hammer", "Fire", "Slayer", "Knight", "Frost", "Warrior"]
    + ["Dummy%d" % i for i in range(1, 41)]
    + ["Enemy", "EnemyHuman", "EnemyOrc", "EnemyLegion", "EnemyElf", "MiddleBoss", "FinalBoss",
       "Spawn", "EnemyBossMode", "EnemyRaidMode", "None"])}
GRADE = {"N": 0, "R": 1, "E": 2, "L": 3}
RTYPE = {"R": 0, "M": 1, "MR": 2}
SLOT = {"ALL": 0, "MELEE": 1, "AIR": 2}
ATK = {"P": 0, "M": 1, "C": 2}
ARMOR = {"L": 0, "H": 1, "B": 2}
UTYPE = {n: i for i, n in enumerate(
    ["KEEPER", "GIANT", "AIR", "RIDER", "ASSASIN", "MAGIC", "DEALER", "TANK"])}

# Role templates: base stats of one body at the 3-body reference (the stat model spreads them over the
# squad), before rarity. hp, damage, attack interval (s), ability power, range, move speed, detect,
# armour class, reach, placement, attack kind.
ROLE = {
    "tank":     dict(hp=560, dmg=28, aspd=1.40, ap=10, rng=1.5, mv=1.8, det=50, arm="H", rt="M", st="MELEE", at="P"),
    "melee":    dict(hp=430, dmg=42, aspd=1.10, ap=10, rng=1.5, mv=2.0, det=50, arm="B", rt="M", st="MELEE", at="P"),
    "rider":    dict(hp=470, dmg=40, aspd=1.20, ap=10, rng=1.6, mv=2.6, det=50, arm="H", rt="M", st="MELEE", at="P"),
    "giant":    dict(hp=600, dmg=46, aspd=1.60, ap=10, rng=1.8, mv=1.6, det=50, arm="H", rt="M", st="MELEE", at="P"),
    "assassin": dict(hp=340, dmg=50, aspd=1.00, ap=10, rng=1.5, mv=2.4, det=60, arm="L", rt="M", st="MELEE", at="P"),
    "thrower":  dict(hp=320, dmg=40, aspd=1.30, ap=10, rng=5.0, mv=1.9, det=50, arm="L", rt="MR", st="ALL", at="P"),
    "archer":   dict(hp=290, dmg=38, aspd=1.30, ap=10, rng=7.0, mv=1.8, det=50, arm="L", rt="R", st="ALL", at="P"),
    "mage":     dict(hp=270, dmg=28, aspd=1.50, ap=42, rng=6.5, mv=1.7, det=50, arm="L", rt="R", st="ALL", at="M"),
    "support":  dict(hp=300, dmg=22, aspd=1.50, ap=36, rng=6.0, mv=1.7, det=50, arm="L", rt="R", st="ALL", at="M"),
    "siege":    dict(hp=360, dmg=56, aspd=2.20, ap=10, rng=9.0, mv=1.2, det=50, arm="H", rt="MR", st="ALL", at="P"),
    "flyer":    dict(hp=400, dmg=36, aspd=1.30, ap=36, rng=5.0, mv=2.2, det=50, arm="B", rt="R", st="AIR", at="M"),
}

# Skill kinds: cooldown, AD factor, AP factor, flat value, trigger note. Rarity raises the factors.
SKILL = {
    "strike":   (9.0, 1.8, 0.0, 20, "Cooldown"),   # physical cast on cooldown
    "spell":    (10.0, 0.0, 2.0, 30, "Cooldown"),  # magic cast on cooldown
    "hybrid":   (10.0, 1.2, 1.2, 20, "Cooldown"),
    "heal":     (6.0, 0.0, 1.2, 40, "Cooldown"),
    "buff":     (8.0, 0.0, 0.4, 10, "Cooldown"),
    "onhit":    (0.0, 0.5, 0.0, 10, "OnHit"),      # passive hit bonus
    "onhitmag": (0.0, 0.0, 0.6, 10, "OnHit"),
    "charged":  (0.0, 0.0, 1.0, 40, "EveryFifthShot"),
    "timer":    (10.0, 1.5, 0.0, 20, "Timer"),
    "guard":    (5.0, 0.0, 0.0, 40, "LowHP"),      # guard duration T; value = damage cut %
    "summon":   (12.0, 0.3, 0.0, 10, "Summon"),
    "none":     (0.0, 0.0, 0.0, 0, "None"),
    "boss":     (10.0, 2.5, 0.0, 50, "Cooldown"),
    "bossmagic": (10.0, 0.0, 2.5, 50, "Cooldown"),
    "raid":     (12.0, 3.0, 0.0, 80, "Cooldown"),
    "stance":   (14.0, 0.0, 1.0, 15, "Cooldown"),  # a magic stance: every hit of 7 s adds SD
    "hammer":   (20.0, 0.0, 0.2, 4, "Timer"),      # some 25 hammers of SD in one 5 s phase
    "blast":    (0.0, 0.0, 0.0, 15, "OnHit"),      # a flat explosion of skillvalue
}

# Cooldowns that differ from their skill kind: the blessing reaches every ally, the wing needs a pause;
# the dragon knight's 5 s of immunity, the stone golem's slam and the ice golem's nova hold whole
# groups and need longer pauses.
COOLDOWN = {"HeroSkillHumanHoly": 14.0, "HeroSkillRetPally": 6.0, "HeroSkillDragonKnight": 16.0,
            "HeroSkillGolem": 12.0, "HeroSkillIceGolem": 12.0}
# Skill values the class uses as they stand (no rarity scaling): the shadow blade's explosion is 15.
SKILL_VALUE = {"HeroSkillDarkElfAssasin": 15.0}

# key, name, rarity, (tribe, tribe2, tribe3), role, unit type, slotnum, skill class, skill kind, group
HEROES = [
    # Human
    ("UnitHumanShieldman", "Shieldman", "N", ("Human", "Shield", "Warrior"), "tank", "KEEPER", 0, "HeroSkillHumanShiled", "strike", "Normal"),
    ("UnitHumanSpearman", "Spearman", "N", ("Human", "Warrior", "Slayer"), "melee", "DEALER", 1, "HumanSpear", "strike", "Normal"),
    ("UnitHumanArcher", "Longbowman", "N", ("Human", "Archer", "Frost"), "archer", "DEALER", 3, "HeroHumanArcher", "charged", "Normal"),
    ("UnitHumanMage", "Battle Mage", "R", ("Human", "Mage", "Fire"), "mage", "MAGIC", 4, "HeroSkillHumanMage", "spell", "Third"),
    ("UnitHumanKnight", "Knight", "R", ("Human", "Knight", "Shield"), "rider", "RIDER", 0, "HeroSkillKnight", "strike", "Third"),
    ("UnitHumanCrusader", "Crusader", "R", ("Human", "Knight", "Warrior"), "tank", "KEEPER", 1, "HeroSkillRetPally", "onhit", "Third"),
    ("UnitHumanPriest", "Priest", "E", ("Human", "Buffer", "Mage"), "support", "MAGIC", 4, "HerpSkillPriest", "heal", "Alone"),
    ("UnitHumanBallista", "Ballista", "E", ("Human", "Machine", "Archer"), "siege", "DEALER", 4, "HeroSkillBallistar", "timer", "Alone"),
    ("UnitHumanBishop", "Archbishop", "L", ("Human", "Buffer", "Hammer"), "support", "MAGIC", 4, "HeroSkillHumanHoly", "buff", "Alone"),
    # Dragon
    ("UnitDragonHydra", "Hydra", "R", ("Dragon", "Archer", "Machine"), "archer", "DEALER", 3, "HeroSkillHydra", "none", "Alone"),
    ("UnitDragonKnight", "Dragon Knight", "E", ("Dragon", "Knight", "Warrior"), "tank", "KEEPER", 0, "HeroSkillDragonKnight", "strike", "Alone"),
    ("UnitDragonRed", "Red Dragon", "L", ("Dragon", "Fire", "Mage"), "flyer", "AIR", 3, "HeroSkillDragonRed", "spell", "Alone"),
    ("UnitDragonBone", "Bone Wyrm", "L", ("Dragon", "Frost", "Mage"), "flyer", "AIR", 3, "HeroSkillIceDragon", "spell", "Alone"),
    # Orc
    ("UnitOrcGrunt", "Grunt", "N", ("Orc", "Warrior", "Shield"), "melee", "KEEPER", 0, "HeroOrcMutal", "none", "Normal"),
    ("UnitOrcThrower", "Axe Thrower", "N", ("Orc", "Archer", "Slayer"), "thrower", "DEALER", 3, "HeroSkillOrcThrow", "strike", "Normal"),
    ("UnitOrcCatapult", "Catapult", "N", ("Orc", "Machine", "Fire"), "siege", "DEALER", 4, "HeroCata", "onhit", "Alone"),
    ("UnitOrcShaman", "Shaman", "N", ("Orc", "Buffer", "Mage"), "support", "MAGIC", 4, "HeroSkillShamman", "buff", "Third"),
    ("UnitOrcWarlock", "Orc Warlock", "R", ("Orc", "Mage", "Hammer"), "mage", "MAGIC", 4, "HeroSkillOrcWarlock", "spell", "Third"),
    ("UnitOrcWolfRider", "Wolf Rider", "R", ("Orc", "Knight", "Slayer"), "rider", "RIDER", 1, "HeroSkillOrcKnight", "timer", "Third"),
    ("UnitOrcCart", "War Cart", "R", ("Orc", "Machine", "Hammer"), "siege", "DEALER", 3, "HeroSkillOrcCart", "onhit", "Alone"),
    ("UnitOrcWyvern", "Wyvern Rider", "E", ("Orc", "Archer", "Fire"), "flyer", "AIR", 3, "HeroSkillOrcMutal", "onhitmag", "Third"),
    ("UnitOrcBlademaster", "Blademaster", "L", ("Orc", "Warrior", "Slayer"), "melee", "DEALER", 1, "HeroSkillBladeMaster", "strike", "Alone"),
    # Oger
    ("UnitOgerBrute", "Ogre Brute", "N", ("Oger", "Hammer", "Shield"), "giant", "GIANT", 0, "HeroSkillOger", "none", "Third"),
    ("UnitOgerShaman", "Ogre Shaman", "R", ("Oger", "Buffer", "Warrior"), "support", "MAGIC", 4, "HeroSkillOgerShamman", "buff", "Third"),
    ("UnitOgerMage", "Ogre Magi", "E", ("Oger", "Mage", "Fire"), "mage", "MAGIC", 4, "HeroSkillOgerMage", "spell", "Alone"),
    ("UnitOgerBerserker", "Ogre Berserker", "L", ("Oger", "Warrior", "Hammer"), "giant", "DEALER", 1, "HeroSkillOgerCheap", "buff", "Alone"),
    # Elf
    ("UnitElfArcher", "Elf Archer", "N", ("Elf", "Archer", "Slayer"), "archer", "DEALER", 3, "HeroSkillElfArcher", "strike", "Normal"),
    ("UnitElfFireMage", "Flame Adept", "N", ("Elf", "Mage", "Fire"), "mage", "MAGIC", 4, "HeroSkillFireMage", "none", "Normal"),
    ("UnitElfSentinel", "Sentinel", "R", ("Elf", "Shield", "Knight"), "tank", "KEEPER", 0, "HeroSkillPaladin", "spell", "Third"),
    ("UnitElfFlameArcher", "Flame Archer", "R", ("Elf", "Archer", "Fire"), "archer", "DEALER", 3, "HeroFireArcher", "onhitmag", "Normal"),
    ("UnitElfBladeDancer", "Blade Dancer", "R", ("Elf", "Slayer", "Warrior"), "assassin", "ASSASIN", 2, "HeroSkillElfAssasin", "strike", "Third"),
    ("UnitElfDruid", "Druid", "E", ("Elf", "Buffer", "Mage"), "support", "MAGIC", 4, "HeroSkillElfPriest", "heal", "Third"),
    ("UnitElfWindRanger", "Wind Ranger", "L", ("Elf", "Archer", "Knight"), "archer", "DEALER", 3, "HeroSkillElfHero", "strike", "Alone"),
    # Golem
    ("UnitGolemStone", "Stone Golem", "N", ("Golem", "Shield", "Hammer"), "giant", "GIANT", 0, "HeroSkillGolem", "strike", "Alone"),
    ("UnitGolemTreant", "Treant", "R", ("Golem", "Shield", "Buffer"), "tank", "TANK", 0, "HeroSkillElfGolem", "guard", "Alone"),
    ("UnitGolemIce", "Ice Golem", "E", ("Golem", "Frost", "Shield"), "giant", "GIANT", 0, "HeroSkillIceGolem", "spell", "Alone"),
    ("UnitGolemMagma", "Magma Golem", "L", ("Golem", "Fire", "Hammer"), "giant", "GIANT", 1, "HeroFireGolem", "hammer", "Alone"),
    # Undead
    ("UnitUndeadGhoul", "Ghoul", "N", ("Undead", "Warrior", "Slayer"), "melee", "DEALER", 1, "HeroSkillUndeadSkull", "none", "Normal"),
    ("UnitUndeadSkullArcher", "Skull Archer", "N", ("Undead", "Archer", "Machine"), "archer", "DEALER", 3, "HeroSkillSkullArcher", "summon", "Normal"),
    ("UnitUndeadDreadGuard", "Dread Guard", "R", ("Undead", "Shield", "Knight"), "tank", "TANK", 0, "HeroUndeadDK", "guard", "Third"),
    ("UnitUndeadDarkRanger", "Dark Ranger", "R", ("Undead", "Archer", "Frost"), "archer", "DEALER", 3, "HeroSkillUndeadArcher", "onhitmag", "Third"),
    ("UnitUndeadNec", "Necromancer", "R", ("Undead", "Mage", "Buffer"), "support", "MAGIC", 4, "HeroWarlock", "heal", "Third"),
    ("UnitUndeadKnight", "Grave Knight", "E", ("Undead", "Knight", "Shield"), "tank", "KEEPER", 0, "HeroSkillUndeadKnight", "summon", "Third"),
    ("UnitUndeadAbomination", "Abomination", "E", ("Undead", "Hammer", "Warrior"), "giant", "GIANT", 1, "HeroSkillUndeadGrip", "strike", "Alone"),
    ("UnitUndeadFrostLord", "Frost Lord", "L", ("Undead", "Knight", "Frost"), "melee", "KEEPER", 1, "HeroSkillFrostDK", "stance", "Alone"),
    ("UnitUndeadVampire", "Vampire Lord", "L", ("Undead", "Slayer", "Mage"), "assassin", "ASSASIN", 2, "HeroSkillUndeadSlayer", "spell", "Alone"),
    # DarkElf
    ("UnitDarkElfHexer", "Hex Caster", "N", ("DarkElf", "Mage", "Frost"), "mage", "MAGIC", 4, "HeroSkillWarlock2", "spell", "Normal"),
    ("UnitDarkElfShadow", "Shadow Blade", "R", ("DarkElf", "Slayer", "Warrior"), "assassin", "ASSASIN", 2, "HeroSkillDarkElfAssasin", "blast", "Third"),
    ("UnitDarkElfSorceress", "Dark Sorceress", "E", ("DarkElf", "Mage", "Fire"), "mage", "MAGIC", 4, "HeroSkillDarkElf", "spell", "Alone"),
    ("UnitDarkElfDemonBlade", "Demon Blade", "E", ("DarkElf", "Warrior", "Fire"), "melee", "DEALER", 1, "HeroSkillDevil", "stance", "Alone"),
    ("UnitDarkElfNightStalker", "Night Stalker", "L", ("DarkElf", "Slayer", "Machine"), "assassin", "ASSASIN", 2, "HeroSkillDarkElfAssasin2", "strike", "Alone"),
]

# Enemy soldiers of the four army races (first tribe Enemy keeps them out of every hero pool).
# Their stats are a notch below a Normal hero so that early stages are won with starting heroes.
ENEMIES = [
    ("UnitEnemyOrcWarrior", "Orc Raider", ("Enemy", "EnemyOrc", "None"), "melee", "DEALER", 0, "HeroSkillMeleeEnemy", "Normal"),
    ("UnitEnemyOrcAxeman", "Orc Axeman", ("Enemy", "EnemyOrc", "None"), "melee", "DEALER", 1, "HeroSkillAxeEnemy", "Normal"),
    ("UnitEnemyOrcShaman", "Orc Witch Doctor", ("Enemy", "EnemyOrc", "None"), "support", "MAGIC", 4, "HeroSkillHealEnemy", "Normal"),
    ("UnitEnemyElfSpearman", "Elf Spearguard", ("Enemy", "EnemyElf", "None"), "melee", "KEEPER", 0, "HeroSkillSpearEnemy", "Normal"),
    ("UnitEnemyElfStalker", "Elf Stalker", ("Enemy", "EnemyElf", "None"), "assassin", "ASSASIN", 2, "HeroSkillAssasinEnemy", "Normal"),
    ("UnitEnemyElfBowman", "Elf Bowman", ("Enemy", "EnemyElf", "None"), "archer", "DEALER", 3, "HeroSkill", "Normal"),
    ("UnitEnemyLegionSkeleton", "Legion Skeleton", ("Enemy", "EnemyLegion", "None"), "tank", "KEEPER", 0, "HeroSkillShieldEnemy", "Normal"),
    ("UnitEnemyLegionReaper", "Legion Reaper", ("Enemy", "EnemyLegion", "None"), "melee", "DEALER", 1, "HeroSkillStunEnemy", "Normal"),
    ("UnitEnemyLegionArcher", "Legion Archer", ("Enemy", "EnemyLegion", "None"), "archer", "DEALER", 3, "HeroSkill", "Normal"),
    ("UnitEnemyHumanGuard", "Militia Guard", ("Enemy", "EnemyHuman", "None"), "tank", "KEEPER", 0, "HeroSkillShieldEnemy", "Normal"),
    ("UnitEnemyHumanPikeman", "Militia Pikeman", ("Enemy", "EnemyHuman", "None"), "melee", "DEALER", 1, "HeroSkillStunEnemy", "Normal"),
    ("UnitEnemyHumanCrossbow", "Militia Crossbowman", ("Enemy", "EnemyHuman", "None"), "archer", "DEALER", 3, "HeroSkill", "Normal"),
    ("UnitEnemyHumanCleric", "Militia Cleric", ("Enemy", "EnemyHuman", "None"), "support", "MAGIC", 4, "HeroSkillHealEnemy", "Normal"),
]
ENEMY_SCALE = 0.85

# Bosses: single-mode frontier bosses and the six bosses of boss mode. Big single bodies.
BOSSES = [
    ("UnitBossWolf", "Alpha Dire Wolf", ("Enemy", "MiddleBoss", "EnemyBossMode"), "melee", "RIDER", 1, "HeroSkillBossWolf", 1.0),
    ("UnitBossMinotaur", "Minotaur Chieftain", ("Enemy", "MiddleBoss", "EnemyBossMode"), "giant", "GIANT", 1, "HeroSkillBossMinota", 1.6),
    ("UnitBossSpider", "Brood Spider", ("Enemy", "MiddleBoss", "EnemyBossMode"), "melee", "DEALER", 2, "HeroSkillBossSpider", 0.8),
    ("UnitBossScorpion", "Sand Scorpion", ("Enemy", "MiddleBoss", "EnemyBossMode"), "tank", "TANK", 0, "HeroSkillScorpion", 1.2),
    ("UnitBossTitan", "Stone Titan", ("Enemy", "FinalBoss", "EnemyBossMode"), "giant", "GIANT", 0, "HeroSkillGolem", 2.0),
    ("UnitBossDrake", "Ash Drake", ("Enemy", "FinalBoss", "EnemyBossMode"), "flyer", "AIR", 3, "HeroSkillDragonRed", 2.0),
]
RAIDS = [
    ("UnitRaidColossus", "Mountain Colossus", ("Enemy", "FinalBoss", "EnemyRaidMode"), "giant", "GIANT", 1, "HeroSkillRaid0", 5.0),
    ("UnitRaidForgeLord", "Forge Lord", ("Enemy", "FinalBoss", "EnemyRaidMode"), "giant", "GIANT", 1, "HeroSkillRaid1", 5.0),
    ("UnitRaidDemonKing", "Demon King", ("Enemy", "FinalBoss", "EnemyRaidMode"), "giant", "GIANT", 1, "HeroSkillRaid2", 6.0),
]
# Summoned kinds (first tribe Spawn keeps them out of the hero pools).
SUMMONS = [
    ("UnitSpawnSkeleton", "Risen Skeleton", ("Spawn", "Undead", "None"), "melee", "DEALER", 1, "HeroSkillSkeleton", "Alone", 0.7),
    ("UnitSpawnSkeletonWarrior", "Skeleton Warrior", ("Spawn", "Undead", "None"), "tank", "KEEPER", 0, "HeroSkillSkeleton", "Alone", 0.6),
    ("UnitSpawnSkeletonArcher", "Skeleton Archer", ("Spawn", "Undead", "None"), "archer", "DEALER", 3, "HeroSkillSkeleton", "Alone", 0.5),
    ("UnitSpawnForgeImp", "Forge Imp", ("Spawn", "None", "None"), "melee", "DEALER", 1, "HeroSkillMeleeEnemy", "Alone", 0.5),
]

# Enemy race lists and boss lists of the scene (documented in assets/README.md; checked by gen.py).
RACE_LISTS = {
    "Orc": ["UnitEnemyOrcWarrior", "UnitEnemyOrcAxeman", "UnitEnemyOrcShaman", "UnitOrcGrunt", "UnitOrcThrower", "UnitOgerBrute", "UnitOrcCatapult"],
    "Elf": ["UnitEnemyElfSpearman", "UnitEnemyElfStalker", "UnitEnemyElfBowman", "UnitElfArcher", "UnitElfFireMage", "UnitGolemStone"],
    "Legion": ["UnitEnemyLegionSkeleton", "UnitEnemyLegionReaper", "UnitEnemyLegionArcher", "UnitUndeadGhoul", "UnitUndeadSkullArcher", "UnitDarkElfHexer"],
    "Human": ["UnitEnemyHumanGuard", "UnitEnemyHumanPikeman", "UnitEnemyHumanCrossbow", "UnitEnemyHumanCleric", "UnitHumanShieldman", "UnitHumanSpearman", "UnitHumanArcher"],
}
BOSS_LISTS = {"Orc": ["UnitBossWolf", "UnitBossMinotaur"], "Elf": ["UnitBossSpider", "UnitBossScorpion"],
              "Legion": ["UnitBossSpider", "UnitBossTitan"], "Human": ["UnitBossMinotaur", "UnitBossDrake"]}
BOSS_MODE = ["UnitBossWolf", "UnitBossMinotaur", "UnitBossSpider", "UnitBossScorpion", "UnitBossTitan", "UnitBossDrake"]
RAID_MODE = ["UnitRaidColossus", "UnitRaidForgeLord", "UnitRaidDemonKing"]

// The unit table (assets/units.json): template values, squad layouts and visuals per unit kind.
#pragma once

#include <string>
#include <vector>

namespace legion {

// Body places of a squad shape: (x, z) offsets from the cell, body i at place i.
struct LayoutDef {
    std::string group;
    std::vector<std::vector<float>> places;
    template <class V>
    void Visit(V& v) {
        v("group", group);
        v("places", places);
    }
};

struct TribeColorDef {
    std::string tribe;
    std::vector<float> color;
    template <class V>
    void Visit(V& v) {
        v("tribe", tribe);
        v("color", color);
    }
};

// What the renderer draws for a body: a shape coloured by its tribe, a glyph, a size and a lift.
struct UnitVisualDef {
    std::string shape = "Capsule";
    std::string tribe;
    std::string glyph;
    std::vector<float> size{0.6f, 1.2f, 0.6f};
    float flyHeight = 0;
    template <class V>
    void Visit(V& v) {
        v("shape", shape);
        v("tribe", tribe);
        v("glyph", glyph);
        v("size", size);
        v("flyHeight", flyHeight);
    }
};

// Template values of one unit kind; `key` is the unit sheet key.
struct UnitTemplateDef {
    std::string key;
    std::string group = "Normal";     // Alone, Normal, Third
    std::string unitType = "KEEPER";  // the template's kind before the sheet fills it
    std::string move = "Normal";      // Normal, Fly, Hold
    std::string findFirst = "GROUND";
    bool isBig = false;
    bool isDetectFar = false;
    std::vector<float> heroOffset{0, 0, 0};
    float cool = 0;
    bool magicBasicDmg = false;
    float aoeFactor = 0;
    std::string passive;
    float passiveValue = 0;
    int unitSize = 1;
    std::vector<int> stateList;
    std::string anim;  // the animator controller of the body type (assets/anim/<anim>.json)
    std::vector<std::string> attackTriggers;
    std::string animationType = "ANIMTYPE_IDLE";  // the driver's animation set
    std::string projectile;     // the basic projectile of a ranged kind (assets/projectiles.json)
    std::string siege;          // Cart, Catapult or Ballista: a siege engine firing from its own loop
    std::string skill;          // the skill class (game/skills/SkillRegistry.h); "" = the base HeroSkill
    std::string darkElfEffect;  // the DarkElf synergy buff's look (an effect of assets/projectiles.json)
    UnitVisualDef visual;
    template <class V>
    void Visit(V& v) {
        v("key", key);
        v("group", group);
        v("unitType", unitType);
        v("move", move);
        v("findFirst", findFirst);
        v("isBig", isBig);
        v("isDetectFar", isDetectFar);
        v("heroOffset", heroOffset);
        v("cool", cool);
        v("magicBasicDmg", magicBasicDmg);
        v("aoeFactor", aoeFactor);
        v("passive", passive);
        v("passiveValue", passiveValue);
        v("unitSize", unitSize);
        v("stateList", stateList);
        v("anim", anim);
        v("attackTriggers", attackTriggers);
        v("animationType", animationType);
        v("projectile", projectile);
        v("siege", siege);
        v("skill", skill);
        v("darkElfEffect", darkElfEffect);
        v("visual", visual);
    }
};

struct UnitTable {
    std::vector<LayoutDef> layouts;
    std::vector<TribeColorDef> tribeColors;
    std::vector<UnitTemplateDef> units;
    template <class V>
    void Visit(V& v) {
        v("layouts", layouts);
        v("tribeColors", tribeColors);
        v("units", units);
    }

    const LayoutDef* Layout(const std::string& group) const;
    const UnitTemplateDef* Unit(const std::string& key) const;
    // The tribe's colour; grey for a tribe without one.
    std::vector<float> TribeColor(const std::string& tribe) const;
};

}  // namespace legion

// The unit table (assets/units.json): template values, squad layouts, visuals and clip tables per unit kind.
#pragma once

#include <string>
#include <vector>

// One clip event: the handler name ("Hit", "Shoot", "SkillHit") called at `time` seconds into the clip.
struct ClipEventDef {
    float time = 0;
    std::string name;
    template <class V>
    void Visit(V& v) {
        v("time", time);
        v("name", name);
    }
};

struct ClipDef {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<ClipEventDef> events;
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("length", length);
        v("loop", loop);
        v("events", events);
    }
};

// A named set of clips shared by the kinds that move alike (melee, archer, caster, siege ...).
struct AnimSetDef {
    std::string name;
    std::vector<ClipDef> clips;
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("clips", clips);
    }
};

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
    std::string anim;
    std::vector<std::string> attackTriggers;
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
        v("visual", visual);
    }
};

struct UnitTable {
    std::vector<LayoutDef> layouts;
    std::vector<TribeColorDef> tribeColors;
    std::vector<AnimSetDef> animSets;
    std::vector<UnitTemplateDef> units;
    template <class V>
    void Visit(V& v) {
        v("layouts", layouts);
        v("tribeColors", tribeColors);
        v("animSets", animSets);
        v("units", units);
    }

    const LayoutDef* Layout(const std::string& group) const;
    const AnimSetDef* AnimSet(const std::string& name) const;
    const UnitTemplateDef* Unit(const std::string& key) const;
    // The tribe's colour; grey for a tribe without one.
    std::vector<float> TribeColor(const std::string& tribe) const;
};

// TownTable: the town's content (assets/town.json): view values, slot plots, towns, building kinds.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace legion {

// One drawn part: a ShapeKind name, its size, colour and place (x, y, z in its town).
struct TownShapeDef {
    std::string shape = "Box";
    std::vector<float> at{0, 0, 0};
    std::vector<float> size{1, 1, 1};
    std::vector<float> color{1, 1, 1};
    float lift = 0;      // height above the ground
    bool unlit = false;  // glows: takes no light (lamps)
    template <class V>
    void Visit(V& v) {
        v("shape", shape);
        v("at", at);
        v("size", size);
        v("color", color);
        v("lift", lift);
        v("unlit", unlit);
    }
};

struct TownVillagerDef {
    std::string motion = "None";  // a PeopleAnimType member name
    std::vector<float> color{1, 1, 1};
    std::vector<std::vector<float>> path;  // waypoints (x, y, z) in its town
    template <class V>
    void Visit(V& v) {
        v("motion", motion);
        v("color", color);
        v("path", path);
    }
};

struct TownDef {
    int index = 0;
    std::string name;
    std::string hall;                // the hall's kind key
    std::vector<std::string> kinds;  // the kinds it offers, in build list order
    std::vector<float> ground{0.4f, 0.6f, 0.3f};
    std::vector<float> light{1, 1, 1};  // the tint of its lightmap
    std::vector<TownShapeDef> scenery;
    std::vector<TownVillagerDef> villagers;
    template <class V>
    void Visit(V& v) {
        v("index", index);
        v("name", name);
        v("hall", hall);
        v("kinds", kinds);
        v("ground", ground);
        v("light", light);
        v("scenery", scenery);
        v("villagers", villagers);
    }
};

// A building kind's template values and look.
struct TownKindDef {
    std::string key;              // the Building sheet's buildingname
    std::string reward = "Gold";  // a TownBuilding::RewardType member name
    std::string seed = "All";     // a UnitPurchaseSeedType member name
    TownShapeDef body, roof;
    std::string glyph;            // the initials on the building and its icon
    std::string worker = "None";  // the worker figure's action (PeopleAnimType), None for none
    template <class V>
    void Visit(V& v) {
        v("key", key);
        v("reward", reward);
        v("seed", seed);
        v("body", body);
        v("roof", roof);
        v("glyph", glyph);
        v("worker", worker);
    }
};

struct TownViewDef {
    std::vector<float> townCameraPos{0, 18, 80};
    float dragSpeed = 45;
    float minX = -12, maxX = 12, minZ = -6, maxZ = 58;
    float edgeView = 53.5f;
    template <class V>
    void Visit(V& v) {
        v("townCameraPos", townCameraPos);
        v("dragSpeed", dragSpeed);
        v("minX", minX);
        v("maxX", maxX);
        v("minZ", minZ);
        v("maxZ", maxZ);
        v("edgeView", edgeView);
    }
};

struct TownTable {
    TownViewDef view;
    std::vector<float> townRoot{-4.79f, 0, 60};
    std::vector<float> plot{3.8f, 0.02f, 3.8f};
    std::vector<float> plotLit{0.66f, 0.58f, 0.42f};
    std::vector<float> plotDim{0.30f, 0.29f, 0.27f};
    float gradeStep = 0.35f;
    std::vector<std::vector<float>> slots;  // the slot places (x, y, z), slot 0 the hall's
    std::vector<float> workerAt{1.7f, 0, 1.5f};
    std::vector<std::string> gestures;
    std::vector<TownDef> towns;
    std::vector<TownKindDef> kinds;
    template <class V>
    void Visit(V& v) {
        v("view", view);
        v("townRoot", townRoot);
        v("plot", plot);
        v("plotLit", plotLit);
        v("plotDim", plotDim);
        v("gradeStep", gradeStep);
        v("slots", slots);
        v("workerAt", workerAt);
        v("gestures", gestures);
        v("towns", towns);
        v("kinds", kinds);
    }

    static std::string DefaultPath() { return engine::Assets::Path("town.json"); }
    // Reads and checks the table: an entry that cannot be used (an unknown shape, reward, hero pool or
    // action, a kind twice, a town without its hall kind, a number list of the wrong length) is logged
    // with the file and skipped. False (logged) when the file cannot be read.
    static bool Load(TownTable& out, const std::string& path = DefaultPath());
    // Starts reading the table's file on a worker thread; the next Load of the path takes it (main
    // thread).
    static void Preload(const std::string& path = DefaultPath());
};

}  // namespace legion

// IconTable: the art image of every named icon (assets/icons.json, written by tools/gen_icons from the
// installed art): currencies, markers, tribes, unit types, item rows ("IconItem" + row name) and
// skills ("IconSkill" + skill class). lobbystyle::Icon draws these where the art is there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace legion {

struct IconArtEntry {
    std::string name;   // the icon's name
    std::string image;  // the art image, its path without ".png"
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("image", image);
    }
};

struct IconArtTable {
    std::string source;
    std::vector<IconArtEntry> icons;
    template <class V>
    void Visit(V& v) {
        v("source", source);
        v("icons", icons);
    }
    // The image of an icon name; "" when the table names none.
    const std::string& ImageOf(std::string_view name) const;
    // Indices of `icons` in name order, made by IconTable::Load (ImageOf searches them; a table
    // built otherwise is searched in turn).
    std::vector<size_t> byName;
};

class IconTable {
  public:
    static std::string DefaultPath();
    // Reads a table; entries without a name or an image, and repeated names, are logged and
    // skipped. False (logged) when the file cannot be read.
    static bool Load(IconArtTable& out, const std::string& path);
    // The shipped table, read once per assets dir (empty when it cannot be read).
    static const IconArtTable& Table();
    // Starts reading the shipped table on a worker thread; Table takes it (main thread).
    static void Preload();
};

}  // namespace legion

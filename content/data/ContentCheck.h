// ContentCheck: the faults of the content that keep a game from being played, found before it starts.
#pragma once

#include <string>
#include <vector>

namespace legion {

// One fault: the file it is in and what is wrong with it.
struct ContentFault {
    std::string file;
    std::string message;
};

// Checks the content of the assets dir (engine::Assets) that every battle needs: the UNIT, CASTLE
// and SingleStageReward sheets read and hold rows, units.json reads and holds units, every unit's
// animator set exists (attacks are driven by its clip events), and at least one sheet unit with a
// template can walk, reach and hit. Anything else wrong in the content is logged by the loaders and
// the sheet check, and the game still starts. Loads the shared sheet library (SheetLibrary::Instance).
class ContentCheck {
  public:
    static std::vector<ContentFault> Run();
};

}  // namespace legion

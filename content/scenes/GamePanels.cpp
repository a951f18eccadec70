// GamePanels: which layout builds each of the lobby's 19 panels.
#include "content/scenes/Scenes.h"
#include "content/ui/PanelHomeLayout.h"

// Panel numbers fixed by the code: 0 home, 3 equipment inventory, 11 battle screen, 16 arena main,
// 17 town, 18 PvP main. The other numbers are free for the feature panels as they arrive.
PanelFactories GamePanelFactories() {
    PanelFactories f;
    f[kPanelHome] = [](engine::Transform* root) { return BuildPanelHome(root); };
    return f;
}

// Test fixture: a lobby canvas with a CtrHome, its 19 base panels, a status bar of six groups and the
// camera controller (no camera) whose view decides where a close returns.
#pragma once

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "fixtures/UiFixture.h"
#include "game/battle/DragManager.h"
#include "game/ui/CtrHome.h"
#include "game/ui/PanelBase.h"
#include "game/ui/StatusBar.h"

using namespace legion;

namespace uitest {

class LobbyTest : public enginetest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        bar = engine::GameObject::Create("StatusBar", canvas->go()->transform())->AddComponent<StatusBar>();
        for (auto* g : {&bar->statusEnerge, &bar->statusGem, &bar->statusGold, &bar->statusStone,
                        &bar->statusScroll, &bar->statusWeapon}) {
            *g = engine::GameObject::Create("group", bar->transform());
        }
        home = engine::GameObject::Create("CtrHome")->AddComponent<CtrHome>();
        home->statusBar = bar;
        for (int i = 0; i < CtrHome::kPanelCount; ++i) {
            engine::UiBuilder p = canvas->Child("Panel" + std::to_string(i));
            p.Stretch().Active(false);
            panels[i] = p.go()->AddComponent<PanelBase>();
            home->panelBase[i] = panels[i];
        }
        // The camera controller decides home or town on a close; it starts on the field here.
        drag = engine::GameObject::Create("DragManager")->AddComponent<DragManager>();
        drag->oriCameraPos = {0, 25, 27};
        drag->townCameraPos = {0, 25, 88};
        DragManager::isField = true;
    }

    // Shown groups as letters in the order energy, gem, gold, stone, scroll, weapon ("EGgSsW").
    std::string Groups() const {
        std::string out;
        const char* letters = "EGgSsW";
        int i = 0;
        for (auto* g : {&bar->statusEnerge, &bar->statusGem, &bar->statusGold, &bar->statusStone,
                        &bar->statusScroll, &bar->statusWeapon}) {
            if ((*g)->activeSelf()) out += letters[i];
            ++i;
        }
        return out;
    }
    bool Shown(int i) const { return panels[i]->gameObject()->activeSelf(); }

    StatusBar* bar = nullptr;
    CtrHome* home = nullptr;
    std::array<PanelBase*, CtrHome::kPanelCount> panels{};
    DragManager* drag = nullptr;
};

}  // namespace uitest

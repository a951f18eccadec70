// PlainPanels: the lobby panels whose content is all layout; they behave exactly as PanelBase.
#pragma once

#include "game/ui/PanelBase.h"

namespace legion {

class PanelHome : public PanelBase {};
class PanelArenaMain : public PanelBase {};
class PanelPvpMain : public PanelBase {};
class PanelHeroes : public PanelBase {};
class PanelBattlePass : public PanelBase {};
class PanelRanking : public PanelBase {};
class PanelRewardDaily : public PanelBase {};
class PanelRewardWeek : public PanelBase {};

}  // namespace legion

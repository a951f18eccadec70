// CastleSkillHuman: the published instance.
#include "game/flow/CastleSkillHuman.h"

CastleSkillHuman* CastleSkillHuman::instance = nullptr;

// AudioContent: the game scene's audio manager with its event clips.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/AudioManager.h"

namespace legion {

// Creates the "AudioManager" object (under `parent` when given) with its pools and sets each event
// clip from the clip library by its field name capitalised ("PlayerWon", "ShopBuy", ...): a WAV
// file of that name in the audio folder, else a synthesised sound.
AudioManager* BuildAudioManager(engine::Transform* parent = nullptr);

}  // namespace legion

// RecordingSink: keeps a log of play and stop requests.
#include "engine/audio/RecordingSink.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

// Keeps an in-memory log in place of making sound. Play appends an entry that copies the clip's
// name, and Stop only marks the matching entry, so stopped sounds stay listed and counted. A
// request without a clip gets 0 and leaves no entry, while logged voices count up from 1, even
// across Clear.
int RecordingSink::Play(const AudioPlayRequest& r) {
    if (!r.clip) return 0;
    Entry e;
    e.voice = nextVoice_++;
    e.clip = r.clip->name();
    e.volume = r.volume;
    e.listenerVolume = AudioListener::volume();
    e.position = r.position;
    e.loop = r.loop;
    e.frame = Time::frameCount();
    e.realTime = Time::unscaledTimeAsDouble();
    entries_.push_back(std::move(e));
    return entries_.back().voice;
}

void RecordingSink::Stop(int voice) {
    for (auto& e : entries_) {
        if (e.voice == voice) e.stopped = true;
    }
}

int RecordingSink::CountOf(const std::string& clipName) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.clip == clipName; }));
}

}  // namespace engine

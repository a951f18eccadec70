// SharedFlipbook: one flipbook per process for each figure, clip timing and clip order, made when first
// drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/visual/Art.h"
#include "engine/visual/Flipbook.h"

namespace legion {

// Every scene build dresses the same kinds and the frames are only read, so a flipbook is made once
// and handed out again. It is built when first drawn, from its own copy of the clips, so it outlives
// the controller it was timed from. `sameClips(a, b)` tells whether two clip lists time the frames
// alike; `make(fig, clips, clipOrder)` builds the flipbook. Each call site keeps its own books.
template <class Def, class SameClips, class Make>
std::shared_ptr<const engine::Flipbook> SharedFlipbook(const Def& fig,
                                                       const engine::AnimatorController* controller,
                                                       const std::vector<std::string>& clipOrder,
                                                       SameClips sameClips, Make make) {
    struct Book {
        std::shared_ptr<const Def> fig;  // shared with the builder: one copy of the figure
        std::shared_ptr<const engine::AnimatorController> clips;  // null: made without a controller
        std::vector<std::string> clipOrder;
        std::string artRoot;
        std::shared_ptr<const engine::Flipbook> book;
    };
    static std::vector<Book> books;
    const std::string& root = engine::Art::Root();
    for (const Book& b : books) {
        if (!(*b.fig == fig) || b.clipOrder != clipOrder || b.artRoot != root) continue;
        if (!controller ? !b.clips
                        : b.clips && sameClips(b.clips->animationClips, controller->animationClips))
            return b.book;
    }
    std::shared_ptr<const engine::AnimatorController> clips;
    if (controller) {
        auto copy = std::make_shared<engine::AnimatorController>();
        copy->animationClips = controller->animationClips;
        clips = std::move(copy);
    }
    auto kept = std::make_shared<const Def>(fig);
    auto book = engine::Flipbook::Deferred([kept, clips, clipOrder, make](engine::Flipbook& out) {
        out = std::move(*make(*kept, clips.get(), clipOrder));
    });
    books.push_back({kept, clips, clipOrder, root, book});
    return book;
}

}  // namespace legion

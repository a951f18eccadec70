// Loading the shipped sheets once and checking them.
#include "content/data/SheetLibrary.h"

#include <future>
#include <optional>
#include <system_error>

#include "engine/core/WorkerPool.h"

namespace legion {

namespace {

// The preload of the shipped sheets, taken by the first Instance call.
std::optional<std::future<SheetLibrary>>& Pending() {
    static std::optional<std::future<SheetLibrary>> pending;
    return pending;
}

bool& InstanceMade() {
    static bool made = false;
    return made;
}

}  // namespace

SheetLibrary::SheetLibrary(std::string dir) : dir_(std::move(dir)) {
    Load();
}

SheetLibrary::SheetLibrary(std::string dir, HoldLog) : dir_(std::move(dir)) {
    engine::LogHold hold;
    Load();
    heldLog_ = hold.Take();
}

void SheetLibrary::WriteHeldLog() {
    engine::Debug::Replay(heldLog_);
    heldLog_.clear();
}

void SheetLibrary::Load() {
    sheets_ = SheetLoader::LoadAll(dir_, &loadErrors_);
    problems_ = SheetCheck::Run(sheets_);
    if (!Clean())
        engine::Debug::LogWarning("Sheets in {}: {} load errors, {} content problems", dir_,
                                  loadErrors_.size(), problems_.size());
}

void SheetLibrary::Preload() {
    auto& pending = Pending();
    if (pending || InstanceMade()) return;
    // The directory is read here: the assets directory belongs to the main thread.
    try {
        pending = engine::WorkerPool::Submit([dir = DefaultDir()] { return SheetLibrary(dir, HoldLog{}); });
    } catch (const std::system_error&) {
        pending.reset();  // no worker to be had: Instance loads on its own thread
    }
}

const SheetLibrary& SheetLibrary::Instance() {
    static const SheetLibrary library = [] {  // thread-safe one-time load
        InstanceMade() = true;
        auto& pending = Pending();
        if (!pending) return SheetLibrary();
        SheetLibrary preloaded = pending->get();
        pending.reset();
        if (preloaded.Dir() != DefaultDir()) return SheetLibrary();  // the assets moved since
        preloaded.WriteHeldLog();
        return preloaded;
    }();
    return library;
}

}  // namespace legion

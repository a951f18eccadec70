// Loading the shipped sheets once and checking them.
#include "content/data/SheetLibrary.h"

#include "engine/core/Debug.h"

namespace legion {

SheetLibrary::SheetLibrary(std::string dir) : dir_(std::move(dir)) {
    sheets_ = SheetLoader::LoadAll(dir_, &loadErrors_);
    problems_ = SheetCheck::Run(sheets_);
    if (!Clean())
        engine::Debug::LogWarning("Sheets in {}: {} load errors, {} content problems", dir_,
                                  loadErrors_.size(), problems_.size());
}

const SheetLibrary& SheetLibrary::Instance() {
    static const SheetLibrary library;  // thread-safe one-time load
    return library;
}

}  // namespace legion

// Fuzz target: one sheet file read as each of the 19 sheets, then the content check on all of them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Debug.h"
#include "game/data/SheetCheck.h"
#include "game/data/SheetLoader.h"
#include "game/data/Sheets.h"

using namespace legion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Debug::SetConsoleLevel(static_cast<engine::LogLevel>(3));  // above every level
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SheetSet sheets;
    std::vector<SheetLoadError> errors;
    sheets.ForEach([&](auto& ptr) {
        using Sheet = SheetOf<decltype(ptr)>;
        ptr = std::make_shared<const Sheet>(SheetLoader::LoadText<Sheet>(text, "fuzz.json", &errors));
    });
    SheetCheck::Run(sheets);
    return 0;
}

// Localize: term to label text, secondary term to font choice, refreshed on language changes.
#include "engine/text/Localize.h"

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
bool IsCjkLanguage(Language l) {
    return l != Language::English;
}
}  // namespace

void Localize::SetTerm(std::string term) {
    term_ = std::move(term);
    if (isActiveAndEnabled()) OnLocalize();
}

void Localize::SetSecondaryTerm(std::string term) {
    secondaryTerm_ = std::move(term);
    if (isActiveAndEnabled()) OnLocalize();
}

void Localize::OnLocalize() {
    Text* text = GetComponent<Text>();
    if (!text) return;
    if (!term_.empty()) {
        if (auto tr = Localization::GetTranslation(term_)) text->text = *tr;
    }
    if (!secondaryTerm_.empty()) {
        std::string font = Localization::GetTranslation(secondaryTerm_).value_or(secondaryTerm_);
        // The font names of the term table are content; the CJK marker makes the choice certain.
        if (IsCjkLanguage(Localization::CurrentLanguage()) && font.find("cjk") == std::string::npos)
            font += "|cjk";
        text->font = font;
    }
}

void Localize::OnEnable() {
    if (listener_ == 0) listener_ = Localization::AddLanguageListener([this] { OnLocalize(); });
    OnLocalize();
}

void Localize::OnDisable() {
    if (listener_ != 0) Localization::RemoveLanguageListener(listener_);
    listener_ = 0;
}

}  // namespace engine

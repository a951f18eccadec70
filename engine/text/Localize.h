// Localize: shows the translation of a term in the Text of its object and follows language changes.
// The secondary term names the font choice per language (e.g. "Mat_eng"): its translation becomes
// the label's font name, and in Korean, Japanese and Chinese the label draws with the CJK font.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class Localize : public Behaviour {
  public:
    Localize() = default;
    explicit Localize(std::string term, std::string secondaryTerm = {})
        : term_(std::move(term)), secondaryTerm_(std::move(secondaryTerm)) {}
    // A copy registers its own language listener when it is enabled.
    Localize(const Localize& o) : Behaviour(o), term_(o.term_), secondaryTerm_(o.secondaryTerm_) {}

    const std::string& term() const { return term_; }
    const std::string& secondaryTerm() const { return secondaryTerm_; }
    // Set and apply at once (when the object is active).
    void SetTerm(std::string term);
    void SetSecondaryTerm(std::string term);

    // Writes the translation into the Text: a term without a translation keeps the current text.
    void OnLocalize();

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::string term_, secondaryTerm_;
    int listener_ = 0;
};

}  // namespace engine

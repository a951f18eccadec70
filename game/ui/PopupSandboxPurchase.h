// PopupSandboxPurchase: the sandbox store's purchase dialog: names the product and its price, says that
// it is a test purchase that charges nothing, and answers confirm or cancel once.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/Store.h"
#include "engine/ui/Text.h"

namespace legion {

class PopupSandboxPurchase : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> productText, priceText;

    // Shows the dialog for `product`; a dialog still open is cancelled first.
    void Ask(const engine::Product& product, std::function<void(bool confirmed)> answer);
    void Confirm() { Answer(true); }
    void Cancel() { Answer(false); }
    bool IsOpen() const { return static_cast<bool>(answer_); }

  private:
    void Answer(bool confirmed);
    std::function<void(bool)> answer_;
};

}  // namespace legion

// PopupSandboxPurchase: the product's title and price, one answer per showing.
#include "game/ui/PopupSandboxPurchase.h"

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "game/online/InAppManager.h"

namespace legion {

// Shows one purchase question at a time and returns its result through the stored callback. That
// callback also marks the dialog as open, and a new question first answers the old one with false
// so its asker isn't left waiting.
void PopupSandboxPurchase::Ask(const engine::Product& product, std::function<void(bool)> answer) {
    if (answer_) Answer(false);
    answer_ = std::move(answer);
    const ShopData* row = InAppManager::RowOfProduct(product.id);
    if (productText) productText->SetText(row ? engine::Localization::Get(row->desckey) : product.id);
    if (priceText) priceText->SetText(product.isoCurrencyCode + " " + product.localizedPriceString);
    gameObject()->SetActive(true);
}

void PopupSandboxPurchase::Answer(bool confirmed) {
    // The callback is taken out and cleared before it is called, so it can open a new question
    // without that being wiped or hidden afterwards, and a second press finds nothing to answer.
    auto answer = std::move(answer_);
    answer_ = nullptr;
    gameObject()->SetActive(false);
    if (answer) answer(confirmed);
}

}  // namespace legion

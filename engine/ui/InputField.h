// InputField: a one-line text entry that takes keyboard text while focused.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
  public:
    InputField() = default;
    // A copy has the text and settings and is not focused.
    InputField(const InputField& o)
        : Selectable(o),
          textComponent(o.textComponent),
          placeholder(o.placeholder),
          characterLimit(o.characterLimit),
          contentType(o.contentType),
          text_(o.text_) {}

    Ref<Text> textComponent;   // shows the text
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // code points; 0 is no limit
    // Password: the label shows one '*' per code point; text() stays the typed text.
    enum class ContentType { Standard, Password };
    ContentType contentType = ContentType::Standard;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the character limit; fires onValueChanged when it changes.
    void SetText(std::string s);
    bool isFocused() const { return focused_; }
    // Focus (select through the event system) and end editing (fires onEndEdit).
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnKey(KeyCode key) override;
    void OnEnable() override { UpdateLabel(); }
    void OnDisable() override;

  private:
    void UpdateLabel();
    std::string text_;
    bool focused_ = false;
};

// Number of UTF-8 code points in s, and s cut to at most n of them.
int Utf8Length(std::string_view s);
std::string Utf8Prefix(std::string_view s, int n);

}  // namespace engine

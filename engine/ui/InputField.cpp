// InputField: focus through the event system, typed text with a character limit, end of edit.
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

// Holds a line of UTF-8 text, accepts typing only while focused, and mirrors the text into the
// label and placeholder. Code points are counted by skipping continuation bytes, so the limit and
// Backspace do not split one. With an event system, focus follows its selection: a click selects
// the object and OnSelect sets the flag, while deselection, Return, Escape or disabling ends the
// edit.
int Utf8Length(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::string Utf8Prefix(std::string_view s, int n) {
    if (n < 0) return std::string(s);
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts where code point n + 1 begins: "aéb" with n = 2 stops at byte 3, since é takes
            // two bytes.
            if (count == n) return std::string(s.substr(0, i));
            ++count;
        }
    }
    return std::string(s);
}

void InputField::SetText(std::string s) {
    if (characterLimit > 0) s = Utf8Prefix(s, characterLimit);
    // Compared after the cut, so typing at the limit fires no event.
    if (s == text_) return;
    text_ = std::move(s);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) {
        t->text = contentType == ContentType::Password ? std::string(size_t(Utf8Length(text_)), '*') : text_;
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (EventSystem* es = EventSystem::current.get()) {
        es->SetSelectedGameObject(gameObject());
    } else {
        focused_ = true;
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before deselecting, because that calls OnDeselect and re-enters this method; the
    // guard above then keeps onEndEdit from firing twice.
    focused_ = false;
    if (EventSystem* es = EventSystem::current.get(); es && es->currentSelectedGameObject() == gameObject()) {
        es->SetSelectedGameObject(nullptr);
    }
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnSelect() {
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_) return;
    std::string clean;
    for (char c : utf8) {
        if (c != '\r' && c != '\n' && c != '\t') clean += c;
    }
    SetText(text_ + clean);
}

void InputField::OnKey(KeyCode key) {
    if (!focused_) return;
    if (key == KeyCode::Return) {
        DeactivateInputField();
    } else if (key == KeyCode::Backspace && !text_.empty()) {
        SetText(Utf8Prefix(text_, Utf8Length(text_) - 1));
    } else if (key == KeyCode::Escape) {
        DeactivateInputField();
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
}

}  // namespace engine

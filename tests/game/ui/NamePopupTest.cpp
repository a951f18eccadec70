// NamePopup: opening shows the record's name, the 16-character field, the offline road (also an
// empty name) and the backend road's answer and refusal.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/Application.h"
#include "engine/services/RemoteBackend.h"
#include "engine/services/ScriptedTransport.h"
#include "engine/services/Services.h"
#include "engine/ui/InputField.h"
#include "fixtures/UiFixture.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/ui/NamePopup.h"

using namespace legion;

namespace {

using engine::UiBuilder;

// A name popup over a record without a store, with the castle display that takes the name.
class NamePopupTest : public enginetest::UiTest {
  protected:
    // The root is made inactive before NamePopup is added, so the popup is wired while hidden and
    // Open() is what shows it. No backend is installed here, which puts these tests on the offline
    // road. The confirm button looks up popup at the time of the click.
    void SetUp() override {
        UiTest::SetUp();
        save = engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        hud = engine::GameObject::Create("CastleHPUpdater")->AddComponent<CastleHPUpdater>();
        UiBuilder root = canvas->Child("NamePopup");
        root.Stretch().Active(false);
        popup = root.go()->AddComponent<NamePopup>();
        UiBuilder input = root.Child("Input").At({0, 0}).Size({700, 100});
        input.InputField("");
        popup->inputField = input.Get<engine::InputField>();
        // This is the text object inside the input field, so what the field displays can be
        // checked apart from the value it holds.
        popup->userName = input.Find("Text").Get<engine::Text>();
        UiBuilder confirm = root.Child("Confirm").At({0, -200}).Size({300, 100}).Image();
        confirm.Button([this] { popup->ChangeDisplayName(); });
        popup->confirmBtn = confirm.Get<engine::Button>();
        popup->failPopup = root.Child("Fail").Active(false).go();
    }
    void TearDown() override {
        UiTest::TearDown();
        engine::Application::Reset();
    }
    // The click gives the field the focus that the injected text needs. The old text is cleared
    // first, so the result is the typed text alone and Type("") leaves the field empty. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    void Type(const std::string& text) {
        ASSERT_TRUE(events->InjectClickOn(popup->inputField->gameObject()));
        popup->inputField->SetText("");
        events->InjectText(text);
    }
    // The click must land even when the button is not interactable: one online test confirms twice
    // and relies on the second click being delivered but ignored.
    void Confirm() { ASSERT_TRUE(events->InjectClickOn(popup->confirmBtn->gameObject())); }
    bool Shown() const { return popup->gameObject()->activeSelf(); }

    SaveManager* save = nullptr;
    CastleHPUpdater* hud = nullptr;
    NamePopup* popup = nullptr;
};

TEST_F(NamePopupTest, OpenEnablesConfirmAndShowsTheRecordsName) {
    save->severData.userName = "Aldric";
    // Disabled beforehand to prove that Open() enables it again, as it must after a request that
    // left it off.
    popup->confirmBtn->interactable = false;
    popup->Open();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(popup->confirmBtn->interactable);
    EXPECT_EQ(popup->inputField->text(), "Aldric");
    EXPECT_EQ(popup->userName->text, "Aldric");
}

TEST_F(NamePopupTest, TheFieldTakesAtMostSixteenCharacters) {
    // The limit holds for text set by code as well as for typed text: these 26 letters are cut
    // after P, the sixteenth.
    save->severData.userName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // a longer name from another record
    popup->Open();
    EXPECT_EQ(popup->inputField->text(), "ABCDEFGHIJKLMNOP");
    // The cut comes right after "the": 3 + 1 + 8 + 1 + 3 = 16 characters, spaces included.
    Type("Sir Reginald the Bold");
    EXPECT_EQ(popup->inputField->text(), "Sir Reginald the");
    // Each character here takes several bytes in UTF-8, so a limit counted in bytes would leave
    // far fewer than sixteen.
    Type(
        "\xEC\x9A\xA9\xEC\x82\xAC\xEC\x9A\xA9\xEC\x82\xAC\xEC\x9A\xA9\xEC\x82\xAC\xEC\x9A\xA9\xEC\x82\xAC"
        "\xEC\x9A\xA9\xEC\x82\xAC\xEC\x9A\xA9\xEC\x82\xAC\xEC\x9A\xA9\xEC\x82\xAC\xEC\x9A\xA9\xEC\x82\xAC");
    EXPECT_EQ(engine::Utf8Length(popup->inputField->text()), NamePopup::kMaxNameLength) << "code points";
}

TEST_F(NamePopupTest, OfflineTheTypedNameIsAppliedAtOnceAndThePopupCloses) {
    popup->Open();
    Type("Morwen");
    // No frame is stepped after the click, so the record and the popup must both change inside the
    // click itself.
    Confirm();
    EXPECT_EQ(save->severData.userName, "Morwen");
    EXPECT_TRUE(save->severData.isNameSet);
    EXPECT_FALSE(Shown());
}

TEST_F(NamePopupTest, OfflineAnEmptyNameIsAcceptedToo) {
    save->severData.userName = "Guest1234";
    popup->Open();
    Type("");
    Confirm();
    EXPECT_EQ(save->severData.userName, "");
    EXPECT_TRUE(save->severData.isNameSet);
    EXPECT_FALSE(Shown());
}

// Logged in: the backend's display-name update answers when the scripted transport releases it.
class NamePopupOnlineTest : public NamePopupTest {
  protected:
    // The transport is shared: the client sends through it, and the test keeps a handle to read
    // requests and release answers. The adopted session makes the client count as logged in, which
    // moves the popup from the offline road to the backend road.
    void SetUp() override {
        NamePopupTest::SetUp();
        backend = std::make_shared<engine::ScriptedTransport>();
        auto client = std::make_unique<engine::RemoteBackend>(backend);
        client->AdoptSession("PLAYER1", "ticket");
        engine::Services::SetBackend(std::move(client));
    }
    void TearDown() override {
        // The backend is static, so it is removed here; otherwise the offline tests could run
        // against it.
        engine::Services::Reset();
        NamePopupTest::TearDown();
    }
    // Reads the name from the latest update request, or gives an empty string when none has been
    // sent.
    std::string Sent() {
        auto last = backend->Last(legion::api::kUpdateDisplayName);
        return last ? backend->Request<legion::api::UpdateDisplayNameRequest>(*last)->displayName : "";
    }
    size_t requests() const { return backend->Count(legion::api::kUpdateDisplayName); }
    // A request must already have been sent, since the index is read without a check. Acceptance
    // echoes the name from that request, and the frame at the end lets the answer reach the popup.
    void Answer(bool accepted) {
        size_t i = *backend->Last(legion::api::kUpdateDisplayName);
        if (accepted) {
            backend->Reply(i, legion::api::DisplayNameReply{Sent()});
        } else {
            backend->Fail(i, legion::api::err::kNameTaken);
        }
        Frames(1);
    }
    std::shared_ptr<engine::ScriptedTransport> backend;
};

TEST_F(NamePopupOnlineTest, AcceptedNameClosesAndApplies) {
    popup->Open();
    Type("Morwen");
    Confirm();
    EXPECT_EQ(Sent(), "Morwen");
    EXPECT_FALSE(popup->confirmBtn->interactable) << "waits for the answer";
    // The button is off while the answer is pending, so this click must not send a second request.
    // The record also stays unchanged until the answer arrives.
    Confirm();
    EXPECT_EQ(requests(), 1u);
    EXPECT_FALSE(save->severData.isNameSet);
    Answer(true);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(popup->confirmBtn->interactable);
    EXPECT_EQ(save->severData.userName, "Morwen");
    EXPECT_TRUE(save->severData.isNameSet);
}

TEST_F(NamePopupOnlineTest, TextTypedWhileWaitingDoesNotReplaceTheAcceptedName) {
    popup->Open();
    Type("Morwen");
    Confirm();
    // The field now differs from the request in flight. The record must take the name from the
    // answer, not whatever the field holds when the answer comes.
    Type("Somebody Else");
    Answer(true);
    EXPECT_EQ(save->severData.userName, "Morwen") << "the record keeps the display name the backend took";
}

TEST_F(NamePopupOnlineTest, RefusedNameShowsTheNoticeAndKeepsThePopupOpen) {
    save->severData.userName = "Guest1234";
    popup->Open();
    Type("x");
    Confirm();
    // A refusal leaves the record as it was and enables the confirm button again, so the player
    // can try another name.
    Answer(false);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(popup->failPopup->activeSelf());
    EXPECT_TRUE(popup->confirmBtn->interactable);
    EXPECT_EQ(save->severData.userName, "Guest1234");
    EXPECT_FALSE(save->severData.isNameSet);
    popup->CloseFailPopup();
    EXPECT_FALSE(popup->failPopup->activeSelf());
}

}  // namespace

// Localize: the label shows the term's translation, follows language changes, keeps untranslated text.
#include <gtest/gtest.h>

#include "engine/text/Localization.h"
#include "engine/text/Localize.h"
#include "fixtures/UiFixture.h"

using namespace engine;

namespace enginetest {
namespace {

class LocalizeTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Localization::Clear();
        ASSERT_TRUE(
            Localization::LoadCsvText("Key,English,Korean,Japanese,Chinese(CN),Chinese(TW)\n"
                                      "Start,Start,시작,スタート,开始,開始\n"
                                      "Mat_eng,Mat_eng,Mat_kor,Mat_jpn,Mat_chn,Mat_chn\n",
                                      "test"));
        label = canvas->Child("Label").Label("placeholder").Get<Text>();
    }
    void TearDown() override {
        Localization::Clear();
        UiTest::TearDown();
    }
    Text* label = nullptr;
};

TEST_F(LocalizeTest, FollowsTheLanguage) {
    auto* loc = label->gameObject()->AddComponent<Localize>();
    loc->SetTerm("Start");
    loc->SetSecondaryTerm("Mat_eng");
    EXPECT_EQ(label->text, "Start");
    EXPECT_EQ(label->font, "Mat_eng");
    Localization::SetLanguage(Language::Korean);
    EXPECT_EQ(label->text, "시작");
    EXPECT_EQ(label->font, "Mat_kor|cjk");
    // A label switched off misses the change but catches up when it is shown again.
    label->gameObject()->SetActive(false);
    Localization::SetLanguage(Language::Japanese);
    EXPECT_EQ(label->text, "시작");
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->text, "スタート");
}

TEST_F(LocalizeTest, UnknownTermKeepsTheTextAndDestroyedLabelsAreForgotten) {
    auto* loc = label->gameObject()->AddComponent<Localize>();
    loc->SetTerm("NoSuchTerm");
    EXPECT_EQ(label->text, "placeholder");
    Text* other = canvas->Child("Other").Label("").Get<Text>();
    other->gameObject()->AddComponent<Localize>("Start");
    Destroy(label->gameObject());
    Frames(1);
    // The destroyed label's listener is gone (its memory is freed); the other label still follows.
    Localization::SetLanguage(Language::Korean);
    EXPECT_EQ(other->text, "시작");
}

}  // namespace
}  // namespace enginetest

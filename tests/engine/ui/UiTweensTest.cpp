// UiTweens: fades of images and canvas groups on real and game time, kill without completing.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "fixtures/UiFixture.h"

using namespace engine;

namespace enginetest {
namespace {

TEST_F(UiTest, FadesReachTheirEndAndFollowTheirClock) {
    Image* img = canvas->Child("I").Image(Color::white()).Get<Image>();
    CanvasGroup* group = canvas->Child("G").Group(1).Get<CanvasGroup>();
    Time::SetTimeScale(0);
    UiTweens::Fade(img, 0, 0.5f)->SetUpdate(true);  // real time: runs while the game is paused
    UiTweens::Fade(group, 0, 0.5f);                 // game time: waits
    Frames(40);
    EXPECT_FLOAT_EQ(img->color.a, 0);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Time::SetTimeScale(1);
    Frames(40);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(UiTest, KillingAFadeLeavesTheValueWhereItIs) {
    Image* img = canvas->Child("I").Image(Color::white()).Get<Image>();
    UiTweens::Fade(img, 0, 1.0f);
    Frames(30);
    float mid = img->color.a;
    EXPECT_GT(mid, 0.1f);
    EXPECT_LT(mid, 0.9f);
    EXPECT_EQ(Tweens::Kill(img), 1);
    Frames(60);
    EXPECT_FLOAT_EQ(img->color.a, mid);
    RectTransform* rt = img->rectTransform();
    UiTweens::AnchorPosX(rt, 300, 0.2f);
    Frames(20);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 300);
}

}  // namespace
}  // namespace enginetest

/*
 * Pins down a chat meter view in three steps: how a level picks its bar image, where the parts sit
 * at the meter's natural size, and what hint, icon, strip and bars go with each look. The level
 * check calls a static function and needs no view, while the other two tests build a meter of
 * kWidth by kHeight. The last test drives one meter through cancel, keepOn, tooShort and
 * resetSatatus in turn, so each step starts from the look the step before it left.
 */
#include "app/chat/ZQCIMMeterView.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ZQCIMMeterView, TheLevelPicksItsBars) {
    struct Case {
        float level;
        const char* key;
    };
    // A band includes its upper end: 0.2 still gives no image and 0.21 the first, 0.3 stays on the
    // first and 0.31 moves to the second, 0.7 is the fourth and 0.71 the fifth. A level below zero
    // gets the empty key, as silence does.
    const Case kCases[] = {{0, ""},
                           {0.2f, ""},
                           {0.21f, "icon_chat_talk_sound_up_one"},
                           {0.3f, "icon_chat_talk_sound_up_one"},
                           {0.31f, "icon_chat_talk_sound_up_two"},
                           {0.45f, "icon_chat_talk_sound_up_three"},
                           {0.5f, "icon_chat_talk_sound_up_three"},
                           {0.7f, "icon_chat_talk_sound_up_four"},
                           {0.71f, "icon_chat_talk_sound_up_five"},
                           {1, "icon_chat_talk_sound_up_five"},
                           {-1, ""}};
    for (const auto& c : kCases)
        EXPECT_EQ(ZQCIMMeterView::waveImageKey(c.level), c.key) << c.level;
}

TEST(ZQCIMMeterView, LaysOutItsPartsInTheMeter) {
    auto meter = ZQCIMMeterView::create({0, 0, ZQCIMMeterView::kWidth, ZQCIMMeterView::kHeight});
    EXPECT_EQ(meter->label()->frame(), ui::Rect(0, 114, 162, 14));
    EXPECT_EQ(meter->deleBackgroundView()->frame(), ui::Rect(15, 108, 130, 25));
    EXPECT_TRUE(meter->deleBackgroundView()->isHidden());
    const ui::Rect microphone = meter->microphoneView()->frame();
    EXPECT_EQ(microphone.y(), 20);
    // The midpoint is half of the 162 points the label spans, so the microphone is centred without
    // the test fixing its width.
    EXPECT_DOUBLE_EQ(microphone.midX(), 81);
    const ui::Rect wave = meter->waveImageView()->frame();
    EXPECT_EQ(wave.width(), 26);
    EXPECT_EQ(wave.height(), 47);
    EXPECT_EQ(wave.y(), microphone.y() + 4);
    EXPECT_EQ(meter->label()->text(), ZQCIMMeterView::kKeepOnText);
}

// Each look sets the hint, the icon, the cancel strip and the bars.
TEST(ZQCIMMeterView, EachLookShowsItsHintAndIcon) {
    auto meter = ZQCIMMeterView::create({0, 0, ZQCIMMeterView::kWidth, ZQCIMMeterView::kHeight});
    // Hidden at the start so that the visibility check after tooShort proves something.
    meter->setHidden(true);
    meter->setWavePower(0.6f);
    EXPECT_EQ(meter->waveKey(), "icon_chat_talk_sound_up_four");
    EXPECT_TRUE(meter->waveImageView()->image());

    meter->cancel();
    EXPECT_TRUE(meter->isCancel());
    EXPECT_EQ(meter->label()->text(), "松开手指,取消发送");
    EXPECT_EQ(meter->microphoneImageKey(), "icon_chat_talk_delete");
    EXPECT_FALSE(meter->deleBackgroundView()->isHidden());
    EXPECT_TRUE(meter->waveImageView()->isHidden());

    meter->keepOn();
    EXPECT_FALSE(meter->isCancel());
    EXPECT_EQ(meter->label()->text(), "手指上滑,取消发送");
    EXPECT_EQ(meter->microphoneImageKey(), "icon_chat_talk_sound_down");
    EXPECT_TRUE(meter->deleBackgroundView()->isHidden());
    EXPECT_FALSE(meter->waveImageView()->isHidden());

    meter->tooShort();
    EXPECT_FALSE(meter->isHidden()) << "too short shows the meter";
    EXPECT_EQ(meter->label()->text(), "说话时间太短");
    EXPECT_EQ(meter->microphoneImageKey(), "icon_chat_talk_no");
    EXPECT_TRUE(meter->waveImageView()->isHidden());

    meter->resetSatatus();
    EXPECT_EQ(meter->label()->text(), "手指上滑,取消发送");
    EXPECT_EQ(meter->waveKey(), "");
    EXPECT_FALSE(meter->waveImageView()->image());
}

} // namespace

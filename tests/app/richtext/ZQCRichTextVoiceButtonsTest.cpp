/*
 * Checks what the voice buttons show and how they react to taps and player notifications, without
 * animations. Binding a time and a clip sets the label, the width and the clip name; after that
 * postStatus() stands in for the player and clicked() for a finger. Post buttons and chat bubbles
 * share the width steps but differ in the unit of time they read and in how they treat
 * notifications meant for another identifier.
 */
#include "app/richtext/ZQCRichTextVoiceButtons.h"

#include "app/media/ZQCVoicePlayer.h"

#include "platform/ui/text/Label.h"
#include "platform/base/NotificationCenter.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

// Holds lower-case and upper-case hex digits, so the tests that bind it also show that both are
// accepted.
constexpr const char* kClip = "0123456789abcdef0123456789ABCDEF";

class VoiceButtonTest : public ::testing::Test {
protected:
    VoiceButtonTest() { ZQCVoicePlayer::resetForTesting(); }
    ~VoiceButtonTest() override { ZQCVoicePlayer::resetForTesting(); }
};

// The remaining time is 3 in each post, whatever the status; the label is expected to show it on
// status 4.
void postStatus(const std::string& url, const std::string& identifier, int status) {
    base::NotificationCenter::defaultCenter().post(
        ZQCVoicePlayer::kNotification, std::shared_ptr<void>(),
        zqtest::dict({{"VoiceURL", url}, {"identifier", identifier}, {"Status", status}, {"remainingTime", 3}}));
}

TEST_F(VoiceButtonTest, PostButtonTimesAndWidths) {
    struct Case {
        const char* milliseconds;
        std::string shown;
        double width;
    };
    // Milliseconds are cut to whole seconds, so 9999 shows 9. Width is 60 at 1 s, plus 8 per
    // second up to 10 s, then 2 per second up to 30 s: 29 s gives 132 + 19 * 2 = 170. Zero seconds
    // takes the full 172, and 400 s is held at 300, shown as 5'00".
    const Case kCases[] = {{"2500", "2\"", 68},      {"9999", "9\"", 124},   {"10000", "10\"", 132},
                           {"29999", "29\"", 170},   {"30000", "30\"", 172}, {"999", "0\"", 172},
                           {"400000", "5'00\"", 172}};
    for (const Case& c : kCases) {
        auto button = ZQCVoiceView::initWithLargeStyle(true);
        EXPECT_EQ(button->frame().size, (ui::Size{92, 35}));
        button->bindTime(c.milliseconds, kClip);
        EXPECT_EQ(button->timeLabel().text(), c.shown) << c.milliseconds;
        EXPECT_EQ(button->frame().size.width, c.width) << c.milliseconds;
    }
    EXPECT_EQ(ZQCVoiceView::initWithLargeStyle(false)->frame().size, (ui::Size{76, 35}));
    EXPECT_EQ(ZQCVoiceButtonBase::convertTime(65), "1'05\"");
    EXPECT_EQ(ZQCVoiceButtonBase::convertTime(75), "1'15\"");
    EXPECT_EQ(ZQCVoiceButtonBase::convertTime(59), "59\"");
}

TEST_F(VoiceButtonTest, ChatBubbleWidthsAndSeconds) {
    for (auto [seconds, width] :
         std::vector<std::pair<int, double>>{{1, 60}, {9, 124}, {10, 132}, {29, 170}, {30, 172}, {0, 172}})
        EXPECT_EQ(ZQCIMVoiceView::initWithDuration(seconds, 1)->frame(), (ui::Rect{0, 0, width, 36})) << seconds;
    auto bubble = ZQCIMVoiceView::initWithDuration(45, 0);
    // The bubble reads its time as whole seconds, where the post button reads milliseconds. 400 is
    // held at the same limit of 300.
    bubble->bindTime("400", kClip);
    EXPECT_EQ(bubble->totalTime(), 300);
    bubble->bindTime("45", kClip);
    EXPECT_EQ(bubble->totalTime(), 45);
}

// A clip address reaches the player's paths only as 32 hex digits.
TEST_F(VoiceButtonTest, OnlyAnMd5NamesAClip) {
    // The second name has the right length but ends in "g", so a check of the length alone would
    // let it through.
    for (const char* bad : {"../../etc/passwd", "0123456789abcdef0123456789abcdeg", "abc", ""}) {
        auto button = ZQCVoiceView::initWithLargeStyle(true);
        button->bindTime("2000", bad);
        EXPECT_FALSE(button->voiceURL()) << bad;
        button->clicked();
        EXPECT_FALSE(button->isPlaying()) << bad;
    }
    auto button = ZQCVoiceView::initWithLargeStyle(true);
    button->bindTime("2000", kClip);
    EXPECT_EQ(button->voiceURL(), kClip);
}

TEST_F(VoiceButtonTest, NotificationsForOtherClipsDifferByButton) {
    auto post = ZQCVoiceView::initWithLargeStyle(true);
    post->setIdentifier("p1");
    post->bindTime("5000", kClip);
    struct Listener : ZQCVoiceViewDelegate {
        void play() override { ++plays; }
        int plays = 0;
    };
    auto listener = std::make_shared<Listener>();
    post->setDelegate(listener);
    const int& plays = listener->plays;
    // A post button ignores a start reported for the same clip under another identifier. The
    // single play counted below also shows that the delegate was not called for it.
    postStatus(kClip, "other-post", 3);
    EXPECT_FALSE(post->isPlaying());
    postStatus(kClip, "p1", 3);
    EXPECT_TRUE(post->isPlaying());
    EXPECT_EQ(plays, 1);
    postStatus(kClip, "p1", 4);
    EXPECT_EQ(post->timeLabel().text(), "3\"");
    postStatus(kClip, "p1", 5);
    // Finishing puts the full time back in place of the remaining 3 seconds.
    EXPECT_FALSE(post->isPlaying());
    EXPECT_EQ(post->timeLabel().text(), "5\"");

    auto bubble = ZQCIMVoiceView::initWithDuration(5, 1);
    bubble->setIdentifier("m1");
    bubble->bindTime("5", kClip);
    postStatus(kClip, "m1", 3);
    EXPECT_TRUE(bubble->isPlaying());
    // A bubble, unlike the post button, stops when the same clip starts under another identifier.
    postStatus(kClip, "m2", 3);
    EXPECT_FALSE(bubble->isPlaying());
}

TEST_F(VoiceButtonTest, TheChatScreensFlagBlocksAndUnblocksTaps) {
    auto bubble = ZQCIMVoiceView::initWithDuration(5, 0);
    EXPECT_EQ(bubble->waveImageView().frame().origin.x, 0);
    bubble->bindTime("5", kClip);
    // The chat screen sends the flag as the notification's object, a number.
    auto post = [](bool canPlay) {
        base::NotificationCenter::defaultCenter().post(ZQCIMVoiceView::kPlayingVoiceNotification,
                                                       std::make_shared<base::Number>(canPlay));
    };
    post(false);
    bubble->clicked();
    EXPECT_FALSE(bubble->isPlaying());
    post(true);
    // An allowed tap toggles: the first starts playing and the next stops it. The button is idle
    // again before the flag is cleared, so the last tap tests the block and not the stop.
    bubble->clicked();
    EXPECT_TRUE(bubble->isPlaying());
    bubble->clicked();
    EXPECT_FALSE(bubble->isPlaying());
    post(false);
    bubble->clicked();
    EXPECT_FALSE(bubble->isPlaying()) << "blocked again";
}

} // namespace

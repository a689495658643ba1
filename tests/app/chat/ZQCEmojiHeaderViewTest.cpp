/*
 * Feeds emoticon pack items to the pack page's header and reads back the frames, titles and flags
 * of its subviews. The fixture builds one header of zero height, pack() supplies a plain
 * downloadable item, a test changes the fields it is about, and setEmojiDescription() then fills
 * and lays out the header. Tables reuse that one header, so their rows also show that a later item
 * replaces what an earlier one left behind. Taps come back through the callback given at creation
 * and collect in taps_.
 */
#include "app/chat/ZQCEmojiHeaderView.h"
#include "app/chat/ZQCProgressView.h"

#include "app/items/ZQCEmojiDetailItem.h"
#include "app/support/AppTestHome.h"
#include "app/themes/ZQCEmoticonManager.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCImageView.h"
#include "platform/ui/TextEngineScope.h"
#include "support/UiTestFixture.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Text heights come out of the engine's line metrics with rounding noise.
void expectNear(const ui::Rect& actual, const ui::Rect& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

// Appends whole strings, so a multi-byte character stays intact; zero times gives an empty string.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The pack page's header over the fixed-metric text engine (a Chinese
// character is as wide as the font is high), in a 768-point window.
class ZQCEmojiHeaderViewTest : public zqtest::UiTest {
protected:
    // The members are built before this body runs, so the test home and the fixed engine are
    // already in place when the header is created. The height passed is 0 because the header sets
    // its own height from the item.
    ZQCEmojiHeaderViewTest() {
        resetZQCWindowSizeForTesting();
        header_ = ZQCEmojiHeaderView::create({0, 0, 768, 0}, [this](bool close) { taps_.push_back(close); });
        window_->addSubview(header_);
    }
    // The window size outlives a single test, so it is reset here as well as at the start.
    ~ZQCEmojiHeaderViewTest() override { resetZQCWindowSizeForTesting(); }

    // An item that is not installed and can be downloaded. Its ten-character description fits on
    // one line, and tagUrl is left unset.
    static std::shared_ptr<ZQCEmojiDetailItem> pack(const std::string& pid) {
        auto item = std::make_shared<ZQCEmojiDetailItem>();
        item->pid = pid;
        item->pname = "跳跳兔";
        item->price = "免费";
        item->pdesc = repeated("兔", 10);
        item->buy_status = "1";
        item->can_download = "1";
        return item;
    }

    zqtest::AppTestHome home_;
    zqtest::TextEngineScope engine_{std::make_shared<ui::FixedTextEngine>()};
    std::shared_ptr<ZQCEmojiHeaderView> header_;
    std::vector<bool> taps_;
};

TEST_F(ZQCEmojiHeaderViewTest, TheButtonTellsThePacksState) {
    // The installed state is read from disk: a folder for pack 77 is enough, while pack 1 has none
    // and falls through to the item's own fields.
    std::filesystem::create_directories(*ZQCEmoticonManager::emoticonPackPathWithPackId(std::string("77")));
    struct Case {
        const char* name;
        const char* pid;
        const char* canDownload;
        const char* buyStatus;
        bool enabled;
        const char* title;
    };
    // The rows pin the order of the checks: the folder first, then can_download, where "true"
    // counts like "1", then buy_status. The last three rows differ only in buy_status.
    const Case cases[] = {
        {"installed wins over a download offer", "77", "1", "1", false, "已下载"},
        {"downloadable now", "1", "true", "0", true, "点击下载"},
        {"withdrawn", "1", "0", "2", false, "已下架"},
        {"not offered yet", "1", "0", "0", false, "敬请期待"},
        {"offered", "1", "0", "1", true, "点击下载"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the header in its progress state first, so the visibility checks below prove that
        // setting an item brings the button back.
        header_->hiddenDownloadButton();
        auto item = pack(c.pid);
        item->can_download = c.canDownload;
        item->buy_status = c.buyStatus;
        header_->setEmojiDescription(item);
        const auto& button = *header_->downLoadButton();
        EXPECT_FALSE(button.isHidden());
        EXPECT_TRUE(header_->progressView()->isHidden());
        EXPECT_TRUE(header_->deleteButton()->isHidden());
        EXPECT_EQ(button.isEnabled(), c.enabled);
        // The title is stored per control state, so it is read for the state the button should be
        // in.
        EXPECT_EQ(button.titleForState(c.enabled ? ui::ControlState::Normal : ui::ControlState::Disabled), c.title);
    }
}

// A one-line description of 10 characters is 140 wide and starts at (768 - 140) / 2 = 314. Sixty
// characters need two lines of 14, hence 28.
TEST_F(ZQCEmojiHeaderViewTest, TheHeightFollowsTheDescription) {
    struct Case {
        const char* name;
        int characters;
        ui::Rect description;
    };
    // 14-point characters, 728 points a line (52 characters).
    const Case cases[] = {
        {"a short one is centred", 10, {314, 175, 140, 14}},
        {"a long one starts at 20", 60, {20, 175, 728, 28}},
        {"seven lines", 52 * 7, {20, 175, 728, 98}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = pack("1");
        item->pdesc = repeated("兔", c.characters);
        header_->setEmojiDescription(item);
        expectNear(header_->descriptionLabel()->frame(), c.description);
        // Everything but the description adds up to 207 points, so one line gives 14 + 207 = 221.
        // The background is then 189 high, the separator sits at 209 and the tip at 204, across
        // the separator.
        const double height = c.description.height() + 207;
        EXPECT_NEAR(header_->frame().height(), height, 1e-6);
        expectNear(header_->backgroundView()->frame(), {10, 10, 748, height - 32});
        expectNear(header_->separateLineLabel()->frame(), {10, height - 12, 748, 1});
        expectNear(header_->previewTipLabel()->frame(), {324, height - 17, 120, 12});
        EXPECT_EQ(header_->previewTipLabel()->text(), "长按表情可以预览");
    }
}

// Three characters are 3 * 16 = 48 wide, so the name ends at 168, the tag starts at 172 and the
// price at 60. A hundred characters would need three lines, 48 points, but the height stops at 40.
TEST_F(ZQCEmojiHeaderViewTest, TheNameTakesTheRoomTheTagLeaves) {
    struct Case {
        const char* name;
        const char* tagUrl;
        int characters;
        ui::Rect nameFrame;
        bool tagShown;
    };
    // Bold 16: 644 points without a tag (40 characters a line), 599 with one.
    const Case cases[] = {
        {"blank tag address", "  ", 3, {120, 40, 48, 16}, false},
        {"a tag beside the name", "http://pics.example.com/tag.png", 3, {120, 40, 48, 16}, true},
        {"two lines at most", " ", 100, {120, 40, 640, 40}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = pack("1");
        item->tagUrl = c.tagUrl;
        item->pname = repeated("兔", c.characters);
        header_->setEmojiDescription(item);
        expectNear(header_->coverTitleLabel()->frame(), c.nameFrame);
        EXPECT_EQ(header_->tagIcon()->isHidden(), !c.tagShown);
        // The tag's place is checked even when it is hidden, since its frame follows the name in
        // both cases.
        EXPECT_NEAR(header_->tagIcon()->frame().x(), c.nameFrame.maxX() + 4, 1e-6);
        EXPECT_NEAR(header_->priceLabel()->frame().y(), c.nameFrame.maxY() + 4, 1e-6);
    }
}

// The delete button reports true and the download button false. A button with the foreign tag 7
// reports nothing, so exactly two taps are recorded, in that order.
TEST_F(ZQCEmojiHeaderViewTest, TheTwoFacesAndTheirTaps) {
    header_->hiddenDownloadButton();
    EXPECT_TRUE(header_->downLoadButton()->isHidden());
    EXPECT_FALSE(header_->progressView()->isHidden());
    EXPECT_FALSE(header_->deleteButton()->isHidden());
    EXPECT_EQ(header_->deleteButton()->frame(), ui::Rect(263, 129, 16, 16));
    header_->updateProgress(0.4f);
    EXPECT_FLOAT_EQ(header_->progressView()->progress(), 0.4f);
    header_->deleteButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    header_->showDownloadButton();
    header_->downLoadButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    auto other = ui::Button::create();
    other->setTag(7);
    header_->downloadButtonClick(*other);
    EXPECT_EQ(taps_, (std::vector<bool>{true, false}));
}

} // namespace

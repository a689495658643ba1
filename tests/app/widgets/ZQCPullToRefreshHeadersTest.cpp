// The two pull-down headers: the built-in drop, bubble, blob and mascot, the
// downloaded pack's pictures, and which one a list gets.
#include "app/support/AppTestHome.h"

#include "app/database/ConfigData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCPullToRefreshDownloadHeaderView.h"
#include "app/widgets/ZQCPullToRefreshHeaderView.h"
#include "app/widgets/ZQCScrollPullToRefresh.h"
#include "support/TestFiles.h"
#include "support/UiTestFixture.h"

#include "platform/base/FileManager.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"

#include "platform/ui/view/LayerPresentation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Header = ZQCPullToRefreshHeaderView;

// Checks the geometry alone, for a header 320 wide and 60 high. The first 5 points of a pull show
// nothing; after that the drop's top sits at 60 - (pulled - 5), so a pull of 20 gives a 15-point
// drop at 45.
TEST(ZQCPullToRefreshHeaderViewRules, TheDropGrowsFromTheBottomAndStretches) {
    struct Case {
        double pulled;
        ui::Rect drop;
    } const kCases[] = {
        {5, {}},
        {20, {152.5, 45, 15, 15}},
        {25, {150, 40, 20, 20}},
        {50, {150, 15, 20, 55}},
        {60, {150, 5, 20, 85}},
        {90, {150, 5, 20, 85}},
    };
    // At 25 the drop is 20 by 20. From there its width stays 20 while it stretches past the
    // header's bottom edge at 60: the bottom is at 70 for a pull of 50 and at 90 for 60. A pull of
    // 90 still gives the rect of 60.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pulled);
        EXPECT_EQ(Header::dropRect(c.pulled, 320, 60), c.drop);
    }
    // Step 0 is the round drop of a pull of 25. Nine steps before that the top is 9 x 3.5 higher,
    // 40 - 31.5 = 8.5, and the height 9 x 6 greater, 20 + 54 = 74.
    EXPECT_EQ(Header::contractionRect(9, 320, 60), ui::Rect(150, 8.5, 20, 74));
    EXPECT_EQ(Header::contractionRect(0, 320, 60), ui::Rect(150, 40, 20, 20));
    EXPECT_EQ(Header::bearMaskRect(7, 50, 60), ui::Rect(0, 0, 50, 60));
}

class ZQCPullToRefreshHeaderViewTest : public zqtest::UiTest {
protected:
    std::shared_ptr<Header> header_ = Header::create({0, 0, 320, 60});
};

// Pulled, the drop follows the finger; pulled past the header it lets go
// once: it contracts in ten steps, the bubble rises and swells while the
// mascot rises out of its opening, then the blob wobbles and the mascot
// keeps moving until the header is idle again.
TEST_F(ZQCPullToRefreshHeaderViewTest, PullingPastTheHeaderReleasesTheBubbleAndTheMascot) {
    header_->setPullToRefreshState(Header::kPulling);
    // Negative offsets are pulls: 50 points fall short of the 60-point header, so the drop is
    // drawn but not released.
    header_->setContentOffset({0, -50});
    EXPECT_EQ(header_->pullLayer()->alpha(), 1);
    EXPECT_EQ(header_->pullPath(), std::vector<ui::Rect>{ui::Rect(150, 15, 20, 55)});
    EXPECT_FALSE(header_->isLoading());

    header_->setContentOffset({0, -61});
    EXPECT_TRUE(header_->isLoading());
    EXPECT_EQ(header_->dampingTime(), 9) << "the first step at once";
    EXPECT_EQ(header_->pullPath(), std::vector<ui::Rect>{Header::contractionRect(9, 320, 60)});
    // Later offsets and states before idle change nothing.
    header_->setContentOffset({0, -20});
    header_->setPullToRefreshState(Header::kPulling);
    EXPECT_EQ(header_->pullPath(), std::vector<ui::Rect>{Header::contractionRect(9, 320, 60)});

    // Nine ticks take dampingTime from 9 to 0; the extra 0.001 moves the clock past the ninth tick
    // instead of onto it. The bubble stays hidden until a tenth tick ends the contraction.
    time_.advance(9 * Header::kContractionStep + 0.001);
    EXPECT_EQ(header_->dampingTime(), 0);
    EXPECT_EQ(header_->flowUpLayer()->alpha(), 0);
    time_.advance(Header::kContractionStep);
    EXPECT_EQ(header_->pullPath(), std::vector<ui::Rect>{ui::Rect(150, 40, 20, 20)});
    EXPECT_EQ(header_->pullLayer()->alpha(), 0);
    EXPECT_EQ(header_->flowUpLayer()->alpha(), 1);
    EXPECT_EQ(header_->bearAnimationView()->alpha(), 1);
    // The mascot rises from 50 to 2 in seven equal steps of 48 / 7. The first is taken as the drop
    // disappears, so six are left and the top is already near 43.14.
    EXPECT_EQ(header_->bearAniTime(), 6);
    EXPECT_NEAR(header_->bearImageTop(), 50 - 48.0 / 7, 1e-4);

    time_.advance(6 * Header::kBearStep + 0.001);
    EXPECT_EQ(header_->bearAniTime(), 0);
    EXPECT_EQ(header_->bearImageTop(), 2);
    // With the rise over, a 60 by 60 mask rect joins the 50 by 60 one. The mascot's own animation
    // still waits for the bubble to finish.
    EXPECT_EQ(header_->bearMask(), (std::vector<ui::Rect>{{0, 0, 50, 60}, {0, 0, 60, 60}}));
    EXPECT_FALSE(header_->isBearAnimating());

    time_.advance(Header::kBubbleDuration);
    EXPECT_EQ(header_->joggleLayer()->alpha(), 1);
    EXPECT_EQ(header_->flowUpLayer()->alpha(), 0);
    EXPECT_TRUE(header_->isBearAnimating());
    EXPECT_NE(header_->joggleLayer()->layer().presentation().transform, ui::AffineTransform::identity())
        << "the blob wobbles";
    time_.advance(Header::kJoggleDuration);
    EXPECT_EQ(header_->joggleLayer()->layer().presentation().transform, ui::AffineTransform::identity());

    // Idle clears the loading flag and hides all four parts. Without it the next pull would be
    // ignored, like the offset of -20 above.
    header_->setPullToRefreshState(Header::kIdle);
    EXPECT_FALSE(header_->isLoading());
    for (const auto& part :
         {header_->pullLayer(), header_->joggleLayer(), header_->flowUpLayer(), header_->bearAnimationView()})
        EXPECT_EQ(part->alpha(), 0);
    header_->setPullToRefreshState(Header::kPulling);
    header_->setContentOffset({0, -20});
    EXPECT_EQ(header_->pullPath(), std::vector<ui::Rect>{ui::Rect(152.5, 45, 15, 15)}) << "a new pull shows the drop";
}

// No pull comes first: kLoading set on an idle header skips the drop, its contraction and the
// bubble, and the mascot's mask is the single 50 by 60 rect.
TEST_F(ZQCPullToRefreshHeaderViewTest, ARefreshFromProgramShowsTheBlobAndTheMascotAtOnce) {
    header_->setPullToRefreshState(Header::kLoading);
    EXPECT_TRUE(header_->isLoading());
    EXPECT_EQ(header_->pullLayer()->alpha(), 0);
    EXPECT_EQ(header_->joggleLayer()->alpha(), 1);
    EXPECT_EQ(header_->bearAnimationView()->alpha(), 1);
    EXPECT_TRUE(header_->isBearAnimating());
    EXPECT_EQ(header_->bearMask(), std::vector<ui::Rect>{ui::Rect(0, 0, 50, 60)});
}

class ZQCPullToRefreshDownloadHeaderTest : public zqtest::UiTest {
protected:
    // The settings are one shared instance and the list test puts its own config there, so they
    // are reset on both sides of a test. As a member, home_ is built before the first reset and
    // destroyed after the last.
    ZQCPullToRefreshDownloadHeaderTest() { ZQCSyncSettings::resetForTesting(); }
    ~ZQCPullToRefreshDownloadHeaderTest() override { ZQCSyncSettings::resetForTesting(); }

    // A pack frame of one colour.
    void writeFrame(const std::string& name, uint32_t rgb) {
        // Twice the 295 by 83 points the picture takes in the header. ASSERT_TRUE returns from the
        // function it stands in, so this helper has to return void.
        auto bitmap = ui::Bitmap::create(590, 166);
        bitmap->fill(ui::Color::hex(rgb));
        const auto folder = ZQCPullToRefreshDownloadHeaderView::framesFolder();
        ASSERT_TRUE(base::FileManager::createDirectory(folder).ok());
        ASSERT_TRUE(base::FileManager::writeFileAtomically(folder / name, ui::ImageEncoder::png(*bitmap).value()).ok());
    }

    zqtest::AppTestHome home_;
};

// The pack's "1.png" shows while pulling; in loading every picture of the
// folder loops in 0.6 s; a file that is no picture is left out.
TEST_F(ZQCPullToRefreshDownloadHeaderTest, ThePacksPicturesShowAndLoopWhileLoading) {
    writeFrame("1.png", 0x3060C0);
    writeFrame("2.png", 0x60C030);
    writeFrame("3.png", 0xC03060);
    zqtest::writeFile(ZQCPullToRefreshDownloadHeaderView::framesFolder() / "readme.txt", std::string_view("notes"));
    auto header = ZQCPullToRefreshDownloadHeaderView::create({0, 0, 768, 60});
    const auto& picture = header->arrowImage();
    // Centred in 768 points and cut to a whole point: (768 - 295) / 2 = 236.5 gives 236. The
    // picture stands on the header's bottom edge, 60 - 83 = -23, and so reaches above its top.
    EXPECT_EQ(picture->frame(), ui::Rect(236, -23, 295, 83));
    ASSERT_TRUE(picture->image());
    EXPECT_EQ(picture->image()->bitmap().argb(10, 10), 0xFF3060C0u);
    EXPECT_EQ(picture->animationImages().size(), 3u);
    EXPECT_DOUBLE_EQ(picture->animationDuration(), 0.6);
    for (int32_t state : {Header::kPulling, Header::kArmed})
        header->setPullToRefreshState(state);
    EXPECT_FALSE(picture->isAnimating());
    header->setPullToRefreshState(Header::kLoading);
    EXPECT_TRUE(picture->isAnimating());
    header->setPullToRefreshState(Header::kIdle);
    EXPECT_FALSE(picture->isAnimating());

    // Without the pack the header stays empty.
    ASSERT_TRUE(base::FileManager::remove(ZQCPullToRefreshDownloadHeaderView::framesFolder()).ok());
    auto empty = ZQCPullToRefreshDownloadHeaderView::create({0, 0, 768, 60});
    EXPECT_FALSE(empty->arrowImage()->image());
    EXPECT_TRUE(empty->arrowImage()->animationImages().empty());
}

// The downloaded pack's header until the built-in one has shown once.
TEST_F(ZQCPullToRefreshDownloadHeaderTest, AListTakesThePacksHeaderUntilTheBuiltInOneShowed) {
    struct Case {
        const char* name;
        bool downloaded;
        bool shownBefore;
        bool downloadHeader;
    } const kCases[] = {
        {"no pack", false, false, false},
        {"a pack, never the built-in one", true, false, true},
        {"a pack after the built-in one", true, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh config for each case, because creating the header can set hadShownOldImg, which
        // would leak into the next case. It has to be in the settings before the pull view is
        // created, as the choice is made there.
        auto config = std::make_shared<ConfigData>();
        config->refreshImgDownloaded = c.downloaded;
        config->hadShownOldImg = c.shownBefore;
        ZQCSyncSettings::getInstance()->configInfo = config;
        auto table = ui::TableView::create({0, 0, 320, 400}, ui::TableViewStyle::Plain);
        auto pull = ZQCScrollPullToRefresh::create(ZQCScrollPullToRefresh::Position::Top, table);
        const auto& header = pull->refreshHeaderView();
        EXPECT_EQ(std::dynamic_pointer_cast<ZQCPullToRefreshDownloadHeaderView>(header) != nullptr, c.downloadHeader);
        EXPECT_EQ(std::dynamic_pointer_cast<Header>(header) != nullptr, !c.downloadHeader);
        EXPECT_EQ(header->frame(), ui::Rect(0, 0, 320, 60));
        // The first case starts with the flag false and must end with it true; from then on a
        // downloaded pack is passed over, as in the third case.
        EXPECT_TRUE(config->hadShownOldImg || c.downloadHeader) << "showing the built-in header marks it";
    }
}

} // namespace

/*
 * Checks the advert shown at launch and the cross fade between two launch pictures: how long they
 * stay, what a tap opens, and that the delegate hears of the end exactly once. The advert needs a
 * delegate and a call to startAnimation(), while the cross fade runs from its creation. Tests step
 * the clock to just before and just after an expected moment and compare the view's parent and the
 * delegate's count. The link opener, the synced settings, the status bar and the device profile
 * are shared by the process, so whatever a test changes there is put back.
 */
#include "app/widgets/LaunchView.h"

#include "app/support/PictureMatch.h"

#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/widgets/WidgetTestPictures.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/image/ImageView.h"
#include "mxp/ui/Hardware.h"

#include "platform/ui/view/LayerPresentation.h"
#include "platform/ui/view/Screen.h"

#include <gtest/gtest.h>

namespace {

// Counts rather than setting a flag, so that a second report of the same ending shows up as 2.
class FinishCounter : public LaunchViewDelegate {
public:
    int finished = 0;
    void applicationLaunchViewAnimationDidFinished() override { ++finished; }
};

class LaunchViewTest : public zqtest::ScreenTest {
protected:
    // The current opener is saved in the initializer, before the body replaces it. The replacement
    // captures this fixture, so the destructor has to put the old one back before inAppLinks_ is
    // gone.
    LaunchViewTest() : savedOpener_(LaunchView::inAppLinkOpener()) {
        ZQCSyncSettings::resetForTesting();
        LaunchView::setInAppLinkOpener([this](const std::string& link) { inAppLinks_.push_back(link); });
    }
    ~LaunchViewTest() override {
        LaunchView::setInAppLinkOpener(savedOpener_);
        ZQCSyncSettings::resetForTesting();
    }

    // The advert leaves the foot of the screen free: 1024 - 192 = 832 high. The delegate must be
    // set before startAnimation(), which returns false without one.
    std::shared_ptr<LaunchView> shownAdvert(double duration) {
        auto view = LaunchView::create({0, 0, 768, 1024 - LaunchView::getADFootHeight()},
                                       zqtest::bandedPicture(20, 20, 0xFF8800));
        view->setDelegate(counter_);
        window_->addSubview(view);
        EXPECT_TRUE(view->startAnimation(duration));
        return view;
    }
    // Replaces the whole synced data object, so nothing from an earlier case remains. Called
    // before the advert is shown, so the link is in place by the time of the tap.
    static void setAdvertLink(const char* type, const char* address) {
        auto data = std::make_shared<SyncData>();
        data->adUrlType = type;
        data->adUrlAdress = address;
        ZQCSyncSettings::getInstance()->syncData = data;
    }

    LaunchView::InAppLinkOpener savedOpener_;
    std::vector<std::string> inAppLinks_;
    std::shared_ptr<FinishCounter> counter_ = std::make_shared<FinishCounter>();
};

TEST_F(LaunchViewTest, AdvertStaysForItsDurationPlusThreeSeconds) {
    EXPECT_EQ(LaunchView::getADFootHeight(), 192);
    // Pairs of duration asked for and seconds stayed. 2 gives 2 + 3 = 5, while 0 and -1 both count
    // as one second and give 1 + 3 = 4.
    const std::pair<double, double> cases[] = {{2, 5}, {0, 4}, {-1, 4}};
    for (auto [duration, stay] : cases) {
        SCOPED_TRACE(duration);
        counter_->finished = 0;
        auto view = shownAdvert(duration);
        // The two steps bracket the end: for a stay of 5 the view is still there at 4.99 and gone
        // at 5.01, and the status bar returns with it.
        time_.advance(stay - 0.01);
        EXPECT_TRUE(view->superview());
        EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
        time_.advance(0.02);
        EXPECT_FALSE(view->superview());
        EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
        EXPECT_EQ(counter_->finished, 1);
    }
}

// The advert lies over the start picture: the tablet's own on a pad, by the
// screen's height on a phone.
TEST_F(LaunchViewTest, TheAdvertsStartPictureFitsTheDevice) {
    struct Case {
        const char* name;
        ui::DeviceProfile profile;
        const char* picture;
    };
    ui::DeviceProfile phone;
    phone.name = "phone";
    phone.size = {320, 568};
    phone.idiom = ui::UserInterfaceIdiom::Phone;
    phone.machine = "iPhone6,1";
    // A default profile stands for the pad; the phone's height of 568 selects the "@5" picture.
    const Case kCases[] = {{"pad", ui::DeviceProfile{}, "start_page_ipad@2x"}, {"phone", phone, "start_page@5"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ui::Screen::setMainProfile(c.profile);
        // Reset after the profile is set, so that nothing read for the previous device carries
        // over to this one.
        Hardware::resetForTesting();
        auto view = LaunchView::create({0, 0, 100, 100}, zqtest::bandedPicture(20, 20, 0xFF8800));
        auto start = std::dynamic_pointer_cast<ui::ImageView>(view->viewWithTag(1225));
        // Stops the test if no image view has the tag, since the next line dereferences it.
        ASSERT_TRUE(start);
        EXPECT_TRUE(zqtest::samePicture(start->image(), ZQCSkinImage::imageForKey(c.picture)));
    }
    EXPECT_TRUE(ZQCSkinImage::imageForKey("start_page_ipad@2x")) << "the tablet's picture is drawn";
    // Both are process-wide, and later tests expect the default device.
    ui::Screen::resetForTesting();
    Hardware::resetForTesting();
}

TEST_F(LaunchViewTest, StartRefusedWithoutADelegate) {
    auto view = LaunchView::create({0, 0, 768, 800}, zqtest::bandedPicture(20, 20, 0xFF8800));
    EXPECT_FALSE(view->startAnimation(2));
    // The status bar is hidden even though the start was refused. No advert will end and bring it
    // back, so the test does that itself.
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
    ui::Application::shared().setStatusBarHidden(false);
}

// Outside links open only as web addresses; links inside the application go
// through the installed opener; either way the delegate hears of the end
// once, though a tap ends the advert early.
TEST_F(LaunchViewTest, AdvertLinksByType) {
    struct Case {
        const char* type;
        const char* address;
        bool opensOutside;
        bool opensInside;
    };
    const Case cases[] = {
        {"2", "https://ads.example.com/spring", true, false},
        {"2", "http://ads.example.com/spring", true, false},
        {"2", "javascript:alert(1)", false, false},
        {"2", "file:///etc/passwd", false, false},
        {"2", "tel:10086", false, false},
        {"1", "pb:12345", false, true},
        {"3", "https://ads.example.com/spring", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.address);
        counter_->finished = 0;
        inAppLinks_.clear();
        setAdvertLink(c.type, c.address);
        // The list of opened addresses keeps growing over the cases, so the check compares with
        // its size before the tap.
        auto opened = ui::Application::shared().openedURLs().size();
        auto view = shownAdvert(2);
        view->clickToAdView();
        EXPECT_EQ(ui::Application::shared().openedURLs().size(), opened + (c.opensOutside ? 1 : 0));
        EXPECT_EQ(inAppLinks_, c.opensInside ? std::vector<std::string>{c.address} : std::vector<std::string>{});
        // A tap on type 2 ends the advert early even when its address is turned down, as with
        // "tel:10086". With type 3 the tap does nothing and the advert runs its full 2 + 3
        // seconds.
        bool tapCounts = std::string(c.type) != "3";
        time_.advance(LaunchView::kFinishAfterTap + 0.01);
        EXPECT_EQ(counter_->finished, tapCounts ? 1 : 0);
        // Long enough for the normal end to come round as well: it finishes the type 3 advert and
        // would expose a second report for those already ended by the tap.
        time_.advance(5);
        EXPECT_EQ(counter_->finished, 1) << "told once, however the advert ends";
        EXPECT_FALSE(view->superview());
    }
}

// The second picture finishes half a second after the first has gone; only
// then does the view go and the delegate hear of it, once, however the fade
// ends.
TEST_F(LaunchViewTest, CrossFadeEndsOnceAfterTheSecondPicture) {
    auto view = LaunchView::createCrossFade(window_->bounds(), 2);
    view->setDelegate(counter_);
    window_->addSubview(view);
    ASSERT_EQ(view->subviews().size(), 2u);
    auto start = view->subviews()[0];
    auto second = view->subviews()[1];
    // The animated value lives in the presentation layer, which is why the fade's progress is read
    // from there further down.
    EXPECT_EQ(start->alpha(), 0) << "the model value is taken at once";
    EXPECT_EQ(second->alpha(), 1);
    EXPECT_EQ(start->contentMode(), ui::ContentMode::ScaleAspectFit);
    time_.advance(2.01);
    EXPECT_NEAR(start->layer().presentation().opacity, 0, 1e-9);
    EXPECT_TRUE(view->superview());
    EXPECT_EQ(counter_->finished, 0);
    // At 2.01 seconds the first picture has faded but the view stays; at 2.51 the second picture's
    // half second is over too.
    time_.advance(0.5);
    EXPECT_FALSE(view->superview());
    EXPECT_EQ(counter_->finished, 1);
    time_.advance(5);
    EXPECT_EQ(counter_->finished, 1);

    // A fade cut short (the second picture's animation replaced) still ends
    // the view, once.
    counter_->finished = 0;
    auto cut = LaunchView::createCrossFade(window_->bounds());
    cut->setDelegate(counter_);
    window_->addSubview(cut);
    time_.advance(1);
    auto cutSecond = cut->subviews()[1];
    // A new alpha animation on the same view takes the place of the running one. The view is gone
    // 0.01 seconds later, well before this 0.1 second animation could end, so it is the
    // interruption that finishes the fade.
    ui::ViewAnimation::animate(0.1, [cutSecond] { cutSecond->setAlpha(0.5); });
    time_.advance(0.01);
    EXPECT_FALSE(cut->superview());
    EXPECT_EQ(counter_->finished, 1);
    // Runs past the length of a whole fade, so a late second report from the original timing would
    // be counted.
    time_.advance(LaunchView::kCrossFadeDuration + 1);
    EXPECT_EQ(counter_->finished, 1);
}

} // namespace

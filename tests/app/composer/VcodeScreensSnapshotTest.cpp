/*
 * Writes pictures of the picture-code page, the grid panel and the report page. The two code
 * screens first need a real refused call, which refusedReport gets from the peer; the report page
 * needs none. Each test waits for its screen to settle, lays out the window and only then writes
 * the picture, since an earlier one could catch loading or a transition halfway.
 */
#include "VcodeFixture.h"

#include "app/composer/ZQCAccusationViewController.h"
#include "app/composer/ZQCCodeView.h"
#include "app/composer/ZQCOldVCodeViewController.h"
#include "app/shell/ZQCNavigationController.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/web/WebLoaderHttp.h"
#include "platform/ui/web/WebView.h"

namespace {

// Pictures of the verification screens and the report page with real
// fonts, over the peer's code picture and grid page.
class VcodeScreensSnapshotTest : public zqtest::VcodeFixture {
protected:
    void SetUp() override {
        VcodeFixture::SetUp();
        ui::HttpWebLoader::Options options;
        // The loader gets a bare pointer to the fixture's client, which is why TearDown clears the
        // shared loader before the base fixture is torn down.
        options.client = client_.get();
        options.allowsPlainHttp = true;
        ui::WebLoader::setShared(std::make_shared<ui::HttpWebLoader>(options));
    }

    void TearDown() override {
        ui::WebLoader::setShared(nullptr);
        VcodeFixture::TearDown();
    }

    std::shared_ptr<MXPServerAPI> refusedReport(int type) {
        // The code must be demanded before the report is sent, or the peer would accept it. The
        // result is null when no failure was recorded or the call has already gone, so callers
        // assert on it first.
        codes_->requireCode(uid(), type);
        model_ = report();
        EXPECT_TRUE(runUntil([&] { return !outcomes_.empty(); }));
        return refused_.empty() ? nullptr : refused_.front().lock();
    }

    std::string pictureUrl() const { return server_.baseUrl() + peer::VerificationCodes::kPicturePath; }

    // As a member it is built before SetUp runs and destroyed after TearDown, so the text engine
    // covers the whole life of the screens.
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::shared_ptr<ZQCAccusationModel> model_;
};

TEST_F(VcodeScreensSnapshotTest, PictureCodePage) {
    auto api = refusedReport(peer::VerificationCodes::kPictureType);
    ASSERT_TRUE(api);
    auto page = ZQCOldVCodeViewController::presentForCall(*root_, api, pictureUrl(), std::string("id"));
    page->view();
    ASSERT_TRUE(runUntil([&] { return page->changeButt()->isEnabled(); }));
    page->vCodeInput()->setText("24");
    // The text was set from code, so the test asks for the send button's update itself before
    // taking the picture.
    page->changeSendBtnState();
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("composer", "picture-code-page");
}

TEST_F(VcodeScreensSnapshotTest, GridCodePanel) {
    auto api = refusedReport(peer::VerificationCodes::kGridType);
    ASSERT_TRUE(api);
    auto panel = ZQCCodeView::showForCall(*window_, api, pictureUrl(), std::string("id"));
    ASSERT_TRUE(runUntil([&] { return !panel->spinnerView()->isAnimating(); }));
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("composer", "grid-code-panel");
}

TEST_F(VcodeScreensSnapshotTest, ReportPage) {
    auto navigation = ZQCNavigationController::create(ui::ViewController::create());
    ZQCNavigationBarSkin::applyTo(*navigation->navigationBar());
    window_->setRootViewController(navigation);
    auto page = ZQCAccusationViewController::pushAccusationViewController(
        navigation, base::Dictionary::create({{"userName", "樱桃"},
                                              {"postTitle", "周末去爬山"},
                                              {"content", "山顶的风景很好，大家一起来看看吧。路上有很多野花，"
                                                          "还有一条小溪，适合带孩子一起去。"},
                                              {"postId", "77"}}));
    // Waits for the push to end as well as for the view to load, as the buttons are needed next
    // and the picture must show the page at rest.
    ASSERT_TRUE(runUntil([&] { return page->isViewLoaded() && !navigation->isTransitioning(); }));
    page->clickTypeButton(*page->reasonButtons()[1]);
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("composer", "report-page");
}

} // namespace

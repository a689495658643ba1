/*
 * Drives the font download page against a local peer server and checks the row's button and
 * progress bar, the manager's state and the files left on disk. SetUp() writes three font entries
 * to the configuration before open() pushes the page, and cell(row) reaches them in that order: 0
 * is "7", 1 is "8", 2 is "..". A test starts a download through a row, waits on the manager,
 * drains the main run loop and then reads the row. The reachability service, font manager and
 * window list are shared singletons, so they are reset before and after a test.
 */
#include "app/media/MediaTestSupport.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/request/ModelTestSupport.h"

#include "app/composer/ZQCFontDownloadTableViewCell.h"
#include "app/composer/ZQCFontDownloadViewController.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/themes/ZQCFontInfo.h"
#include "app/themes/ZQCFontManager.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ZipArchive.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <fstream>
#include <iterator>

namespace {

// The tail font page over fonts the peer serves: "7" as a zip holding its
// font file, "8" missing (404), and one whose id would climb out of the
// fonts folder.
class ZQCFontDownloadViewControllerTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        ForumPeerFixture::SetUp();
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        ZQCReachabilityService::sharedInstance()->resetForTesting();
        ZQCFontManager::sharedInstance()->resetForTesting();
        // fontPack() runs once, here, while the route is being registered. The handler keeps the
        // bytes in its closure and reads no file when a request comes in.
        server_.route("/fonts/7.zip", [pack = fontPack()](const peer::Request&) {
            return peer::Response::binary(pack, "application/zip");
        });
        auto fonts = base::Array::create();
        fonts->add(base::Value(font("7", server_.baseUrl() + "/fonts/7.zip")));
        fonts->add(base::Value(font("8", server_.baseUrl() + "/fonts/8.zip")));
        // The address is one the peer does serve, so if no request arrives, it was the id that
        // stopped the download and not a dead link.
        fonts->add(base::Value(font("..", server_.baseUrl() + "/fonts/7.zip")));
        // A fatal failure here ends SetUp() early, and the framework then skips the test body but
        // still runs TearDown().
        ASSERT_TRUE(
            MXPConfig(ZQCFontManager::kConfigNameSpace).setObject(base::Value(fonts), ZQCFontManager::kConfigKey).ok());
        ui::WindowList::resetForTesting();
        // The skin's dark top under the white titles, as the application's bars have it.
        zqtest::showSkinnedNavigation(window_, navigation_);
        // The callback captures this, so the token is kept in shown_ and given up first in
        // TearDown().
        shown_ = base::NotificationCenter::defaultCenter().addObserver(
            ZQCFontDownloadViewController::kShowTailViewNotification, nullptr,
            [this](const base::Notification&) { ++tailViewShown_; });
    }

    // Takes things down from the inside out: the observer, the page, its navigation, the window,
    // then the singletons, and the base fixture last.
    void TearDown() override {
        shown_.reset();
        page_.reset();
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        ZQCFontManager::sharedInstance()->resetForTesting();
        ZQCProgressHUD::resetForTesting();
        net::Reachability::resetForTesting();
        ZQCReachabilityService::sharedInstance()->resetForTesting();
        ForumPeerFixture::TearDown();
    }

    // Builds one configuration entry. Id "7" gives "TAIL-7.TTF", the name fontPack() puts in the
    // zip; id ".." gets "TAIL-X.TTF", so that its id is the one odd thing about it.
    static std::shared_ptr<base::Dictionary> font(const std::string& id, const std::string& url) {
        return base::Dictionary::create({{"fontID", id},
                                         {"fontFileName", "TAIL-" + (id == ".." ? std::string("X") : id) + ".TTF"},
                                         {"fontURL", url},
                                         {"fontThumbPath", "icon_ybks"},
                                         {"fontThumbWidth", 95.0},
                                         {"fontThumbHeight", 16.0}});
    }

    // A zip holding "TAIL-7.TTF".
    std::string fontPack() {
        const auto folder = home_.home().tmp();
        const auto file = folder / "TAIL-7.TTF";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the zip is made.
        std::ofstream(file) << "not really a font";
        const auto zip = folder / "7.zip";
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value.
        EXPECT_TRUE(base::ZipArchive::zipFiles({{file, "TAIL-7.TTF"}}, zip).ok());
        std::ifstream in(zip, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void open() {
        page_ = ZQCFontDownloadViewController::pushFontDownloadViewController(navigation_);
        // Waits for the end of the push animation as well as for the view. A failure here returns
        // from open() alone, not from the test that called it.
        ASSERT_TRUE(runUntil([&] { return page_->isViewLoaded() && !navigation_->isTransitioning(); }));
        window_->layoutIfNeeded();
    }

    // Gives null when the table has no cell for the row or holds one of another type.
    std::shared_ptr<ZQCFontDownloadTableViewCell> cell(long row) {
        return std::dynamic_pointer_cast<ZQCFontDownloadTableViewCell>(
            page_->tableView()->cellForRow(ui::IndexPath::forRow(row, 0)));
    }

    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ZQCFontDownloadViewController> page_;
    std::shared_ptr<base::ObserverToken> shown_;
    // Counts the posts of kShowTailViewNotification.
    int tailViewShown_ = 0;
};

TEST_F(ZQCFontDownloadViewControllerTest, AFinishedDownloadLeavesADisabledButtonAndTheFontInItsFolder) {
    open();
    auto row = cell(0);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->downloadBtn()->isEnabled());
    EXPECT_TRUE(row->progressView()->isHidden());
    // Goes through the button's own action instead of calling download(), so the wiring between
    // the two is covered too.
    row->downloadBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Read with no turn of the run loop in between: the bar has to appear within the tap itself.
    EXPECT_FALSE(row->progressView()->isHidden());
    ASSERT_TRUE(runUntil([&] { return ZQCFontManager::hasFontDownloadedWithID(std::string("7")); }));
    // The manager can report the font before the row has caught up. Draining the loop lets queued
    // work reach the button and the bar.
    base::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(row->downloadBtn()->isEnabled());
    EXPECT_FALSE(row->downloadBtn()->isHidden());
    EXPECT_TRUE(row->progressView()->isHidden());
    EXPECT_EQ(row->downloadBtn()->titleForState(ui::ControlState::Disabled), "已下载");
    EXPECT_TRUE(std::filesystem::exists(ZQCFontManager::fontsPath() / "7" / "TAIL-7.TTF"));
    // The archive is gone once its content lies in the folder named after the id.
    EXPECT_FALSE(std::filesystem::exists(ZQCFontManager::fontsPath() / "7.zip"));
    zqtest::writeScreenPicture("composer", "tail-font-page");
}

TEST_F(ZQCFontDownloadViewControllerTest, AFailedDownloadShowsTheButtonAgainWithAnEmptyBar) {
    open();
    auto row = cell(1);
    ASSERT_TRUE(row);
    row->download();
    // Waits for the download to stop, not for the font to exist, because a 404 leaves nothing to
    // wait for.
    ASSERT_TRUE(runUntil([&] { return !ZQCFontManager::sharedInstance()->isDownloadingWithFontID("8"); }));
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(row->downloadBtn()->isEnabled());
    EXPECT_FALSE(row->downloadBtn()->isHidden());
    EXPECT_TRUE(row->progressView()->isHidden());
    EXPECT_EQ(row->progressView()->progress(), 0);
    EXPECT_FALSE(ZQCFontManager::hasFontDownloadedWithID(std::string("8")));
}

TEST_F(ZQCFontDownloadViewControllerTest, AnIdThatNamesNoPlainFolderIsNeverFetched) {
    open();
    auto row = cell(2);
    ASSERT_TRUE(row);
    row->download();
    base::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(ZQCFontManager::sharedInstance()->isDownloadingWithFontID(".."));
    EXPECT_TRUE(server_.requestsTo("/fonts/7.zip").empty());
    // Empty, the two dot names, a climb, both kinds of slash and a space are refused. A dot inside
    // a name is fine, as "FZ-100.TTF" shows below.
    const char* names[] = {"", ".", "..", "../x", "a/b", "a\\b", "x y"};
    for (const char* name : names)
        EXPECT_FALSE(ZQCFontManager::isSafeName(name)) << name;
    EXPECT_TRUE(ZQCFontManager::isSafeName("FZ-100.TTF"));
}

TEST_F(ZQCFontDownloadViewControllerTest, OfflineTheManagerSaysSoAndRowsDoNotSelect) {
    open();
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    // The service learns of the change through the run loop, so the test waits for it before
    // asking for a download.
    ASSERT_TRUE(runUntil([] { return !ZQCReachabilityService::sharedInstance()->isReachable(); }));
    mediatest::ScopedToasts toasts;
    cell(0)->download();
    // Comparing the whole list also proves that there was just one toast.
    EXPECT_EQ(toasts.shown(), std::vector<std::string>{std::string("attention:") + ZQCFontManager::kNoNetworkText});
    EXPECT_FALSE(ZQCFontManager::sharedInstance()->isDownloadingWithFontID("7"));
    EXPECT_FALSE(page_->willSelectRow(*page_->tableView(), ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(runUntil([&] { return !navigation_->isTransitioning(); }));
    // Leaving the page is what posts the notification counted in tailViewShown_; the pop waits
    // until no transition is running.
    navigation_->popViewController(false);
    EXPECT_TRUE(runUntil([&] { return tailViewShown_ == 1; }));
}

} // namespace

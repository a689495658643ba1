/*
 * Photographs list widgets in the middle of something: a table loading its next page, a photo
 * browser flying open and a segmented control with its sub menu out. Small delegates give the
 * widgets the answers they need to get there. Where a picture has to catch an animation under way,
 * the tests use shootAt() with a chosen wait in place of the inherited shoot(), which lets a full
 * second pass. The clock is moved by the tests, so the halfway points come out the same on every
 * run.
 */
#include "app/uifoundation/ListTestSupport.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/LoadingRefreshView.h"
#include "app/widgets/WidgetTestPictures.h"
#include "app/widgets/ZQCBrowserPhoto.h"
#include "app/widgets/ZQCMenuListView.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"
#include "app/widgets/ZQCSubMenuSegmentedControl.h"
#include "app/widgets/ZQCZoomingPhotoBrowser.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/view/LayerPresentation.h"
#include "platform/ui/image/ImageView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers true to answersDidStartLoading(), which tells the table that this delegate handles
// loading more. The count shows whether one drag caused one load.
class SnapshotPagedList : public ZQCPullingRefreshTableViewDelegate {
public:
    void pullingTableViewDidStartRefreshing(ZQCPullingRefreshTableView&) override {}
    bool answersDidStartLoading() const override { return true; }
    void pullingTableViewDidStartLoading(ZQCPullingRefreshTableView&) override { ++loads; }
    int loads = 0;
};

// Gives a sub menu to the first segment and none to the others, so selecting index 0 twice can
// open one.
class SnapshotSubMenuScreen : public ZQCSegmentedControlDelegate {
public:
    bool hasSubMenuAtIndex(ZQCSegmentedControl&, long index) override { return index == 0; }
};

// Pictures of the list widgets with real fonts, in
// build/<preset>/snapshots/widgets; the checks guard what they must show.
class ListWidgetsSnapshotTest : public zqtest::SnapshotTest<zqtest::ScreenTest> {
protected:
    ListWidgetsSnapshotTest() : SnapshotTest("widgets") {}

    // Lets `settle` pass and writes the screen, without SnapshotTest's
    // second, so that animations can be caught under way.
    ui::Bitmap shootAt(const std::string& name, double settle) {
        time_.advance(settle);
        window_->layoutIfNeeded();
        auto picture = ui::Renderer::snapshotScreen(1);
        EXPECT_TRUE(picture);
        EXPECT_TRUE(ui::Renderer::writePng(*picture, folder_ / (name + ".png")).ok());
        return *picture;
    }
};

TEST_F(ListWidgetsSnapshotTest, PullingTableLoadingMore) {
    auto screen = std::make_shared<SnapshotPagedList>();
    auto bounds = window_->bounds();
    auto table = ZQCPullingRefreshTableView::create({0, 20, bounds.width(), bounds.height() - 20},
                                                    ui::TableViewStyle::Plain, screen);
    std::vector<std::string> titles;
    for (int i = 1; i <= 30; ++i)
        titles.push_back("第 " + std::to_string(i) + " 条帖子");
    auto dataSource = zqtest::titledSections({titles}, 1);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(dataSource));
    table->setBackgroundColor(ui::Color::opaqueWhite());
    window_->addSubview(table);
    // The content height is needed for the offset below, so the rows are loaded and laid out
    // first.
    table->reloadData();
    table->layoutIfNeeded();

    // This is the offset at which the last row touches the bottom edge; anything beyond it is
    // overscroll.
    double end = table->contentSize().height - table->bounds().height();
    // Pulls 61 points past the end, then makes the calls a drag would cause, in their order: the
    // scroll first, the release after it. Together they must start one load.
    table->setContentOffset({0, end + 61});
    table->tableViewDidScroll(*table);
    table->tableViewDidEndDragging(*table);
    EXPECT_EQ(screen->loads, 1);
    EXPECT_TRUE(table->footerView()->activityView()->isAnimating());
    // The footer sits directly below the last row, so it is visible while the table is held past
    // its end.
    EXPECT_EQ(table->footerView()->frame().y(), table->contentSize().height);
    shootAt("pulling-table-loading-more", 0.3);
}

TEST_F(ListWidgetsSnapshotTest, PhotoBrowserOpening) {
    // Same colour and same 4:3 shape as the first photo, so the thumbnail seems to grow into the
    // full picture.
    auto sender = ui::ImageView::create({60, 300, 200, 150});
    sender->setImage(zqtest::bandedPicture(200, 150, 0x3A7BD5));
    window_->addSubview(sender);
    std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos;
    auto photo = ZQCBrowserPhoto::photoWithImage(zqtest::bandedPicture(400, 300, 0x3A7BD5));
    photo->setCaption("傍晚的湖面，拍于西湖断桥");
    photos.push_back(photo);
    photos.push_back(ZQCBrowserPhoto::photoWithImage(zqtest::bandedPicture(300, 400, 0xD5803A)));
    auto browser = ZQCZoomingPhotoBrowser::create(photos);
    // Set before the browser is presented, because the opening flight starts from this view.
    browser->setAnimationSenderView(sender);
    browser->setUseLoadingAnimation(false);
    navigation_->presentViewController(browser, false);
    // Lets the work queued by the presentation run; the flight is then stepped by hand to its
    // middle.
    time_.runUntilIdle();
    // Half way: the picture on its way from the tapped view to the middle.
    // The renderer draws model values, so the picture is put where it shows.
    time_.advance(browser->animationDuration() / 2);
    auto flying = browser->getResizeImageView();
    auto shown = flying->layer().presentation().frame();
    // Strictly between the thumbnail's 200 and the screen's 768, which proves that the picture is
    // under way and at neither end.
    EXPECT_GT(shown.width(), 200);
    EXPECT_LT(shown.width(), 768);
    // Without the wrapper, setting the frame might itself be animated. The wait of 0 in the next
    // shot keeps the clock still, so the picture stays where it was put.
    ui::ViewAnimation::performWithoutAnimation([&] { flying->setFrame(shown); });
    shootAt("photo-browser-opening", 0);
    // The tapped view is hidden while the browser shows its picture, otherwise the same image
    // would be seen twice.
    EXPECT_TRUE(sender->isHidden());
    shootAt("photo-browser-open", 1);
    EXPECT_EQ(browser->view()->alpha(), 1);
}

TEST_F(ListWidgetsSnapshotTest, SegmentedSubMenuOpen) {
    auto page = ui::View::create(window_->bounds());
    page->setBackgroundColor(ui::Color::opaqueWhite());
    window_->addSubview(page);
    auto delegate = std::make_shared<SnapshotSubMenuScreen>();
    auto control = ZQCSubMenuSegmentedControl::create({0, 20, window_->bounds().width(), 44});
    control->setDelegate(delegate);
    control->setItems({"全部", "精品", "图片"});
    control->setHasLine(true);
    control->setHasSeparateLine(true);
    control->setTextColor(ui::Color::rgb255(80, 80, 80));
    control->setTextColorHighlight(ui::Color::rgb255(40, 116, 255));
    control->resetColor();
    page->addSubview(control);
    control->layoutIfNeeded();
    // The first call selects the segment. The second finds it already selected and, as the
    // delegate reports a sub menu there, the menu list counts as showing.
    control->selectAtIndex(0);
    control->selectAtIndex(0);
    EXPECT_TRUE(control->isShowMenuList());

    // The test places the list itself, from the control's bottom edge at 20 + 44 = 64 down to the
    // end of the window.
    auto menu = ZQCMenuListView::create({0, 64, window_->bounds().width(), window_->bounds().height() - 64});
    std::vector<std::shared_ptr<ZQCMenuItem>> items;
    // items is still empty when the first entry is built, so that entry alone gets a true flag.
    for (const char* title : {"全部帖子", "只看楼主", "最新回复"})
        items.push_back(std::make_shared<ZQCMenuItem>(ZQCMenuItem{title, items.empty()}));
    menu->bindMenuItems(items);
    page->addSubview(menu);
    menu->showMenuList();
    shoot("segmented-sub-menu");
}

} // namespace

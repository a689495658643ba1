/*
 * Renders lists, an empty state and prompts with real fonts, and checks a few pixels and frames in
 * the pictures. StyleListScreen takes its rows from StyleListDataSource, while PromptScreen
 * answers the prompt's questions from one style number. Each test pushes a screen, brings it into
 * a state and then calls shoot, which writes the picture and, where needed, returns it for
 * checking. Several states may be shot from one screen, so each must be undone if it is not to
 * show in the next picture.
 */
#include "app/uifoundation/ListTestSupport.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCTableViewController.h"
#include "app/uifoundation/ZQCTableViewStyleDemoViewController.h"
#include "platform/ui/image/ImageView.h"

#include "app/themes/ZQCSkinImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The five list styles in a section each, as the style demonstration shows
// them, and an empty state.
class StyleListDataSource : public ZQCTableViewDataSource {
public:
    StyleListDataSource() {
        const char* pictures[] = {"icon_find_myba", "icon_group_search", "icon_friends_discover", "icon_square", ""};
        const int counts[] = {1, 1, 2, 2, 2};
        // Styles count from 1 and the arrays from 0, hence the index style - 1. The counts add up
        // to 1 + 1 + 2 + 2 + 2 = 8 rows.
        for (unsigned style = 1; style <= 5; ++style) {
            auto section = ZQCTableViewSectionObject::create();
            for (int i = 0; i < counts[style - 1]; ++i) {
                auto item = zqtest::listItem("List Style " + std::to_string(style), style);
                if (*pictures[style - 1])
                    item->itemImage = ZQCSkinImage::imageForKey(pictures[style - 1]);
                // Style 1 gets one subtitle, style 2 gets both, and styles 3 to 5 get none.
                if (style <= 2)
                    item->itemSubtitle1 = "相关辅助信息";
                if (style == 2)
                    item->itemSubtitle2 = "相关辅助信息";
                section->items().push_back(item);
            }
            mutableSections().push_back(section);
        }
    }
    std::optional<std::string> titleForEmpty() override { return "这里还没有内容，去别处看看吧"; }
    std::shared_ptr<const ui::Image> imageForEmpty() override { return ZQCSkinImage::imageForKey("pic_no_content"); }
};

class StyleListScreen : public ZQCTableViewController {
public:
    void createDataSource() override { setDataSource(std::make_shared<StyleListDataSource>()); }
    // Names the header height callback that the next override implements; the two belong together.
    ZQCTableOperations answeredOperations() const override { return ZQCTableOperationHeaderViewHeightForSectionObject; }
    double headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&, long) override {
        // This height is part of the positions checked in the pictures, so a change here moves
        // those areas as well.
        return 12;
    }

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;
};

class PromptScreen : public ZQCBaseViewController {
public:
    static std::shared_ptr<PromptScreen> create(unsigned style) {
        auto screen = std::shared_ptr<PromptScreen>(new PromptScreen());
        // Stored before the screen is handed out, because both the prompt's style and its title
        // are read from it.
        screen->style_ = style;
        return screen;
    }
    std::optional<unsigned> emotionPromptStyle() override { return style_; }
    std::shared_ptr<const ui::Image> emotionPromptImage() override {
        return ZQCSkinImage::imageForKey("pic_emotion_empty");
    }
    std::optional<std::string> hintTitleText() override {
        // The style number in the text tells the five pictures apart when people look at them.
        return "暂无搜索结果（样式 " + std::to_string(style_) + "）";
    }
    std::optional<std::string> hintButtonTitleText() override { return "去逛逛"; }

private:
    unsigned style_ = 0;
};

// Pictures of the foundation's views with real fonts, written beside the
// test programs (build/<preset>/snapshots/uifoundation) for people to look
// at; the checks below only guard what the pictures must show.
class UiFoundationSnapshotTest : public zqtest::SnapshotTest<zqtest::ScreenTest> {
protected:
    UiFoundationSnapshotTest() : SnapshotTest("uifoundation") {}

    // Scans row by row and stops at the first pixel whose alpha, the top eight bits, is above
    // 0x80. The right and bottom edges are excluded: an area at 12, 87 of size 40 by 40 covers x
    // 12 to 51 and y 87 to 126. An area without width or height gives false. Nothing is clipped,
    // so the area must lie inside the picture.
    static bool inked(const ui::Bitmap& picture, const ui::Rect& area) {
        for (int y = static_cast<int>(area.y()); y < static_cast<int>(area.maxY()); ++y) {
            for (int x = static_cast<int>(area.x()); x < static_cast<int>(area.maxX()); ++x) {
                if ((picture.argb(x, y) >> 24) > 0x80)
                    return true;
            }
        }
        return false;
    }
};

TEST_F(UiFoundationSnapshotTest, ListRowsEmptyStateAndNoNetworkBar) {
    auto screen = ZQCTableViewController::create<StyleListScreen>(ui::TableViewStyle::Plain);
    push(screen);
    auto rows = shoot("list-rows");
    // The first row's title is inked; its picture is the item's.
    EXPECT_TRUE(inked(rows, {65, 64 + 12 + 12, 100, 16}));
    // The top is 64 + 12 + 11 = 87: 64 points above the list, 12 for the section header and 11
    // inside the row. The title area above starts one point lower, at 88.
    EXPECT_TRUE(inked(rows, {12, 64 + 12 + 11, 40, 40}));

    // The network goes down first, and its notifications are delivered before the tip is asked
    // for.
    setNetwork(net::NetworkStatus::NotReachable);
    screen->showAccessInternetTipInEmptyView(false);
    shoot("list-no-network-bar");
    // Removes the bar so that it does not appear in the next picture.
    screen->clearAccessInternetTip();

    // The data source still has its eight rows, so the empty state has to cover them.
    screen->showEmpty(true);
    auto empty = shoot("list-exception-view");
    EXPECT_EQ(empty.argb(700, 900), 0xFFFFFFFFu) << "the watermark hides the rows";
}

TEST_F(UiFoundationSnapshotTest, StyleDemonstrationShowsTheFiveStyles) {
    auto screen = ZQCTableViewStyleDemoViewController::create();
    push(screen);
    auto picture = shoot("list-style-demo");
    auto& table = *screen->tableView();
    EXPECT_EQ(screen->dataSource()->numberOfSections(*screen->tableView()), 5);
    EXPECT_EQ(screen->title(), "");
    // Sections count from 0, so section 1 holds style two. The cast gives null for a missing cell
    // as well as for one of another type, and the assertion below catches both.
    auto styleTwo = std::dynamic_pointer_cast<ZQCTableViewStyleDemoCell>(screen->tableView()->cellForRow({1, 0}));
    ASSERT_NE(styleTwo, nullptr);
    EXPECT_EQ(styleTwo->cellAccessoryImageView()->frame(), ui::Rect(10, 26, 30, 30));
    EXPECT_EQ(table.rectForRow({1, 0}).size.height, 78);
    EXPECT_TRUE(inked(picture, {65, 64 + 12 + 12, 100, 16}));
}

TEST_F(UiFoundationSnapshotTest, EmptyStatePromptInItsFiveStyles) {
    for (unsigned style = 1; style <= 5; ++style) {
        auto screen = PromptScreen::create(style);
        push(screen);
        screen->view()->setBackgroundColor(ui::Color::opaqueWhite());
        screen->createEmotionPromptView();
        screen->showEmotionPromptView();
        // The number keeps the five passes from writing over the same file.
        shoot("empty-prompt-style-" + std::to_string(style));
        // Takes the screen off again and lets that finish, so each style starts from the root
        // screen and the stack does not grow.
        navigation_->popViewController(false);
        time_.runUntilIdle();
    }
}

} // namespace

/*
 * Takes pictures of the views that tell the user how something went: toasts, the loading and
 * no-data pages, and the depth popup. The fixture gets its screen, clock and shoot() from the
 * shared snapshot support, and shoot() itself lets a second pass. The toasts and the popup are
 * started through static calls rather than on a view the test holds, so the tests move the clock
 * on until one has gone before starting the next. Without those waits the pictures could show two
 * at once.
 */
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/ZQCDepthModalViewController.h"
#include "app/widgets/ZQCLoadingView.h"
#include "app/widgets/ZQCNoDataView.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCStatusHUD.h"
#include "support/TestValues.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using zqtest::dict;

// A plain page of text behind the feedback views.
std::shared_ptr<ui::ViewController> feedbackPage() {
    // Twelve lines, 70 points apart from y 60, end at 60 + 770 + 40 = 870 and so fit a screen of
    // 1024. The content shows whether a feedback view covers, dims or shrinks the page behind it.
    auto screen = ui::ViewController::create();
    auto view = screen->view();
    view->setBackgroundColor(ui::Color::opaqueWhite());
    for (int i = 0; i < 12; ++i) {
        auto line = ui::Label::create({40, 60.0 + 70 * i, 688, 40});
        line->setFont(ui::Font::systemFont(20));
        line->setText("第 " + std::to_string(i + 1) + " 楼：今天的吧里很热闹，大家都来签到吧");
        view->addSubview(line);
    }
    return screen;
}

// Pictures of the toasts, the loading and no-data pages and the depth popup
// with real fonts, in build/<preset>/snapshots/widgets; the checks only guard
// what the pictures must show.
class FeedbackSnapshotTest : public zqtest::SnapshotTest<zqtest::ScreenTest> {
protected:
    FeedbackSnapshotTest() : SnapshotTest("widgets") {}
};

TEST_F(FeedbackSnapshotTest, ForumToasts) {
    push(feedbackPage());
    // One call leads to two pictures: the score of 95 plus 8 makes 103, past the 100 needed, so a
    // level-up toast follows the sign-in toast.
    ZQCProgressHUD::showFrsToastWithUserEnable(true, dict({{"range", "38"},
                                                           {"is_like", "1"},
                                                           {"score", "8"},
                                                           {"cur_score", "95"},
                                                           {"levelup_score", "100"},
                                                           {"levelup_score_afterAddScore", "200"},
                                                           {"level", "4"}}));
    auto picture = shoot("toast-sign-in");
    // The top byte is alpha, so this asks that the screen be fully opaque where the toast is,
    // whatever its colour.
    EXPECT_EQ(picture.argb(384, 470) >> 24, 0xFFu);
    // Nothing new is shown here; the second that shoot() lets pass is what brings up the follow-up
    // toast.
    shoot("toast-level-up");
    // Gives the toast time to leave, so that the next call starts on a clear screen.
    time_.advance(3);

    // The forum isn't liked in this case, and the dictionary carries no score or level fields at
    // all.
    ZQCProgressHUD::showFrsToastWithUserEnable(true, dict({{"range", "1024"}, {"is_like", "0"}}));
    shoot("toast-sign-in-not-liked");
    time_.advance(3);
    ZQCProgressHUD::showFrsLikeToastWithUserEnable(true, "初级粉丝");
    shoot("toast-like");
    time_.advance(3);
    ZQCProgressHUD::showSendThreadSuccessToastWithUserEnable(
        true, dict({{"msg", "发贴成功！"}, {"pre_msg", "经验"}, {"color_msg", "+5"}}));
    shoot("toast-thread-sent");
    time_.advance(3);
    // Holds only if the last toast, too, has ended by itself within the four seconds since it was
    // shown.
    EXPECT_FALSE(ZQCStatusHUD::isShowing());
}

TEST_F(FeedbackSnapshotTest, LoadingAndNoDataPages) {
    auto page = ui::ViewController::create();
    page->view()->setBackgroundColor(ui::Color::opaqueWhite());
    push(page);
    auto loading = ZQCLoadingView::create({359, 400, 100, 100});
    page->view()->addSubview(loading);
    loading->startAnimation();
    shoot("loading");
    // The loading view is stopped but not removed by the test. The no-data view goes on top of it
    // with the page's full bounds and an opaque background, which keeps whatever is left
    // underneath out of the second picture.
    loading->stopAnimation("", false);

    auto empty = ZQCNoDataView::create(page->view()->bounds());
    empty->setBackgroundColor(ui::Color::opaqueWhite());
    empty->setHintText("这里还没有帖子");
    empty->setHintButtonText("刷新看看");
    page->view()->addSubview(empty);
    shoot("no-data");
}

TEST_F(FeedbackSnapshotTest, DepthPopupInTheMiddleAndAtTheBottom) {
    // White here makes the black looked for at the top edge stand out as the popup's own doing.
    navigation_->view()->setBackgroundColor(ui::Color::opaqueWhite());
    push(feedbackPage());
    auto list = ui::View::create({0, 0, 360, 240});
    list->setBackgroundColor(ui::Color::opaqueWhite());
    list->layer().setCornerRadius(8);
    auto title = ui::Label::create({0, 20, 360, 30});
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setFont(ui::Font::boldSystemFont(18));
    title->setText("加精到分类");
    list->addSubview(title);
    ZQCDepthModalViewController::presentView(list);
    auto picture = shoot("depth-popup");
    EXPECT_EQ(picture.argb(384, 10) & 0xFFFFFF, 0u) << "the black behind the shrunk page shows at the top";
    ZQCDepthModalViewController::dismiss();
    // Lets the closing animation finish before the next popup is presented, as both go through the
    // same static interface.
    time_.advance(0.5);

    // As wide as the screen, unlike the 360 point list above, because this one is placed against
    // the bottom edge.
    auto sheet = ui::View::create({0, 0, 768, 220});
    sheet->setBackgroundColor(ui::Color::opaqueWhite());
    ZQCDepthModalViewController::presentView(sheet, std::nullopt, ZQCDepthModalViewController::kPopupGrow, false,
                                             ZQCDepthModalViewController::kPositionBottom);
    shoot("depth-popup-bottom");
    ZQCDepthModalViewController::dismiss();
    time_.advance(0.5);
}

} // namespace

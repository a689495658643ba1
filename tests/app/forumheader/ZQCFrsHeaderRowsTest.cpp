/*
 * Checks the single rows of the forum header on their own, without a page or the block that stacks
 * them. A row shows built-in text when made, and binding replaces only what the data really
 * supplies: empty fields and values of another type leave the labels alone. The rows are made
 * directly and never put in a window, so the positions read here are set by creation and binding.
 */
#include "app/cells/CellTestSupport.h"

#include "app/forumheader/ZQCFrsHeaderRows.h"

#include "app/items/ZQCFrsNewsInfo.h"
#include "app/items/ZQCFrsTopCode.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

class FrsHeaderRowsTest : public zqtest::CellTest {};

TEST_F(FrsHeaderRowsTest, GameNewsAndTicketRows) {
    auto game = ZQCFrsGameView::create({0, 0, 768, 46});
    EXPECT_EQ(game->gameLabel()->text(), "本吧游戏");
    // An empty name and no name are both ignored, so the plain title stays.
    game->setGameName(std::string());
    game->setGameName(std::nullopt);
    EXPECT_EQ(game->gameLabel()->text(), "本吧游戏");
    game->setGameName(std::string("三国"));
    // The name is added behind the fixed title and does not replace it.
    EXPECT_EQ(game->gameLabel()->text(), "本吧游戏三国");
    EXPECT_EQ(game->heightOfView(), 46);

    auto news = ZQCFrsNewInfoView::create({0, 0, 768, 40});
    EXPECT_EQ(news->labelNewsSummary()->text(), ZQCFrsNewInfoView::kDefaultSummary);
    news->bindData(base::Value(std::string("not news")));
    // A value of another type is dropped whole: no item is kept, and the next binding works as
    // usual.
    EXPECT_FALSE(news->item());
    auto info = std::make_shared<ZQCFrsNewsInfo>();
    info->niSummary = "今日新闻";
    news->bindData(base::Value(info));
    EXPECT_EQ(news->labelNewsSummary()->text(), "今日新闻");
    EXPECT_EQ(news->item(), info);

    auto ticket = ZQCFrsTicketView::create({0, 0, 768, 40});
    EXPECT_EQ(ticket->heightOfView(), 40);
    EXPECT_EQ(ticket->ticketLabel()->text(), "票务中心");
    EXPECT_EQ(ticket->ticketLabel()->font().pointSize(), 14);
    EXPECT_FALSE(ticket->redPointIcon()->isHidden());
    EXPECT_EQ(ticket->redPointIcon()->frame().size, (ui::Size{10, 10}));
}

TEST_F(FrsHeaderRowsTest, TopCodeAppliesItsFields) {
    auto row = ZQCFrsTopCodeView::create({0, 0, 768, 54});
    struct Case {
        const char* getType;
        const char* title;
    };
    // Types 1 and 3 share one title and type 2 has its own. The same row is bound three times, so
    // the title must follow each new code.
    for (const auto& c : {Case{"1", "领号"}, Case{"3", "领号"}, Case{"2", "淘号"}}) {
        SCOPED_TRACE(c.getType);
        auto code = std::make_shared<ZQCFrsTopCode>();
        code->tcGetType = c.getType;
        row->bindData(base::Value(code));
        EXPECT_EQ(row->tcGetButton()->currentTitle(), c.title);
    }
    auto code = std::make_shared<ZQCFrsTopCode>();
    code->tcSummary = "新手礼包";
    code->tcSurplusGift = "120";
    code->tcGiftWorth = "50元";
    row->bindData(base::Value(code));
    EXPECT_EQ(row->tcSummaryLabel()->text(), "新手礼包");
    EXPECT_EQ(row->tcSurplusGiftView()->mKeyLabel()->text(), "剩余");
    EXPECT_EQ(row->tcSurplusGiftView()->mDataLabel()->text(), "120");
    EXPECT_FALSE(row->tcSurplusGiftView()->mDataLabel()->isHidden());
    // The worth is placed 12 after the end of the surplus gift, so its position is read only after
    // binding.
    EXPECT_EQ(row->tcGiftWorthView()->frame().x(), row->tcSurplusGiftView()->frame().maxX() + 12);
    EXPECT_EQ(row->tcGiftWorthView()->mDataLabel()->text(), "50元");
    // The button takes no touches of its own, so a tap on it goes to the view behind it.
    EXPECT_FALSE(row->tcGetButton()->isUserInteractionEnabled());
    // An empty field leaves what is shown.
    auto empty = std::make_shared<ZQCFrsTopCode>();
    empty->tcSummary = "";
    row->bindData(base::Value(empty));
    EXPECT_EQ(row->tcSummaryLabel()->text(), "新手礼包");
    row->bindData(base::Value(std::string("not a top code")));
    // The code with the empty summary did become the row's item, though its text was not shown.
    // The string that follows is rejected and replaces neither.
    EXPECT_EQ(row->item(), empty);
}

} // namespace

// The festival prize card: the texts it reads from a prize's abstract and
// name, the layout of each kind of prize, and its two buttons' callbacks.
// Widths come from the fixed text engine (a CJK character is as wide as the
// font size).
#include "app/themes/ZQCSpringFestivalView.h"

#include "app/items/ZQCIMGroupResultItems.h"

#include "platform/ui/TextEngineScope.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using Card = ZQCSpringFestivalView;

// Kinds are passed as strings because the card parses them itself. The default name is two
// characters, 32 wide at font size 16, which the centring sums below rely on.
std::shared_ptr<ZQCPrizeItem> festivalPrize(const char* type, const char* subType,
                                            std::optional<std::string> abstract, const char* name = "徽章") {
    auto prize = std::make_shared<ZQCPrizeItem>();
    prize->type = type;
    prize->subType = subType;
    prize->abstract = std::move(abstract);
    prize->name = name;
    return prize;
}

class ZQCSpringFestivalViewTest : public ::testing::Test {
protected:
    std::shared_ptr<Card> card_ = Card::create({30, 100, 260, 260});
    // Replaces the text engine for the length of a test, so that widths are plain multiples of the
    // font size and can be compared exactly.
    zqtest::TextEngineScope engine_{std::make_shared<ui::FixedTextEngine>()};
};

// The abstract is cut at the exclamation mark and the percent sign: what comes before the mark is
// the lucky line, what lies between the two is the lead-in. From "恭喜你!你获得了%" come "恭喜你！" and
// "你获得了".
TEST_F(ZQCSpringFestivalViewTest, ThePrizeLineIsReadFromTheAbstractAndCentred) {
    struct Case {
        const char* name;
        std::optional<std::string> abstract;
        std::string lucky;
        std::string leadIn;
        double leadInWidth; // 0: not checked
    };
    // The first two rows differ only in the half-width or full-width mark, and both show the
    // full-width one. The lead-in widths are 4 × 16 = 64, and 5 × 16 = 80 for the default text.
    const Case cases[] = {
        {"A!B%", "恭喜你!你获得了%", "恭喜你！", "你获得了", 64},
        {"A！B%", "恭喜你！你获得了%", "恭喜你！", "你获得了", 64},
        {"no exclamation", "砸中彩蛋", Card::kDefaultLucky, Card::kDefaultLeadIn, 80},
        {"no abstract", std::nullopt, Card::kDefaultLucky, Card::kDefaultLeadIn, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = Card::create({30, 100, 260, 260});
        card->setPrizeItem(festivalPrize("1", "1", c.abstract));
        card->refreshUI();
        EXPECT_EQ(card->luckyLabel()->text(), c.lucky);
        EXPECT_EQ(card->prizeLabel()->text(), c.leadIn);
        EXPECT_EQ(card->prizeLabel()->frame().width(), c.leadInWidth);
        // The lead-in and the name ("徽章", 32) read as one centred line.
        const double width = c.leadInWidth == 80 ? 5 * 16 + 32 : c.leadInWidth + 32;
        // For a lead-in of 64 the line is 96 wide and starts at (260 - 96) / 2 = 82, with the name
        // at 146. For the default it is 112 wide and starts at 74, with the name at 154.
        EXPECT_EQ(card->prizeLabel()->frame().origin.x, (260 - width) / 2);
        EXPECT_EQ(card->prizeResultLabel()->frame().origin.x, card->prizeLabel()->frame().maxX());
        EXPECT_EQ(card->prizeResultLabel()->text(), "徽章");
    }
    // Without a percent sign the lucky line changes and the lead-in stays.
    card_->setPrizeItem(festivalPrize("1", "1", "恭喜你!你获得了"));
    card_->refreshUI();
    EXPECT_EQ(card_->luckyLabel()->text(), "恭喜你！");
    // This card has not been refreshed before, so the label still has its empty starting text; the
    // default lead-in is not filled in.
    EXPECT_EQ(card_->prizeLabel()->text(), "");
}

// The type picks the layout, and for type 2 the subtype decides further. Types without a layout of
// their own, and a missing prize, fall back to the festival greeting with its fixed pair of lines.
TEST_F(ZQCSpringFestivalViewTest, EachKindOfPrizeHasItsLayout) {
    struct Case {
        const char* name;
        std::shared_ptr<ZQCPrizeItem> prize;
        // The height follows the content: 230 for the virtual item, which has no tip, 250 for the
        // couplet and 260 for the rest.
        double height;
        bool twoButtons;
        std::string gotoTitle;
        std::optional<std::string> tip; // nothing: hidden
        std::optional<std::pair<std::string, std::string>> couplet;
    };
    // The couplet's abstract has three parts separated by commas; the first becomes the top line
    // and the second the bottom line, while the third appears in neither.
    const Case cases[] = {
        {"a prize to claim", festivalPrize("1", "1", "恭喜!"), 260, true, "点击领取", Card::kMoreEggsTip, std::nullopt},
        {"a virtual item", festivalPrize("2", "1", "恭喜!"), 230, false, Card::kKnownTitle, std::nullopt,
         std::nullopt},
        {"an emoticon pack", festivalPrize("2", "2", "恭喜!"), 260, true, "前往下载", "(下载成功后才可以使用)",
         std::nullopt},
        {"a re-sign card", festivalPrize("2", "3", "恭喜!"), 260, false, Card::kKnownTitle, "(补签卡只能在电脑端使用)",
         std::nullopt},
        {"a magic egg", festivalPrize("2", "4", "恭喜!"), 260, false, Card::kKnownTitle, "(魔蛋只能在电脑端使用)",
         std::nullopt},
        {"nothing to do", festivalPrize("3", "", "恭喜!"), 260, false, Card::kKnownTitle, Card::kMoreEggsTip,
         std::nullopt},
        {"a couplet", festivalPrize("4", "", "春风得意,马到成功,万事如意"), 250, false, Card::kKnownTitle,
         Card::kMoreEggsTip, std::make_pair(std::string("春风得意"), std::string("马到成功"))},
        {"another kind", festivalPrize("7", "", "恭喜!"), 260, false, Card::kKnownTitle, Card::kMoreEggsTip,
         std::make_pair(std::string(Card::kFestivalTopLine), std::string(Card::kFestivalBottomLine))},
        {"no prize", nullptr, 260, false, Card::kKnownTitle, Card::kMoreEggsTip,
         std::make_pair(std::string(Card::kFestivalTopLine), std::string(Card::kFestivalBottomLine))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refresh changes the frame and may add couplet lines, so each row gets a new card and
        // cannot pass on what an earlier row left behind.
        auto card = Card::create({30, 100, 260, 260});
        card->setPrizeItem(c.prize);
        card->refreshUI();
        EXPECT_EQ(card->frame().height(), c.height);
        // The background has to take the card's new height as well, or it would no longer match
        // the card's edge.
        EXPECT_EQ(card->backgroundImageView()->frame().height(), c.height);
        EXPECT_EQ(card->cancelButton()->isHidden(), !c.twoButtons);
        EXPECT_EQ(card->gotoButton()->currentTitle(), c.gotoTitle);
        // Beside the cancel button this one narrows to 110; alone it takes 230.
        EXPECT_EQ(card->gotoButton()->frame().width(), c.twoButtons ? 110 : 230);
        EXPECT_EQ(card->tipLabel()->isHidden(), !c.tip);
        if (c.tip) {
            EXPECT_EQ(card->tipLabel()->text(), *c.tip);
        }
        // Checked before the two labels are read, because they are only looked at for layouts that
        // have couplet lines.
        EXPECT_EQ(card->hasCoupletLines(), c.couplet.has_value());
        if (c.couplet) {
            EXPECT_EQ(card->springTopLine()->text(), c.couplet->first);
            EXPECT_EQ(card->springBottomLine()->text(), c.couplet->second);
        }
    }
    // A type that is no number counts as 0: the festival greeting.
    card_->setPrizeItem(festivalPrize("x", "", "恭喜!"));
    // The unreadable type must not stop the refresh; it ends in the same layout as an unknown
    // kind.
    card_->refreshUI();
    EXPECT_EQ(card_->springTopLine()->text(), Card::kFestivalTopLine);
    // A couplet without a comma shows the banner alone.
    auto plain = Card::create({30, 100, 260, 260});
    // Without a comma there is no second half to place, so no couplet lines are made, and the
    // lucky label is hidden too instead of showing the abstract.
    plain->setPrizeItem(festivalPrize("4", "", "新春快乐"));
    plain->refreshUI();
    EXPECT_FALSE(plain->hasCoupletLines());
    EXPECT_TRUE(plain->luckyLabel()->isHidden());
}

TEST_F(ZQCSpringFestivalViewTest, TheButtonsOnlyCallBack) {
    // No prize is set, so this layout hides the cancel button. The events below are sent straight
    // to the control and reach its action all the same.
    card_->refreshUI();
    // Without blocks a press does nothing.
    card_->cancelButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    int cancels = 0;
    int gos = 0;
    // The blocks are set after the first press, so a count of exactly 1 also shows that the
    // earlier press was not kept and delivered later.
    card_->setCancelPrizeBlock([&] { ++cancels; });
    card_->setGotoPrizeBlock([&] { ++gos; });
    card_->cancelButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    card_->gotoButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(gos, 1);
    // The tag is part of what callers can rely on to tell this button apart, so a changed value
    // fails here.
    EXPECT_EQ(card_->gotoButton()->tag(), Card::kGotoButtonTag);
}

} // namespace

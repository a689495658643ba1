/*
 * Checks an advert row whose layout depends on the goods style in its item and on two
 * configuration switches, one for icons and one for pictures. A helper builds adverts from a short
 * description, and the static height calculation is compared with a table before the laid-out cell
 * is examined. The fixture keeps one cell and binds it repeatedly, as a list reusing its rows
 * would, so several tests rely on the order of their binds to prove that nothing of the previous
 * advert stays behind.
 */
#include "app/cells/ZQCFrsPromotionCell.h"

#include "app/cells/CellTestSupport.h"
#include "app/cells/ZQCMultipleImageView.h"
#include "app/cells/ZQCRankLevelView.h"
#include "app/database/NoticeConfig.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

constexpr double kFrsWidth = 768;
// The large picture on the 1024-point-high screen.
constexpr int64_t kFrsPicture = 233;

// The tests fill this by position, as in {"3", true, false, "短文", 2}, so the order of the fields
// is part of its use: a new field belongs at the end. Fields left out keep defaults that show as
// much as possible, with three pictures, a card tag and a rating.
struct FrsAdvert {
    std::string style;
    bool download = true;
    bool tag = false;
    std::string desc = "短文";
    size_t pictures = 3;
    std::optional<std::string> cardTag = "标签";
    std::optional<std::string> rank = "7";
};

std::shared_ptr<ZQCPromotionItem> frsAdvert(const FrsAdvert& a) {
    auto goods = std::make_shared<ZQCPromotionGoodsItem>();
    // The style picks the layout; the other fields are filled whatever the style, so a view that
    // is hidden is hidden by the layout and not for lack of data.
    goods->goodsStyle = a.style;
    goods->appName = "应用";
    goods->appDesc = a.desc;
    goods->iconUrl = "https://pics.example.com/icon.png";
    goods->imgUrl = "https://pics.example.com/big.jpg";
    goods->labelVisible = a.tag ? "1" : "0";
    goods->threadType = "休闲";
    goods->rankLevel = a.rank;
    goods->cardDesc = "卡片说明";
    goods->cardTag = a.cardTag;
    goods->threadPicList = base::Array::create();
    for (size_t i = 0; i < a.pictures; ++i)
        goods->threadPicList->add(
            base::Value(base::Dictionary::create({{"pic", "https://pics.example.com/" + std::to_string(i) + ".jpg"}})));
    auto advert = std::make_shared<ZQCPromotionItem>();
    // "2" marks an app download and "1" a web advert. This choice decides whether the large and
    // three-picture layouts have a button, and what the app card's button says.
    advert->urlType = a.download ? "2" : "1";
    advert->iosUrl = "https://store.example.com/app";
    advert->goodsInfo = base::Array::create({base::Value(goods)});
    return advert;
}

class FrsPromotionCellTest : public zqtest::CellTest {
protected:
    FrsPromotionCellTest() { setSwitches(true, true); }

    static void setSwitches(bool icons, bool pictures) {
        // The switches take 2 for on and 1 for off.
        ZQCConfigBridge::setFrsTitleOnStat(icons ? 2 : 1);
        ZQCConfigBridge::setFrsAbstractOnStat(pictures ? 2 : 1);
    }
    std::shared_ptr<ZQCFrsPromotionCell> bound(const FrsAdvert& a) {
        cell_->bindData(frsAdvert(a));
        return cell_;
    }

    // This initializer runs before the constructor body, so the cell exists before the switches
    // are set. It works because tests set the switches and then bind, and binding lays the cell
    // out by their current values.
    std::shared_ptr<ZQCFrsPromotionCell> cell_ = ZQCFrsPromotionCell::create();
};

TEST_F(FrsPromotionCellTest, RowHeightsByGoodsStyle) {
    struct Case {
        const char* name;
        FrsAdvert advert;
        bool pictures;
        int64_t height;
    };
    // The sums follow the card from top to bottom. A large-picture download is 16 for one line of
    // text, 56 above it, 233 for the picture with 9 before it, and 59 for the button, 373 in all.
    // Without the picture both the 233 and the 9 go, leaving 131; a web advert ends in 15 instead
    // of 59. Two pictures in the three-picture style still get the full 289.
    const Case kCases[] = {
        {"app card with tag", {"1", true, true}, true, 116},
        {"app card", {"1", true, false}, true, 88},
        {"large picture, download", {"2"}, true, 16 + 56 + kFrsPicture + 9 + 59},
        {"large picture, no picture", {"2"}, false, 16 + 56 + 59},
        {"large picture, web advert", {"2", false}, true, 16 + 56 + kFrsPicture + 9 + 15},
        {"large picture, two lines at most",
         {"2", true, false,
          "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五"
          "六七八九十一二三四五六七八九十一二三四五六七八九十"},
         false,
         32 + 56 + 59},
        {"three pictures", {"3"}, true, 16 + 56 + 151 + 66},
        {"three pictures, only two", {"3", true, false, "短文", 2}, true, 16 + 56 + 151 + 66},
        {"three pictures, web advert, no pictures", {"3", false}, false, 16 + 56 + 15},
        {"picture card", {"4"}, true, 178},
        {"wide picture", {"5"}, true, 196},
        {"unknown style", {"7"}, true, 116},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        setSwitches(true, c.pictures);
        auto advert = frsAdvert(c.advert);
        EXPECT_EQ(ZQCFrsPromotionCell::cellHeight(advert.get()), c.height);
        // The list asks through the cell class, so both routes must give the same number or rows
        // would be cut off or leave gaps.
        EXPECT_EQ(ZQCFrsPromotionCell::cellClass().rowHeightForObject(nullptr, advert.get()), c.height);
    }
    // No advert, and an advert without goods, both fall back to 116, the same as an unknown style.
    EXPECT_EQ(ZQCFrsPromotionCell::cellHeight(nullptr), 116);
    auto empty = std::make_shared<ZQCPromotionItem>();
    EXPECT_EQ(ZQCFrsPromotionCell::cellHeight(empty.get()), 116);
    EXPECT_EQ(ZQCFrsPromotionCell::largePictureHeight(480), 129);
    EXPECT_EQ(ZQCFrsPromotionCell::largePictureHeight(768), 175);
    EXPECT_EQ(ZQCFrsPromotionCell::largePictureHeight(1024), 233);
}

TEST_F(FrsPromotionCellTest, AppCardMovesDownUnderItsTag) {
    bound({"1", false, true});
    // The tag takes 28 points: the icon goes from 11 to 39, matching the row heights of 88 and
    // 116.
    EXPECT_EQ(cell_->appIconImageView()->frame(), Rect(12, 39, 60, 60));
    EXPECT_FALSE(cell_->promotionImageView()->isHidden());
    EXPECT_EQ(cell_->promotionLabel()->text(), "推广");
    EXPECT_EQ(cell_->downloadButton()->currentTitle(), "查看");
    EXPECT_EQ(cell_->downloadButton()->frame(), Rect(kFrsWidth - 72, 54, 60, 31));
    EXPECT_TRUE(cell_->appTimeLabel()->isHidden());

    bound({"1", true, false});
    EXPECT_EQ(cell_->appIconImageView()->frame(), Rect(12, 11, 60, 60));
    EXPECT_TRUE(cell_->promotionImageView()->isHidden());
    EXPECT_TRUE(cell_->promotionLabel()->isHidden());
    EXPECT_EQ(cell_->downloadButton()->currentTitle(), "下载");

    // The next advert's name line is as wide as the tag's left edge leaves
    // it, with or without the tag.
    bound({"1", true, true});
    // The tagged app card is bound just before this one to leave the tag's frame in place. The
    // name then gets 768 - 54 - 44 = 670 points although this advert hides the tag.
    bound({"2", true, false});
    EXPECT_EQ(cell_->appNameLabel()->frame(), Rect(54, 9, kFrsWidth - 54 - 44, 16));
}

TEST_F(FrsPromotionCellTest, LargePictureWithoutPictureSetsTheButtonUnderTheText) {
    setSwitches(true, false);
    bound({"2"});
    auto desc = cell_->appDescLabel()->frame();
    EXPECT_EQ(desc, Rect(12, 56, kFrsWidth - 30, 16));
    EXPECT_TRUE(cell_->appImgView()->isHidden());
    // The hidden picture collapses to a zero-size frame at the end of the text, at 56 + 16 = 72.
    // The button follows 5 points lower, at 77, and ends at 121 in a row of 131.
    EXPECT_EQ(cell_->appImgView()->frame(), Rect(0, desc.maxY(), 0, 0));
    EXPECT_EQ(cell_->downloadButton()->frame(), Rect((kFrsWidth - 85) / 2, desc.maxY() + 5, 85, 44));
    EXPECT_EQ(cell_->downloadButton()->currentTitle(), "立即下载");

    setSwitches(true, true);
    bound({"2", false});
    EXPECT_EQ(cell_->appImgView()->frame(), Rect(12, desc.maxY() + 9, kFrsWidth - 24, kFrsPicture));
    EXPECT_TRUE(cell_->downloadButton()->isHidden()) << "only app downloads have the button";
}

TEST_F(FrsPromotionCellTest, ThreePicturesStripComesAndGoesAndTheRatingNeverOutlivesItsAdvert) {
    // This has to be the first bind of the cell: the strip's left edge is expected at 0, which
    // holds only until a three-picture advert has laid it out.
    bound({"3", true, false, "短文", 2});
    auto desc = cell_->appDescLabel()->frame();
    auto strip = cell_->multipleImageView()->frame();
    EXPECT_TRUE(cell_->multipleImageView()->isHidden());
    EXPECT_EQ(strip.height(), 0);
    EXPECT_EQ(strip.x(), 0) << "never shown yet";
    EXPECT_EQ(cell_->appTypeLabel()->frame().y(), desc.maxY() + 28);
    EXPECT_EQ(cell_->downloadButton()->frame().maxX(), kFrsWidth - 36);

    bound({"3"});
    strip = cell_->multipleImageView()->frame();
    EXPECT_FALSE(cell_->multipleImageView()->isHidden());
    EXPECT_EQ(strip, Rect(18, desc.maxY() + 12, kFrsWidth - 36, 139));
    EXPECT_EQ(cell_->multipleImageView()->subviews().size(), 3u);
    // The button's right edge agrees with the strip's left edge plus 732 in both cases: 0 gives
    // 768 - 36 and 18 gives 768 - 18.
    EXPECT_EQ(cell_->downloadButton()->frame().maxX(), kFrsWidth - 18);
    EXPECT_FALSE(cell_->rankLevelView()->isHidden());
    EXPECT_EQ(cell_->rankLevelView()->frame().origin, ui::Point(12, cell_->appTypeLabel()->frame().maxY() + 4));
    // The rating is 7 here, yet the view holds five subviews.
    EXPECT_EQ(cell_->rankLevelView()->subviews().size(), 5u);

    // A reused row shows only this advert's three pictures, and no rating
    // of its own means no stars at all.
    bound({"3", true, false, "短文", 3, "标签", "0"});
    // Binding a second set of pictures replaces the first; had it been added, there would be six.
    EXPECT_EQ(cell_->multipleImageView()->subviews().size(), 3u);
    EXPECT_TRUE(cell_->rankLevelView()->isHidden());
    bound({"3", false});
    EXPECT_TRUE(cell_->appTypeLabel()->isHidden());
    EXPECT_TRUE(cell_->downloadButton()->isHidden());
}

TEST_F(FrsPromotionCellTest, PictureCardFillsTheCardWithoutATag) {
    bound({"4", true, false, "短文", 3, ""});
    auto card = cell_->cardView()->frame();
    EXPECT_FALSE(cell_->cardView()->isHidden());
    EXPECT_EQ(cell_->cardDescLabel()->frame(), Rect(12, 0, card.width() - 10, 75));
    EXPECT_EQ(cell_->cardDescLabel()->numberOfLines(), 3u);
    EXPECT_TRUE(cell_->cardTagLabel()->isHidden());
    EXPECT_EQ(cell_->appTimeLabel()->text(), "推广");

    bound({"4"});
    // With a tag the text shrinks from 75 to 45 points and starts at 4, so it ends at 49 and the
    // tag at 53 leaves a gap of 4.
    EXPECT_EQ(cell_->cardDescLabel()->frame(), Rect(12, 4, card.width() - 10, 45));
    EXPECT_FALSE(cell_->cardTagLabel()->isHidden());
    EXPECT_EQ(cell_->cardTagLabel()->frame(), Rect(12, 53, card.width() - 10, 14));
    // The card begins where the 75 point picture ends, at 12 + 75 = 87, and takes the remaining
    // 768 - 24 - 75 = 669 points.
    EXPECT_EQ(card, Rect(12 + 75, cell_->appImgView()->frame().y(), kFrsWidth - 24 - 75, 75));

    setSwitches(true, false);
    bound({"4"});
    EXPECT_TRUE(cell_->appImgView()->isHidden());
    EXPECT_EQ(cell_->cardView()->frame().origin, ui::Point(0, cell_->appDescLabel()->frame().maxY()));
}

TEST_F(FrsPromotionCellTest, WithoutIconsTheLinesMoveLeft) {
    setSwitches(false, true);
    struct Case {
        const char* style;
        double nameLeft;
    };
    // Hiding the icon isn't enough: its width must drop to 0 and the name and text must share the
    // new left edge. With icons the name of style 2 starts at 54, without them at 20.
    for (const auto& c : {Case{"2", 20}, Case{"3", 20}, Case{"4", 22}, Case{"5", 20}}) {
        SCOPED_TRACE(c.style);
        bound({c.style});
        EXPECT_TRUE(cell_->appIconImageView()->isHidden());
        EXPECT_EQ(cell_->appIconImageView()->frame().width(), 0);
        EXPECT_EQ(cell_->appNameLabel()->frame().x(), c.nameLeft);
        EXPECT_EQ(cell_->appDescLabel()->frame().x(), c.nameLeft);
    }
}

TEST_F(FrsPromotionCellTest, AnAdvertItCannotLayOutShowsNothingOfTheLastOne) {
    bound({"2"});
    for (const auto& advert : {frsAdvert({"7"}), std::make_shared<ZQCPromotionItem>()}) {
        cell_->bindData(advert);
        // The getters return pointers to different view classes, so the list names the base type;
        // it couldn't be deduced from the elements.
        for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
                 cell_->appNameLabel(), cell_->appDescLabel(), cell_->appImgView(), cell_->appIconImageView(),
                 cell_->downloadButton(), cell_->promotionImageView(), cell_->cardView()})
            EXPECT_TRUE(view->isHidden());
        // Fills the cell again, which gives the second advert something to clear and shows that
        // hidden views come back on the next bind.
        bound({"2"});
        EXPECT_FALSE(cell_->appNameLabel()->isHidden());
    }
}

TEST_F(FrsPromotionCellTest, TheButtonRunsTheOwnersActionOncePerPressAndOnlyTheBackdropHighlights) {
    int runs = 0;
    cell_->setPromotionCellBlock([&] { ++runs; });
    bound({"2"});
    cell_->downloadButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Exactly one run: an action registered twice on the button would count 2 for a single press.
    EXPECT_EQ(runs, 1);

    cell_->setHighlighted(true);
    EXPECT_EQ(cell_->backgroundImageView()->backgroundColor(), ZQCResColor::bgLineColorForKey("B"));
    cell_->setHighlighted(false);
    EXPECT_EQ(cell_->backgroundImageView()->backgroundColor(), ZQCResColor::bgLineColorForKey("D"));
    cell_->layoutSubviews();
    // Checked after a layout pass, which must leave the content view with its own color.
    EXPECT_EQ(cell_->contentView()->backgroundColor(), ZQCResColor::bgLineColorForKey("C"));
}

} // namespace

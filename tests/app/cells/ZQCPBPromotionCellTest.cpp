/*
 * Covers the advert row with its own switches for icons and pictures, separate from those the
 * other advert cell uses. Heights per goods style come from a static function and are compared
 * with a table; the remaining tests bind adverts to one reused cell and follow the frames from the
 * name down to the closing line. The app card, large picture and three-picture styles are laid
 * out, while the picture card style must come out blank.
 */
#include "app/cells/ZQCPBPromotionCell.h"

#include "app/cells/CellTestSupport.h"
#include "app/cells/ZQCMultipleImageView.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

constexpr double kPBWidth = 768;
// The large picture for a 768-point-wide screen: (768 − 66) × 248 / 568.
constexpr double kPBPicture = 702.0 * 248 / 568;

// The defaults describe a download with three pictures, the number the strip needs. The tag and a
// rating are set for each advert, so tests vary only style, kind, name and picture count.
std::shared_ptr<ZQCPromotionItem> pbAdvert(const std::string& style, bool download = true,
                                           const std::string& name = "应用", size_t pictures = 3) {
    auto goods = std::make_shared<ZQCPromotionGoodsItem>();
    goods->goodsStyle = style;
    goods->appName = name;
    goods->appDesc = "短文";
    goods->iconUrl = "https://pics.example.com/icon.png";
    goods->imgUrl = "https://pics.example.com/big.jpg";
    goods->labelVisible = "1";
    goods->rankLevel = "5";
    goods->threadPicList = base::Array::create();
    for (size_t i = 0; i < pictures; ++i)
        goods->threadPicList->add(
            base::Value(base::Dictionary::create({{"pic", "https://pics.example.com/" + std::to_string(i) + ".jpg"}})));
    auto advert = std::make_shared<ZQCPromotionItem>();
    advert->urlType = download ? "2" : "1";
    advert->iosUrl = "https://store.example.com/app";
    advert->goodsInfo = base::Array::create({base::Value(goods)});
    return advert;
}

class PBPromotionCellTest : public zqtest::CellTest {
protected:
    // The body runs after the cell has been created, so the switches have to take effect at the
    // next bind or height call and not at creation.
    PBPromotionCellTest() { setSwitches(true, true); }

    static void setSwitches(bool icons, bool pictures) {
        ZQCConfigBridge::setPbTitleOnStat(icons ? 2 : 1);
        ZQCConfigBridge::setPbAbstractOnStat(pictures ? 2 : 1);
    }

    std::shared_ptr<ZQCPBPromotionCell> cell_ = ZQCPBPromotionCell::create();
};

TEST_F(PBPromotionCellTest, RowHeightsByGoodsStyle) {
    struct Case {
        const char* name;
        std::shared_ptr<ZQCPromotionItem> advert;
        bool pictures;
        int64_t height;
    };
    const Case kCases[] = {
        {"app card", pbAdvert("1"), true, 110},
        {"large picture, download", pbAdvert("2"), true, static_cast<int64_t>(14 + 64 + kPBPicture + 12 + 58)},
        {"large picture, web advert without picture", pbAdvert("2", false), false, 14 + 64 + 28},
        {"three pictures, download", pbAdvert("3"), true, 14 + 66 + 122 + 67},
        {"three pictures, four of them", pbAdvert("3", true, "应用", 4), true, 14 + 66 + 122 + 67},
        {"three pictures, web advert without pictures", pbAdvert("3", false), false, 14 + 66 + 28},
        {"picture card", pbAdvert("4"), true, 116},
        {"wide picture", pbAdvert("5"), true, 116},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The adverts in the table were all built earlier, so the picture switch acts on the
        // height calculation and not on the item.
        setSwitches(true, c.pictures);
        EXPECT_EQ(ZQCPBPromotionCell::cellHeight(c.advert.get()), c.height);
    }
    EXPECT_EQ(ZQCPBPromotionCell::cellHeight(nullptr), 116);
    EXPECT_DOUBLE_EQ(ZQCPBPromotionCell::appImageViewheight(), kPBPicture);
}

TEST_F(PBPromotionCellTest, TheNameShrinksToItsTextUpToACapAndTheTagFollowsIt) {
    cell_->bindData(pbAdvert("1"));
    // Two wide characters of 14 points.
    EXPECT_EQ(cell_->appNameLabel()->frame(), Rect(55, 23, 28, 16));
    // The tag starts 5 points after the name, at 88, and its text another 5 points inside it, at
    // 93. A longer name pushes both to the right.
    EXPECT_EQ(cell_->promotionImageView()->frame(), Rect(55 + 28 + 5, 23, 30, 18));
    EXPECT_EQ(cell_->promotionLabel()->frame(), Rect(55 + 28 + 10, 27, 20, 10));
    // The line ends at 110, exactly the app card's row height.
    EXPECT_EQ(cell_->lineView()->frame().maxY(), 110);

    // Lines of three 32-letter words, wider than either cap.
    std::string longName;
    for (int i = 0; i < 6; ++i)
        longName += std::string(32, 'n') + " ";
    cell_->bindData(pbAdvert("1", true, longName));
    // The app card keeps 155 points clear because its button shares the line with the name; the
    // large picture style has its button lower down and keeps only 101, so the cap is 613 in one
    // and 667 in the other.
    EXPECT_EQ(cell_->appNameLabel()->frame().width(), kPBWidth - 155);
    cell_->bindData(pbAdvert("2", true, longName));
    EXPECT_EQ(cell_->appNameLabel()->frame().width(), kPBWidth - 101);
}

TEST_F(PBPromotionCellTest, AppCardShowsItsIconWhateverThePageSays) {
    setSwitches(false, true);
    cell_->bindData(pbAdvert("1"));
    EXPECT_FALSE(cell_->appIconImageView()->isHidden());
    EXPECT_EQ(cell_->appIconImageView()->frame(), Rect(15, 15, 32, 32));
    EXPECT_EQ(cell_->downloadButton()->frame(), Rect(kPBWidth - 70, 14, 60, 32));

    cell_->bindData(pbAdvert("2"));
    // Here the switch does count: icon gone, name and time move left to 15, while the text stays
    // at 55.
    EXPECT_TRUE(cell_->appIconImageView()->isHidden());
    EXPECT_EQ(cell_->appNameLabel()->frame().x(), 15);
    EXPECT_EQ(cell_->appTimeLabel()->frame().x(), 15);
    EXPECT_EQ(cell_->appDescLabel()->frame().x(), 55) << "the text keeps its indent";
}

TEST_F(PBPromotionCellTest, TheLineClosesTheRowUnderTheButtonOrTheText) {
    setSwitches(true, false);
    cell_->bindData(pbAdvert("2"));
    auto desc = cell_->appDescLabel()->frame();
    // The button is centred in the text column, not in the row: (768 - 71 - 85) / 2 + 55 = 361.
    EXPECT_EQ(cell_->downloadButton()->frame(), Rect((kPBWidth - 71 - 85) / 2 + 55, desc.maxY() + 5, 85, 44));
    // 5 + 44 + 9 = 58, the same amount the height table adds for a download, so the line closes
    // the row.
    EXPECT_EQ(cell_->lineView()->frame().y(), cell_->downloadButton()->frame().maxY() + 9);
    cell_->bindData(pbAdvert("2", false));
    EXPECT_TRUE(cell_->downloadButton()->isHidden());
    EXPECT_EQ(cell_->lineView()->frame().y(), desc.maxY() + 10);

    setSwitches(true, true);
    // Binds four pictures first and three afterwards, to show that a strip once collapsed to
    // height 0 opens again to 122.
    cell_->bindData(pbAdvert("3", true, "应用", 4));
    EXPECT_TRUE(cell_->multipleImageView()->isHidden());
    EXPECT_EQ(cell_->multipleImageView()->frame().height(), 0);
    cell_->bindData(pbAdvert("3"));
    EXPECT_FALSE(cell_->multipleImageView()->isHidden());
    auto strip = cell_->multipleImageView()->frame();
    EXPECT_EQ(strip.height(), 122);
    EXPECT_EQ(strip.x(), 55);
    EXPECT_EQ(cell_->downloadButton()->frame(), Rect(kPBWidth - 98, strip.maxY() + 5, 85, 44));
    EXPECT_EQ(cell_->lineView()->frame().y(), strip.maxY() + 5 + 44 + 9);
}

TEST_F(PBPromotionCellTest, StylesItDoesNotDrawLeaveNothingOfTheLastAdvert) {
    cell_->bindData(pbAdvert("2"));
    // Style 2 comes first to fill the name, picture and button; on a new cell their being hidden
    // would prove little.
    cell_->bindData(pbAdvert("4"));
    EXPECT_TRUE(cell_->appNameLabel()->isHidden());
    EXPECT_TRUE(cell_->appImgView()->isHidden());
    EXPECT_TRUE(cell_->downloadButton()->isHidden());
}

} // namespace

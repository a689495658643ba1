/*
 * Checks the advert row by building promotion items of different goods styles and passing them to
 * the static row height call and to a live cell. The height must match the forum rows' own height
 * and be stored in the advert, while binding must switch between the promotion mark and the
 * style's own tag. The fixture sets two display modes and owns one cell, which tests rebind to
 * show that nothing of the previous style stays behind. A snapshot test then stacks two marked
 * rows and takes a picture of them.
 */
#include "app/forumheader/ZQCGoodAreaPromotionCell.h"

#include "app/cells/CellTestSupport.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

// The style is the one thing that differs between adverts built here, so a change in height or tag
// between two of them comes from goodsStyle. The goods go in as the single element of goodsInfo.
std::shared_ptr<ZQCPromotionItem> goodAreaAdvert(const std::string& style) {
    auto goods = std::make_shared<ZQCPromotionGoodsItem>();
    goods->goodsStyle = style;
    goods->appName = "应用";
    goods->appDesc = "一段推广文字";
    goods->imgUrl = "https://pics.example.com/big.jpg";
    goods->labelVisible = "1";
    goods->threadPicList = base::Array::create();
    auto advert = std::make_shared<ZQCPromotionItem>();
    advert->urlType = "2";
    advert->iosUrl = "https://store.example.com/app";
    advert->goodsInfo = base::Array::create({base::Value(goods)});
    return advert;
}

class GoodAreaPromotionCellTest : public zqtest::CellTest {
protected:
    GoodAreaPromotionCellTest() {
        // The member cell_ is created before this body runs, so both modes are in force for the
        // heights and binds in the tests but not yet when the cell is created.
        ZQCConfigBridge::setFrsTitleOnStat(2);
        ZQCConfigBridge::setFrsAbstractOnStat(2);
    }

    std::shared_ptr<ZQCGoodAreaPromotionCell> cell_ = ZQCGoodAreaPromotionCell::create();
};

TEST_F(GoodAreaPromotionCellTest, RowHeightIsTheForumRowsKeptInTheAdvert) {
    for (const char* style : {"1", "2", "3", "4", "5"}) {
        SCOPED_TRACE(style);
        auto advert = goodAreaAdvert(style);
        const double height = ZQCGoodAreaPromotionCell::tableViewRowHeightForObject(nullptr, advert.get());
        EXPECT_EQ(height, static_cast<double>(ZQCFrsPromotionCell::cellHeight(advert.get())));
        EXPECT_GT(height, 0);
        EXPECT_EQ(advert->promotionItemHeight, height);
    }
    // An item that is not an advert takes no room: its height is 0.
    ZQCFrsDataItem thread;
    EXPECT_EQ(ZQCGoodAreaPromotionCell::tableViewRowHeightForObject(nullptr, &thread), 0);
}

TEST_F(GoodAreaPromotionCellTest, PictureStylesShowTheMarkInPlaceOfTheTag) {
    const auto mark = ZQCSkinImage::imageForKey(ZQCGoodAreaPromotionCell::kPromotionMarkKey);
    struct Case {
        const char* style;
        bool marked;
    };
    // One reused cell: a style without the mark shows its own tag again.
    for (const Case& c : {Case{"2", true}, Case{"3", false}, Case{"5", true}, Case{"1", false}, Case{"2", true}}) {
        SCOPED_TRACE(c.style);
        cell_->setObject(goodAreaAdvert(c.style));
        const auto& tag = *cell_->promotionImageView();
        if (c.marked) {
            EXPECT_TRUE(cell_->promotionLabel()->isHidden());
            EXPECT_FALSE(tag.isHidden());
            EXPECT_EQ(tag.image(), mark);
            // The mark is 28 wide and ends 12 short of the right edge of a 768 wide row, so its
            // left edge is at 768 - 12 - 28 = 728.
            EXPECT_EQ(tag.frame(), ui::Rect(768 - 12 - 28, 14, 28, 15));
        } else {
            EXPECT_FALSE(cell_->promotionLabel()->isHidden());
            EXPECT_NE(tag.image(), mark);
            // The tag's width of 54 shows that the frame goes back too, not just the image, since
            // the mark left it at 28.
            EXPECT_EQ(tag.frame().size.width, 54);
        }
    }
}

TEST_F(GoodAreaPromotionCellTest, OnlyAnAdvertIsBoundAndItsButtonRunsTheOwnersBlock) {
    auto advert = goodAreaAdvert("2");
    cell_->setObject(advert);
    cell_->setObject(std::make_shared<ZQCFrsDataItem>());
    EXPECT_EQ(cell_->promotionItem(), advert) << "a thread leaves the advert bound";
    EXPECT_EQ(cell_->object(), advert);

    int opened = 0;
    cell_->setPromotionCellBlock([&opened] { ++opened; });
    ASSERT_FALSE(cell_->downloadButton()->isHidden());
    cell_->downloadButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(opened, 1);
}

class GoodAreaPromotionCellSnapshotTest : public zqtest::SnapshotTest<GoodAreaPromotionCellTest> {
protected:
    GoodAreaPromotionCellSnapshotTest() : SnapshotTest("forumheader") {}
};

// The large and the wide picture rows, each with the mark at its top right.
TEST_F(GoodAreaPromotionCellSnapshotTest, MarkedAdvertRows) {
    auto page = ui::View::create({0, 0, 768, 1024});
    page->setBackgroundColor(ui::Color::opaqueWhite());
    window_->addSubview(page);
    // Running offset of the next row: the second cell starts where the height of the first one
    // ends.
    double top = 0;
    for (const char* style : {"2", "5"}) {
        auto advert = goodAreaAdvert(style);
        // Has to come before setObject, so that the picture is there when the cell is bound.
        cachedPicture(*ZQCPromotionCell::firstGoods(advert.get())->imgUrl);
        auto cell = ZQCGoodAreaPromotionCell::create();
        const double height = ZQCGoodAreaPromotionCell::tableViewRowHeightForObject(nullptr, advert.get());
        cell->setFrame({0, top, 768, height});
        cell->setObject(advert);
        page->addSubview(cell);
        top += height;
    }
    shoot("good_area_promotion_rows");
}

} // namespace

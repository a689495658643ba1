/*
 * Draws the normal and the star forum header on a white page, saves the pictures and checks a few
 * titles, colours and sizes along the way. Web pictures are put in the image cache before a header
 * is bound, under the address the header is expected to ask for. The normal header is bound three
 * times in a row, to a forum with missed days, one signed in today and one not liked, so it also
 * has to drop what the earlier forum left behind.
 */
#include "app/cells/CellTestSupport.h"
#include "app/forumheader/FrsHeaderTestSupport.h"

#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forumheader/ZQCFrsRecommendHeaderView.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"

#include "app/items/ZQCCommonFansItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/media/NSStringUtilsUrls.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/WidgetTestPictures.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Pictures of the forum header with real fonts, in
// build/<preset>/snapshots/forumheader, for people to look at.
class FrsHeaderSnapshotTest : public zqtest::SnapshotTest<zqtest::CellTest> {
protected:
    FrsHeaderSnapshotTest() : SnapshotTest("forumheader") {}

    // Stores a banded picture in the cache under the address and hands the address back, so a call
    // can stand where the address is needed. The optional must hold a value, since it is
    // dereferenced unchecked.
    static std::string picture(const std::optional<std::string>& url, int width, int height, uint32_t rgb) {
        ZQCWebImageCache::sharedInstance()->storeImage(zqtest::bandedPicture(width, height, rgb), *url, false);
        return *url;
    }

    std::shared_ptr<ui::View> page() {
        auto view = ui::View::create({0, 0, 768, 1024});
        view->setBackgroundColor(ui::Color::opaqueWhite());
        window_->addSubview(view);
        return view;
    }

    std::shared_ptr<zqtest::RecordingHeaderPage> page_ = std::make_shared<zqtest::RecordingHeaderPage>();
};

TEST_F(FrsHeaderSnapshotTest, ForumHeader) {
    // The three sign values are signed in, 28 days in a row and 2 missed. A missed count above
    // zero wins over the streak, hence the title 漏签2天 further down.
    auto info = zqtest::makeBarInfo("12", "摄影", true, {"1", "28", "2"});
    info->avatar = "http://img.example.com/avatar.jpg";
    // The header looks the avatar up under its changed address, so the picture is stored under
    // that one and not under the plain avatar address.
    picture(NSStringUtils::changeUrl(info->avatar), 160, 160, 0x4FA3E0);
    info->isBlueV = base::Number(1);
    info->badges = base::Array::create();
    info->badges->add(base::Value(base::Dictionary::create(
        {{"badge_url", picture(std::string("http://img.example.com/badge.png"), 36, 36, 0xE8A33D)}})));
    auto host = page();
    auto header = ZQCFrsHeaderView::create({0, 0, 768, 105});
    header->setSubViewDelegate(page_, page_);
    host->addSubview(header);
    header->bindData(info, std::string("1"));
    header->setExtensionData(base::Value());

    // The recommended forums as the header shows them after a like.
    auto list = base::Array::create(
        {base::Value(zqtest::makeRecommend("9001", "旅行")), base::Value(zqtest::makeRecommend("9002", "美食"))});
    // Starts right below the header with height 0; the layout follows from the list handed over
    // next.
    auto recommended = ZQCFrsRecommendHeaderView::create({0, header->frameHeight(), 768, 0}, page_);
    recommended->setRecommentDataAndLayoutWithData(list);
    host->addSubview(recommended);

    // From here on the name hides the fixture's picture() helper, so no further picture can be
    // cached in this test by that name.
    const auto picture = shoot("forum-header");
    EXPECT_EQ(header->signBtn()->currentTitle(), "漏签2天");
    // The header's own background fills its row.
    EXPECT_EQ(picture.argb(700, 20), ZQCResColor::bgLineColorForKey("F").argb32());
    // The forum's name is drawn in the content colour "F".
    const auto name = header->baNameLabel()->convertRectToView(header->baNameLabel()->bounds(), nullptr);
    // Keeps the lowest blue value found in the label's area. Smoothed glyph edges are lighter than
    // the text colour, so only the minimum, reached inside a stroke, can equal it.
    uint32_t darkest = 0xFF;
    for (int y = static_cast<int>(name.y()); y < static_cast<int>(name.maxY()); ++y) {
        for (int x = static_cast<int>(name.x()); x < static_cast<int>(name.maxX()); ++x)
            darkest = std::min(darkest, picture.argb(x, y) & 0xFF);
    }
    EXPECT_EQ(darkest, ZQCResColor::contColorForKey("F").argb32() & 0xFF);

    // Signed in today: the sign button says for how many days in a row.
    auto signedIn = zqtest::makeBarInfo("12", "摄影", true, {"1", "28", "0"});
    // The missed count is now "0", so the same button changes to the streak of 28 days.
    header->bindData(signedIn, std::string("1"));
    recommended->removeFromSuperview();
    shoot("forum-header-signed");
    EXPECT_EQ(header->signBtn()->currentTitle(), "已签到28天");

    auto plain = zqtest::makeBarInfo("13", "一个名字很长很长的吧", false);
    header->bindData(plain, std::nullopt);
    shoot("forum-header-not-liked");
    EXPECT_FALSE(header->likeBtn()->isHidden());
    // This forum has no avatar, so the address from the first binding must be gone.
    EXPECT_FALSE(header->baHeadView()->currentURL());
}

TEST_F(FrsHeaderSnapshotTest, StarHeader) {
    auto star = std::make_shared<ZQCStarInfo>();
    star->head = "http://img.example.com/star.jpg";
    star->top = "http://img.example.com/top.jpg";
    // The star's head is cached under the address for a 142 by 142 picture, while the wide top
    // picture is used under its own address.
    picture(NSStringUtils::imageUrl(star->head, 142, 142), 142, 142, 0xC0587E);
    picture(star->top, 768, 152, 0x6BA5E3);
    star->fans = std::make_shared<ZQCCommonFansItem>();
    auto host = page();
    auto header = ZQCFrsStarHeaderView::create({0, 0, 768, 105}, 3);
    header->setSubViewDelegate(page_, page_);
    host->addSubview(header);
    header->bindStarData(base::Dictionary::create({{"baInfo", base::Value(zqtest::makeBarInfo("12", "歌手", false))},
                                                   {"starInfo", base::Value(star)}}),
                         std::string("0"));
    header->setExtensionData(base::Value());
    shoot("star-header");
    // The frame was created 105 high; after binding it must agree with the height the header
    // reports, which the page relies on to place what comes below.
    EXPECT_EQ(header->frame().height(), header->frameHeight());
}

} // namespace

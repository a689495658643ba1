/*
 * Binds two advert rows and one person row to made-up records, stacks them on a pushed screen,
 * takes one picture and probes it for ink. The pictures go into the memory cache before any row is
 * bound, so the records' addresses can be answered from there. The probes are fixed coordinates
 * built on the start at 64 in showRows and on the height of the first row, so a change to either
 * moves what they look at. The switches and the picture caches are shared by all tests in the
 * program and are therefore reset around each one.
 */
#include "app/cells/ZQCFrsPromotionCell.h"
#include "app/cells/ZQCPersonRelationCell.h"

#include "app/items/ZQCPromotionItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/WidgetTestPictures.h"

#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Bitmap.h"

#include <gtest/gtest.h>

namespace {

// Pictures of the advert and person rows with real fonts, written into
// build/<preset>/snapshots/cells for people to look at; the checks only
// guard what the pictures must show.
class CellListsSnapshotTest : public zqtest::SnapshotTest<zqtest::ScreenTest> {
protected:
    CellListsSnapshotTest() : SnapshotTest("cells") {
        // Starts from empty picture state and sets the two switches before any row is built or
        // measured, so that height and drawing see the same values.
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
        ZQCConfigBridge::setFrsTitleOnStat(2);
        ZQCConfigBridge::setFrsAbstractOnStat(2);
    }
    ~CellListsSnapshotTest() override {
        // Puts back the switches set by the constructor, so that they don't reach the next test in
        // the same program.
        ZQCConfigBridge::resetForTesting();
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
    }

    // The picture an address shows, already in the memory cache.
    static std::string cachedAddress(const std::string& name, int width, int height, uint32_t rgb) {
        // The returned address is also the cache key, so a record has to carry it unchanged to
        // find the picture.
        auto url = "https://pics.example.com/" + name + ".png";
        ZQCWebImageCache::sharedInstance()->storeImage(zqtest::bandedPicture(width, height, rgb), url, false);
        return url;
    }

    // A screen showing `rows` one under the other, each `height` high.
    void showRows(const std::vector<std::pair<std::shared_ptr<ui::View>, double>>& rows) {
        auto screen = ui::ViewController::create();
        push(screen);
        screen->view()->setBackgroundColor(ui::Color::opaqueWhite());
        double top = 64;
        // Each row keeps its own width and takes the given height, and the next one starts where
        // it ends: after a first row of 116 the second starts at 64 + 116 = 180.
        for (const auto& [row, height] : rows) {
            auto frame = row->frame();
            row->setFrame({0, top, frame.width(), height});
            screen->view()->addSubview(row);
            row->setNeedsLayout();
            top += height;
        }
    }

    // Answers true at the first pixel that differs from `background` in any channel, alpha
    // included. The right and bottom edges are left out: {12, 103, 60, 60} reads x 12 to 71 and y
    // 103 to 162. The area must lie inside the picture, as nothing here clips it, and an empty
    // area gives false.
    static bool inked(const ui::Bitmap& picture, const ui::Rect& area, uint32_t background) {
        for (int y = static_cast<int>(area.y()); y < static_cast<int>(area.maxY()); ++y) {
            for (int x = static_cast<int>(area.x()); x < static_cast<int>(area.maxX()); ++x) {
                if (picture.argb(x, y) != background)
                    return true;
            }
        }
        return false;
    }
};

// Builds an advert with a single goods record. The style also picks the description, and the
// picture list is created even when `pictures` is empty, so an app card carries an empty array and
// not null.
std::shared_ptr<ZQCPromotionItem> snapshotAdvert(const std::string& style, const std::string& icon,
                                                 const std::vector<std::string>& pictures) {
    auto goods = std::make_shared<ZQCPromotionGoodsItem>();
    goods->goodsStyle = style;
    goods->appName = "星际农场";
    goods->appDesc = style == "1" ? "种菜、养鸡、开拖拉机，一起来建设你的星际农场吧" : "本周新游推荐：三张截图看懂玩法";
    goods->iconUrl = icon;
    goods->labelVisible = "1";
    goods->threadType = "模拟经营";
    goods->rankLevel = "7";
    goods->threadPicList = base::Array::create();
    for (const auto& picture : pictures)
        goods->threadPicList->add(base::Value(base::Dictionary::create({{"pic", picture}})));
    auto advert = std::make_shared<ZQCPromotionItem>();
    advert->urlType = "2";
    advert->iosUrl = "https://store.example.com/app";
    // Counted back from the program's own clock, so the advert is 600 seconds old whenever the
    // test runs.
    advert->appTime = std::to_string(static_cast<int64_t>(base::Clock::current().unixTime()) - 600);
    advert->goodsInfo = base::Array::create({base::Value(goods)});
    return advert;
}

TEST_F(CellListsSnapshotTest, ForumPageAdvertsAndAPersonRow) {
    auto icon = cachedAddress("icon", 64, 64, 0x46B450);
    std::vector<std::string> shots = {cachedAddress("shot0", 186, 278, 0x3D85E0),
                                      cachedAddress("shot1", 186, 278, 0xFF7F3E),
                                      cachedAddress("shot2", 186, 278, 0x8C5AC8)};
    auto appCard = ZQCFrsPromotionCell::create();
    auto card = snapshotAdvert("1", icon, {});
    appCard->bindData(card);
    auto threePictures = ZQCFrsPromotionCell::create();
    auto game = snapshotAdvert("3", icon, shots);
    threePictures->bindData(game);

    auto person = ZQCPersonRelationCell::ZQCPersonRelationCellForFellow("person");
    auto user = std::make_shared<ZQCUserItem>();
    user->uNameShow = "小鹿乱撞";
    user->uIntro = "喜欢拍照和旅行";
    user->itemSeparatorLocation = 3;
    person->bindData(user, false);

    // The heights are worked out from the same records the rows were bound to, so each row gets
    // the room its own content asks for.
    showRows({{appCard, static_cast<double>(ZQCFrsPromotionCell::cellHeight(card.get()))},
              {threePictures, static_cast<double>(ZQCFrsPromotionCell::cellHeight(game.get()))},
              {person, ZQCPersonRelationCell::kRowHeight}});
    auto picture = shoot("frs-adverts-and-person-row");

    // The app card is expected to be 116 high, which puts the second row at 180 and the probes for
    // its pictures at 280. The number is written out, so a card of another height shows up here as
    // well.
    double second = 64 + 116;
    EXPECT_TRUE(inked(picture, {12, 64 + 39, 60, 60}, 0xFFF2F2F2u)) << "the app card's icon";
    EXPECT_TRUE(inked(picture, {18, second + 100, 93, 100}, 0xFFFFFFFFu)) << "the first of three pictures";
    // 210 lies 192 to the right of the first probe at 18, which is two pictures of 93 and two gaps
    // of 3.
    EXPECT_TRUE(inked(picture, {210, second + 100, 93, 100}, 0xFFFFFFFFu)) << "the third picture";

    // The app card's button keeps a margin at the right: its edge is drawn,
    // not cut by the screen's.
    const auto button = appCard->downloadButton()->convertRectToView(appCard->downloadButton()->bounds(), nullptr);
    EXPECT_LE(button.maxX(), 768 - 12);
    // Compares two pixels of the screen's last column, one level with the button's middle and one
    // 4 above its top. A button running off the screen would colour the first but not the second.
    EXPECT_EQ(picture.argb(767, static_cast<int>(button.midY())), picture.argb(767, static_cast<int>(button.y()) - 4));

    // The person row's message button shows what it does: a bubble's
    // outline, hollow in the middle.
    const auto chat = person->chatButton()->convertRectToView(person->chatButton()->bounds(), nullptr);
    const auto centre = picture.argb(static_cast<int>(chat.midX()), static_cast<int>(chat.midY()) - 2);
    // The low byte of an ARGB value is blue, so the middle must be light there, above 224 of 255.
    EXPECT_GT(centre & 0xFF, 0xE0u) << "the bubble is hollow";
    // The centre's own colour serves as the background, so a pixel that differs in this 3 by 3
    // patch is the outline, whatever shade the hollow part has.
    EXPECT_TRUE(inked(picture, {chat.x() + 16, chat.midY() - 2, 3, 3}, centre)) << "the bubble's left side";

    // The bar's back button speaks the application's language.
    EXPECT_EQ(navigation_->navigationBar()->backButton()->currentTitle(), "返回");
}

} // namespace

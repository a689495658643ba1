/*
 * Fills a thread record with medals, a summary, pictures, a voice note, a place and a like count,
 * binds it to a forum row, and sets an author line with badges under it. Both go into one window
 * and one picture. The picture addresses are made from kHost and cached while the records are
 * being filled, so the views can find them in memory when they are bound. The portrait host
 * setting points below the same host, which lets a record name its portrait by the bare
 * "p-author".
 */
#include "app/cells/CellTestSupport.h"
#include "app/cells/ZQCCellTopView.h"
#include "app/cells/ZQCFrsCell.h"
#include "app/cells/ZQCFrsCellContentView.h"
#include "app/cells/ZQCLevelIconView.h"
#include "app/richtext/ZQCRichTextVoiceButtons.h"
#include "app/items/Content.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsVoiceInfo.h"
#include "app/items/ZQCIconInfo.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/WidgetTestPictures.h"

#include "platform/base/Clock.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

// Pictures of a forum-page thread row and of an author line with every
// badge, with real fonts, written to build/<preset>/snapshots/cells for
// people to look at; the checks only guard what the pictures must show.
class ThreadRowSnapshotTest : public zqtest::SnapshotTest<zqtest::CellTest> {
protected:
    ThreadRowSnapshotTest() : SnapshotTest("cells") {
        // The reset comes first, as it would otherwise undo the host set next. The host followed
        // by "p-author" is the address under which the test caches the portrait.
        ZQCSyncSettings::resetForTesting();
        ZQCSyncSettings::getInstance()->syncData->userBigPhotoHost = std::string(kHost) + "portrait/";
    }
    ~ThreadRowSnapshotTest() override {
        ZQCSyncSettings::resetForTesting();
        ZQCConfigBridge::resetForTesting();
    }

    static constexpr const char* kHost = "http://img.example.com/";

    // Caches a banded picture under the host's `name` and answers its
    // address.
    static std::string picture(const std::string& name, int side, uint32_t rgb) {
        const std::string url = kHost + name;
        ZQCWebImageCache::sharedInstance()->storeImage(zqtest::bandedPicture(side, side, rgb), url, false);
        return url;
    }
    // Three medals, each with a picture of its own colour. The colour's decimal value is part of
    // the name, so 0xE8A33D becomes medal15246141.png and no two share a cache key. A second call
    // stores the same three names again.
    static std::shared_ptr<base::Array> medals() {
        auto list = base::Array::create();
        for (uint32_t rgb : {0xE8A33Du, 0x4FA3E0u, 0x9B59B6u}) {
            auto medal = std::make_shared<ZQCIconInfo>();
            medal->icon = picture("medal" + std::to_string(rgb) + ".png", 30, rgb);
            list->add(medal);
        }
        return list;
    }
};

TEST_F(ThreadRowSnapshotTest, ThreadRowAndAuthorLine) {
    // Set before the row's height is worked out and the record bound, so that both follow the same
    // setting.
    ZQCConfigBridge::setFrsAbstractOnStat(2);
    picture("portrait/p-author", 70, 0x6C8EBF);
    auto thread = std::make_shared<ZQCFrsDataItem>();
    thread->tID = "1001";
    thread->tTitle = "周末一起去爬山吗？路线和装备都在这里";
    thread->tIsGood = base::Number(1);
    thread->tReplyNum = base::Number(128);
    // Ten minutes before the program's clock, so the age shown doesn't depend on when the test
    // runs.
    thread->tLastTimeInt = base::Number(static_cast<int64_t>(base::Clock::current().unixTime()) - 600);
    thread->authorInfo = std::make_shared<ZQCUserItem>();
    thread->authorInfo->uNameShow = "山间小路";
    thread->authorInfo->uPortrait = "p-author";
    thread->authorInfo->uID = "12345";
    thread->authorInfo->userIconInfoArray = medals();
    thread->zshowIcon = base::Array::create({picture("zshow.png", 32, 0xF5C242)});
    thread->favorInfo = std::make_shared<ZQCFavorItem>();
    thread->favorInfo->favorerCount = base::Number(12345);
    thread->favorInfo->favoredByMyself = base::Number(false);
    thread->locaitonItem = std::make_shared<ZQCLocationItem>();
    thread->locaitonItem->name = "香山公园";
    auto summary = std::make_shared<Content>();
    // Chinese, Latin letters and an emoji in one text make the picture show how the fonts work
    // side by side.
    summary->text = "早上八点东门集合，全程大约四个小时。记得带水和干粮，山顶风大，多穿一件外套。"
                    "Photos from last time are below; bring a camera! 😀";
    thread->pContentArray = base::Array::create({summary});
    thread->pMediaArray = base::Array::create();
    // Four pictures, each under its own name, for a row that is expected to show its photo count.
    for (uint32_t rgb : {0x7FB77Eu, 0xE39B6Bu, 0x6BA5E3u, 0xC0C0C0u}) {
        auto media = std::make_shared<Content>();
        media->type = 3;
        media->isNewCDNUrl = true;
        media->src = picture("pic" + std::to_string(rgb) + ".jpg", 186, rgb);
        // Both addresses are the same, so whichever one is loaded is already in the cache.
        media->bigImageUrl = media->src;
        thread->pMediaArray->add(media);
    }
    auto voice = std::make_shared<ZQCFrsVoiceInfo>();
    voice->voiceType = "10";
    voice->voiceTime = "12000";
    voice->voiceMd5 = "0123456789abcdef0123456789abcdef";
    thread->voiceInfo = base::Array::create({voice});

    const double width = static_cast<double>(ZQCScreenWidth());
    // No list is there to size the row, so the test asks for the height of this record and gives
    // it to the cell and to its content view before binding.
    const double height = ZQCFrsCell::tableViewRowHeightForObject(nullptr, thread.get());
    auto cell = ZQCFrsCell::create();
    cell->setFrame({0, 20, width, height});
    cell->contentView()->setFrame({0, 0, width, height});
    cell->setObject(thread);
    show(cell);

    auto author = std::make_shared<ZQCPBTopViewItem>();
    author->nameShow = "楼主的朋友";
    author->profile = "p-author";
    author->time = "12:30";
    author->iUserLevel = "12";
    author->iUserGender = "1";
    author->iFloorNum = "1";
    author->zshowIcon = base::Array::create({picture("zshow2.png", 32, 0xE74C3C)});
    author->userMedals = medals();
    // The row ends at height + 20, so the line starts 20 below it and the two don't overlap in the
    // picture.
    auto line = ZQCCellTopView::create({0, height + 40, width, 60}, true);
    line->setBackgroundColor(ui::Color::opaqueWhite());
    line->bindData(author, 35);
    show(line);

    shoot("thread_row");
    // Each part depends on something put into the records: the voice view on the voice note, the
    // photo count on the four pictures, the level badge on level "12", which lies within the
    // levels 1 to 18 that have a picture.
    EXPECT_FALSE(cell->cellContentView()->voiceView()->isHidden());
    EXPECT_FALSE(cell->cellContentView()->photoCount()->isHidden());
    EXPECT_FALSE(line->levelIconView()->isHidden());
}

} // namespace

/*
 * Checks the rules a promotion cell applies to an advert: which goods entry counts, when the
 * advert is an app download, and what the tag, button and time line say. Two helpers build adverts
 * with an empty or one-entry goods list, and the tests fill in the fields a rule reads before
 * calling the cell's static functions. Two rules also depend on shared state: the time line on the
 * fixture's virtual clock, and the icon and picture switches on the notice settings singleton. The
 * last test makes a real cell through its class's factory to check the tap action.
 */
#include "app/cells/ZQCPromotionCell.h"

#include "app/cells/CellTestSupport.h"
#include "app/cells/ZQCChatTextMeasure.h"
#include "app/database/NoticeConfig.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/settings/ZQCSyncSettings.h"
#include "support/TestEnvironment.h"

#include "platform/base/Clock.h"
#include "platform/ui/text/Font.h"

#include <gtest/gtest.h>

namespace {

// A null `goods` still leaves a goods list, but an empty one. That differs from a plain advert
// whose `goodsInfo` was not created, and the tests check both.
std::shared_ptr<ZQCPromotionItem> advertWith(std::shared_ptr<ZQCPromotionGoodsItem> goods) {
    auto advert = std::make_shared<ZQCPromotionItem>();
    advert->goodsInfo = base::Array::create();
    if (goods)
        advert->goodsInfo->add(base::Value(goods));
    return advert;
}

// Passing std::nullopt gives an entry that exists but has no style.
std::shared_ptr<ZQCPromotionGoodsItem> goodsOfStyle(std::optional<std::string> style) {
    auto goods = std::make_shared<ZQCPromotionGoodsItem>();
    goods->goodsStyle = std::move(style);
    return goods;
}

class PromotionRulesTest : public zqtest::CellTest {};

TEST_F(PromotionRulesTest, OnlyTheFirstGoodsEntryWithAStyleCounts) {
    // The two entries carry different styles, 3 then 1, so a result of 3 shows that neither the
    // last entry nor the smallest style wins. The pointer comparison pins down the same entry.
    auto first = goodsOfStyle("3");
    auto advert = advertWith(first);
    advert->goodsInfo->add(base::Value(goodsOfStyle("1")));
    EXPECT_EQ(ZQCPromotionCell::firstGoods(advert.get()), first);
    EXPECT_EQ(ZQCPromotionCell::goodsStyleOf(advert.get()), 3);

    EXPECT_EQ(ZQCPromotionCell::goodsStyleOf(nullptr), std::nullopt);
    EXPECT_EQ(ZQCPromotionCell::goodsStyleOf(advertWith(nullptr).get()), std::nullopt) << "empty goods list";
    auto none = std::make_shared<ZQCPromotionItem>();
    EXPECT_EQ(ZQCPromotionCell::goodsStyleOf(none.get()), std::nullopt) << "no goods list";
    EXPECT_EQ(ZQCPromotionCell::goodsStyleOf(advertWith(goodsOfStyle(std::nullopt)).get()), std::nullopt);
    EXPECT_EQ(ZQCPromotionCell::goodsStyleOf(advertWith(goodsOfStyle("02")).get()), 2) << "its integer value";
}

TEST_F(PromotionRulesTest, AppDownloadTagAndButtonTexts) {
    struct Case {
        const char* name;
        std::optional<std::string> urlType, iosUrl;
        int64_t style;
        std::optional<std::string> buttonText;
        bool download;
        const char* title;
    };
    // A download needs a `urlType` whose integer value is 2 and a store address that is not empty.
    // The button's own text wins when it has any; otherwise styles 2 and 5 give one fixed title,
    // and style 1 chooses by the download result. The "large picture" row is therefore no
    // download, yet still has the download-now title.
    const Case kCases[] = {
        {"store card", "2", "https://store.example.com/app", 1, std::nullopt, true, "下载"},
        {"integer value", "02", "https://store.example.com/app", 1, "", true, "下载"},
        {"no store address", "2", "", 1, std::nullopt, false, "查看"},
        {"web advert", "1", "https://store.example.com/app", 1, std::nullopt, false, "查看"},
        {"large picture", "1", std::nullopt, 2, std::nullopt, false, "立即下载"},
        {"wide picture", "2", "https://store.example.com/app", 5, std::nullopt, true, "立即下载"},
        {"own title", "2", "https://store.example.com/app", 1, "试玩", true, "试玩"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The style goes in twice, as the entry's string here and as the number passed to
        // `buttonTitle`, so both must come from the same row.
        auto goods = goodsOfStyle(std::to_string(c.style));
        goods->buttonText = c.buttonText;
        auto advert = advertWith(goods);
        advert->urlType = c.urlType;
        advert->iosUrl = c.iosUrl;
        EXPECT_EQ(ZQCPromotionCell::isAppDownload(*advert), c.download);
        EXPECT_EQ(ZQCPromotionCell::buttonTitle(c.style, *goods, *advert), c.title);
    }

    struct TagCase {
        std::optional<std::string> visible, text;
        bool shows;
        const char* shown;
    };
    // "1" and "true" both switch the tag on, while "0" or a missing flag hides it even when there
    // is text. An empty or missing text falls back to the default word.
    const TagCase kTags[] = {{"1", "热门", true, "热门"},
                             {"1", "", true, "推广"},
                             {"true", std::nullopt, true, "推广"},
                             {"0", "热门", false, ""},
                             {std::nullopt, "热门", false, ""}};
    for (const auto& c : kTags) {
        SCOPED_TRACE(c.visible.value_or("missing"));
        ZQCPromotionGoodsItem goods;
        goods.labelVisible = c.visible;
        goods.labelText = c.text;
        EXPECT_EQ(ZQCPromotionCell::showsPromotionTag(goods), c.shows);
        // Rows that hide the tag carry a dummy `shown` value, so their text is not compared.
        if (c.shows) {
            EXPECT_EQ(ZQCPromotionCell::promotionTagText(goods), c.shown);
        }
    }
}

TEST_F(PromotionRulesTest, TimeLineReadsSixtyFourBitSeconds) {
    ZQCPromotionItem advert;
    // Unix time 0 falls on this date only where local time is not behind UTC, so the expectation
    // depends on the time zone the test runs in.
    EXPECT_EQ(ZQCPromotionCell::timeLine(advert), "1970-01-01") << "a missing time is Unix time 0, local";

    // Past 2038 the seconds no longer fit 32 bits; the date stays right.
    auto later = zqtest::localDate(2040, 3, 1, 9, 30);
    // With the clock at 15:00, an advert from 9:30 the same day is five and a half hours old and
    // shows its clock time.
    time_.clock().setAbsoluteTime(zqtest::localDate(2040, 3, 1, 15, 0).absoluteSeconds());
    advert.appTime = std::to_string(static_cast<int64_t>(later.unixSeconds()));
    EXPECT_EQ(ZQCPromotionCell::timeLine(advert), "9:30");
    // Adding 5 h 20 min to 9:30 gives 14:50, ten minutes before the clock's 15:00, which is recent
    // enough for the relative form.
    advert.appTime = std::to_string(static_cast<int64_t>(later.unixSeconds()) + 5 * 3600 + 20 * 60);
    EXPECT_EQ(ZQCPromotionCell::timeLine(advert), "10分钟前");
}

TEST_F(PromotionRulesTest, TextHeightStopsAtTheLineCap) {
    auto font = ui::Font::systemFont(16);
    // Fixed metrics: a wide character is 16 × 16.
    EXPECT_EQ(ZQCChatTextMeasure::calculateSizeForText(std::string_view("一二三"), font, 100, 2).height, 16);
    // A width of 100 holds six characters of 16 points, so fifteen characters need 6 + 6 + 3,
    // three lines or 48 points. The cap of 2 leaves 32, and a cap of 0 below means no limit.
    EXPECT_EQ(ZQCChatTextMeasure::calculateSizeForText(std::string_view("一二三四五六七八九十一二三四五"), font, 100, 2)
                  .height,
              32)
        << "three lines cut to two";
    EXPECT_EQ(ZQCChatTextMeasure::calculateSizeForText(std::string_view("一二三四五六七八九十一二三四五"), font, 100, 0)
                  .height,
              48)
        << "no cap";
    // Empty and absent text both measure as a zero size, not as one blank line.
    EXPECT_EQ(ZQCChatTextMeasure::calculateSizeForText(std::string_view(""), font, 100, 2), ui::Size());
    EXPECT_EQ(ZQCChatTextMeasure::calculateSizeForText(std::nullopt, font, 100, 2), ui::Size());
    // A first character outside the basic plane is measured whole.
    EXPECT_EQ(ZQCChatTextMeasure::calculateSizeForText(std::string_view("😀😀😀😀😀😀😀😀😀😀😀😀"), font, 100, 1).height, 16);
    EXPECT_EQ(ZQCPromotionCell::measuredHeight(std::nullopt, 16, 100, 2), 0);
}

TEST_F(PromotionRulesTest, SwitchesFollowTheNoticeSettings) {
    // The switch functions take no arguments and read this shared object, so the test steers them
    // by writing its fields.
    auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    ASSERT_TRUE(notice);
    struct Case {
        int32_t titleShow, abstractOn, picType;
        bool icon, picture;
    };
    // The picture is expected only where `abstractOn` is 2 and `picType` is 0 together. The icon
    // is expected for `titleShow` 2 and 0, but not for 1.
    const Case kCases[] = {{2, 2, 0, true, true}, {1, 2, 3, false, false}, {0, 1, 0, true, false}};
    for (const auto& c : kCases) {
        notice->titleShow = c.titleShow;
        notice->abstractOnStatus = c.abstractOn;
        notice->noticeShowPicType = c.picType;
        EXPECT_EQ(ZQCPromotionCell::shouldShowAppIcon(), c.icon);
        EXPECT_EQ(ZQCPromotionCell::shouldShowAppImg(), c.picture);
    }
}

TEST_F(PromotionRulesTest, TheActionRunsTheOwnersBlockOnlyWhenSet) {
    // The static cast is not checked at run time; it holds because the factory comes from
    // ZQCPromotionCell's own class object.
    auto cell = std::static_pointer_cast<ZQCPromotionCell>(
        ZQCPromotionCell::cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "advert")));
    // With no block set the call must simply return. The count of 1 below then belongs to the
    // second call.
    cell->openUrl();
    int runs = 0;
    cell->setPromotionCellBlock([&] { ++runs; });
    cell->openUrl();
    EXPECT_EQ(runs, 1);
    cell->bindData(advertWith(goodsOfStyle("1")));
    EXPECT_EQ(cell->promotionItem(), nullptr) << "the base lays nothing out";
}

} // namespace

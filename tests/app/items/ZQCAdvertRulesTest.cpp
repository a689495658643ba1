/*
 * Checks the rules that decide whether an advert may enter a thread list, where it goes, what a
 * tap on it opens and how its card is labelled. makeAdvert builds a promotion item from a few
 * changed fields and threadRows builds the list. placeAdverts merges the two, and rowsText writes
 * the merged list as one line of text to compare.
 */
#include "app/items/ZQCAdvertRules.h"
#include "app/items/ZQCPromotionItem.h"

#include "platform/base/Value.h"

#include <gtest/gtest.h>

namespace {

// The defaults make an advert that can be placed, so a case needs to name only the fields it
// changes. Designated initializers must follow the order of declaration here.
struct AdvertFields {
    const char* id = "ad";
    const char* urlType = "1";
    const char* url = "http://a.example.com";
    const char* iosUrl = "";
    const char* slot = "1";
    size_t cards = 1;
};

std::shared_ptr<ZQCPromotionItem> makeAdvert(const AdvertFields& fields) {
    auto advert = std::make_shared<ZQCPromotionItem>();
    advert->adId = fields.id;
    advert->urlType = fields.urlType;
    advert->url = fields.url;
    advert->iosUrl = fields.iosUrl;
    advert->position = fields.slot;
    advert->goodsInfo = base::Array::create();
    for (size_t i = 0; i < fields.cards; ++i)
        advert->goodsInfo->add(std::make_shared<ZQCPromotionGoodsItem>());
    return advert;
}

std::shared_ptr<base::Array> threadRows(int count) {
    auto rows = base::Array::create();
    for (int i = 0; i < count; ++i)
        rows->add(std::to_string(i));
    return rows;
}

// The list as text: thread rows by their number, adverts by their id.
std::string rowsText(const base::Array& rows) {
    std::string text;
    for (const auto& row : rows) {
        if (!text.empty())
            text += " ";
        // Adverts are tried first; a row that is no advert has to be text, as threadRows makes it.
        if (auto advert = row.objectAs<ZQCPromotionItem>())
            text += *advert->adId;
        else
            text += *row.string();
    }
    return text;
}

TEST(ZQCAdvertRules, PlaceableAdvertsAndTheirTapTargets) {
    using Target = ZQCAdvertRules::TapTarget;
    struct Case {
        const char* name;
        AdvertFields fields;
        bool placeable;
        Target target;
    };
    // Being placeable needs more than a tap target: an advert with no id, no card or a slot below
    // 1 still opens a web view but is not placed. Type 2 opens iosUrl and does not fall back on
    // url, so the store link without its address has no target although url is set.
    const Case kCases[] = {
        {"web page", {}, true, Target::WebView},
        {"store link", {.urlType = "2", .url = "", .iosUrl = "https://s.example.com/app"}, true, Target::System},
        {"store link without its address", {.urlType = "2", .iosUrl = ""}, false, Target::None},
        {"web page without its address", {.url = ""}, false, Target::None},
        {"another url type", {.urlType = "3"}, false, Target::None},
        {"url type absent", {.urlType = ""}, false, Target::None},
        {"no id", {.id = ""}, false, Target::WebView},
        {"no card", {.cards = 0}, false, Target::WebView},
        {"slot 0", {.slot = "0"}, false, Target::WebView},
        {"negative slot", {.slot = "-2"}, false, Target::WebView},
        {"slot that is no number", {.slot = "top"}, false, Target::WebView},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto advert = makeAdvert(c.fields);
        EXPECT_EQ(ZQCAdvertRules::isPlaceable(*advert), c.placeable);
        EXPECT_EQ(ZQCAdvertRules::tapTarget(*advert), c.target);
    }
}

TEST(ZQCAdvertRules, AdvertsGoToTheirSlotsOfTheFirstPage) {
    struct Case {
        const char* name;
        int rows;
        std::vector<AdvertFields> adverts;
        bool firstPage;
        const char* expected;
        size_t placed;
    };
    // Slots count from 1 in the finished list, adverts included: b reaches slot 5 after a has
    // taken slot 3. Inserting b first would let a push it to sixth place, so the received order
    // cannot be used. A taken slot stays with the first advert. With 4 rows, slot 4 still fits
    // while slot 5 is dropped.
    const Case kCases[] = {
        {"slots 3 and 5, received out of order",
         10,
         {{.id = "b", .slot = "5"}, {.id = "a", .slot = "3"}},
         true,
         "0 1 a 2 b 3 4 5 6 7 8 9",
         2},
        {"a second advert for a taken slot",
         10,
         {{.id = "a", .slot = "3"}, {.id = "c", .slot = "3"}},
         true,
         "0 1 a 2 3 4 5 6 7 8 9",
         1},
        {"slot equal to the count goes before the last row", 4, {{.id = "a", .slot = "4"}}, true, "0 1 2 a 3", 1},
        {"slot past the count", 4, {{.id = "a", .slot = "5"}}, true, "0 1 2 3", 0},
        {"an advert that cannot be opened", 4, {{.id = "a", .urlType = "2", .slot = "2"}}, true, "0 1 2 3", 0},
        {"second page", 10, {{.id = "a", .slot = "3"}}, false, "0 1 2 3 4 5 6 7 8 9", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto rows = threadRows(c.rows);
        auto adverts = base::Array::create();
        for (const auto& fields : c.adverts)
            adverts->add(makeAdvert(fields));
        // The rows are changed in place, and the result holds the adverts that found a slot.
        const auto placed = ZQCAdvertRules::placeAdverts(*rows, *adverts, c.firstPage);
        EXPECT_EQ(rowsText(*rows), c.expected);
        EXPECT_EQ(placed.size(), c.placed);
    }
}

// A given text wins over the default label. Without one, the flag chooses the label for 1, while 2
// and 3 give the same label in the cases here.
TEST(ZQCAdvertRules, CardTitlesBadgesAndStyles) {
    EXPECT_EQ(ZQCAdvertRules::buttonTitle(1, "", true), "下载");
    EXPECT_EQ(ZQCAdvertRules::buttonTitle(1, "", false), "查看");
    EXPECT_EQ(ZQCAdvertRules::buttonTitle(2, "", false), "立即下载");
    EXPECT_EQ(ZQCAdvertRules::buttonTitle(3, "", true), "立即下载");
    EXPECT_EQ(ZQCAdvertRules::buttonTitle(3, "试玩", true), "试玩");
    EXPECT_EQ(ZQCAdvertRules::badgeText(""), "推广");
    EXPECT_EQ(ZQCAdvertRules::badgeText("热门"), "热门");
    EXPECT_FALSE(ZQCAdvertRules::showsPictureStrip(2));
    EXPECT_TRUE(ZQCAdvertRules::showsPictureStrip(3));
    // With the flag set, 3 is drawn and 4 is not; without it 5 is still drawn, while 0 and 6 are
    // out of range.
    EXPECT_TRUE(ZQCAdvertRules::drawsStyle(5, false));
    EXPECT_FALSE(ZQCAdvertRules::drawsStyle(4, true));
    EXPECT_TRUE(ZQCAdvertRules::drawsStyle(3, true));
    EXPECT_FALSE(ZQCAdvertRules::drawsStyle(0, false));
    EXPECT_FALSE(ZQCAdvertRules::drawsStyle(6, false));
}

} // namespace

/*
 * Checks how an advert in a reply becomes an item and which identifier it reports. The fill test
 * builds items by class name and compares their printed tree with expected JSON, once with a
 * nested card and once with nothing but an id. The second test builds typed items and asks for
 * their identifier, which depends only on the advert id in these cases.
 */
#include "app/items/ZQCPromotionItem.h"
#include "app/items/ItemTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(PromotionItems, FillEveryFieldFromItsKeyPath) {
    struct Case {
        const char* name;
        const char* reply;
        const char* expected;
    };
    // Numbers are stored as text, so a price of 1.5 becomes "1.5", and thread_pic_list stays a
    // list of strings. An empty label_text is kept as an empty string, whereas a key missing from
    // the reply is left out of the tree, as the second row shows. isNewAd and promotionItemHeight
    // are printed in both rows because they hold plain defaults, not reply values.
    static const Case kCases[] = {
        {"advert with a card",
         R"({"id": 123, "name": "n", "url_type": 2, "url": "http://a.example", "ios_url": "http://s.example/app",
             "pos_name": "3", "first_name": "f", "second_name": "s", "cpid": 9, "abtest": "b", "strategy_reason": "r",
             "price": 1.5, "advert_type": 1, "plan_id": 77, "user_id": 88, "verify": "v", "ext_info": "e",
             "app_time": 5,
             "goods_info": [{"id": 1, "user_name": "app", "user_portrait": "http://i.example/i.png",
                             "thread_title": "t", "thread_pic": "http://i.example/p.png", "goods_style": 2,
                             "thread_pic_list": ["a", "b", "c"], "label_visible": 1, "label_text": "",
                             "rank_level": 4, "thread_type": 1, "button_text": "go", "card_desc": "d",
                             "card_tag": "g"}]})",
         R"({"@class": "ZQCPromotionItem", "adId": "123", "adName": "n", "urlType": "2", "url": "http://a.example",
             "iosUrl": "http://s.example/app", "position": "3", "adFirstName": "f", "adSecondName": "s",
             "cpId": "9", "adTest": "b", "strategyReason": "r", "adPrice": "1.5", "adType": "1", "planId": "77",
             "advertiserId": "88", "adVerify": "v", "extInfo": "e", "appTime": "5",
             "goodsInfo": [{"@class": "ZQCPromotionGoodsItem", "goodsId": "1", "appName": "app",
                            "iconUrl": "http://i.example/i.png", "appDesc": "t", "imgUrl": "http://i.example/p.png",
                            "goodsStyle": "2", "threadPicList": ["a", "b", "c"], "labelVisible": "1",
                            "labelText": "", "rankLevel": "4", "threadType": "1", "buttonText": "go",
                            "cardDesc": "d", "cardTag": "g"}],
             "isNewAd": false, "promotionItemHeight": 0})"},
        {"advert without cards", R"({"id": "1"})",
         R"({"@class": "ZQCPromotionItem", "adId": "1", "isNewAd": false, "promotionItemHeight": 0})"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        base::Value actual = zqtest::filledTree("ZQCPromotionItem", c.reply);
        // The printed tree is added to the failure message, since a mismatch could be in any of
        // the nested fields.
        EXPECT_EQ(actual, zqtest::json(c.expected)) << actual.description();
    }
}

TEST(PromotionItems, GuidIsTheAdvertIdWhenItHasOne) {
    struct Case {
        const char* reply;
        std::optional<std::string> guid;
    };
    // A numeric id yields the same kind of text as a string id. An empty id counts as no id, so
    // the result is nullopt rather than an empty string that several adverts could share.
    const Case kCases[] = {
        {R"({"id": 123})", "123"},
        {R"({"id": "a1"})", "a1"},
        {R"({"id": ""})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(ZQCBaseItem::initWithData<ZQCPromotionItem>(zqtest::json(c.reply))->getGUID(), c.guid);
    }
}

} // namespace

/*
 * Builds thread page data in memory and turns a list of rows back into a short string, so that a
 * test can write both its input and its expectation as text. answer() makes a page from floor
 * numbers such as "1 2 3", using words() and floor(); advert() makes the promotion items that may
 * stand between floors. rows() goes the other way and gives the order of a list or of a model's
 * current list.
 */
#pragma once

#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/thread/ZQCPBModel.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace threadtest {

// Splits at whitespace. Repeated, leading and trailing blanks give no empty words, and a blank
// text gives an empty list.
inline std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// A floor from its number: post id and floor number are both the number, so
// "1" is the thread's opening post.
inline std::shared_ptr<ZQCPBCellItem> floor(const std::string& number, const std::string& text = "楼层内容") {
    // The author id "7" is also the floorOwnerId that answer() sets, so these floors count as
    // written by the thread's author.
    auto item = std::make_shared<ZQCPBCellItem>();
    item->iPostID = number;
    item->iFloorNum = number;
    item->iTime = "1700000000";
    item->uIdAuthor = "7";
    item->authorInfo = std::make_shared<ZQCUserItem>();
    item->authorInfo->uID = "7";
    item->authorInfo->uNameShow = "楼主";
    item->contentArray = base::Array::create({base::Value(base::Dictionary::create({{"type", "0"}, {"text", text}}))});
    return item;
}

// Without goods, goodsInfo stays unset rather than becoming an empty array.
inline std::shared_ptr<ZQCPromotionItem> advert(const std::string& id, const std::string& position,
                                                bool withGoods = true, const std::string& urlType = "1") {
    auto item = std::make_shared<ZQCPromotionItem>();
    item->adId = id;
    item->urlType = urlType;
    item->url = "https://www.example.com/ad/" + id;
    item->position = position;
    if (withGoods)
        item->goodsInfo = base::Array::create({base::Value("goods")});
    return item;
}

// A thread page answer: its floors by number, its page and paging flags.
inline std::shared_ptr<ZQCPBListItem> answer(const std::string& floors, int page = 1, int totalPage = 3,
                                             bool hasMore = true, bool hasPrev = false) {
    // Numbers and flags are stored as strings, so page 2 becomes "2" and a true flag "1". The
    // defaults describe the first of three pages, with more to come and nothing before it.
    auto item = std::make_shared<ZQCPBListItem>();
    item->items = base::Array::create();
    for (const auto& number : words(floors))
        item->items->add(base::Value(floor(number)));
    item->currentPage = std::to_string(page);
    item->totalPage = std::to_string(totalPage);
    item->isHasNext = hasMore ? "1" : "0";
    item->isHasPrev = hasPrev ? "1" : "0";
    item->threadId = "900";
    item->floorOwnerId = "7";
    item->postTitle = "主题";
    return item;
}

// The rows as tokens: a floor's post id, "ad:<id>" for an advert.
inline std::string rows(const std::shared_ptr<base::Array>& list) {
    // Floor 1, advert a and floor 2 give "1 ad:a 2". An entry of another kind shows as "?", so it
    // can't go unnoticed in a comparison. A null list gives the same empty string as a list
    // without entries.
    std::string out;
    if (!list)
        return out;
    for (const auto& entry : *list) {
        std::string token = "?";
        if (auto item = entry.objectAs<ZQCPBCellItem>())
            token = item->iPostID.value_or("");
        else if (auto ad = entry.objectAs<ZQCPromotionItem>())
            token = "ad:" + ad->adId.value_or("");
        out += (out.empty() ? "" : " ") + token;
    }
    return out;
}

// A model that has no page yet also gives an empty string, so this can't tell "not loaded" from
// "loaded without rows".
inline std::string rows(const ZQCPBModel& model) {
    return model.pbListItem() ? rows(model.pbListItem()->items) : std::string();
}

} // namespace threadtest

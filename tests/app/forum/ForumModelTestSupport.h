/*
 * Builds forum page answers from short token strings and turns lists of rows back into such
 * strings, so that a test can state its input and check a whole list as one line of text. A string
 * such as "T1 t2 L3" is split at its blanks, each token becomes a thread item, and the list goes
 * into an answer with or without a page record. In the other direction each row is read by its
 * type and flags. The activity mark is lost on the way back: "A4" goes in and "t4" comes out.
 */
#pragma once

#include "app/forum/ZQCFrsModel.h"

#include "app/items/Content.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsFeedInfo.h"
#include "app/items/ZQCPromotionItem.h"

#include "platform/base/StringUtils.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace forumtest {

// A thread from a token: its id, led by "T" for a pinned thread, "M" for a
// member-pinned one, "L" for a live one, "A" for an activity, "t" for none.
inline std::shared_ptr<ZQCFrsDataItem> thread(const std::string& token) {
    auto item = std::make_shared<ZQCFrsDataItem>();
    // Everything after the first character is the id, so "T12" gives id "12" and title "title
    // T12". The token must not be empty, since substr(1) throws on an empty string; words() yields
    // no empty tokens.
    item->tID = token.substr(1);
    item->tTitle = "title " + token;
    switch (token[0]) {
    case 'T':
        item->tIsTop = base::Number(1);
        break;
    case 'M':
        item->tIsMemberTop = base::Number(1);
        break;
    case 'L':
        item->tIsLive = base::Number(1);
        break;
    case 'A':
        item->tIsActivity = base::Number(1);
        break;
    default:
        break;
    }
    return item;
}

// Splits at white space of any length, so extra blanks between tokens do no harm and an empty text
// gives an empty list.
inline std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

inline std::shared_ptr<base::Array> threads(const std::string& tokens) {
    auto list = base::Array::create();
    for (const auto& token : words(tokens))
        list->add(base::Value(thread(token)));
    return list;
}

inline std::shared_ptr<ZQCFrsBarInfo> forumInfo(const std::string& name, const std::string& id = "81570") {
    auto info = std::make_shared<ZQCFrsBarInfo>();
    info->barName = name;
    info->barId = id;
    return info;
}

// A page answer: its threads, the further ids, its page number (0 for no
// page record).
inline std::shared_ptr<ZQCFrsDataListItem> pageAnswer(const std::string& tokens, const std::string& ids = "",
                                                      int page = 1, const std::string& forum = "天气") {
    auto answer = std::make_shared<ZQCFrsDataListItem>();
    answer->threadList = threads(tokens);
    answer->threadIdList = base::Array::create();
    for (const auto& id : words(ids))
        answer->threadIdList->add(base::Value(id));
    // Page 0 leaves the page record unset. Otherwise the total is 3 and more pages are promised
    // whatever the number, while hasPre turns to "1" from page 2 on.
    if (page > 0) {
        answer->page = std::make_shared<ZQCFrsPage>();
        answer->page->currentPage = std::to_string(page);
        answer->page->totalPage = "3";
        answer->page->hasMore = "1";
        answer->page->hasPre = page > 1 ? "1" : "0";
    }
    answer->barInfo = forumInfo(forum);
    return answer;
}

// A thread-list answer: threads only.
inline std::shared_ptr<ZQCFrsDataListItem> moreAnswer(const std::string& tokens) {
    // Unlike in pageAnswer, the id list, the page record and the forum info are left as the item's
    // constructor made them.
    auto answer = std::make_shared<ZQCFrsDataListItem>();
    answer->threadList = threads(tokens);
    return answer;
}

inline std::shared_ptr<ZQCPromotionItem> advert(const std::string& id, const std::string& position,
                                                bool withGoods = true) {
    auto item = std::make_shared<ZQCPromotionItem>();
    item->adId = id;
    item->urlType = "1";
    item->url = "https://www.example.com/ad/" + id;
    item->position = position;
    // Without goods the field is left as constructed instead of getting an empty array.
    if (withGoods)
        item->goodsInfo = base::Array::create({base::Value("goods")});
    return item;
}

// The rows as tokens: a thread's id with its pin mark ("T2", "M3"), "ad:<id>"
// for an advert, "feed" for the recommended-forums block.
inline std::string rowTokens(const std::shared_ptr<base::Array>& rows) {
    std::string out;
    // A null list reads as the empty string, just as an empty list does.
    if (!rows)
        return out;
    for (const auto& row : *rows) {
        // The question mark stays for a row of none of the types tried below, so an unexpected row
        // shows up in the comparison.
        std::string token = "?";
        if (auto item = row.objectAs<ZQCFrsDataItem>()) {
            auto set = [](const std::optional<base::Number>& flag) {
                return flag && flag->boolValue();
            };
            // The first flag set wins: a thread both member-pinned and pinned reads as "M". A flag
            // that is present but zero counts as not set.
            const char mark = set(item->tIsMemberTop) ? 'M' : set(item->tIsTop) ? 'T' : set(item->tIsLive) ? 'L' : 't';
            token = mark + item->tID.value_or("");
        } else if (auto ad = row.objectAs<ZQCPromotionItem>()) {
            token = "ad:" + ad->adId.value_or("");
        } else if (row.objectAs<ZQCFrsFeedInfo>()) {
            token = "feed";
        }
        out += (out.empty() ? "" : " ") + token;
    }
    return out;
}

inline std::string joinedIds(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids)
        out += (out.empty() ? "" : " ") + id;
    return out;
}

} // namespace forumtest

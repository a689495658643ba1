#pragma once

#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

// One hot thread of a forum on the forum detail screen. After a fill it joins
// the plain-text parts of its abstract; its two layout heights are archived
// with it.
class ZQCBarDetailHotThread : public ZQCBaseItem {
public:
    std::optional<std::string> tid;
    std::optional<std::string> title;
    std::optional<std::string> replyNum;
    // Only JSON replies carry these two.
    std::optional<std::string> viewNum;
    std::optional<std::string> lastTime;
    std::optional<std::string> lastTimeInt;
    // The abstract's element dictionaries.
    std::shared_ptr<base::Array> abstracts;
    std::optional<std::string> abstractContent;
    // Measured by the screen; 0 until then.
    double titleHeight = 0;
    double abstractHeight = 0;

    // Joins the texts of the plain-text (type 0) elements.
    void handleDataAfterParse() override;

    // The heights travel as single-precision floats.
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    void initWithCoder(const base::KeyedUnarchiver& coder) override;

    BASE_MAPPING_RULES({
        {"tid", "tid"},
        {"title", "title"},
        {"replyNum", "reply_num"},
        {"viewNum", "view_num"},
        {"lastTime", "last_time"},
        {"lastTimeInt", "last_time_int"},
        {"abstracts", "abstract"},
    })
    BASE_OBJECT(ZQCBarDetailHotThread, ZQCBaseItem, tid, title, replyNum, viewNum, lastTime, lastTimeInt, abstracts,
                abstractContent, titleHeight, abstractHeight)
};

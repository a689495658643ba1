#pragma once

#include "app/forumheader/ZQCFrsHeaderController.h"
#include "app/forumheader/ZQCRecommendHeaderViewDelegate.h"

#include "app/items/ZQCCommonSignInfoItem.h"
#include "app/items/ZQCCommonSignUserItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCRecommendItem.h"
#include "app/services/ZQCAntiStat.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zqtest {

// The forum page as the header sees it: writes down what it is told.
class RecordingHeaderPage : public ZQCFrsHeaderController, public ZQCRecommendHeaderViewDelegate {
public:
    std::shared_ptr<ui::ViewController> headerViewController() const override { return screen; }
    std::shared_ptr<ZQCAntiStat> antiStat() const override { return anti; }
    bool isAboveForumSquare() const override { return aboveSquare; }
    // The answers… methods tell the header whether the page takes the matching call. Three are
    // fixed to true; the ones for star activities and opening forums follow flags, so a test can
    // play a page without them.
    bool answersIntoBarDetail() const override { return true; }
    void intoBarDetail() override { calls.push_back("intoBarDetail"); }
    // Only the fact of the call is noted; the module handed over is dropped.
    void signSuccessUpDateFrsModelWith(const ZQCFrsCommitModule&) override { calls.push_back("signUpdate"); }
    bool answersGroupCellClick() const override { return true; }
    void groupCellClick() override { calls.push_back("groupCellClick"); }
    bool answersTicketViewClick() const override { return true; }
    void ticketViewClick() override { calls.push_back("ticketViewClick"); }
    bool answersStarActivityLinks() const override { return opensStarActivities; }
    void recommendHeaderViewHidden() override { calls.push_back("recommendHeaderViewHidden"); }
    bool answersGotoFRS() const override { return opensForums; }
    void gotoFRS(const std::string& name) override { calls.push_back("gotoFRS:" + name); }
    void attentionFRSWithItem(const std::shared_ptr<ZQCRecommendItem>& item) override {
        // A null item and an item without an id both give "attention:", so the entry alone does
        // not tell them apart.
        calls.push_back("attention:" + (item ? item->forumId.value_or("") : std::string()));
    }

    // Null until a test sets it, so by default the header gets no controller from the page.
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ZQCAntiStat> anti = std::make_shared<ZQCAntiStat>();
    bool aboveSquare = false;
    bool opensForums = true;
    // Only the older forum page opens star activities.
    bool opensStarActivities = true;
    // Entries stay in call order and are not cleared here, so a test that reuses the page sees the
    // earlier ones too.
    std::vector<std::string> calls;
};

// The values are text, as in the reply, and an unset one means the reply lacked it. {"1", "28",
// "2"} reads as signed in, 28 days in a row, 2 missed.
struct SignState {
    std::optional<std::string> isSignIn;
    std::optional<std::string> continuous;
    std::optional<std::string> missed;
};

// A forum info as the forum-page reply gives it.
inline std::shared_ptr<ZQCFrsBarInfo> makeBarInfo(const std::string& id = "12", const std::string& name = "电影",
                                                  bool liked = false, const SignState& sign = {}) {
    auto info = std::make_shared<ZQCFrsBarInfo>();
    info->barId = id;
    info->barName = name;
    info->islike = base::Number(liked ? 1 : 0);
    info->member_num = "123456";
    info->post_num = "7890";
    info->level_name = "初级粉丝";
    info->level_id = "3";
    info->cur_score = "10";
    info->levelup_score = "20";
    // One given value is enough to build the sign info, and the others then stay unset. With the
    // default state signInInfo remains null, which is the case of a forum without any sign data.
    if (sign.isSignIn || sign.continuous || sign.missed) {
        info->signInInfo = std::make_shared<ZQCCommonSignInfoItem>();
        info->signInInfo->userInfo = std::make_shared<ZQCCommonSignUserItem>();
        info->signInInfo->userInfo->isSignIn = sign.isSignIn;
        info->signInInfo->userInfo->cSignNum = sign.continuous;
        info->signInInfo->userInfo->missSignNum = sign.missed;
    }
    return info;
}

// Each recommendation starts as not liked ("0").
inline std::shared_ptr<ZQCRecommendItem> makeRecommend(const std::string& id, const std::string& name) {
    auto item = std::make_shared<ZQCRecommendItem>();
    item->forumId = id;
    item->forumName = name;
    item->isLike = "0";
    item->memberCount = "10000";
    item->postNum = "9999";
    return item;
}

} // namespace zqtest

/*
 * Builds the parameters of the ban-reason and ban requests and turns their answers into state the
 * owner reads. Both request methods check their input, note the kind of request in actionType_,
 * hand the call to the base class and show the progress HUD. handleUnParsedData takes the error
 * code from either answer, then uses actionType_ to tell whether the answer may also carry
 * reasons.
 */
#include "app/thread/ZQCManagerViewModel.h"

#include "app/thread/ZQCPBTexts.h"

#include "app/widgets/ZQCProgressHUD.h"

#include <initializer_list>

// The defaults give the page reasons to offer before the server answers, and also when the answer
// brings no usable list.
ZQCManagerViewModel::ZQCManagerViewModel()
    : reasonList_{"辱骂吧务，对吧务工作造成干扰，给予封禁处罚。", "恶意刷屏、挖坟、水贴、抢楼，给予封禁处罚。",
                  "大量散布广告，发表交易贴，屡教不改，给予封禁处罚。", "人身攻击、地域歧视、言论不雅，给予封禁处罚。",
                  "发布政治贴、色情贴，此处不宜，给予封禁处罚。"} {
    setShowToastOnError(false);
    setShowToastOnInternetNotAccessible(true);
}

ZQCManagerViewModel::~ZQCManagerViewModel() = default;

std::shared_ptr<ZQCManagerViewModel> ZQCManagerViewModel::create() {
    return std::shared_ptr<ZQCManagerViewModel>(new ZQCManagerViewModel());
}

void ZQCManagerViewModel::loadPrisonReasonListWithFid(const std::optional<std::string>& forumID) {
    if (!ZQCPBTexts::filled(forumID))
        return;
    // Set before the load starts, because handleUnParsedData relies on it to read the answer as a
    // reason list.
    actionType_ = kReasonList;
    ZQCBaseModel::loadInner(kReasonListPath, base::Dictionary::create({{"forum_id", *forumID}}));
    ZQCProgressHUD::show();
}

void ZQCManagerViewModel::commitPrisonWithDay(
    const std::optional<std::string>& day, const std::optional<std::string>& forumId,
    const std::optional<std::string>& ntn, const std::optional<std::string>& reason,
    const std::optional<std::string>& userName, const std::optional<std::string>& fourmName,
    const std::optional<std::string>& zqs, const std::optional<std::string>& tid,
    const std::optional<std::string>& pid) {
    // The loop goes over pointers, so no optional is copied. One unfilled value returns before
    // actionType_ changes or a request starts, which also makes the dereferences below valid.
    for (const auto* value : {&day, &forumId, &ntn, &reason, &userName, &fourmName, &zqs, &tid, &pid})
        if (!ZQCPBTexts::filled(*value))
            return;
    actionType_ = kCommitPrison;
    ZQCBaseModel::loadInner(kCommitPrisonPath, base::Dictionary::create({{"day", *day},
                                                                         {"fid", *forumId},
                                                                         {"ntn", *ntn},
                                                                         {"reason", *reason},
                                                                         {"un", *userName},
                                                                         {"word", *fourmName},
                                                                         {"zqs", *zqs},
                                                                         {"z", *tid},
                                                                         {"post_id", *pid}}));
    ZQCProgressHUD::show();
}

void ZQCManagerViewModel::handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) {
    if (!data)
        return;
    const base::Value& code = data->lookup("error_code");
    // The code may come as text or as a number and is kept as text: "0" and 0 both give "0".
    // Another type, or no code, clears the former value.
    errorNum_ = code.string()     ? std::optional(*code.string())
                : code.isNumber() ? std::optional(std::to_string(code.int64Value()))
                                  : std::nullopt;
    // A ban's answer stops here with its error number stored and the reasons untouched.
    if (actionType_ != kReasonList)
        return;
    const auto reasons = data->lookup("reason").arrayView();
    if (!reasons || reasons->empty())
        return;
    // Entries that are not text are dropped and the rest keep their order: "a", 5, "b" gives "a",
    // "b".
    std::vector<std::string> list;
    for (const auto& entry : *reasons)
        if (const auto* text = entry.string())
            list.push_back(*text);
    // If no entry was text, the former reasons stay instead of leaving the page with none.
    if (!list.empty())
        reasonList_ = std::move(list);
}

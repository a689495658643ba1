// Like and sign-in from the forum header: the requests, their answers and
// what they change.
#include "app/forumheader/ZQCFrsHeaderController.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forumheader/ZQCFrsLevelView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/models/ZQCFrsCommitModule.h"
#include "app/request/ZQCModelErrors.h"
#include "app/services/ZQCAntiStat.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCStatusHUD.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"

#include <cmath>

namespace {

constexpr int32_t kActionStatType = 2;

// Texts pass through unchanged and whole numbers become plain digits, so 7 gives "7". A double
// goes through std::to_string and keeps six decimals, so 1.5 gives "1.500000". Other kinds of
// value give nullopt, which callers take as "not supplied".
std::optional<std::string> textOf(const base::Value& value) {
    if (const auto* text = value.string())
        return *text;
    if (value.isNumber())
        return value.isDouble() ? std::to_string(value.doubleValue()) : std::to_string(value.int64Value());
    return std::nullopt;
}

double scoreValue(const std::optional<std::string>& text) {
    return text ? base::doubleValue(*text) : 0;
}

// Gives an empty text when there is no error or when its "errmsg" is not a text, so callers can
// pass the result straight to the HUD.
std::string errorMessageOf(const ZQCFrsCommitModule& model) {
    const auto message = model.error() ? model.error()->userInfoValue("errmsg") : base::Value();
    const auto* text = message.string();
    return text ? *text : std::string();
}

// The function-local static is built on first use, so the check can be installed or asked for at
// any point of start-up. It is returned by reference because the setter assigns through it; until
// then it holds an empty function.
ZQCFrsHeaderView::VisitorRegistration& headerVisitorRegistration() {
    static ZQCFrsHeaderView::VisitorRegistration check;
    return check;
}

} // namespace

// Replaces the check for all headers at once. Installing an empty function brings back the plain
// visitor-mode test in visitorGoesToRegister().
void ZQCFrsHeaderView::setVisitorRegistration(VisitorRegistration check) {
    headerVisitorRegistration() = std::move(check);
}

bool ZQCFrsHeaderView::visitorGoesToRegister() {
    if (const auto& check = headerVisitorRegistration())
        return check();
    // Without the tab bar a visitor still sends nothing.
    return ZQCAccountSettings::sharedSettings()->isVisitorMode();
}

// The login is only scheduled here, so a caller has to stop on false. The pressed action is not
// resumed after the login; the user presses again.
bool ZQCFrsHeaderView::checkAccountForAction() {
    if (!ZQCAccountSettings::checkLogin()) {
        base::RunLoop::main().performAfter(kLoginDelay, [] { ZQCAccountSettings::sharedSettings()->showLogin(); });
        return false;
    }
    return true;
}

void ZQCFrsHeaderView::doLike() {
    if (visitorGoesToRegister())
        return;
    auto page = controller();
    // Logged before the login check, so a logged-out press counts too, while one stopped by the
    // visitor check does not.
    if (page && page->isAboveForumSquare())
        ZQCNewStatisticLogService::sharedInstance()->logStat("square_frs_focus", kActionStatType);
    if (!checkAccountForAction() || !barInfo_)
        return;
    if (likeCommitModel_)
        likeCommitModel_->cancel();
    // The answer can arrive after the header is gone, so the callback holds it weakly and then
    // does nothing. Both outcomes turn the button's touches back on before the state is updated.
    likeCommitModel_ = ZQCFrsCommitModule::initWithBlock([weak = base::weakFrom(*this)](bool succeeded) {
        auto self = weak.lock();
        if (!self)
            return;
        self->likeBtn_->setUserInteractionEnabled(true);
        if (succeeded)
            self->successLike();
        else
            self->failedLike();
    });
    const auto& account = *ZQCAccountSettings::sharedSettings();
    likeCommitModel_->getLikeFromFrsWithFid(barInfo_->barId, account.getUserName(), account.getUserZQS(),
                                            barInfo_->barName, std::string(kLikeSourceType));
    // Stays off while the request runs; the callback above is what turns it on again.
    likeBtn_->setUserInteractionEnabled(false);
}

void ZQCFrsHeaderView::successLike() {
    // Remembered because the call below may set isLike_. Only the change from not liked to liked
    // is announced, so a repeated answer posts nothing. An answer with the already-liked code also
    // makes that change and is announced.
    const bool wasLiked = isLike_;
    successLikeWithUNoNotification();
    if (!wasLiked && isLike_)
        base::NotificationCenter::defaultCenter().post(kLikeForumsInfoUpdateNotification, getlikeForumItemInfo());
}

// Shared by both ways the code can arrive: inside a delivered answer and as the error of a failed
// request. Returns false and changes nothing for other codes.
bool ZQCFrsHeaderView::handleAlreadyLiked(int64_t code) {
    if (code != kAlreadyLikedCode)
        return false;
    // The service already counts the user as a member of this forum.
    isLike_ = true;
    if (barInfo_)
        barInfo_->islike = base::Number(1);
    // Runs after isLike_ is set, because it shows the not-liked area while the flag is still
    // false.
    likeSuccessWhetherSign(isSign_);
    return true;
}

void ZQCFrsHeaderView::successLikeWithUNoNotification(const std::shared_ptr<ZQCLikeForumItem>& liked) {
    // Makes repeated calls harmless: once the header is liked, neither a late answer nor a
    // notification applies a second time.
    if (isLike_ || !barInfo_)
        return;
    // A like of another forum (one of the recommendations) says nothing
    // about this one.
    if (liked && liked->forumId != barInfo_->barId)
        return;
    const auto answer = likeCommitModel_ ? likeCommitModel_->likeItem() : nullptr;
    // The stored answer may belong to a forum bound earlier, so the "fid" the request was sent
    // with must match the forum shown now. Otherwise the answer is ignored and only `liked` can
    // change the state.
    const bool ownAnswer = answer && likeCommitModel_->params() &&
                           likeCommitModel_->params()->get("fid").stringOr() == barInfo_->barId.value_or("");
    if (!ownAnswer) {
        if (!liked)
            return;
        // Liked elsewhere: take the state without another request.
        isLike_ = true;
        barInfo_->islike = base::Number(1);
        showLikeArea(true, levelRecordOfBarInfo());
        return;
    }
    if (auto parent = superview())
        parent->setUserInteractionEnabled(true);
    // A missing error code counts as success.
    const int64_t code = answer->errorCode ? answer->errorCode->int64Value() : 0;
    if (code != 0) {
        // The result is not needed: the service's message is shown for every non-zero code, even
        // when the code turned the header to liked.
        handleAlreadyLiked(code);
        ZQCProgressHUD::showErrorWithStatus(answer->errMsg.value_or(""));
        return;
    }
    ZQCProgressHUD::dismiss();
    isLike_ = true;
    barInfo_->islike = base::Number(1);
    likeSuccessWhetherSign(isSign_);
    // Each value is taken over only when the answer carries it, so a partial answer leaves the
    // other values of the forum info as they were.
    if (answer->info) {
        if (auto score = textOf(answer->info->get("cur_score")))
            barInfo_->cur_score = score;
        // The level the like answered with stays when the page binds the
        // forum info again, instead of the level from before the like.
        if (auto name = textOf(answer->info->get("level_name")))
            barInfo_->level_name = name;
        if (auto level = textOf(answer->info->get("level_id")))
            barInfo_->level_id = level;
        if (auto next = textOf(answer->info->get("levelup_score")))
            barInfo_->levelup_score = next;
    }
}

void ZQCFrsHeaderView::likeSuccessWhetherSign(bool signedIn) {
    if (signedIn)
        signBtn_->setEnabled(true);
    if (!isLike_) {
        showLikeArea(false, nullptr);
        return;
    }
    auto record = base::Dictionary::create();
    const auto answer = likeCommitModel_ ? likeCommitModel_->likeItem() : nullptr;
    if (!isStarBar() && answer && answer->info) {
        // Copying stops at the first missing key, so the order of the list matters: an answer
        // without "level_id" yields a record with "level_name" alone, even if it has both scores.
        for (const char* key : {"level_name", "level_id", "cur_score", "levelup_score"}) {
            const auto value = answer->info->get(key);
            if (!value)
                break;
            record->set(key, value);
        }
    } else {
        // The star header, and an answer without level values, show the
        // forum info's level.
        record = levelRecordOfBarInfo();
    }
    showLikeArea(true, record);
    // The record is captured with the callback, so the toast names the level of this like even if
    // the forum info changes during the delay. If the header is gone by then, no toast appears.
    base::RunLoop::main().performAfter(kLikeToastDelay, [weak = base::weakFrom(*this), record] {
        if (auto self = weak.lock())
            self->showLikeToast(record);
    });
}

void ZQCFrsHeaderView::showLikeToast(const std::shared_ptr<base::Dictionary>& levelRecord) {
    // A missing record or a level name that is not a text still shows the toast, with an empty
    // name.
    const auto name = levelRecord ? levelRecord->get("level_name") : base::Value();
    ZQCStatusHUD::showFrsLikeToastWithUserEnable(true, name.isString() ? name.stringOr() : std::string());
}

void ZQCFrsHeaderView::failedLike() {
    if (auto parent = superview())
        parent->setUserInteractionEnabled(true);
    const auto code = likeCommitModel_ ? errorNumberOf(likeCommitModel_->error()).value_or(0) : 0;
    // No error number means nothing is reported. A non-zero one also proves that likeCommitModel_
    // exists, which the dereference below relies on.
    if (code == 0)
        return;
    handleAlreadyLiked(code);
    ZQCProgressHUD::showErrorWithStatus(errorMessageOf(*likeCommitModel_));
}

std::shared_ptr<ZQCLikeForumItem> ZQCFrsHeaderView::getlikeForumItemInfo() const {
    // The item is of use only with both id and name, so null is returned without them. The sign-in
    // path then posts nothing, while successLike() passes the null on as the notification's
    // object.
    if (!barInfo_ || !barInfo_->barId || !barInfo_->barName)
        return nullptr;
    auto item = std::make_shared<ZQCLikeForumItem>();
    item->forumId = barInfo_->barId;
    item->barImage = barInfo_->avatar;
    const auto signInfo = barInfo_->signInInfo ? barInfo_->signInInfo->userInfo : nullptr;
    item->signFlag = signInfo ? signInfo->isSignIn : std::nullopt;
    item->forumName = barInfo_->barName;
    item->levelId = barInfo_->level_id;
    return item;
}

void ZQCFrsHeaderView::doSign() {
    // Logged before all checks, so presses by visitors and logged-out users are counted as well.
    ZQCNewStatisticLogService::sharedInstance()->logStat("consume_11", kActionStatType);
    if (visitorGoesToRegister() || !checkAccountForAction() || !barInfo_)
        return;
    if (commitModel_)
        commitModel_->cancel();
    // Works like the callback in doLike(): a weak hold on the header, and the button's touches
    // come back before the outcome is handled.
    commitModel_ = ZQCFrsCommitModule::initWithBlock([weak = base::weakFrom(*this)](bool succeeded) {
        auto self = weak.lock();
        if (!self)
            return;
        self->signBtn_->setUserInteractionEnabled(true);
        if (succeeded)
            self->sucessSign();
        else
            self->failedSign();
    });
    const auto& account = *ZQCAccountSettings::sharedSettings();
    commitModel_->getSignWithFid(account.getUserUID(), account.getUserZQS(), barInfo_->barName, barInfo_->barId);
    signBtn_->setUserInteractionEnabled(false);
}

void ZQCFrsHeaderView::sucessSign() {
    if (auto parent = superview())
        parent->setUserInteractionEnabled(true);
    const auto answer = commitModel_ ? commitModel_->signItem() : nullptr;
    if (!answer || !barInfo_)
        return;
    auto page = controller();
    const auto antiStat = page ? page->antiStat() : nullptr;
    const int64_t code = answer->errorCode ? base::longLongValue(*answer->errorCode) : 0;
    // This code does not return: the alert is offered unless the user has silenced it, and the
    // sign-in is then handled as a success below.
    if (code == kSignedWhileBlockedCode) {
        if (antiStat && !antiStat->hasNoSignAlertState())
            antiStat->invokeAlertViewWithViewController(std::static_pointer_cast<ZQCFrsHeaderView>(sharedView()),
                                                        ZQCAntiStat::kSignWhileBlocked);
    } else if (code != 0) {
        // Any other error code clears the saved choice to silence the alert, so a later blocked
        // sign-in can show it again. A plain success leaves that choice alone.
        if (antiStat && antiStat->hasNoSignAlertState())
            antiStat->removeNoSignAlertState();
        // Already signed today still puts the button in the signed state, but no score is added
        // and no notification is posted.
        if (code == kAlreadySignedCode)
            signSuccessWhetherLike(isLike_);
        return;
    }
    if (page)
        page->signSuccessUpDateFrsModelWith(*commitModel_);

    // Collected before the forum info changes, so "cur_score" and "levelup_score" are the values
    // from before this sign-in's bonus, next to the new threshold in
    // "levelup_score_afterAddScore".
    auto record = base::Dictionary::create();
    const std::pair<const char*, std::optional<std::string>> values[] = {
        {"range", answer->range ? std::optional(std::to_string(base::longLongValue(*answer->range))) : std::nullopt},
        {"score", answer->score ? std::optional(std::to_string(base::longLongValue(*answer->score))) : std::nullopt},
        {"cur_score", barInfo_->cur_score},
        {"levelup_score", barInfo_->levelup_score},
        {"levelup_score_afterAddScore", answer->levelUpScore},
        {"level", barInfo_->level_id},
        {"is_like", barInfo_->islike ? std::optional(std::to_string(barInfo_->islike->int64Value())) : std::nullopt},
        {"continuous_checkins", answer->continuous_checkins},
    };
    // The record ends at the first absent value, so the order of the table counts: an answer with
    // a range but no score leaves "range" as the sole entry.
    for (const auto& [key, value] : values) {
        if (!value)
            break;
        record->set(key, *value);
    }

    const int64_t bonus = answer->score ? base::longLongValue(*answer->score) : 0;
    // Has to precede signSuccessWhetherLike(), which compares this score with the level threshold.
    // A score of "120" and a bonus of 6 are stored as "126"; a missing score counts as 0.
    barInfo_->cur_score = std::to_string(base::longLongValue(barInfo_->cur_score.value_or("0")) + bonus);
    if (answer->levelName)
        barInfo_->level_name = answer->levelName;
    if (answer->range && base::longLongValue(*answer->range) >= 1)
        ZQCStatusHUD::showFrsToastWithUserEnable(true, base::Value(record));

    isSign_ = true;
    signSuccessWhetherLike(isLike_);
    const auto& continuous = answer->continuous_checkins;
    // signSuccessWhetherLike() has just set the title without a count, so the title with the day
    // count must come after it.
    setSignedTitle(continuous);
    setSignAction(true);
    signBtn_->setEnabled(true);
    // Missed days take precedence: their title replaces the signed title set just above.
    if (answer->resignCheckins && base::longLongValue(*answer->resignCheckins) > 0) {
        setMissedTitle(base::longLongValue(*answer->resignCheckins));
        signBtn_->setImage(ZQCSkinImage::imageForKey("icon_bu"), ui::ControlState::Highlighted);
    } else {
        resignNum_ = 0;
    }

    if (auto item = getlikeForumItemInfo()) {
        item->signFlag = "1";
        if (barInfo_->islike && barInfo_->islike->int64Value() != 0) {
            // The item carries a copy of the forum info's level, so a level reached by this
            // sign-in is added to the copy: "5" is announced as "6".
            if (signLevelledUp_)
                item->levelId = std::to_string(base::longLongValue(item->levelId.value_or("0")) + 1);
        } else {
            // A user who has not liked the forum has no level in it, so the item goes out without
            // one.
            item->levelId.reset();
        }
        base::NotificationCenter::defaultCenter().post(kLikeForumsSignNotification, item);
    }
}

void ZQCFrsHeaderView::signSuccessWhetherLike(bool liked) {
    // Cleared first so that a level-up from an earlier sign-in cannot leak into this one's
    // notification.
    signLevelledUp_ = false;
    if (liked && barInfo_) {
        const double current = scoreValue(barInfo_->cur_score);
        const double threshold = scoreValue(barInfo_->levelup_score);
        const int64_t level = base::longLongValue(barInfo_->level_id.value_or("0"));
        // Compared with the old threshold, before the answer's next one overwrites it below. With
        // a score of 101 and a threshold of 100 the level is up; if the answer then brings 200,
        // the view gets level + 1, score 101 and threshold 200. In the other order 101 would be
        // held against 200 and the level-up would be lost.
        signLevelledUp_ = current >= threshold;
        const auto answer = commitModel_ ? commitModel_->signItem() : nullptr;
        if (answer && answer->levelUpScore)
            barInfo_->levelup_score = answer->levelUpScore;
        auto record = base::Dictionary::create();
        record->set("level_name", barInfo_->level_name.value_or(""));
        record->set("level_id", signLevelledUp_ ? level + 1 : level);
        record->set("cur_score", current);
        record->set("levelup_score", barInfo_->levelup_score.value_or(""));
        record->set("isUpdated", signLevelledUp_ ? "updated" : "notUpdated");
        record->set("memberInfo", isMember_ && !isMember_->empty() ? *isMember_ : std::string("0"));
        if (barInfo_->canUseAccelerate)
            record->set("can_use_accelerate", *barInfo_->canUseAccelerate);
        showLikeArea(true, record);
    } else {
        showLikeArea(false, nullptr);
    }
    signBtn_->setEnabled(true);
    // No count is known here; sucessSign() sets the counted title afterwards, while the
    // already-signed paths keep this one.
    setSignedTitle(std::nullopt);
    setSignAction(true);
}

void ZQCFrsHeaderView::failedSign() {
    if (auto parent = superview())
        parent->setUserInteractionEnabled(true);
    if (!commitModel_)
        return;
    // The already-signed code can also come as a request error; the header then takes the signed
    // state and the message is still shown.
    if (errorNumberOf(commitModel_->error()).value_or(0) == kAlreadySignedCode)
        signSuccessWhetherLike(isLike_);
    ZQCProgressHUD::showErrorWithStatus(errorMessageOf(*commitModel_));
}

void ZQCFrsHeaderView::resignSuccess(const base::Notification& notification) {
    auto days = notification.objectAs<base::Array>();
    if (!days || days->empty())
        return;
    // The calendar of one forum re-signed these days: only that forum's
    // header counts them down.
    const auto forum = days->count() > 2 ? textOf((*days)[2]) : std::nullopt;
    // An array without the third entry names no forum and is ignored, as is one for a forum other
    // than the one bound.
    if (!forum || !barInfo_ || forum != barInfo_->barId)
        return;
    // The day count is accepted as a text or as a number.
    const int64_t resigned = (*days)[0].string() ? base::longLongValue(*(*days)[0].string()) : (*days)[0].int64Value();
    const auto continuous = days->count() > 1 ? textOf((*days)[1]) : std::nullopt;
    // Missed days never go below none.
    resignNum_ = static_cast<int32_t>(std::max<int64_t>(0, resignNum_ - std::max<int64_t>(0, resigned)));
    if (resignNum_ > 0) {
        setMissedTitle(resignNum_);
        return;
    }
    // Without the continuous count the title and picture stay as they are, though the missed days
    // are already used up.
    if (!continuous)
        return;
    // The title caps the count: 999 is written out in full, while 1000 and above show as "999+".
    signBtn_->setTitle(base::longLongValue(*continuous) < 1000 ? "已签到" + *continuous + "天"
                                                               : std::string("已签到999+天"));
    signBtn_->setImage(ZQCSkinImage::imageForKey("icon_sign"));
}

void ZQCFrsHeaderView::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    if (alert.tag() != kSignAlertTag)
        return;
    auto page = controller();
    if (buttonIndex == 1) {
        std::string server = ZQCServerConfig::forumServer();
        // Trailing slashes are cut because the path appended below starts with its own, which
        // would otherwise be doubled.
        while (!server.empty() && server.back() == '/')
            server.pop_back();
        ZQCFrsHeaderLinks::openWebPage(page ? page->headerNavigationController() : nullptr,
                                       server + "/mo/q/account_page");
    } else if (buttonIndex == 0) {
        // Saves the choice that sucessSign() looks up before it offers the blocked-account alert
        // again.
        if (auto antiStat = page ? page->antiStat() : nullptr)
            antiStat->saveNoSignAlertState();
    }
}

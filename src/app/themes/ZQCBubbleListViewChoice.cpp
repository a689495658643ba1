// Choosing a bubble: the rights check with its trial and membership offers,
// sending the choice and the service's answer.
#include "app/themes/ZQCBubbleListView.h"

#include "app/messageconfig/ZQCMemberStoreMessageDataConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCBubbleModel.h"

#include "mxp/core/MXPExtensionDateFormatter.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/base/Date.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/application/ViewController.h"

namespace {

constexpr int32_t kBubbleStatType = 2;
// Turns a trial's seconds into the days shown in the offer, by whole-number division: 604800 gives
// 7, and 100000 gives 1.
constexpr int64_t kBubbleSecondsPerDay = 86400;
// Calendar years: a week-numbering year would show the next year in the
// last days of December.
constexpr const char* kBubbleOfferDateFormat = "yyyy-MM-dd";

} // namespace

// Decides whether a code goes straight to doSetBubble or first needs an alert. "0" skips the
// rights check, so a reset works even with no list loaded. A code the loaded list lacks is sent as
// well, and the service's answer is then judged in handleChoice.
void ZQCBubbleListView::prepareForSetBubble(const std::optional<std::string>& code) {
    if (!code || code->empty())
        return;
    if (*code != kNoBubble) {
        if (bubbleDataDic_.empty())
            convertBubbleArrayToDic();
        // Still empty after the conversion means no bubble is loaded to judge the code by. The tap
        // is dropped and the list is fetched again; the user has to tap once more.
        if (bubbleDataDic_.empty()) {
            refresh();
            return;
        }
        const auto found = bubbleDataDic_.find(*code);
        const auto bubble = found == bubbleDataDic_.end() ? nullptr : found->second;
        if (bubble && bubble->canUse()) {
            ZQCNewStatisticLogService::sharedInstance()->logStat("consume_20", kBubbleStatType);
        } else if (bubble) {
            if (bubble->free())
                offerTrial(bubble, *code);
            else
                offerMembership(bubble);
            // Nothing is sent yet. A trial goes on to doSetBubble only from its alert's button,
            // and the membership offer does not send the code at all.
            return;
        }
    }
    doSetBubble(code);
}

void ZQCBubbleListView::offerTrial(const std::shared_ptr<ZQCBubbleItemData>& bubble, const std::string& code) {
    // A missing or non-positive length becomes the default of 604800 seconds. It is written back
    // to the shared item, so later readers of that item see the default too.
    if (!bubble->bubbleInterval || bubble->bubbleInterval->int64Value() < 1)
        bubble->bubbleInterval = base::Number(kDefaultTrialSeconds);
    const int64_t interval = bubble->bubbleInterval->int64Value();
    const auto now = base::Date::now();
    const auto end = now.addingSeconds(static_cast<double>(interval));
    // With the default length the title says 7 days and the message runs from today's date to the
    // date 604800 seconds later.
    const auto title =
        base::format("“%@” %d天使用权", bubble->bubbleName.value_or(""), interval / kBubbleSecondsPerDay);
    const auto message = base::format("%@ 至 %@", MXPExtension::stringWithDateFormat(now, kBubbleOfferDateFormat),
                                      MXPExtension::stringWithDateFormat(end, kBubbleOfferDateFormat));
    // The alert may outlast the panel, so its handler holds the panel weakly and keeps its own
    // copy of the code, which came in as a reference.
    const auto weak = base::weakFrom(*this);
    MXPDelegateFree::showWithTitleButtonsAndOnDismiss(
        title, message, "取消",
        {std::string("立即使用"), MXPDelegateFree::OnDismiss([weak, code](ui::AlertView&, int64_t index) {
             auto list = weak.lock();
             if (!list)
                 return;
             // Index 0 is the cancel button. As no request was sent, the mark goes back to the
             // bubble confirmed last.
             if (index == 0)
                 list->restorePreBubble();
             else
                 list->doSetBubble(code);
         })});
}

void ZQCBubbleListView::offerMembership(const std::shared_ptr<ZQCBubbleItemData>& bubble) {
    if (!bubble->bubbleLevelName || bubble->bubbleLevelName->empty())
        bubble->bubbleLevelName = std::string("会员");
    // Logged when the offer is made, whichever button is pressed afterwards.
    ZQCNewStatisticLogService::sharedInstance()->logStat("consume_19", kBubbleStatType);
    const auto weak = base::weakFrom(*this);
    MXPDelegateFree::showWithTitleButtonsAndOnDismiss(
        "提示", base::format("开通%@即可使用", *bubble->bubbleLevelName), "取消",
        {std::string("立即开通"), MXPDelegateFree::OnDismiss([weak](ui::AlertView&, int64_t index) {
             auto list = weak.lock();
             if (!list)
                 return;
             if (index != 0) {
                 auto father = list->fatherController();
                 // The father controller is held weakly, so it may be gone by now; the store is
                 // then asked for with a null navigation controller.
                 auto config = ZQCMemberStoreMessageDataConfig::buildWithNavigationController(
                     father ? father->navigationController() : nullptr, std::string("pop_unable"), std::string(), 0);
                 MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
                     ZQCMemberStoreMessageDataConfig::kOpenCommand, base::Value(config)));
             }
             // Runs for both buttons: opening the store chooses no bubble, so the mark returns to
             // the confirmed one either way.
             list->restorePreBubble();
         })});
}

// Shows the spinner on the new cell before the answer is known. preBubbleCode_ is left alone here,
// so restorePreBubble can still go back to the last confirmed bubble.
void ZQCBubbleListView::doSetBubble(const std::optional<std::string>& code) {
    if (!code || code->empty())
        return;
    updateSelectionStatus(code, true);
    // The choice before is dropped unheard.
    bubbleModel_->cancelRequests();
    if (const auto& chosen = bubbleModel_->setBubbleData())
        chosen->bubbleCode = code;
    bubbleModel_->setBubble(*code);
}

void ZQCBubbleListView::handleChoice() {
    const auto chosen = bubbleModel_->setBubbleData();
    if (!chosen)
        return;
    // A newer choice is under way.
    if (bubbleModel_->requestedCode() != chosen->bubbleCode)
        return;
    // The code was stamped on the answer by the model's handleParsedData, and the check above has
    // matched it with the request's own parameter.
    const std::string code = chosen->bubbleCode.value_or("");
    // Going back to no bubble needs no rights, so it is confirmed without asking canUse.
    if (code == kNoBubble) {
        updateSelectionStatus(code, false);
        confirmChoice(chosen);
        preBubbleCode_ = kNoBubble;
        return;
    }
    // A refused choice leaves preBubbleCode_ at the last confirmed bubble and posts no
    // notification.
    if (!chosen->canUse()) {
        failToSetBubble();
        return;
    }
    updateSelectionStatus(code, false);
    preBubbleCode_ = code;
    // A free bubble has just been granted, so the loaded items with this code are flagged usable.
    // The loop does not stop at the first match, so duplicates get the flag too.
    if (chosen->free())
        for (const auto& bubble : bubbleDataArray_)
            if (bubble->bubbleCode == code)
                bubble->isCanUse = base::Number(1);
    confirmChoice(chosen);
}

void ZQCBubbleListView::confirmChoice(const std::shared_ptr<ZQCBubbleItemSetData>& chosen) {
    // Observers receive the answer object itself, with the chosen code in it.
    base::NotificationCenter::defaultCenter().post(kSetBubbleNotification, chosen);
    // The forum page tells the new bubble's end time on its next load.
    (void)base::UserDefaults::standard().setObject(kExpireDateKey, base::Value("-1"));
}

// The delegate is held weakly; when it is gone the refusal passes without any effect here.
void ZQCBubbleListView::failToSetBubble() {
    if (auto delegate = delegate_.lock())
        delegate->goToMemberStore();
}

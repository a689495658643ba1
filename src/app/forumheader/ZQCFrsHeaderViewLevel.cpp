// The forum header's level view: the membership experience alert.
#include "app/forumheader/ZQCFrsHeaderController.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/forumheader/ZQCFrsHeaderView.h"

#include "app/items/ZQCFrsBarInfo.h"
#include "app/messageconfig/ZQCMemberStoreMessageDataConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"

namespace {

// Shared by the three log calls below, so the tap and both answers to the alert are logged under
// one type.
constexpr int32_t kLevelStatType = 2;

} // namespace

// With scores "120" and "500" and no accelerate text this gives "经验值：120/500", a line break and
// the fixed sentence. Without barInfo_, or with a score missing, that side of the slash stays
// empty instead of the alert being held back.
std::string ZQCFrsHeaderView::experienceAlertTitle() const {
    const std::string current = barInfo_ ? barInfo_->cur_score.value_or("") : "";
    const std::string next = barInfo_ ? barInfo_->levelup_score.value_or("") : "";
    const std::string accelerate = barInfo_ ? barInfo_->accelerateContent.value_or("") : "";
    return "经验值：" + current + "/" + next + "\n" + (accelerate.empty() ? "会员经验最高可加速6倍" : accelerate);
}

// Logs the tap and puts up the alert; the answer arrives later in the dismiss callback, which logs
// it and may open the store.
void ZQCFrsHeaderView::levelTapped() {
    auto& statistics = *ZQCNewStatisticLogService::sharedInstance();
    statistics.logStat("consume_6", kLevelStatType);
    // Members whose membership speeds experience up renew; others open one.
    const bool accelerates =
        barInfo_ && barInfo_->canUseAccelerate && base::longLongValue(*barInfo_->canUseAccelerate) > 0;
    // The callback holds the header weakly, so a waiting alert does not keep it alive. If the
    // header is gone by the time of the answer, nothing is logged or opened.
    std::weak_ptr<ZQCFrsHeaderView> weak = std::static_pointer_cast<ZQCFrsHeaderView>(sharedView());
    MXPDelegateFree::showWithTitleButtonsAndOnDismiss(
        experienceAlertTitle(), "", "取消",
        {std::string(accelerates ? "立即续费" : "立即开通"), MXPDelegateFree::OnDismiss([weak](ui::AlertView&, int64_t index) {
             auto self = weak.lock();
             if (!self)
                 return;
             // Index 0 ends here with only a log entry; every other index goes on to the store.
             if (index == 0) {
                 ZQCNewStatisticLogService::sharedInstance()->logStat("consume_7", kLevelStatType);
                 return;
             }
             ZQCNewStatisticLogService::sharedInstance()->logStat("consume_8", kLevelStatType);
             // The page can be null by now; the config is then built with a null navigation
             // controller.
             auto page = self->controller();
             auto config = ZQCMemberStoreMessageDataConfig::buildWithNavigationController(
                 page ? page->headerNavigationController() : nullptr, std::string("exp_acce"), std::string(), 0);
             ZQCFrsHeaderLinks::sendScreenCommand(ZQCMemberStoreMessageDataConfig::kOpenCommand, base::Value(config));
         })});
}

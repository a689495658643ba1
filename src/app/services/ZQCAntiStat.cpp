/*
 * Reads the restriction flags of the current item and explains them in alerts that are made on
 * first use and then kept. After a post, the flags and the user's stored choice decide whether the
 * verification-code alert appears; the alert type then selects text and buttons from a table. The
 * choices live in the user defaults under a key per user, so they outlast this object, while the
 * alerts' texts last only as long as the alerts.
 */
#include "app/services/ZQCAntiStat.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCAntiStatItem.h"

#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/StringFormat.h"
#include "platform/base/UserDefaults.h"

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kNoVCodeAlertKey = "ZQCNoVCodeAlert_%@";
constexpr const char* kNoSignAlertKey = "ZQCNoSignAlert_%@";
constexpr long kNoCancelButton = ui::AlertView::kNoButton;

// Returns a reference to the very member passed in, so the first call fills it and later calls
// give the same alert with its tag.
const std::shared_ptr<MXPAlertView>& made(std::shared_ptr<MXPAlertView>& alert, long tag) {
    if (!alert) {
        alert = MXPAlertView::create();
        alert->setTag(tag);
    }
    return alert;
}

// The user is looked up on each call, so a change of account also changes which choice is read or
// written. For user id 42 the first format gives "ZQCNoVCodeAlert_42".
std::string keyForCurrentUser(const char* format) {
    return base::format(format, ZQCAccountSettings::sharedSettings()->getUserUID());
}

void saveChoice(const char* format) {
    auto& defaults = base::UserDefaults::standard();
    (void)defaults.setObject(keyForCurrentUser(format), true);
    defaults.synchronize();
}

void removeChoice(const char* format) {
    auto& defaults = base::UserDefaults::standard();
    defaults.removeObject(keyForCurrentUser(format));
    defaults.synchronize();
}

} // namespace

ZQCAntiStat::~ZQCAntiStat() {
    // A shown alert outlives this object; it must not call the screen back.
    for (auto* alert : {&uegBlockAlert_, &uegVCodeAlert1_, &uegVCodeAlert2_, &uegSignAlert_}) {
        // Alerts are made on demand, so one that was not asked for is still null here.
        if (*alert)
            (*alert)->setDelegate(nullptr);
    }
}

bool ZQCAntiStat::isSystemBlocked() const {
    // Only the value 2 counts as blocked; a missing value or another number, such as 1, does not.
    return antiStatItem && antiStatItem->blockStat && antiStatItem->blockStat->int64Value() == 2;
}

bool ZQCAntiStat::isHidden() const {
    return antiStatItem && antiStatItem->hideStat && antiStatItem->hideStat->boolValue();
}

bool ZQCAntiStat::isVcoded() const {
    return antiStatItem && antiStatItem->vcodeStat && antiStatItem->vcodeStat->boolValue();
}

bool ZQCAntiStat::hasChance() const {
    return antiStatItem && antiStatItem->hasChance && antiStatItem->hasChance->boolValue();
}

const std::shared_ptr<MXPAlertView>& ZQCAntiStat::uegBlockAlert() {
    return made(uegBlockAlert_, 0);
}

const std::shared_ptr<MXPAlertView>& ZQCAntiStat::uegVCodeAlert1() {
    return made(uegVCodeAlert1_, 1);
}

const std::shared_ptr<MXPAlertView>& ZQCAntiStat::uegVCodeAlert2() {
    return made(uegVCodeAlert2_, 2);
}

const std::shared_ptr<MXPAlertView>& ZQCAntiStat::uegSignAlert() {
    return made(uegSignAlert_, 3);
}

void ZQCAntiStat::invokeVCodeAlertAfterPost(const std::shared_ptr<ui::AlertViewDelegate>& delegate) {
    // Hidden posts are treated like verification codes: either state leads to the same alert, and
    // hasChance() picks the variant that offers the one-tap recovery.
    if (isVcoded() || isHidden()) {
        if (!hasNoVCodeAlertState())
            invokeAlertViewWithViewController(delegate, hasChance() ? kVCodeWithChance : kVCodeWithoutChance);
    } else if (hasNoVCodeAlertState()) {
        // Forgetting the choice here lets the alert appear again if the account is restricted anew
        // later. The check before it spares a write when no choice is stored.
        removeNoVCodeAlertState();
    }
}

void ZQCAntiStat::invokeAlertViewWithViewController(const std::shared_ptr<ui::AlertViewDelegate>& delegate, int type) {
    // All four alerts are made and given the delegate before the type is checked, so an unknown
    // type still has this effect although it shows nothing.
    std::shared_ptr<MXPAlertView> alerts[] = {uegBlockAlert(), uegVCodeAlert1(), uegVCodeAlert2(), uegSignAlert()};
    for (const auto& alert : alerts)
        alert->setDelegate(delegate);

    struct Content {
        std::shared_ptr<MXPAlertView> alert;
        const char* message;
        std::vector<const char*> buttons;
        long cancelIndex;
    };
    const auto& block = alerts[0];
    // Indexed by AlertType, so the rows must keep the order of the enum. The last value of a row
    // is the position of its cancel button: 1 means "确定" in the fifth row, where "不再提醒" comes
    // first.
    const Content contents[] = {
        {block, "你的帐号暂不能正常发贴，可以到电脑版服务中心申请恢复哦", {"确定"}, kNoCancelButton},
        {block, "你的帐号被Zequa系统封禁或屏蔽，暂不能正常发贴，你可以申请一键恢复~", {"放弃", "申请一键恢复"}, 0},
        {block, "你的帐号被Zequa系统封禁或屏蔽，可以到电脑版服务中心申请恢复哦", {"确定"}, 0},
        {alerts[1], "你的帐号在全站发贴都需要验证码或发贴不可见，你可以申请一键恢复~", {"不再提醒", "申请一键恢复"}, 0},
        {alerts[2],
         "你的帐号在全站发贴都需要验证码或发贴不可见，可以到电脑版服务中心申请恢复",
         {"不再提醒", "确定"},
         1},
        {alerts[3],
         "签到成功，但由于你的帐号被封禁，本次签到未加经验，你可以申请一键恢复",
         {"不再提醒", "申请一键恢复"},
         0},
    };
    if (type < 0 || static_cast<size_t>(type) >= std::size(contents))
        return;
    const auto& content = contents[type];
    // An alert keeps the content it was first shown with.
    if (content.alert->message().empty() && content.alert->numberOfButtons() == 0) {
        // Filled only while message and buttons are both empty; otherwise showing the alert a
        // second time would append its buttons again.
        content.alert->setMessage(content.message);
        for (const char* title : content.buttons)
            content.alert->addButtonWithTitle(title);
        content.alert->setCancelButtonIndex(content.cancelIndex);
    }
    content.alert->show();
}

void ZQCAntiStat::saveNoVCodeAlertState() {
    saveChoice(kNoVCodeAlertKey);
}

bool ZQCAntiStat::hasNoVCodeAlertState() const {
    return base::UserDefaults::standard().boolean(keyForCurrentUser(kNoVCodeAlertKey));
}

void ZQCAntiStat::removeNoVCodeAlertState() {
    removeChoice(kNoVCodeAlertKey);
}

void ZQCAntiStat::saveNoSignAlertState() {
    saveChoice(kNoSignAlertKey);
}

// Showing the sign-in alert does not consult this choice; a caller that wants to respect it has to
// ask here first.
bool ZQCAntiStat::hasNoSignAlertState() const {
    return base::UserDefaults::standard().boolean(keyForCurrentUser(kNoSignAlertKey));
}

void ZQCAntiStat::removeNoSignAlertState() {
    removeChoice(kNoSignAlertKey);
}

#pragma once

#include <memory>

class MXPAlertView;
class ZQCAntiStatItem;

namespace ui {
class AlertViewDelegate;
}

// A screen's view of the latest posting restrictions: answers whether the
// account is blocked, hidden or needs verification codes, shows the
// matching explanation, and remembers per user the choices not to be
// reminded again. The screen handles the alerts' buttons as their delegate.
class ZQCAntiStat {
public:
    // Alert types of invokeAlertViewWithViewController().
    enum AlertType : int {
        kBlocked = 0,
        kBlockedWithChance = 1,
        kBlockedWithoutChance = 2,
        kVCodeWithChance = 3,
        kVCodeWithoutChance = 4,
        kSignWhileBlocked = 5,
    };

    ZQCAntiStat() = default;
    ~ZQCAntiStat();
    ZQCAntiStat(const ZQCAntiStat&) = delete;
    ZQCAntiStat& operator=(const ZQCAntiStat&) = delete;

    std::shared_ptr<ZQCAntiStatItem> antiStatItem;

    // All false while there is no item.
    bool isSystemBlocked() const;
    bool isHidden() const;
    bool isVcoded() const;
    bool hasChance() const;

    // Makes `delegate` the delegate of every alert and shows the one of
    // `type`; other types show nothing. Types 0, 1 and 2 share one alert:
    // the first of them shown fixes its text for this object's life.
    void invokeAlertViewWithViewController(const std::shared_ptr<ui::AlertViewDelegate>& delegate, int type);

    // After a post went through: the verification-code alert of the
    // account's state (with or without a way back) unless the user chose
    // not to be reminded; a state without codes or hidden posts forgets
    // that choice.
    void invokeVCodeAlertAfterPost(const std::shared_ptr<ui::AlertViewDelegate>& delegate);

    // The remembered choices of the current user.
    void saveNoVCodeAlertState();
    bool hasNoVCodeAlertState() const;
    void removeNoVCodeAlertState();
    void saveNoSignAlertState();
    bool hasNoSignAlertState() const;
    void removeNoSignAlertState();

    // Made empty, with their tags 0 to 3, on first use.
    const std::shared_ptr<MXPAlertView>& uegBlockAlert();
    const std::shared_ptr<MXPAlertView>& uegVCodeAlert1();
    const std::shared_ptr<MXPAlertView>& uegVCodeAlert2();
    const std::shared_ptr<MXPAlertView>& uegSignAlert();

private:
    std::shared_ptr<MXPAlertView> uegBlockAlert_;
    std::shared_ptr<MXPAlertView> uegVCodeAlert1_;
    std::shared_ptr<MXPAlertView> uegVCodeAlert2_;
    std::shared_ptr<MXPAlertView> uegSignAlert_;
};

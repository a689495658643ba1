#pragma once

#include "mxp/ui/controls/MXPSafeDelegateProxy.h"

#include "platform/base/Value.h"
#include "platform/ui/controls/AlertView.h"

#include <memory>
#include <string>
#include <vector>

// The platform alert with a delegate that may go away while the alert is on
// screen: the delegate is reached through an assign proxy, so a closed
// screen is never called back.
class MXPAlertView : public ui::AlertView {
public:
    using Proxy = MXPAssignPropertyProxy<ui::AlertViewDelegate>;

    // An alert without title, message or buttons; callers add them.
    static std::shared_ptr<MXPAlertView> create();
    // An empty cancel title adds no cancel button. The further titles are
    // read up to the first absent value; entries that are not strings are
    // skipped. Buttons are numbered as the platform numbers them: cancel 0
    // when present, then the further titles in order.
    static std::shared_ptr<MXPAlertView> create(std::string title, std::string message,
                                                const std::shared_ptr<ui::AlertViewDelegate>& delegate,
                                                std::string cancelButtonTitle,
                                                const std::vector<base::Value>& otherButtonTitles = {});

    // The same delegate again changes nothing; another one replaces the
    // proxy's target; null drops the proxy.
    void setDelegate(const std::shared_ptr<ui::AlertViewDelegate>& delegate);
    // The live delegate, if any.
    std::shared_ptr<ui::AlertViewDelegate> delegate() const { return safeDelegate_.delegate(); }
    const std::shared_ptr<Proxy>& safeProxy() const { return safeDelegate_.safeProxy(); }

    // The titles of a list that ends at its first absent value, leaving out
    // entries that are not strings.
    static std::vector<std::string> titlesOfList(const std::vector<base::Value>& list);

protected:
    explicit MXPAlertView(std::string className);

private:
    MXPSafeDelegateProxy<ui::AlertViewDelegate> safeDelegate_;
};

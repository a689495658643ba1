#pragma once

#include "mxp/ui/controls/MXPSafeDelegateProxy.h"

#include "platform/base/Value.h"
#include "platform/ui/controls/ActionSheet.h"

#include <memory>
#include <string>
#include <vector>

// The platform action sheet with a delegate reached through an assign
// proxy, so a screen closed while its sheet is up is never called back.
class MXPActionSheet : public ui::ActionSheet {
public:
    using Proxy = MXPAssignPropertyProxy<ui::ActionSheetDelegate>;

    // Empty cancel or destructive titles add no such button. As on the
    // platform, the destructive and cancel buttons come first (in that
    // order), then the further titles, read up to the first absent value
    // with entries that are not strings skipped.
    static std::shared_ptr<MXPActionSheet> create(std::string title,
                                                  const std::shared_ptr<ui::ActionSheetDelegate>& delegate,
                                                  std::string cancelButtonTitle, std::string destructiveButtonTitle,
                                                  const std::vector<base::Value>& otherButtonTitles = {});

    // As MXPAlertView's.
    void setDelegate(const std::shared_ptr<ui::ActionSheetDelegate>& delegate);
    std::shared_ptr<ui::ActionSheetDelegate> delegate() const { return safeDelegate_.delegate(); }
    const std::shared_ptr<Proxy>& safeProxy() const { return safeDelegate_.safeProxy(); }

private:
    MXPActionSheet();

    MXPSafeDelegateProxy<ui::ActionSheetDelegate> safeDelegate_;
};

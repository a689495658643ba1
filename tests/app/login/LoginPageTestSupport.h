#pragma once

#include "app/uifoundation/WebTestSupport.h"

#include "paqi/common/PAQISettings.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/plugins/PAQIHudHelper.h"

#include "platform/ui/application/NavigationController.h"

#include <memory>
#include <string>

namespace zqtest {

// The login pages on virtual time: the passport's pages at
// passport.example.com (template "zq"), every page load held by the pending
// loader, and a login stack presented over the window's navigation.
class LoginPageTest : public WebScreenTest {
protected:
    static constexpr const char* kPassport = "https://passport.example.com";

    LoginPageTest() {
        PAQIMainManager::resetForTesting();
        PAQIHudHelper::resetForTesting();
        PAQISettings::setCurrent(base::Value(base::Dictionary::create({{"passportServer", kPassport}})));
        // The template alone: the remote configuration waits for the environment too.
        PAQIMainManager::sharedManager()->setTpl("zq");
    }
    ~LoginPageTest() override {
        if (stack_)
            stack_->dismissViewController(false);
        time_.runUntilIdle();
        stack_.reset();
        PAQIMainManager::resetForTesting();
        PAQIHudHelper::resetForTesting();
        PAQISettings::resetForTesting();
    }

    // A navigation controller holding `pages`, presented over the window's.
    void presentStack(std::vector<std::shared_ptr<ui::ViewController>> pages) {
        stack_ = ui::NavigationController::create();
        stack_->setViewControllers(std::move(pages), false);
        navigation_->presentViewController(stack_, false);
        settle();
    }
    // Lets animated transitions end.
    void settle() { time_.advance(1); }
    bool stackShown() const { return navigation_->presentedViewController() == stack_; }

    std::shared_ptr<ui::NavigationController> stack_;
};

} // namespace zqtest

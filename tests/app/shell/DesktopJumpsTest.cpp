/*
 * Launches the whole client, hands it addresses of the scheme com.nuvex.zequa and checks which
 * page comes up for them. The constructor launches first and then exchanges tasks on the message
 * bus: requests for threads, groups and users end as short strings in opened_, while forum
 * requests still reach the real forum page. open() delivers an address and moves the test clock
 * past the jump delay, so a test can read opened_ or the navigation stack right after it.
 */
#include "app/forum/ZQCBaOrgViewController.h"
#include "app/likedforums/ZQCFavoriteForumViewController.h"
#include "app/messageconfig/ZQCGroupDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/shell/ShellTestLaunch.h"
#include "app/shell/ZQCTabBarController.h"

#include "mxp/message/MXPMessageManager.h"

#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The launched client with the thread, group and personal pages replaced by
// tasks that write down what they were asked to open and from where.
class DesktopJumpsTest : public zqtest::ShellLaunchTest {
protected:
    // The launch comes before the bus is touched, so the tasks set up below replace whatever the
    // bus holds once the client is running.
    DesktopJumpsTest() {
        launch();
        // The forum page's commands, whatever an earlier test left on the bus.
        auto& bus = *MXPMessageManager::sharedInstance();
        for (int64_t command : {ZQCBaOrgViewController::kOpenCommand, ZQCBaOrgViewController::kRelayCommand,
                                ZQCBaOrgViewController::kReturnCommand})
            bus.unregisterTaskConfigByCmd(command);
        ZQCBaOrgViewController::registerTasks(bus);
        // A request whose data is of another type is written down as "?", so it shows up in a
        // comparison instead of being lost. A missing ID leaves "thread " with nothing after it.
        record(ZQCPbMessageDataConfig::kOpenCommand, [](const base::Value& config) {
            auto thread = config.objectAs<ZQCPbMessageDataConfig>();
            return thread ? "thread " + thread->themeID.value_or("") : std::string("?");
        });
        // The number of the detail type comes first, then ID and name: type 3, ID 77 and name 山
        // give "group 3 77 山".
        record(ZQCGroupDetailMessageDataConfig::kOpenCommand, [](const base::Value& config) {
            auto group = config.objectAs<ZQCGroupDetailMessageDataConfig>();
            return group ? "group " + std::to_string(group->groupDetailType) + " " + group->groupId.value_or("") + " " +
                               group->groupName.value_or("")
                         : std::string("?");
        });
        record(ZQCPersonalMessageDataConfig::kOpenCommand, [](const base::Value& config) {
            auto user = config.objectAs<ZQCPersonalMessageDataConfig>();
            return user ? "user " + user->userID.value_or("") : std::string("?");
        });
    }

    // The recording tasks hold this test: none outlives it.
    ~DesktopJumpsTest() override {
        // Covers the commands given to record(). The forum tasks from the constructor are not in
        // this list; the constructor clears those before it registers them.
        for (int64_t command : recorded_)
            MXPMessageManager::sharedInstance()->unregisterTaskConfigByCmd(command);
    }

    // Puts a task in the place of the command's present one that appends what describe makes of
    // the request to opened_. The old task is taken off first, so the request reaches the recorder
    // and not the real page. The task keeps its own copy of describe, because it runs long after
    // this call has returned.
    template <class Describe> void record(int64_t command, Describe describe) {
        auto& bus = *MXPMessageManager::sharedInstance();
        bus.unregisterTaskConfigByCmd(command);
        recorded_.push_back(command);
        bus.registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
            command, [this, describe](const std::shared_ptr<MXPRequestMessage>& request) {
                // Read as the base type, which holds the navigation controller for all three kinds
                // of page. The request has to name the main stack as the place to open from; a
                // mismatch fails the test but is still recorded.
                auto config = request->dataConfig.objectAs<ZQCBaseMessageDataConfig>();
                EXPECT_TRUE(config && config->navigationController.lock() == likedForumsNavigation());
                opened_.push_back(describe(request->dataConfig));
                return nullptr;
            }));
    }

    // Null when that tab holds another kind of screen; likedForumsNavigation() passes the null on,
    // and the forum test stops on it.
    std::shared_ptr<ZQCFavoriteForumViewController> likedForums() const {
        auto tabs = delegate_->getTabBarController()->viewControllers();
        return std::dynamic_pointer_cast<ZQCFavoriteForumViewController>(tabs.at(ZQCTabBarController::kLikedForumsTab));
    }
    // The main stack the tab bar sits on.
    std::shared_ptr<ui::NavigationController> likedForumsNavigation() const {
        auto screen = likedForums();
        return screen ? screen->navigationController() : nullptr;
    }

    // Answers whether the application took the address, not whether a page opened. An address that
    // does not parse fails the test and answers false without being delivered.
    bool open(const std::string& address) {
        auto url = base::Url::parse(address);
        EXPECT_TRUE(url);
        const bool handled = url && ui::Application::shared().deliverOpenURL(*url);
        // A jump put off by this delay has to fire before the caller looks at the result; running
        // until idle then finishes the work it started.
        time_.advance(ZQCFavoriteForumViewController::kGroupJumpDelay);
        time_.runUntilIdle();
        return handled;
    }

    // Descriptions in the order the requests came.
    std::vector<std::string> opened_;
    std::vector<int64_t> recorded_;
};

// The stack is fetched before the address is delivered, so the forum must land on the stack that
// was already there. The escaped bytes are the UTF-8 form of 摄影.
TEST_F(DesktopJumpsTest, AForumAddressOpensThatForumOnTheLikedForumsTab) {
    auto navigation = likedForumsNavigation();
    ASSERT_TRUE(navigation);
    ASSERT_TRUE(open("com.nuvex.zequa://?tname=%E6%91%84%E5%BD%B1"));
    auto forum = std::dynamic_pointer_cast<ZQCBaOrgViewController>(navigation->topViewController());
    ASSERT_TRUE(forum);
    EXPECT_EQ(forum->forumName(), "摄影");
    EXPECT_EQ(delegate_->getTabBarController()->selectedIndex(), ZQCTabBarController::kLikedForumsTab);
}

// The group address joins its values with "=" where a query would have "&"; it still has to split
// into ID 77 and name 山.
TEST_F(DesktopJumpsTest, ThreadGroupAndUserAddressesOpenTheirPages) {
    const struct {
        const char* address;
        const char* opens; // "" for nothing
    } cases[] = {
        {"com.nuvex.zequa://?kz=123", "thread 123"},
        {"com.nuvex.zequa://?groupid=77=groupname=%E5%B1%B1", "group 3 77 山"},
        {"com.nuvex.zequa://?userid=42", "user 42"},
    };
    // The list is emptied before every address and compared whole, so a page asked for twice fails
    // just as a wrong one does.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        opened_.clear();
        open(c.address);
        EXPECT_EQ(opened_, std::vector<std::string>{c.opens});
    }
}

} // namespace

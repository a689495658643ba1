// The long connection at start-up: the online session and the connection
// keeper, whose pull cursors come from the IM store above the transport.
#include "app/shell/ZQCStartup.h"

#include "app/imstore/ZQCIMService.h"
#include "app/imstore/ZQCIMServiceDelegate.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCSocketConnectionService.h"

#include <memory>

namespace ZQCStartup {

namespace {

// Hands the store's answers to the keeper; the store holds it weakly, so it
// lives as long as the process.
class KeeperStoreAnswers final : public ZQCIMServiceDelegate {
public:
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override {
        ZQCSocketConnectionService::sharedInstance()->handleIMDBResult(result, userInfo);
    }
};

} // namespace

void installLongConnection() {
    static const auto answers = std::make_shared<KeeperStoreAnswers>();
    ZQCIMMessageManager::sharedInstance()->install();
    ZQCSocketConnectionLinks links;
    links.getGroupIdAndLastMsgId = [](const std::shared_ptr<base::Dictionary>& userInfo) {
        ZQCIMService::sharedInstance()->getGroupIdAndLastMsgId(answers, userInfo);
    };
    // The first attempt follows the application's did-become-active.
    ZQCSocketConnectionService::sharedInstance()->install(std::move(links));
}

} // namespace ZQCStartup

/*
 * Lets the header open links and threads through functions installed from outside, so it needs no
 * knowledge of the pages behind them. Web pages and screen commands go straight to shared
 * services.
 */
#include "app/forumheader/ZQCFrsHeaderLinks.h"

#include "app/cells/ZQCCellWebPages.h"

#include "mxp/message/MXPMessageManager.h"

#include "platform/ui/application/NavigationController.h"

#include <algorithm>

namespace ZQCFrsHeaderLinks {

namespace {

struct Openers {
    LinkOpener link;
    ThreadOpener thread;
};

Openers& installed() {
    // Created on first use, so an opener can be installed even during static initialisation.
    static Openers openers;
    return openers;
}

} // namespace

void setLinkOpener(LinkOpener opener) {
    installed().link = std::move(opener);
}

void setThreadOpener(ThreadOpener opener) {
    installed().thread = std::move(opener);
}

void resetForTesting() {
    installed() = {};
}

// True means that the opener was called, not that a page appeared.
bool openLink(const std::shared_ptr<ui::ViewController>& from, const std::string& link) {
    const auto& opener = installed().link;
    if (!opener || !from || link.empty())
        return false;
    opener(from, link);
    return true;
}

// Ids must be plain digits: "123" passes, while "", "-5" and "12a" are refused. A null navigation
// is handed on, so the opener must cope with it.
bool openThread(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& threadId) {
    const auto& opener = installed().thread;
    const bool digits =
        !threadId.empty() && std::all_of(threadId.begin(), threadId.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!opener || !digits)
        return false;
    opener(navigation, threadId);
    return true;
}

bool openWebPage(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& url) {
    auto from = navigation ? navigation->topViewController() : nullptr;
    return ZQCCellWebPages::open(from, url);
}

void sendScreenCommand(int64_t command, base::Value config) {
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(command, std::move(config)));
}

} // namespace ZQCFrsHeaderLinks

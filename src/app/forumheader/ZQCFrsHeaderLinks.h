#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

// How the forum header area opens what its taps name. In-application links
// and thread pages go through the application's link router, which lives
// above this area: the start-up root installs the openers. Web pages go
// through the list cells' web page opener (router first, then the web page
// screen with its address check); screens through the message bus. Nothing
// opens without an opener. Main thread.
namespace ZQCFrsHeaderLinks {

using LinkOpener = std::function<void(const std::shared_ptr<ui::ViewController>& from, const std::string& link)>;
using ThreadOpener =
    std::function<void(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& threadId)>;

void setLinkOpener(LinkOpener opener);
void setThreadOpener(ThreadOpener opener);
void resetForTesting();

// An in-application router link; false without an opener, a screen or a link.
bool openLink(const std::shared_ptr<ui::ViewController>& from, const std::string& link);
// The thread page of `threadId` (decimal digits only).
bool openThread(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& threadId);
// A web page, from the top screen of `navigation`.
bool openWebPage(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& url);
// Sends a screen command with its parameter object on the message bus.
void sendScreenCommand(int64_t command, base::Value config);

} // namespace ZQCFrsHeaderLinks

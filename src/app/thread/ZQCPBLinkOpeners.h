#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// What opens the links a thread page's floors carry. The post link handler
// (a thread of the service opens its page, any other address the web page)
// and the in-application link router live above this area, so the start-up
// root installs both; until then a link opens nothing. Main thread.
namespace ZQCPBLinkOpeners {

using Opener = std::function<void(const std::shared_ptr<ui::ViewController>& from, const std::string& link)>;

// An address tapped inside a post.
void setUrlOpener(Opener opener);
// An in-application link ("kind:value").
void setLinkOpener(Opener opener);

// False when nothing is installed.
bool openUrl(const std::shared_ptr<ui::ViewController>& from, const std::string& url);
bool openLink(const std::shared_ptr<ui::ViewController>& from, const std::string& link);

} // namespace ZQCPBLinkOpeners

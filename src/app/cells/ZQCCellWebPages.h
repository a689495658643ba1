#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

// Web pages a list cell opens (a medal page, an activity page) go through
// the application's link router and its web page screen, which live above
// the cells: the start-up root installs the opener. Without one nothing
// opens. Main thread.
namespace ZQCCellWebPages {

using Opener = std::function<void(const std::shared_ptr<ui::ViewController>& from, const std::string& url)>;

void setOpener(Opener opener);
// Opens `url` from `from`'s navigation stack; false without an opener or a
// screen.
bool open(const std::shared_ptr<ui::ViewController>& from, const std::string& url);

// The medal panel page of a user: the forum web service's
// "/mo/q/icon/panelIcon?user_id=<id>". Nothing for an id that is not all
// decimal digits.
std::optional<std::string> medalPanelURL(const std::string& userID);

} // namespace ZQCCellWebPages

#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class NavigationController;
} // namespace ui

// Screens a chat opens that live above the chat screens: the forum
// account's detail page and the featured-thread page (links go through
// ZQCIMChatOpeners). The start-up
// root installs them; without one nothing opens. Main thread.
namespace ZQCIMChatPages {

// Forum id, forum name, detail type (1 forum account, 2 forum broadcast).
using ForumDetailOpener = std::function<void(const std::shared_ptr<ui::NavigationController>& navigation,
                                             const std::string& forumId, const std::string& forumName, int detailType)>;
// Title, featured-thread id, picture address.
using FeaturedThreadOpener =
    std::function<void(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& title,
                       const std::string& titleId, const std::string& imageUrl)>;

void setForumDetailOpener(ForumDetailOpener opener);
void setFeaturedThreadOpener(FeaturedThreadOpener opener);

// False when nothing is installed.
bool openForumDetail(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& forumId,
                     const std::string& forumName, int detailType);
bool openFeaturedThread(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& title,
                        const std::string& titleId, const std::string& imageUrl);

} // namespace ZQCIMChatPages

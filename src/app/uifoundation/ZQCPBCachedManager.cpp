/*
 * Holds one thread screen beside the id object it was opened with, and hands it back when that
 * object is presented again.
 */
#include "app/uifoundation/ZQCPBCachedManager.h"

#include "platform/base/TypeName.h"
#include "platform/ui/application/ViewController.h"

void ZQCPBCachedManager::cachePB(const std::shared_ptr<ui::ViewController>& screen,
                                 std::shared_ptr<const std::string> threadID) {
    if (!screen)
        return;
    // The class's own name, whatever namespace holds it.
    const ui::ViewController& shown = *screen;
    // The dynamic type counts, so a subclass under another name is ignored:
    // "app::ZQCPBViewController" is cut to "ZQCPBViewController" and accepted.
    const std::string name = base::typeName(typeid(shown));
    const size_t scope = name.rfind("::");
    if ((scope == std::string::npos ? name : name.substr(scope + 2)) != kPBViewControllerClass)
        return;
    cachedPB_ = screen;
    threadID_ = std::move(threadID);
}

std::shared_ptr<ui::ViewController>
ZQCPBCachedManager::pbCachedWithThreadID(const std::shared_ptr<const std::string>& threadID) {
    if (cachedPB_ && threadID && threadID == threadID_)
        return cachedPB_;
    // A miss leaves the cached page in place and drops just the keyboard state.
    keyBoardAppear_ = false;
    return nullptr;
}

void ZQCPBCachedManager::cachePBKeyBoardState(bool appeared) {
    if (cachedPB_)
        keyBoardAppear_ = appeared;
}

void ZQCPBCachedManager::cleanCachedPB() {
    cachedPB_.reset();
    threadID_.reset();
    keyBoardAppear_ = false;
}

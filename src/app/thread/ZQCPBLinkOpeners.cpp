/*
 * Keeps one replaceable opener for addresses and one for in-application links, shared by the whole
 * process.
 */
#include "app/thread/ZQCPBLinkOpeners.h"

namespace ZQCPBLinkOpeners {

namespace {

// Built at the first call, so installing works however early in start-up it happens.
Opener& installedUrlOpener() {
    static Opener opener;
    return opener;
}

Opener& installedLinkOpener() {
    static Opener opener;
    return opener;
}

} // namespace

void setUrlOpener(Opener opener) {
    installedUrlOpener() = std::move(opener);
}

void setLinkOpener(Opener opener) {
    installedLinkOpener() = std::move(opener);
}

bool openUrl(const std::shared_ptr<ui::ViewController>& from, const std::string& url) {
    const auto& opener = installedUrlOpener();
    if (!opener)
        return false;
    opener(from, url);
    // True means that an opener was called, not that a page opened.
    return true;
}

bool openLink(const std::shared_ptr<ui::ViewController>& from, const std::string& link) {
    const auto& opener = installedLinkOpener();
    if (!opener)
        return false;
    opener(from, link);
    return true;
}

} // namespace ZQCPBLinkOpeners

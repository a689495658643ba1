/*
 * Keeps the one process-wide link handler: install() replaces it, installed() returns a shared
 * reference, and it is null until one is installed.
 */
#include "app/uifoundation/ZQCWebLinkHandler.h"

namespace {

std::shared_ptr<ZQCWebLinkHandler>& installedLinkHandler() {
    static auto* handler = new std::shared_ptr<ZQCWebLinkHandler>();
    return *handler;
}

} // namespace

std::shared_ptr<ZQCWebLinkHandler> ZQCWebLinkHandler::installed() {
    return installedLinkHandler();
}

void ZQCWebLinkHandler::install(std::shared_ptr<ZQCWebLinkHandler> handler) {
    installedLinkHandler() = std::move(handler);
}

/*
 * Builds page addresses and cookie domains from the page host setting of the manager's current
 * environment. Each method starts from pageOrigin and keeps nothing, so a change of environment
 * shows at the next call.
 */
#include "paqi/manager/PAQIURLFactory.h"

#include "paqi/common/PAQISettings.h"
#include "paqi/manager/PAQIMainManager.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"

std::string PAQIURLFactory::pageOrigin() {
    return PAQISettings::pageHost(PAQIMainManager::sharedManager()->environmentType());
}

// Joins the texts as they are, so `path` has to bring its leading '/'.
std::string PAQIURLFactory::getUrlStringByPath(std::string_view path) {
    return pageOrigin() + std::string(path);
}

std::string PAQIURLFactory::getCurrentDomainName() {
    auto url = base::Url::parse(pageOrigin());
    if (!url)
        return {};
    std::string domain = url->host();
    if (auto port = url->port())
        domain += ":" + std::to_string(*port);
    return domain;
}

std::string PAQIURLFactory::cookieDomainName() {
    auto url = base::Url::parse(pageOrigin());
    return url ? base::lowercase(url->host()) : std::string();
}

/*
 * Decides where an address in a web tab may go. Until the first load has finished only the tab's
 * own pages pass; after that web addresses open in a page and others go outside if they are on the
 * allowed list.
 */
#include "app/forum/ZQCBaOrgExpandNavigation.h"

#include "app/settings/ZQCWebConfig.h"
#include "app/uifoundation/ZQCOutsideLinks.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"

namespace {

bool isWebScheme(const base::Url& url) {
    auto scheme = base::lowercase(url.scheme());
    return scheme == "http" || scheme == "https";
}

} // namespace

namespace ZQCBaOrgExpandNavigation {

bool isTabPageAddress(std::string_view url) {
    auto parsed = base::Url::parse(url);
    // An address with a user part is refused even when its host is a service host.
    return parsed && isWebScheme(*parsed) && parsed->user().empty() && ZQCWebConfig::isServiceHost(parsed->host());
}

Decision shouldStartLoad(std::string_view url, bool firstLoadFinished) {
    auto parsed = base::Url::parse(url);
    if (!parsed || parsed->isRelative())
        return Decision::Refuse;
    if (!firstLoadFinished)
        return isTabPageAddress(url) ? Decision::Load : Decision::Refuse;
    // A web address without a host has nowhere to go and is refused.
    if (isWebScheme(*parsed))
        return parsed->host().empty() ? Decision::Refuse : Decision::OpenInPage;
    return ZQCOutsideLinks::isAllowedURL(url) ? Decision::OpenOutside : Decision::Refuse;
}

} // namespace ZQCBaOrgExpandNavigation

/*
 * Fetches the update file, takes the text under "ios" from its JSON body and compares it with the
 * library's own version. Only a newer version leads to an alert; a failed request, a body of
 * another shape or a value that is not text ends the callback quietly.
 */
#include "paqi/manager/PAQIVersionCheck.h"

#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQITransport.h"

#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/StringNumbers.h"

#include <utility>

namespace PAQIVersionCheck {

namespace {

constexpr double kTimeout = 15;

// The parts are compared as numbers, not as text, so 6.10 gives {6, 10} and is newer than 6.9 with
// {6, 9}. Without a dot the whole text is the major part.
std::pair<int64_t, int64_t> majorMinor(std::string_view version) {
    size_t dot = version.find('.');
    int64_t major = base::longLongValue(version.substr(0, dot));
    int64_t minor = dot == std::string_view::npos ? 0 : base::longLongValue(version.substr(dot + 1));
    return {major, minor};
}

} // namespace

bool isNewer(std::string_view service, std::string_view library) {
    return majorMinor(service) > majorMinor(library);
}

std::string alertTitle(std::string_view version) {
    return "检测到Passport SDK新版本" + std::string(version);
}

void start(std::string url, std::string libraryVersion) {
    // The version is captured by value, so the callback does not depend on the parameter of start
    // still existing when the reply comes.
    PAQITransport::send(PAQITransport::request(std::move(url), "GET", kTimeout),
                        [libraryVersion](base::Result<net::HttpResponse> reply) {
                            if (!reply.ok())
                                return;
                            auto body = PAQIJSONUtility::objectFromJSONData(reply.value().body);
                            auto answer = body.dictionary();
                            const auto* ios = answer ? answer->find("ios") : nullptr;
                            if (!ios || !ios->string() || !isNewer(*ios->string(), libraryVersion))
                                return;
                            MXPAlertView::create(alertTitle(*ios->string()), "", nullptr, "知道了")->show();
                        });
}

} // namespace PAQIVersionCheck

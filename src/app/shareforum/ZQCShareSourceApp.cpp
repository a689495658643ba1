#include "app/shareforum/ZQCShareSourceApp.h"

#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"

#include <algorithm>

namespace ZQCShareSourceApp {

namespace {

constexpr size_t kMaxKeyLength = 64;

// Compares against explicit ASCII ranges, so the result does not depend on the locale and a
// non-ASCII byte refuses the key.
bool isPlainKey(const std::string& key) {
    return !key.empty() && key.size() <= kMaxKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

} // namespace

std::optional<std::string> returnAddress(const std::optional<std::string>& apiKey) {
    if (!apiKey || !isPlainKey(*apiKey))
        return std::nullopt;
    return "zq" + *apiKey + "://";
}

bool backToSourceApp(const std::shared_ptr<base::Dictionary>& param) {
    const std::string* key = param ? param->lookup("apiKey").string() : nullptr;
    auto address = returnAddress(key ? std::optional(*key) : std::nullopt);
    if (!address)
        return false;
    auto url = base::Url::parse(*address);
    auto& application = ui::Application::shared();
    if (!url || !application.canOpenURL(*url))
        return false;
    return application.openURL(*url);
}

} // namespace ZQCShareSourceApp

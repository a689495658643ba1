// Links from outside: push links, web page addresses, application queries
// and share requests, read by the shell's text rules. Every link dictionary
// key and value is a piece between separators, and a link the push router
// accepts starts with one of its accepted forms.
#include "ScratchHome.h"
#include "app/services/ZQCApnsPushManager.h"
#include "app/shell/ZQCGlobalMsgController.h"
#include "app/shell/ZQCLinkText.h"
#include "app/shell/ZQCRedirector.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto link = ZQCLinkText::linkDictionary(text)) {
        for (const auto& key : link->keys()) {
            const base::Value entry = link->get(key);
            const auto* value = entry.string();
            if (key.find('&') != std::string::npos || !value || value->find('&') != std::string::npos ||
                value->find('=') != std::string::npos)
                std::abort();
        }
    }
    if (auto parameters = ZQCLinkText::commonParseParam(text)) {
        for (const auto& key : parameters->keys()) {
            if (key.find('=') != std::string::npos)
                std::abort();
        }
    }
    if (ZQCGlobalMsgController::isAcceptedLink(text)) {
        bool known = false;
        for (const char* prefix : {"http://", "tab://", "frs", "gamecenter", "game:detail", "web"})
            known = known || base::hasPrefix(text, prefix);
        if (!known)
            std::abort();
    }
    (void)ZQCLinkText::queryOf(text);
    (void)ZQCRedirector::shareParameters(text);
    (void)ZQCApnsPushManager::msgTypeOf(text, size % 2 == 0);
    return 0;
}

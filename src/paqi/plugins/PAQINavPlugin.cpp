/*
 * Passes the page's "back" command to the host screen's goBack, and does nothing if the screen is
 * gone or does not implement PAQIWebPageNavigation.
 */
#include "paqi/plugins/PAQINavPlugin.h"

#include "platform/ui/application/ViewController.h"

void PAQINavPlugin::back(const PAQIInvokeCommand&) {
    auto controller = webViewController_.lock();
    if (auto navigable = std::dynamic_pointer_cast<PAQIWebPageNavigation>(controller))
        navigable->goBack();
}

const std::vector<PAQIPlugin::CommandEntry<PAQINavPlugin>>& PAQINavPlugin::commandTable() {
    static const std::vector<CommandEntry<PAQINavPlugin>> table = {{"back", &PAQINavPlugin::back}};
    return table;
}

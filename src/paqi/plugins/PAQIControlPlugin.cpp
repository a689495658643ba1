/*
 * Answers the page's "finish" command by telling the delegate, if it is still alive, and then
 * reports success to the page whether or not a delegate was there.
 */
#include "paqi/plugins/PAQIControlPlugin.h"

PAQIControlPlugin::~PAQIControlPlugin() {
    webViewController_.reset();
    pluginDelegate_.reset();
}

void PAQIControlPlugin::finish(const PAQIInvokeCommand& command) {
    if (auto delegate = pluginDelegate_.lock())
        delegate->controlPluginFinish();
    toCallBackSuccessWithCommand(command);
}

const std::vector<PAQIPlugin::CommandEntry<PAQIControlPlugin>>& PAQIControlPlugin::commandTable() {
    static const std::vector<CommandEntry<PAQIControlPlugin>> table = {{"finish", &PAQIControlPlugin::finish}};
    return table;
}

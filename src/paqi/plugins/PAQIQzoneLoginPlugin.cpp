/*
 * Tells the delegate that the page asked for the QQ login, then answers the page with success.
 * That answer means the request was received, not that a login took place.
 */
#include "paqi/plugins/PAQIQzoneLoginPlugin.h"

void PAQIQzoneLoginPlugin::action_social_qzone_webview(const PAQIInvokeCommand& command) {
    if (auto delegate = delegate_.lock())
        delegate->PAQIQzoneLoginPluginDidClickLogin(*this);
    toCallBackSuccessWithCommand(command);
}

const std::vector<PAQIPlugin::CommandEntry<PAQIQzoneLoginPlugin>>& PAQIQzoneLoginPlugin::commandTable() {
    static const std::vector<CommandEntry<PAQIQzoneLoginPlugin>> table = {
        {"action_social_qzone_webview", &PAQIQzoneLoginPlugin::action_social_qzone_webview}};
    return table;
}

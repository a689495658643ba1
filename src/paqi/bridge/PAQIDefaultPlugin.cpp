/*
 * Answers the command's own callback id with an error dictionary, errno "404".
 */
#include "paqi/bridge/PAQIDefaultPlugin.h"

void PAQIDefaultPlugin::defaultCommand(const PAQIInvokeCommand& command) {
    toCallBackError(base::Dictionary::create({{"errno", "404"}, {"errmsg", "Not Found"}}), command.callBackId);
}

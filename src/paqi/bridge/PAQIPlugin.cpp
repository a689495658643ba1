/*
 * Turns a plugin's answers into script calls on the page's bridge object. The script is built at
 * once, queued on the main loop, and run by evalJS if the view then shows a passport page. An
 * answer that cannot be built or delivered is dropped silently.
 */
#include "paqi/bridge/PAQIPlugin.h"

#include "paqi/bridge/PAQIWebView.h"
#include "paqi/common/PAQIJSONUtility.h"

#include "platform/base/RunLoop.h"

// With neither an answer nor an id, success gives "window.paqi_bridge.callbackSuccess(0, {})". The
// id goes into the script unquoted, so the check on it must stay ahead of the line that joins the
// text.
std::optional<std::string> PAQIPlugin::callbackScript(bool success, const std::shared_ptr<base::Dictionary>& answer,
                                                      const std::optional<std::string>& callBackId) {
    const std::string id = callBackId.value_or("0");
    if (!PAQIInvokeCommand::isValidCallbackId(id))
        return std::nullopt;
    auto json = PAQIJSONUtility::stringFromJSONObject(base::Value(answer ? answer : base::Dictionary::create()));
    if (!json)
        return std::nullopt;
    return std::string("window.paqi_bridge.") + (success ? "callbackSuccess(" : "callbackError(") + id + ", " + *json +
           ")";
}

void PAQIPlugin::answer(bool success, const std::shared_ptr<base::Dictionary>& answer,
                        const std::optional<std::string>& callBackId) {
    auto script = callbackScript(success, answer, callBackId);
    if (!script)
        return;
    // The queued call does not keep the plugin alive: if the plugin is gone by then, the answer
    // goes with it.
    std::weak_ptr<PAQIPlugin> weak = base::weakFrom(*this);
    base::RunLoop::main().dispatch([weak, script = std::move(*script)] {
        if (auto self = weak.lock())
            self->evalJS(script);
    });
}

void PAQIPlugin::toCallBackSuccess(const std::shared_ptr<base::Dictionary>& answer,
                                   const std::optional<std::string>& callBackId) {
    this->answer(true, answer, callBackId);
}

void PAQIPlugin::toCallBackError(const std::shared_ptr<base::Dictionary>& answer,
                                 const std::optional<std::string>& callBackId) {
    this->answer(false, answer, callBackId);
}

void PAQIPlugin::toCallBackSuccessWithCommand(const PAQIInvokeCommand& command) {
    toCallBackSuccess(base::Dictionary::create({{"errno", "0"}, {"errmsg", "Callback Success..."}}),
                      command.callBackId);
}

void PAQIPlugin::toCallBackErrorWithCommand(const PAQIInvokeCommand& command) {
    toCallBackError(base::Dictionary::create(
                        {{"errno", "-1"}, {"errmsg", command.command + " : No such method in native code..."}}),
                    command.callBackId);
}

void PAQIPlugin::defaultCommand(const PAQIInvokeCommand& command) {
    toCallBackErrorWithCommand(command);
}

// Answers carry account data: they reach only a page of the passport's own
// origin, also when the view moved on while the answer was queued.
void PAQIPlugin::evalJS(const std::string& script) {
    // The view owns its plugins, so the link back is weak and may be empty. The origin is tested
    // here, at the moment of running, rather than when the answer was made.
    if (auto view = webView_.lock(); view && view->showsPassportPage())
        view->stringByEvaluatingJavaScript(script);
}

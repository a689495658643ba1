#pragma once

#include "paqi/bridge/PAQIInvokeCommand.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PAQIWebView;

// A native plugin of the passport pages' script bridge. A plugin offers the
// page commands of its table; the view hands each command to every plugin
// that offers it, and a plugin answers by calling the page's bridge object.
// Answers are queued on the main loop, so none runs inside the command that
// caused it.
class PAQIPlugin : public base::SharedRoot {
public:
    virtual ~PAQIPlugin() = default;

    bool runInBackground() const { return runInBackground_; }
    void setRunInBackground(bool background) { runInBackground_ = background; }
    std::shared_ptr<PAQIWebView> webView() const { return webView_.lock(); }
    void setWebView(std::weak_ptr<PAQIWebView> view) { webView_ = std::move(view); }

    // Whether the plugin offers the page command.
    virtual bool offers(std::string_view command) const = 0;
    // Runs an offered command.
    virtual void invoke(const PAQIInvokeCommand& command) = 0;

    // A callback id that is not a plain id is never answered; none gives "0".
    void toCallBackSuccess(const std::shared_ptr<base::Dictionary>& answer,
                           const std::optional<std::string>& callBackId);
    void toCallBackError(const std::shared_ptr<base::Dictionary>& answer, const std::optional<std::string>& callBackId);
    void toCallBackSuccessWithCommand(const PAQIInvokeCommand& command);
    void toCallBackErrorWithCommand(const PAQIInvokeCommand& command);
    virtual void defaultCommand(const PAQIInvokeCommand& command);
    void evalJS(const std::string& script);

    // The answer scripts.
    static std::optional<std::string> callbackScript(bool success, const std::shared_ptr<base::Dictionary>& answer,
                                                     const std::optional<std::string>& callBackId);

protected:
    PAQIPlugin() = default;

    // A plugin's table of page commands and the members that run them.
    template <class P> using CommandEntry = std::pair<std::string_view, void (P::*)(const PAQIInvokeCommand&)>;
    template <class P, class Table> static auto findCommand(const Table& table, std::string_view command) {
        void (P::*found)(const PAQIInvokeCommand&) = nullptr;
        for (const auto& [name, member] : table) {
            if (name == command)
                found = member;
        }
        return found;
    }

private:
    void answer(bool success, const std::shared_ptr<base::Dictionary>& answer,
                const std::optional<std::string>& callBackId);

    bool runInBackground_ = false;
    std::weak_ptr<PAQIWebView> webView_;
};

// Declares a plugin's table of page commands (commandTable(), defined with
// the plugin) and the offers() and invoke() it answers.
#define PAQI_PLUGIN_COMMANDS(Class)                                                                                    \
    static const std::vector<CommandEntry<Class>>& commandTable();                                                     \
    bool offers(std::string_view command) const override {                                                             \
        return findCommand<Class>(commandTable(), command) != nullptr;                                                 \
    }                                                                                                                  \
    void invoke(const PAQIInvokeCommand& command) override {                                                           \
        if (auto member = findCommand<Class>(commandTable(), command.command))                                         \
            (this->*member)(command);                                                                                  \
    }

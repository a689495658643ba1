#pragma once

#include "paqi/bridge/PAQIPlugin.h"

#include <memory>

// The login page's commands: the logins the maker's applications share (the
// non-secret fields only), the page's own login results, the host's login
// options and preset number, and the switch to the native login screen.
// A login a page reports, and a shared login it picks, reach the host only
// once the service accepted the ticket; a shared login is picked by its uid
// and taken from the store, never from what the page sends.
class PAQILoginPlugin final : public PAQIPlugin {
public:
    static std::shared_ptr<PAQILoginPlugin> create() { return std::shared_ptr<PAQILoginPlugin>(new PAQILoginPlugin()); }
    static std::shared_ptr<PAQILoginPlugin> sharedPlugin();
    static constexpr size_t kSharedLoginsShown = 5;

    void getAccountsInfo(const PAQIInvokeCommand& command);
    void loginSucceed(const PAQIInvokeCommand& command);
    void loginWithExistedAccount(const PAQIInvokeCommand& command);
    void getFastLoginOptionList(const PAQIInvokeCommand& command);
    void get_preset_phone_number(const PAQIInvokeCommand& command);
    void action_share_accounts_view_btn_clicked(const PAQIInvokeCommand& command);
    void action_remove_share_account(const PAQIInvokeCommand& command);
    void cancelAllRequest();

    PAQI_PLUGIN_COMMANDS(PAQILoginPlugin)

private:
    PAQILoginPlugin() = default;
};

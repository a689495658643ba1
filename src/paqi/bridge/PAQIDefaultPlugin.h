/*
 * Claims no command name through offers, yet invoke hands whatever it gets to defaultCommand. A
 * caller therefore has to choose this plugin directly, not by asking offers.
 */
#pragma once

#include "paqi/bridge/PAQIPlugin.h"

#include <memory>

// A plugin that answers every command it is given with "404".
class PAQIDefaultPlugin final : public PAQIPlugin {
public:
    static std::shared_ptr<PAQIDefaultPlugin> create() {
        return std::shared_ptr<PAQIDefaultPlugin>(new PAQIDefaultPlugin());
    }
    bool offers(std::string_view) const override { return false; }
    void invoke(const PAQIInvokeCommand& command) override { defaultCommand(command); }
    void defaultCommand(const PAQIInvokeCommand& command) override;

private:
    PAQIDefaultPlugin() = default;
};

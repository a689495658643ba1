#pragma once

#include "platform/ui/text/TextEngine.h"

#include <memory>
#include <utility>

namespace zqtest {

// Installs a text engine as the current one for the scope's lifetime.
class TextEngineScope {
public:
    explicit TextEngineScope(std::shared_ptr<ui::TextEngine> engine) : previous_(ui::TextEngine::current()) {
        ui::TextEngine::setCurrent(std::move(engine));
    }
    ~TextEngineScope() { ui::TextEngine::setCurrent(previous_); }
    TextEngineScope(const TextEngineScope&) = delete;
    TextEngineScope& operator=(const TextEngineScope&) = delete;

private:
    std::shared_ptr<ui::TextEngine> previous_;
};

} // namespace zqtest

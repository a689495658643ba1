#pragma once

#include "support/UiTestFixture.h"

#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/TextEngineScope.h"

#include "platform/base/NotificationCenter.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zqtest {

inline std::string rangeText(const std::optional<base::Utf16Range>& range) {
    if (!range)
        return "none";
    return "{" + std::to_string(range->location) + "," + std::to_string(range->length) + "}";
}

// A window on virtual time with the fixed-metric engine, a keyboard that
// starts down, and a log of the notifications a test observes.
class TextInputTest : public UiTest {
protected:
    TextInputTest() : engine_(std::make_shared<ui::FixedTextEngine>()) { ui::Keyboard::resetForTesting(); }
    ~TextInputTest() override { ui::Keyboard::resetForTesting(); }

    ui::Keyboard& keyboard() { return ui::Keyboard::shared(); }

    // Writes down every post of `name`, with what `describe` says of it.
    void observe(const std::string& name, std::function<std::string(const base::Notification&)> describe = nullptr) {
        tokens_.push_back(base::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [this, describe](const base::Notification& note) {
                posts.push_back(describe ? note.name() + " " + describe(note) : note.name());
            }));
    }

    std::vector<std::string> takePosts() { return std::exchange(posts, {}); }

    std::vector<std::string> posts;

private:
    TextEngineScope engine_;
    std::vector<std::shared_ptr<base::ObserverToken>> tokens_;
};

} // namespace zqtest

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class ViewController;
}

// The platform's text-message composer: a screen with a body and recipients
// that ends as cancelled (0), sent (1) or failed (2). A desktop sends no text
// messages: the installed composer hands them to the gateway the settings
// name (PAQISandboxTextMessageComposer) and says it cannot without one.
class PAQITextMessageComposer {
public:
    enum Result { kCancelled = 0, kSent = 1, kFailed = 2 };

    virtual ~PAQITextMessageComposer() = default;
    virtual bool canSendText() const = 0;
    // The screen to present; `finished` runs once with its result.
    virtual std::shared_ptr<ui::ViewController> composer(const std::string& body,
                                                         const std::vector<std::string>& recipients,
                                                         std::function<void(int result)> finished) = 0;

    static std::shared_ptr<PAQITextMessageComposer> shared();
    // nullptr goes back to the installed one.
    static void setShared(std::shared_ptr<PAQITextMessageComposer> composer);
};

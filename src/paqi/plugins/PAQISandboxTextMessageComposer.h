#pragma once

#include "paqi/plugins/PAQITextMessageComposer.h"

#include "platform/ui/application/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class Label;
} // namespace ui

// The composer of this platform, which sends no text messages of its own:
// what the user sends goes to the text-message gateway the settings name
// ("passportSmsGateway", the sandbox passport's), which delivers it as the
// carrier would. Without a gateway it says it cannot send.
class PAQISandboxTextMessageComposer final : public PAQITextMessageComposer {
public:
    bool canSendText() const override;
    std::shared_ptr<ui::ViewController> composer(const std::string& body, const std::vector<std::string>& recipients,
                                                 std::function<void(int result)> finished) override;
};

// The composing screen: the recipient, the text, "发送" and "取消". A send
// ends as sent once the gateway took the message, as failed when it did
// not; each screen reports once.
class PAQITextMessageScreen final : public ui::ViewController {
public:
    static constexpr const char* kTitle = "新信息";
    static constexpr const char* kSendTitle = "发送";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr double kTimeout = 30;

    static std::shared_ptr<PAQITextMessageScreen> create(std::string gateway, std::string body,
                                                         std::vector<std::string> recipients,
                                                         std::function<void(int result)> finished);

    const std::shared_ptr<ui::Label>& recipientLabel() const { return recipientLabel_; }
    const std::shared_ptr<ui::Label>& bodyLabel() const { return bodyLabel_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }

    void send();
    void cancel();

    void viewDidLoad() override;

private:
    PAQITextMessageScreen() = default;
    void finish(int result);

    std::string gateway_;
    std::string body_;
    std::vector<std::string> recipients_;
    std::function<void(int result)> finished_;
    bool sending_ = false;
    std::shared_ptr<ui::Label> recipientLabel_;
    std::shared_ptr<ui::Label> bodyLabel_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Button> cancelButton_;
};

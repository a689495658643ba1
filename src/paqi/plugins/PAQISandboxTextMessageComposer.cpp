/*
 * Sends text messages through an HTTP gateway named in the settings, behind the same composer
 * interface the register plugin uses. composer returns a screen that shows the recipients and the
 * text with a cancel and a send button. Sending posts a form to the gateway, and the reply is
 * reduced to sent or failed. Every outcome goes through finish, which reports to the caller at
 * most once.
 */
#include "paqi/plugins/PAQISandboxTextMessageComposer.h"

#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQITransport.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/View.h"

namespace {

constexpr double kSide = 16;
constexpr double kRowHeight = 44;

// A configured gateway is what makes sending possible: canSendText and composer both ask here.
std::optional<std::string> gateway() {
    return PAQISettings::string(PAQISettings::kSmsGatewayKey);
}

// The gateway took the message: a JSON object whose "errno" is 0.
bool delivered(const base::Result<net::HttpResponse>& reply) {
    if (!reply.ok() || reply.value().head.statusCode != 200)
        return false;
    const base::Value body = PAQIJSONUtility::objectFromJSONData(reply.value().body);
    auto answer = body.dictionary();
    const auto* code = answer ? answer->find("errno") : nullptr;
    // A missing "errno", or one given as text such as "0", counts as not delivered.
    return code && code->isNumber() && code->int64Value() == 0;
}

} // namespace

bool PAQISandboxTextMessageComposer::canSendText() const {
    return gateway().has_value();
}

std::shared_ptr<ui::ViewController> PAQISandboxTextMessageComposer::composer(const std::string& body,
                                                                             const std::vector<std::string>& recipients,
                                                                             std::function<void(int result)> finished) {
    // Read again rather than taken from canSendText, since the two are separate calls; without an
    // address the caller gets null and has to check for it.
    auto address = gateway();
    if (!address)
        return nullptr;
    return PAQITextMessageScreen::create(std::move(*address), body, recipients, std::move(finished));
}

// Nothing is sent here: the screen keeps the message and the callback until a button is pressed.
std::shared_ptr<PAQITextMessageScreen> PAQITextMessageScreen::create(std::string gateway, std::string body,
                                                                     std::vector<std::string> recipients,
                                                                     std::function<void(int result)> finished) {
    std::shared_ptr<PAQITextMessageScreen> screen(new PAQITextMessageScreen());
    screen->gateway_ = std::move(gateway);
    screen->body_ = std::move(body);
    screen->recipients_ = std::move(recipients);
    screen->finished_ = std::move(finished);
    return screen;
}

void PAQITextMessageScreen::viewDidLoad() {
    setTitle(kTitle);
    const double width = view()->bounds().width();
    view()->setBackgroundColor(ui::Color::white(1));
    // The screen keeps its buttons, so a strong reference in their actions would form a cycle and
    // the screen would never be freed.
    auto weak = base::weakFrom(*this);
    // Makes one 60 point wide button in the top row and ties it to a member function of the
    // screen.
    auto button = [&](const char* title, double x, void (PAQITextMessageScreen::*action)()) {
        auto made = ui::Button::create(ui::ButtonType::Custom, {x, 0, 60, kRowHeight});
        made->setTitle(std::string(title));
        made->setTitleColor(ui::Color::hex(0x007aff));
        made->addTarget(
            weak,
            [weak, action](ui::Control&, const ui::Event&) {
                if (auto self = weak.lock())
                    ((*self).*action)();
            },
            ui::ControlEvent::TouchUpInside);
        view()->addSubview(made);
        return made;
    };
    cancelButton_ = button(kCancelTitle, kSide / 2, &PAQITextMessageScreen::cancel);
    // Mirrors the cancel button: on a 320 point wide screen it starts at 320 - 60 - 8 = 252 and
    // ends 8 points from the edge.
    sendButton_ = button(kSendTitle, width - 60 - kSide / 2, &PAQITextMessageScreen::send);
    std::string to;
    for (const auto& recipient : recipients_)
        to += (to.empty() ? "" : ", ") + recipient;
    recipientLabel_ = ui::Label::create({kSide, kRowHeight, width - 2 * kSide, kRowHeight});
    recipientLabel_->setText("收件人：" + to);
    view()->addSubview(recipientLabel_);
    // The third row downwards, from 88 to 220: below the buttons and the recipients, three rows
    // high.
    bodyLabel_ = ui::Label::create({kSide, 2 * kRowHeight, width - 2 * kSide, 3 * kRowHeight});
    bodyLabel_->setNumberOfLines(0);
    bodyLabel_->setText(body_);
    view()->addSubview(bodyLabel_);
}

void PAQITextMessageScreen::send() {
    // Ignores a second press while a request is open, and presses after the result was reported,
    // when finished_ is empty.
    if (sending_ || !finished_)
        return;
    // A message goes to one number: the first recipient's.
    if (recipients_.empty()) {
        finish(PAQITextMessageComposer::kFailed);
        return;
    }
    // Set before the request goes out; from here until the reply, send and cancel are both
    // ignored.
    sending_ = true;
    if (sendButton_)
        sendButton_->setEnabled(false);
    auto request = PAQITransport::request(gateway_, "POST", kTimeout);
    request.bodyFormat = net::HttpRequest::BodyFormat::UrlEncoded;
    // The other recipients are shown on the screen but are not sent to the gateway.
    request.formValues = {{"to", recipients_.front()}, {"text", body_}};
    // If the screen is gone when the reply comes, the reply is dropped and the caller's callback
    // is not run.
    std::weak_ptr<PAQITextMessageScreen> weak = base::weakFrom(*this);
    PAQITransport::send(std::move(request), [weak](base::Result<net::HttpResponse> reply) {
        if (auto self = weak.lock())
            self->finish(delivered(reply) ? PAQITextMessageComposer::kSent : PAQITextMessageComposer::kFailed);
    });
}

void PAQITextMessageScreen::cancel() {
    // A message already handed to the gateway cannot be taken back, so its outcome is awaited
    // instead.
    if (!sending_)
        finish(PAQITextMessageComposer::kCancelled);
}

void PAQITextMessageScreen::finish(int result) {
    sending_ = false;
    // The callback is taken out before it runs, so a call back into this screen finds finished_
    // empty and cannot report twice. The callback may also dismiss the screen, and nothing here
    // touches a member after it.
    auto finished = std::move(finished_);
    finished_ = nullptr;
    if (finished)
        finished(result);
}

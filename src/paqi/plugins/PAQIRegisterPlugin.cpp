/*
 * Registers an account by text message. fastRegister puts a unique text into the composer, and
 * once that is reported sent, startCheck sets a repeating timer whose checkRegister asks the
 * service about the same text. A complete login ends the round in registered, which announces it;
 * other answers wait for the next tick or call stopCheck. generation_, checkInFlight_ and
 * repeatCount_ keep out late answers, overlapping checks and endless waiting.
 */
#include "paqi/plugins/PAQIRegisterPlugin.h"

#include "paqi/bridge/PAQIMainWebView.h"
#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQINotifications.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/plugins/PAQIHudHelper.h"
#include "paqi/plugins/PAQITextMessageComposer.h"
#include "paqi/service/PAQIRegisterService.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Random.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"

#include <cmath>

namespace {

// The one "errno" on which a failed check goes on waiting; other codes end the round.
constexpr int64_t kNotArrivedYet = 2;

} // namespace

const std::vector<PAQIPlugin::CommandEntry<PAQIRegisterPlugin>>& PAQIRegisterPlugin::commandTable() {
    static const std::vector<CommandEntry<PAQIRegisterPlugin>> table = {
        {"fastRegister", &PAQIRegisterPlugin::fastRegister}};
    return table;
}

PAQIRegisterPlugin::~PAQIRegisterPlugin() {
    // The timer repeats, so it has to be stopped here or it would go on firing after the plugin is
    // gone.
    if (checkTimer_)
        checkTimer_->invalidate();
}

std::string PAQIRegisterPlugin::uuid() {
    return base::randomUuidString();
}

void PAQIRegisterPlugin::fastRegister(const PAQIInvokeCommand&) {
    auto controller = webViewController_.lock();
    auto composer = PAQITextMessageComposer::shared();
    if (!controller || !composer->canSendText())
        return;
    auto seconds = static_cast<long long>(std::floor(base::Clock::current().unixTime()));
    // The random part makes the text unique to this attempt. It is kept in smsContent_ because
    // checkRegister later sends exactly this text to find the message again.
    smsContent_ = uuid() + "-" + std::to_string(seconds) + ",发送即可注册";
    std::vector<std::string> recipients;
    // Without a configured number the composer still opens, with an empty recipient list.
    if (auto number = PAQISettings::string(PAQISettings::kSmsNumberKey))
        recipients.push_back(*number);
    // The composer's screen may outlive the plugin, so its callback holds a weak reference.
    std::weak_ptr<PAQIRegisterPlugin> weak = base::weakFrom(*this);
    auto screen = composer->composer(*smsContent_, recipients, [weak](int result) {
        if (auto self = weak.lock())
            self->messageComposeViewControllerDidFinishWithResult(result);
    });
    if (screen)
        controller->presentViewController(screen, true);
}

void PAQIRegisterPlugin::messageComposeViewControllerDidFinishWithResult(int result) {
    // Only a sent message starts the checks; the composer is dismissed for every result.
    if (result == PAQITextMessageComposer::kSent)
        startCheck();
    if (auto controller = webViewController_.lock())
        controller->dismissViewController(true);
}

void PAQIRegisterPlugin::startCheck() {
    // A hide time of 0 keeps the HUD up until stopCheck takes it away.
    if (auto view = mainWebView_.lock())
        PAQIHudHelper::getInstance()->showHudOnView(view, kRegisteringCaption, nullptr, true, 0);
    repeatCount_ = kCheckBudget;
    if (checkTimer_)
        checkTimer_->invalidate();
    // A new number cuts off the answers of the round before, which is why the in-flight flag can
    // be cleared even if an old request is still open.
    ++generation_;
    checkInFlight_ = false;
    std::weak_ptr<PAQIRegisterPlugin> weak = base::weakFrom(*this);
    checkTimer_ = base::Timer::scheduled(kCheckInterval, true, [weak](base::Timer&) {
        if (auto self = weak.lock())
            self->checkRegister();
    });
}

void PAQIRegisterPlugin::checkRegister() {
    // A slow answer never overlaps a second check.
    if (checkInFlight_ || !smsContent_)
        return;
    // Paid per request, so ticks skipped while an answer is pending cost nothing. From 30, the
    // sixth check leaves 0, which still allows waiting, and the seventh leaves -5, after which a
    // "not arrived" answer ends the round.
    repeatCount_ -= 5;
    checkInFlight_ = true;
    // The callbacks keep this copy and compare it with the current number. An answer from an ended
    // round then returns before it can clear the flag of the round now running.
    const uint64_t generation = generation_;
    std::weak_ptr<PAQIRegisterPlugin> weak = base::weakFrom(*this);
    PAQIMainManager::sharedManager()->registerService()->registerAtOnceWithSMSContent(
        *smsContent_,
        [weak, generation](std::shared_ptr<base::Dictionary> answer) {
            auto self = weak.lock();
            if (!self || self->generation_ != generation)
                return;
            self->checkInFlight_ = false;
            self->registered(answer);
        },
        [weak, generation](std::shared_ptr<base::Dictionary> answer) {
            auto self = weak.lock();
            if (!self || self->generation_ != generation)
                return;
            self->checkInFlight_ = false;
            auto code = PAQIDictionaryAddition::integerForKey(answer, "errno");
            // Waiting goes on only for this code and while the budget is not below zero; the timer
            // is still running and makes the next check.
            if (code == kNotArrivedYet && self->repeatCount_ >= 0)
                return;
            self->stopCheck();
        });
}

void PAQIRegisterPlugin::registered(const std::shared_ptr<base::Dictionary>& answer) {
    auto model = PAQILoginModel::initWithDictionary(answer);
    // The account exists only once the service gave its complete login.
    if (!model || !model->isComplete()) {
        // An incomplete login is treated like no answer yet: the next tick asks again until the
        // budget is below zero.
        if (repeatCount_ < 0)
            stopCheck();
        return;
    }
    // Ends the round before the login is announced, so the timer and HUD are gone when observers
    // run.
    stopCheck();
    // The strong reference keeps the screen alive through the notification, for the pop that
    // follows it.
    auto controller = webViewController_.lock();
    if (controller)
        controller->dismissViewController(true);
    base::NotificationCenter::defaultCenter().post(kRegistVerifiedNotification,
                                                   std::make_shared<PAQILoginModel>(*model));
    if (controller) {
        if (auto navigation = controller->navigationController())
            navigation->popViewController(true);
    }
}

void PAQIRegisterPlugin::stopCheck() {
    PAQIHudHelper::getInstance()->hideHud();
    if (checkTimer_)
        checkTimer_->invalidate();
    // An empty pointer is what isChecking reads as not checking.
    checkTimer_.reset();
    // Drops the answer of a request that is still open, as the timer alone cannot call it back.
    ++generation_;
    checkInFlight_ = false;
}

// Cancels at the shared register service. The timer and generation_ stay as they are, so ending
// the round takes stopCheck.
void PAQIRegisterPlugin::cancelAllRequest() {
    PAQIMainManager::sharedManager()->registerService()->cancelRequest();
}

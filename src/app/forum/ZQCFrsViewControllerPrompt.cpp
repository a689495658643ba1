/*
 * Chooses the text, picture, style and button of the prompt that stands in for the thread list,
 * and answers a tap on its button. The choice rests on the model: whether the forum is known,
 * whether it is missing, and whether an error text exists. Two show methods differ in how far down
 * the prompt starts.
 */
#include "app/forum/ZQCFrsViewController.h"

#include "app/forumheader/ZQCFRSSideViewController.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCLoadingView.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/text/Label.h"

// MARK: - Empty state

bool ZQCFrsViewController::isKnownForum() const {
    return frsModel_->isKnownForum();
}

// A server error keeps the service's message for the user under "usermsg"
// and falls back to "errmsg".
std::string ZQCFrsViewController::modelErrorText(const char* key) const {
    // Just the key "errmsg" gets a second key to look under; other keys are passed with null.
    return frsModel_->errorText(key, std::string_view(key) == "errmsg" ? "usermsg" : nullptr);
}

// Style 2 needs both an error text and a known forum; the other cases give 1.
std::optional<unsigned> ZQCFrsViewController::emotionPromptStyle() {
    if (modelErrorText("errmsg").empty())
        return 1;
    return isKnownForum() ? 2 : 1;
}

std::shared_ptr<const ui::Image> ZQCFrsViewController::emotionPromptImage() {
    return ZQCSkinImage::imageForKey(isKnownForum() ? "emotion05" : "emotion06");
}

std::optional<std::string> ZQCFrsViewController::hintTitleText() {
    if (isKnownForum())
        return std::string(frsModel_->isGood() ? kEmptyGoodText : kEmptyForumText);
    const auto message = modelErrorText("errmsg");
    return message.empty() ? std::string(kNetworkErrorText) : message;
}

std::optional<std::string> ZQCFrsViewController::hintButtonTitleText() {
    if (isKnownForum())
        return std::string();
    if (frsModel_->isMissingForum())
        return std::string("去创建");
    // The refresh title appears when there is no error text; a server message leaves the title
    // empty.
    return modelErrorText("errmsg").empty() ? std::string("重新刷新") : std::string();
}

// For a missing forum the tap posts a creation request carrying the server error, if there is one,
// and the forum name. Otherwise it clears the prompt and loads again.
void ZQCFrsViewController::handleHintButtonClicked() {
    if (frsModel_->isMissingForum()) {
        const auto& api = frsModel_->serverApi();
        const auto error = api ? api->error() : std::nullopt;
        base::NotificationCenter::defaultCenter().post(
            kCreateForumNotification, error ? std::make_shared<base::Error>(*error) : nullptr,
            base::Dictionary::create({{"kz", frsModel_->baName().value_or("")}}));
        return;
    }
    clearEmotionPromptView();
    view()->bringSubviewToFront(loadingIndicator_);
    loadingIndicator_->startAnimation();
    frsModel_->refresh();
}

void ZQCFrsViewController::showFrsEmotionPromptView() {
    showEmotionPromptView();
    if (auto prompt = emotionPromptView()) {
        auto frame = prompt->frame();
        frame.origin.y = navigationBarBottom();
        prompt->setFrame(frame);
    }
    if (noThreadLabel_)
        noThreadLabel_->setHidden(true);
    // The prompt was just shown in the page's view, so the side panel is raised above it again.
    if (sideVC_)
        view()->bringSubviewToFront(sideVC_->view());
}

void ZQCFrsViewController::showFrsEmotionPromptViewBelowSection() {
    showEmotionPromptView();
    if (auto prompt = emotionPromptView()) {
        auto frame = prompt->frame();
        // Starts below the table header too: a bar ending at 64 and a header of 150 give 214.
        frame.origin.y = navigationBarBottom() + tableHeaderHeight();
        prompt->setFrame(frame);
    }
}

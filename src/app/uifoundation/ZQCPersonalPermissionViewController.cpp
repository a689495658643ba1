/*
 * Runs a button that steps one operation's visibility through three levels. A tap sends the next
 * level to the server through the model; the permission manager is updated after a success, and
 * the button's picture is then read back from it. Both outcomes finish on the main queue, where
 * the button is enabled again.
 */
#include "app/uifoundation/ZQCPersonalPermissionViewController.h"

#include "app/services/ZQCPersonalPermissionModel.h"
#include "app/services/ZQCPermissionManager.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/DispatchQueue.h"
#include "platform/ui/controls/Button.h"

#include <array>

namespace {

struct PermissionLook {
    const char* name;
    const char* normalImage;
    const char* highlightedImage;
};

// The order is the meaning: values 1, 2 and 3 use entries 0, 1 and 2. A further level needs a
// change here, in lookOf's range and in the step of changePermission.
constexpr std::array<PermissionLook, 3> kPermissionLooks{{
    {"完全公开", "icon_lock_open_n", "icon_lock_open_s"},
    {"好友可见", "icon_lock_close_friend_n", "icon_lock_close_friend_s"},
    {"完全隐藏", "icon_lock_close_n", "icon_lock_close_s"},
}};

const PermissionLook* lookOf(int32_t value) {
    return value >= 1 && value <= 3 ? &kPermissionLooks[static_cast<size_t>(value - 1)] : nullptr;
}

} // namespace

// A missing operation name and a stored 0 both read as 1, the fully public level.
int32_t ZQCPersonalPermissionViewController::currentPermission() const {
    auto operation = getOperationName();
    int32_t value = operation ? ZQCPermissionManager::sharedInstance()->permissionForOperation(*operation) : 0;
    return value == 0 ? 1 : value;
}

std::optional<std::string> ZQCPersonalPermissionViewController::getPermissionName() const {
    const PermissionLook* look = lookOf(currentPermission());
    return look ? std::optional<std::string>(look->name) : std::nullopt;
}

void ZQCPersonalPermissionViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    permissionButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 46, 44});
    setupPermissionButton();
    permissionButton_->addTarget(base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { changePermission(); },
                                 ui::ControlEvent::TouchUpInside);
}

void ZQCPersonalPermissionViewController::setupPermissionButton() {
    const PermissionLook* look = lookOf(currentPermission());
    if (!look || !permissionButton_)
        return;
    permissionButton_->setImage(ZQCSkinImage::imageForKey(look->normalImage));
    permissionButton_->setImage(ZQCSkinImage::imageForKey(look->highlightedImage), ui::ControlState::Highlighted);
}

void ZQCPersonalPermissionViewController::changePermission() {
    auto operation = getOperationName();
    ZQCProgressHUD::show();
    // Stays disabled until the request ends, so a second tap cannot send another change computed
    // from the same old value.
    if (permissionButton_)
        permissionButton_->setEnabled(false);
    int32_t current = currentPermission();
    if (!operation || operation->empty() || !lookOf(current)) {
        operationFailed();
        return;
    }
    // Steps 1 to 2, 2 to 3, and 3 back to 1, as 3 % 3 + 1 is 1.
    int32_t next = current % 3 + 1;
    model_ = ZQCPersonalPermissionModel::create();
    // The screen owns the model, so the block holds the screen weakly to avoid a cycle; the name
    // and level are copied because the locals are gone by then.
    model_->setCompletionBlock([weak = base::weakFrom(*this), name = *operation, next] {
        auto self = weak.lock();
        if (!self || !self->model_)
            return;
        if (self->model_->isNetworkRequestSuccessful())
            self->operationIsCompleted(name, next);
        else
            self->operationFailed();
    });
    model_->changePermission(*operation, std::to_string(next));
}

void ZQCPersonalPermissionViewController::operationIsCompleted(std::string_view operation, int32_t value) {
    // Stored before the interface is refreshed, because the button and the toast both read the
    // level back from the manager. The level is kept even if the screen has closed.
    ZQCPermissionManager::sharedInstance()->setPermissionForOperation(operation, value);
    base::DispatchQueue::main()->async([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        self->setupPermissionButton();
        if (self->permissionButton_)
            self->permissionButton_->setEnabled(true);
        ZQCProgressHUD::showSuccessWithStatus(self->getPermissionName().value_or(""));
    });
}

// The manager is not touched, so the button keeps the picture of the old level.
void ZQCPersonalPermissionViewController::operationFailed() {
    base::DispatchQueue::main()->async([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->permissionButton_)
            self->permissionButton_->setEnabled(true);
        ZQCProgressHUD::showErrorWithStatus(kFailedToast);
    });
}

#pragma once

#include "app/share/ShareContent.h"
#include "app/share/ZQCForumShareContent.h"
#include "app/sharescreens/FMShareActionSheetView.h"

#include "platform/base/SharedRoot.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class View;
class ViewController;
} // namespace ui

// The host screen of a share sheet: the content of a share type, and the
// in-app card for types 0 and 1.
class FMShareUIComponentDelegate {
public:
    virtual ~FMShareUIComponentDelegate() = default;
    virtual ShareContent contentForType(int32_t shareType) const = 0;
    // Nothing: no in-app share opens.
    virtual std::optional<ZQCForumShareContent> createForumShareContentWithType(int32_t /*shareType*/,
                                                                                const ShareContent& /*content*/) const {
        return std::nullopt;
    }
    virtual void cancelShare() {}
};

// The share sheet: a dimming layer over the host's screen with the share
// panel sliding up from the bottom. A target asks the host for the content
// and routes it: types 0 and 1 to the in-app target pickers, the outside
// services to their kits (none is part of this platform, so those say so or
// wait for a login that never comes). Made hidden; the host holds it while
// it may show and destroys it with the screen. Main thread.
class FMShareUIComponent final : public base::SharedRoot, public FMShareActionSheetViewDelegate {
public:
    static constexpr const char* kSinaWeiboDidLoginNotification = "kZQCSinaWeiboDidLoginNotification";
    static constexpr const char* kQZoneDidLoginNotification = "kZQCQZoneDidLoginNotification";
    static constexpr double kSlideDuration = 0.25;
    static constexpr double kLayerAlpha = 0.2;

    // The layer goes into the view of the host controller's parent (the
    // navigation controller), so it covers the bar too.
    static std::shared_ptr<FMShareUIComponent> create(std::shared_ptr<ui::View> showView,
                                                      const std::shared_ptr<ui::ViewController>& showViewController,
                                                      std::string linkUrl, int32_t sourceType);
    ~FMShareUIComponent() override;

    void setDelegate(std::weak_ptr<FMShareUIComponentDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<FMShareUIComponentDelegate> delegate() const { return delegate_.lock(); }
    const std::string& linkUrl() const { return linkUrl_; }
    int32_t shareSourceType() const { return shareSourceType_; }
    int32_t currentShareType() const { return currentShareType_; }
    const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<FMShareActionSheetView>& actionSheetView() const { return actionSheetView_; }
    // The layer is visible.
    bool isShown() const;

    void show();
    void dismiss() { onCancel(); }
    void onCancel();

    void onShareType(int32_t shareType) override;
    void onPaste() override;
    void clickCancel() override;
    void onSaveImage() override;
    // After an outside service's login: the share of that type goes on.
    void showShareSendViewController(int32_t shareType);

private:
    FMShareUIComponent(std::shared_ptr<ui::View> showView, std::weak_ptr<ui::ViewController> showViewController,
                       std::string linkUrl, int32_t sourceType);
    void build();
    void shareToOutsideApplication(int32_t shareType, const char* application);
    // Starts the login of a service that is not logged in; true when it did.
    bool loginFirst(int32_t shareType);

    std::shared_ptr<ui::View> showView_;
    std::weak_ptr<ui::ViewController> showViewController_;
    std::string linkUrl_;
    int32_t currentShareType_ = 0;
    int32_t shareSourceType_;
    std::weak_ptr<FMShareUIComponentDelegate> delegate_;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<FMShareActionSheetView> actionSheetView_;
};

#pragma once

#include "app/share/ZQCForumShareContent.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/text/TextFieldDelegate.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>

class MXPTextField;
class ZQCImageView;

namespace ui {
class Button;
class Image;
class ImageView;
class Label;
class View;
class ViewController;
} // namespace ui

// The host of an in-app share card.
class ZQCForumShareUIComponentDelegate {
public:
    virtual ~ZQCForumShareUIComponentDelegate() = default;
    // Shows the card for a share whose target was chosen.
    virtual void showForumShareView(const ZQCForumShareContent& content) = 0;
    virtual void cancleForumShareContent() = 0;
    virtual void sendForumShareContent(const ZQCForumShareContent& content) = 0;
};

// The confirmation card of an in-app share: over the host's screen (its
// navigation bar too), the share's title, picture and abstract, a field for
// a message to the friend, and cancel and send. Layout type 7 is the page
// layout of the thread, featured and QR code pages; 0 to 6 the wide layout
// of web and game pages (the game picture layout of type 2 is drawn as the
// wide one). Send hands the record back to the host, which delivers it.
// The card holds its host weakly; the host keeps the card until send or
// cancel. Main thread.
class ZQCForumShareUIComponent final : public base::SharedRoot, public ui::TextFieldDelegate {
public:
    static constexpr int32_t kPageLayout = 7;
    static constexpr double kOverlayAlpha = 0.6;
    static constexpr double kKeyboardDuration = 0.5;
    static constexpr const char* kPlaceholder = "给朋友留言";

    static std::shared_ptr<ZQCForumShareUIComponent> create(const std::shared_ptr<ui::ViewController>& host,
                                                            int32_t type = kPageLayout);
    ~ZQCForumShareUIComponent() override;

    std::shared_ptr<ZQCForumShareUIComponentDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCForumShareUIComponentDelegate> delegate) { delegate_ = std::move(delegate); }
    int32_t shareType() const { return shareType_; }
    void setQrImage(std::shared_ptr<const ui::Image> image) { qrImage_ = std::move(image); }
    const std::optional<ZQCForumShareContent>& shareContent() const { return shareContent_; }
    const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<ui::View>& shareBackgroundView() const { return shareBackgroundView_; }
    const std::shared_ptr<ui::Label>& themeTitleLabel() const { return themeTitleLabel_; }
    const std::shared_ptr<ZQCImageView>& themeImageView() const { return themeImageView_; }
    const std::shared_ptr<ui::Label>& themeAbstractLabel() const { return themeAbstractLabel_; }
    const std::shared_ptr<ui::Label>& tailTitleLabel() const { return tailTitleLabel_; }
    const std::shared_ptr<MXPTextField>& shareTextField() const { return shareTextField_; }
    const std::shared_ptr<ui::Button>& cancleButton() const { return cancleButton_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    // The overlay is up.
    bool isShown() const;

    void show(const ZQCForumShareContent& content);
    void cancle();
    void send();

    void didBeginEditing(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;

private:
    ZQCForumShareUIComponent(std::weak_ptr<ui::ViewController> host, int32_t type)
        : masterViewController_(std::move(host)), shareType_(type) {}
    void build();
    void buildPanel();
    void buildButtons(double top);
    void fill();
    void placeBelow(ui::View& view, double top);
    // Moves the overlay so that its bottom lies `lift` above the window's.
    void liftOverlay(double lift);
    bool isPageLayout() const { return shareType_ == kPageLayout; }

    std::weak_ptr<ui::ViewController> masterViewController_;
    int32_t shareType_;
    std::weak_ptr<ZQCForumShareUIComponentDelegate> delegate_;
    std::shared_ptr<const ui::Image> qrImage_;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<ui::Label> themeTitleLabel_;
    std::shared_ptr<ZQCImageView> themeImageView_;
    std::shared_ptr<ui::Label> themeAbstractLabel_;
    std::shared_ptr<ui::ImageView> tailImageView_;
    std::shared_ptr<ui::Label> tailTitleLabel_;
    std::shared_ptr<ui::View> shareBackgroundView_;
    std::shared_ptr<MXPTextField> shareTextField_;
    std::shared_ptr<ui::Button> cancleButton_;
    std::shared_ptr<ui::Button> sendButton_;
    std::optional<ZQCForumShareContent> shareContent_;
    std::shared_ptr<ui::View> lineView_;
};

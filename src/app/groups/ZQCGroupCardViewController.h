/*
 * Declares the page that shows a group's card picture and offers to save or share it. It is its
 * own share sheet's delegate, so the sheet's choices come back through onShareType and
 * clickCancel. Views are made in viewDidLoad, while the sheet exists only between appearing and
 * disappearing.
 */
#pragma once

#include "app/sharescreens/FMShareActionSheetView.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MXPServerAPI;
class ZQCNavigationCustomItem;
class ZQCServerAPI;

namespace ui {
class Button;
class Image;
class ImageView;
class NavigationController;
class ScrollView;
} // namespace ui

// A group's business card: a picture the server draws for the group, saved
// to the album or shared with outside services.
class ZQCGroupCardViewController : public ZQCSlideBackViewController, public FMShareActionSheetViewDelegate {
public:
    // Used both for the request in loadCard and for the address built by cardPictureAddress, so
    // the two stay in step.
    static constexpr const char* kCardPath = "/c/p/groupShareImg";
    static constexpr const char* kLoadFailedText = "群名片加载失败，请稍后重试";
    static constexpr const char* kShareFailedText = "分享失败，请稍后重试";
    // Fixed display width; showCard scales the height to match the picture.
    static constexpr double kCardWidth = 300;

    static std::shared_ptr<ZQCGroupCardViewController>
    pushGroupCardViewController(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& groupId,
                                const std::optional<std::string>& groupName,
                                const std::optional<std::string>& shareImagePath,
                                std::shared_ptr<const ui::Image> shareImage);
    // Also registers the login observers, but leaves the group id empty; the opener fills it in.
    static std::shared_ptr<ZQCGroupCardViewController> create();
    ~ZQCGroupCardViewController() override;

    // The picture's address, and the group page's: query values
    // percent-encoded.
    static std::string cardPictureAddress(const std::string& server, const std::string& groupId);
    static std::string groupPageAddress(const std::string& webHost, const std::string& groupId);
    // The openers' fallback picture: the built-in default group picture.
    static std::optional<std::string> defaultPicturePath();

    const std::string& groupId() const { return groupId_; }
    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    // Both buttons are null before viewDidLoad and hidden until a picture has loaded.
    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }
    const std::shared_ptr<ui::Button>& shareButton() const { return shareButton_; }
    // Set only from a failed load until the next one that succeeds.
    const std::shared_ptr<ZQCNavigationCustomItem>& recreateImageCardBtn() const { return recreateImageCardBtn_; }
    // The sheet and its background are null whenever the page is off screen.
    const std::shared_ptr<FMShareActionSheetView>& actionSheetView() const { return actionSheetView_; }
    const std::shared_ptr<ui::View>& backgroundShareView() const { return backgroundShareView_; }

    void loadCard();
    void saveCard();
    void openShareSheet();
    // Called by the sheet and also by the login observers set up in create().
    void onShareType(int32_t shareType) override;
    void clickCancel() override;
    // The sheet of this page offers no copy.
    void onPaste() override {}

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    // Outside code must use create(), because the observers need a weak pointer, which requires a
    // shared owner first.
    ZQCGroupCardViewController() = default;

private:
    std::shared_ptr<ZQCGroupCardViewController> self();
    // Takes an empty optional as a failed load.
    void showCard(const std::optional<base::Data>& bytes);
    void closeSheet();
    void notInstalled(const char* service);

    std::string groupId_;
    std::string groupName_;
    std::shared_ptr<const ui::Image> shareImage_;
    std::optional<std::string> shareImagePath_;
    // The picture fetched from the server, null until a load succeeds; shareImage_ is the one
    // handed in by the opener.
    std::shared_ptr<const ui::Image> cardImage_;
    std::shared_ptr<ZQCServerAPI> serverAPI_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::Button> saveButton_;
    std::shared_ptr<ui::Button> shareButton_;
    std::shared_ptr<ui::View> sepLine_;
    std::shared_ptr<ZQCNavigationCustomItem> recreateImageCardBtn_;
    // A subview of backgroundShareView_; the two are built and released together.
    std::shared_ptr<FMShareActionSheetView> actionSheetView_;
    std::shared_ptr<ui::View> backgroundShareView_;
};

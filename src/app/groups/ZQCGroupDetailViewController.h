/*
 * Joins a table, a photo wall, a picture chooser, an uploader and an action sheet into one page
 * that acts as the delegate of them. For the album, the photos of the group detail are copied into
 * two parallel lists whose positions match the wall's slots. A change first records its kind, then
 * goes out as a request, and the answer is applied to the lists and the wall or, for an added
 * picture, undone. That order matters because the answer handler learns only success or failure
 * and takes everything else from the page's fields.
 */
#pragma once

#include "app/groups/ZQCGroupApplyViewController.h"
#include "app/groups/ZQCGroupDetailPhotoWall.h"
#include "app/media/ZQCImageUpload.h"
#include "app/photos/ZQCImagePickerController.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPMessageManager;
class ZQCGroupDetailBottomButton;
class ZQCGroupDetailCells;
class ZQCIMGroupDetailIDL;
class ZQCIMGroupUpdtaReqData;
class ZQCMessageData;

namespace base {
class Notification;
}
namespace ui {
class ImageView;
class NavigationController;
class TableView;
class TableViewCell;
} // namespace ui

// One IM group's page: the photo wall, the rows of the group and a bottom
// button that opens the group chat for members or starts an application
// for everyone else. Everything shown comes from the group detail (103004);
// managers change the place and the album here with 103102.
class ZQCGroupDetailViewController : public ZQCSlideBackViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ZQCGroupDetailPhotoWallDelegate,
                                     public ZQCImageUploadDelegate,
                                     public ui::ActionSheetDelegate,
                                     public ZQCImagePickerControllerDelegate,
                                     public ZQCGroupApplyViewControllerDelegate {
public:
    static constexpr int64_t kDetailCommand = 103004;
    static constexpr int64_t kUpdateCommand = 103102;
    static constexpr int64_t kUpdateModelID = 1006;
    static constexpr int64_t kLoginError = 110000;
    static constexpr int64_t kGoneError = 2230101;
    // Roles.
    static constexpr int kVisitor = 0;
    static constexpr int kMember = 1;
    static constexpr int kManager = 2;
    // Default of type_, kept apart from kVisitor so that a page whose role is not set yet does not
    // read as a visitor's.
    static constexpr int kBeforeDetail = 3;
    // Album changes waiting for their answer.
    enum ChangeType { kNoChange = 0, kAddPhoto = 1, kDeletePhoto = 2, kHeadPhoto = 3 };
    // Bottom button tags.
    static constexpr long kChatTag = 1;
    static constexpr long kJoinTag = 2;
    // The entry source of the QR-code scanner, whose page goes back to the root.
    static constexpr int kFromScanner = 7;
    static constexpr const char* kTipDefaultsKey = "isTipGroupActivities";

    // The open command 3000038.
    static void registerTasks(MXPMessageManager& bus);
    // Moves an open page of the group to the top, or pushes a new one. A
    // group id that is not decimal opens nothing.
    static void pushNavigationController(const std::shared_ptr<ui::NavigationController>& navigation, int type,
                                         const std::optional<std::string>& groupId,
                                         const std::optional<std::string>& groupName, int from = 0);
    // The constructor is protected, so outside code obtains a page here, already held by a
    // shared_ptr, the form self() hands to delegates and delayed callbacks.
    static std::shared_ptr<ZQCGroupDetailViewController> create(int type, std::string groupId,
                                                                std::optional<std::string> groupName, int from);
    ~ZQCGroupDetailViewController() override;

    const std::string& groupId() const { return groupId_; }
    int type() const { return type_; }
    int detailFrom() const { return detailFrom_; }
    bool isMember() const { return isMember_; }
    bool isManager() const { return isManager_; }
    const std::shared_ptr<ZQCIMGroupDetailIDL>& groupDetailIDL() const { return groupDetailIDL_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZQCGroupDetailBottomButton>& bottomButton() const { return bottomButton_; }
    const std::shared_ptr<ZQCGroupDetailPhotoWall>& photoWall() const { return photoWall_; }
    const std::shared_ptr<ZQCGroupDetailCells>& cells() const { return cells_; }
    const std::shared_ptr<ui::ImageView>& groupActivitiesTip() const { return groupActivitiesTip_; }
    const std::vector<std::string>& picIds() const { return picIds_; }
    const std::vector<std::string>& images() const { return images_; }
    int changeType() const { return changeType_; }

    // The sections shown, built on the first query after the first detail.
    const std::vector<std::vector<std::shared_ptr<ui::TableViewCell>>>& groupSections();

    void loadData();
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    void bottomButtonClicked(long tag);
    // The apply screen's answer: the button dims until 60 s have passed.
    void onApplySent() override;
    // The place editing's saving block.
    void savePlace(const std::optional<std::string>& place, const std::optional<std::string>& business, bool hidePlace);
    // The picture chooser of the add tile ("上传图像"); none while the page
    // is closing a chooser.
    void userPhotoEdit();
    // Null until the add tile is used, and null again half a second after the chooser has reported
    // a picture or a cancel.
    const std::shared_ptr<ZQCImagePickerController>& imagePickerViewController() const {
        return imagePickerViewController_;
    }
    // A picture chosen for the album (none when the chooser was cancelled).
    void imagePickerController(const std::shared_ptr<const ui::Image>& image);
    // Delegate entry that drops the picker argument and passes the image, null included, to
    // imagePickerController.
    void imagePickerControllerImage(ZQCImagePickerController& picker,
                                    const std::shared_ptr<const ui::Image>& image) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    long numberOfSections(ui::TableView& tableView) override;
    long numberOfRows(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool answersHeightForHeader() const override { return true; }
    // Together with the footer below, every section takes 1 + 15 = 16 of height beyond its rows,
    // whichever table or section is asked about.
    double heightForHeader(ui::TableView&, long) override { return 1; }
    bool answersHeightForFooter() const override { return true; }
    double heightForFooter(ui::TableView&, long) override { return 15; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& tableView, long section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void photoWallAddPhoto(ZQCGroupDetailPhotoWall& wall, long index) override;
    void photoWallOnPhotoEdit(ZQCGroupDetailPhotoWall& wall, long index) override;
    void photoWallOnPhotoView(ZQCGroupDetailPhotoWall& wall, long index,
                              const std::shared_ptr<ui::View>& animatedView) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;

    // The uploader pulls its input through these three answers. One upload carries exactly one
    // picture, so the index is ignored, and uploadImage_ has to be set before uploadToGroup is
    // called.
    int32_t imageUploadImageNum(ZQCImageUpload&) override { return 1; }
    std::shared_ptr<const ui::Image> imageAtIndex(ZQCImageUpload&, int32_t) override { return uploadImage_; }
    int32_t picTypeAtIndex(ZQCImageUpload&, int32_t) override { return 0; }
    void imageDidUploadSuccess(ZQCImageUpload& upload, const ZQCImageUploadResult& result) override;
    void imageDidUploadFailure(ZQCImageUpload& upload, const std::optional<base::Error>& error) override;

protected:
    ZQCGroupDetailViewController(int type, std::string groupId, std::optional<std::string> groupName, int from);

private:
    std::shared_ptr<ZQCGroupDetailViewController> self();
    void startObserving();
    void loadDataWithFrom(int from);
    void sendDetailRequest(bool withFrom);
    void reload();
    void setupBottomButton();
    void showActivitiesTip();
    void handleActivityChange(const base::Notification& notification);
    void handleAlbumAnswer(bool succeeded);
    void rowTapped(const std::shared_ptr<ui::TableViewCell>& cell);
    void openGroupChat();
    void openOwnerPage();

    // Album (the photo wall's changes).
    void fillPhotoWall();
    // Resizes the photo wall to the height and then installs it as the table header. Touches on
    // the page stay off from the call until the animation completes.
    void animateHeaderHeight(double height, double delay);
    // Expects the ids in wall order with the head picture first, since the first id is left out of
    // the album text. A portrait is given only when the head picture changes.
    void sendAlbum(const std::vector<std::string>& ids, const std::optional<std::string>& portrait);
    void deleteChosenPhoto();
    void makeChosenPhotoHead();

    std::string groupId_;
    std::optional<std::string> groupName_;
    int type_ = kBeforeDetail;
    int detailFrom_ = 0;
    std::shared_ptr<ZQCIMGroupDetailIDL> groupDetailIDL_;
    bool isMember_ = false;
    // Decides in the album code whether an empty wall is still shown and whether tapping edit
    // opens the action sheet.
    bool isManager_ = false;
    long flag_ = 0;
    // Unset means not built yet, which an empty list of sections could not express.
    std::optional<std::vector<std::vector<std::shared_ptr<ui::TableViewCell>>>> groupSections_;
    std::shared_ptr<ZQCGroupDetailCells> cells_;
    std::shared_ptr<ZQCGroupDetailPhotoWall> photoWall_;
    bool photoWallLoaded_ = false;
    // Server ids of the album, with the head picture at index 0. An index into this list is also
    // the slot on the wall, so an insert, erase or swap here has to be matched in images_ and on
    // the wall.
    std::vector<std::string> picIds_;
    // Big picture URLs at the same indexes as picIds_. An entry may be an empty string when an
    // upload returned no URL, because skipping it would shift the later ones.
    std::vector<std::string> images_;
    // Holds one pending change at a time. It must be set before sendAlbum, which can run the
    // failure handling at once when the message cannot be sent.
    int changeType_ = kNoChange;
    // Slot the action sheet was opened for, used by both delete and head picture. It is read again
    // when the answer comes, so it has to keep its value until then.
    long deleteIndex_ = 0;
    // Picture as chosen, at full size, read by the uploader through imageAtIndex.
    std::shared_ptr<const ui::Image> uploadImage_;
    // Copy of the chosen picture scaled and cropped to 150 x 150, put on the wall once the server
    // accepts the addition.
    std::shared_ptr<const ui::Image> displayImage_;
    std::shared_ptr<ZQCImageUpload> imageUpload_;
    std::shared_ptr<ZQCImagePickerController> imagePickerViewController_;
    // True for 0.5 s after the chooser reports, so that a new chooser is not created and then
    // cleared by the delayed cleanup of the previous one.
    bool isDissmising_ = false;
    // Created on the first album change and reused. The group id is filled in only at creation yet
    // read after each clearContent, so that call has to leave it in place.
    std::shared_ptr<ZQCIMGroupUpdtaReqData> reqData_;
    std::shared_ptr<ZQCGroupDetailBottomButton> bottomButton_;
    std::shared_ptr<ui::ImageView> groupActivitiesTip_;
    std::shared_ptr<ui::TableView> tableView_;
    // Kept so that a click can be matched to this very sheet by address.
    std::shared_ptr<ui::ActionSheet> editSheet_;
};

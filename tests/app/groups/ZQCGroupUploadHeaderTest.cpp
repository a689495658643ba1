/*
 * Tests the step of the create-group flow in which a header picture is picked and uploaded. The
 * flow controller opens the step with a parameter object that the fixture keeps, so what one visit
 * leaves there can be found by the next. Picking goes through a stub picker, and the outcome of an
 * upload is played by calling the screen's uploader callbacks directly. The portrait field of the
 * shared parameters is the result that counts.
 */
#include "app/groups/CreateGroupTestSupport.h"
#include "app/groups/ZQCCreateGroupFlowController.h"
#include "app/groups/ZQCGroupUploadHeaderViewController.h"

#include "app/media/ZQCImageUploadModel.h"
#include "app/media/ZQCUploadErrors.h"
#include "app/widgets/WidgetTestPictures.h"

#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/image/ImageView.h"

#include <gtest/gtest.h>

namespace {

class GroupUploadHeaderTest : public zqtest::CreateGroupTest {
protected:
    // The picker is static and outlives the test. The stub below captures locals by reference, so
    // it must be gone before another test can open a picker.
    ~GroupUploadHeaderTest() override { ZQCImagePickerController::setPicturePicker({}); }

    // Pushes a new screen on each call but passes the same params_, which is how the second visit
    // below can resume the first.
    std::shared_ptr<ZQCGroupUploadHeaderViewController> open() {
        ZQCCreateGroupFlowController::pushNextStep(ZQCCreateGroupFlowController::kStepUploadHeader, params_,
                                                   navigation_, {});
        settle();
        return top<ZQCGroupUploadHeaderViewController>();
    }

    std::shared_ptr<ZQCCreateGroupFlowParams> params_ = ZQCCreateGroupFlowParams::create();
};

TEST_F(GroupUploadHeaderTest, APickedPictureIsShownAndItsUploadDecidesThePortrait) {
    // The host's library hands back one picture.
    auto picture = zqtest::bandedPicture(80, 80, 0x4FA3E0);
    int picks = 0;
    // The stub answers within the call, so the picture is already on the screen when the tap
    // returns.
    ZQCImagePickerController::setPicturePicker([&](const std::shared_ptr<ui::ViewController>&,
                                                   ZQCImagePickerController::Source source, bool allowEditing,
                                                   ZQCImagePickerController::Chosen chosen) {
        ++picks;
        EXPECT_EQ(source, ZQCImagePickerController::Source::Library);
        EXPECT_TRUE(allowEditing);
        chosen(picture);
    });
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->uploadCameraButton()->titleForState(ui::ControlState::Normal),
              std::optional<std::string>("上传头像"));
    EXPECT_TRUE(screen->rightItemButton()->isSelected());
    // No camera here: the library opens at once.
    tapView(*screen->headerImageView());
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(screen->imageToUpload(), picture);
    EXPECT_EQ(screen->headerImageView()->image(), picture);
    EXPECT_TRUE(screen->imageUploader()->isUploading());

    // The toast and portrait are the values expected after the case. Exactly one of the two
    // callbacks runs for each case, chosen by failed.
    struct Case {
        const char* name;
        std::optional<std::string> picID;
        std::optional<std::string> errmsg;
        bool failed;
        const char* toast;
        const char* portrait;
    };
    // The order matters, since the portrait carries over: pic7001 is set first, has to survive
    // both failures, and then gives way to pic7002.
    const Case cases[] = {
        {"uploaded", "pic7001", {}, false, "修改完成", "pic7001"},
        {"refused with its text keeps the portrait",
         {},
         "你发送的图片太大了，换一张再发吧",
         true,
         "你发送的图片太大了，换一张再发吧",
         "pic7001"},
        {"failed without text", {}, {}, true, ZQCGroupUploadHeaderViewController::kUploadFailedText, "pic7001"},
        {"a second upload replaces the portrait", "pic7002", {}, false, "修改完成", "pic7002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the last toast, so that its text cannot stand in for one that this case failed to
        // show.
        ZQCProgressHUD::resetForTesting();
        auto& uploader = *screen->imageUploader();
        if (c.failed) {
            // Stays empty when the case has no message, which leads the screen to its own failure
            // text.
            std::optional<base::Error> error;
            if (c.errmsg)
                error = ZQCUploadErrors::clientError(1, *c.errmsg);
            screen->imageDidUploadFailure(uploader, error);
        } else {
            ZQCImageUploadResult result;
            result.model = ZQCImageUploadModel::create();
            result.model->picID = c.picID;
            screen->imageDidUploadSuccess(uploader, result);
        }
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_EQ(params_->fields->lookup("portrait"), base::Value(c.portrait));
    }
    // One accepted upload is enough to turn the button from uploading a portrait into changing it.
    EXPECT_EQ(screen->uploadCameraButton()->titleForState(ui::ControlState::Normal),
              std::optional<std::string>("修改头像"));

    // Back and forward again: the picture comes back.
    navigation_->popViewController(false);
    settle();
    auto again = open();
    ASSERT_TRUE(again);
    // This compares pointers: the new screen holds the very picture object picked on the first
    // visit.
    EXPECT_EQ(again->imageToUpload(), picture);
    EXPECT_EQ(again->uploadCameraButton()->titleForState(ui::ControlState::Normal),
              std::optional<std::string>("修改头像"));
}

TEST_F(GroupUploadHeaderTest, TheRequestKeepsOnlyItsFields) {
    // The unknown key other must be dropped. The expected order also differs from the order given
    // here, and optional fields that are absent are not filled in.
    auto fields = base::Dictionary::create({{"name", "夜拍"}, {"groupType", 2}, {"other", "x"}, {"forumId", "77"}});
    auto request = ZQCGroupUploadHeaderViewController::createRequest(*fields);
    EXPECT_EQ(request->keys(), (std::vector<std::string>{"forumId", "name", "groupType"}));
}

} // namespace

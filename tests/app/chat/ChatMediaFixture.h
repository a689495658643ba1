/*
 * Puts a chat base screen into a shown window for each test and keeps what it reports in plain
 * vectors that a test can compare. The screen calls the recording delegate about sends,
 * recordings, uploads and picked pictures, while the screen subclass collects the record ids given
 * to its own state-change hook. SetUp clears the process-wide device, HUD, window and screen state
 * before it builds the window, and TearDown lets go of the screen and the window before it clears
 * that state again. Voice tests call enterVoiceMode() before they ask for the talk button's
 * position, because the point is read from the current layout.
 */
#pragma once

// The chat base screen alone in a shown window on virtual time, with the
// peer's uploads, the voice recorder fed by the test and a delegate that
// writes down what the screen asks of the conversation screen above it.
#include "../media/MediaTestSupport.h"

#include "app/chat/ZQCIMChatMessagesViewController.h"
#include "app/chat/ZQCIMMeterView.h"
#include "app/media/ZQCAudioRecorder.h"
#include "app/media/ZQCImageUploadModel.h"
#include "app/media/ZQCVoiceFiles.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/media/AudioInput.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "support/MainLoopWait.h"
#include "support/VirtualTime.h"
#include "support/VoiceSamples.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace chatmediatest {

// What the base screen tells the screen above it.
class RecordingChatDelegate final : public ZQCIMChatMessagesViewControllerDelegate {
public:
    void sendPressed(const std::shared_ptr<ui::View>&, const std::string& text) override { sent.push_back(text); }
    // Each row gets style 1 whatever its index path, the style ChatBubbleFixture pairs with the
    // account's own id.
    int32_t messageStyleForRowAtIndexPath(const ui::IndexPath&) override { return 1; }
    bool answersGetUploadNameSpaceId() const override { return true; }
    std::optional<std::string> getUploadNameSpaceId() override { return nameSpace; }
    bool answersVoiceOperations() const override { return true; }
    bool answersImageOperations() const override { return true; }
    void disPlayAudioWithAudioMD5(const std::string& fileName, double time, const std::string& uuid,
                                  const std::shared_ptr<base::Dictionary>& info) override {
        recordings.push_back({fileName, time, uuid, info});
    }
    // Joins the two values into one string, so md5 "ab" for record 100 is kept as "ab@100". The
    // dictionary is read without a check and must not be null.
    void sendAudioWithAudioMD5(const std::string& md5, double, const std::shared_ptr<base::Dictionary>& info,
                               const std::string&) override {
        uploadedVoices.push_back(md5 + "@" + info->lookup("recordId").stringOr());
    }
    void voiceUploadFailedWithKey(const std::string& recordId) override { failedVoices.push_back(recordId); }
    void imageSendPressedWithImage(const std::shared_ptr<const ui::Image>& big,
                                   const std::shared_ptr<const ui::Image>& small,
                                   const std::shared_ptr<base::Dictionary>&) override {
        picked.push_back({big, small});
    }
    // Record 100 with 3 of 10 done becomes "100:3/10"; the vector also keeps the order in which
    // the steps arrived.
    void imageUploadProgressHandle(const std::string& recordId, int32_t done, int32_t total) override {
        progress.push_back(recordId + ":" + std::to_string(done) + "/" + std::to_string(total));
    }
    void imageUploadFinishHandle(const std::shared_ptr<ZQCImageUploadModel>& model,
                                 const std::string& recordId) override {
        uploadedPictures.push_back({recordId, model});
    }
    void imageUploadFailHandleWithKey(const std::string& recordId) override { failedPictures.push_back(recordId); }

    // The dictionary is shared with the caller, so a later change to it shows here too.
    struct Recording {
        std::string fileName;
        double time = 0;
        std::string uuid;
        std::shared_ptr<base::Dictionary> info;
    };
    // Optional so that a test can clear it and let the delegate answer with no name space while it
    // still claims to support the question.
    std::optional<std::string> nameSpace = std::string("2001");
    std::vector<std::string> sent;
    std::vector<Recording> recordings;
    std::vector<std::string> uploadedVoices;
    std::vector<std::string> failedVoices;
    // The big picture comes first in each pair, the small one second.
    std::vector<std::pair<std::shared_ptr<const ui::Image>, std::shared_ptr<const ui::Image>>> picked;
    std::vector<std::string> progress;
    std::vector<std::pair<std::string, std::shared_ptr<ZQCImageUploadModel>>> uploadedPictures;
    std::vector<std::string> failedPictures;
};

class TestChatScreen final : public ZQCIMChatMessagesViewController {
public:
    // The constructor is private, which std::make_shared cannot reach, hence the plain new.
    static std::shared_ptr<TestChatScreen> create() { return std::shared_ptr<TestChatScreen>(new TestChatScreen); }
    std::vector<std::string> abandoned;
    // Replaces the base behaviour and does not call it, so a test sees just the ids.
    void changeStateOfItem(const std::string& recordId) override { abandoned.push_back(recordId); }

private:
    TestChatScreen() = default;
};

class ChatMediaFixture : public mediatest::MediaPeerFixture {
protected:
    // The peer fixture is set up first and torn down last, so the peer is there for the screen's
    // whole life.
    void SetUp() override {
        MediaPeerFixture::SetUp();
        resetDevices();
        ZQCProgressHUD::resetForTesting();
        ui::WindowList::resetForTesting();
        ui::Screen::resetForTesting();
        resetZQCWindowSizeForTesting();
        window_ = ui::Window::create();
        screen_ = TestChatScreen::create();
        // Set before the screen becomes the root controller, so calls made while its view loads
        // already reach the delegate.
        screen_->setDelegate(delegate_);
        window_->setRootViewController(screen_);
        window_->makeKeyAndVisible();
        window_->layoutIfNeeded();
        // Runs what showing the screen has queued, so a test starts from a settled screen.
        base::RunLoop::main().runUntilIdle();
    }
    void TearDown() override {
        screen_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        resetZQCWindowSizeForTesting();
        ZQCProgressHUD::resetForTesting();
        resetDevices();
        MediaPeerFixture::TearDown();
    }
    static void resetDevices() {
        ZQCAudioRecorder::resetForTesting();
        ZQCVoicePlayer::resetForTesting();
        media::AudioInput::resetForTesting();
        media::AudioSession::resetForTesting();
    }

    // Voice mode: the hold-to-talk button on screen.
    void enterVoiceMode() {
        // Calls the screen's handler directly with the button as its argument instead of injecting
        // a touch; the layout after it gives the talk button its frame.
        screen_->showVoiceView(screen_->keyBoardButton());
        window_->layoutIfNeeded();
    }
    // Converting to a null view gives window coordinates, the ones the touch injector takes.
    ui::Point talkButtonCentre() const {
        auto button = screen_->recoderButton();
        return button->convertPointToView(button->bounds().center(), nullptr);
    }
    std::string meterText() const { return screen_->meterView()->label()->text(); }
    std::string talkTitle() const {
        return screen_->recoderButton()->titleForState(ui::ControlState::Normal).value_or("");
    }

    zqtest::VirtualTime time_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<TestChatScreen> screen_;
    // TearDown drops the screen but not the delegate, so the delegate and its records outlast the
    // fixture's hold on the screen.
    std::shared_ptr<RecordingChatDelegate> delegate_ = std::make_shared<RecordingChatDelegate>();
    ui::TouchInjector touches_;
};

} // namespace chatmediatest

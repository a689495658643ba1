#pragma once

#include "app/composer/ZQCVoiceRecognizer.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/uifoundation/ZQCBaseViewController.h"

#include "platform/ui/controls/MenuController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MXPCache;
class ZQCBelow7RichTextParser;
class ZQRichTextVO;
class ZQRichTextView;

namespace ui {
class ActivityIndicatorView;
class Label;
class LongPressGestureRecognizer;
class ScrollView;
} // namespace ui

// A full-screen white page that shows one chat message large: in text mode
// the message's content laid out at 24 points; in voice mode the clip
// turned into text by the speech recogniser, which the user can copy.
// Recognised texts are kept per clip, in memory and on disk, so the same
// clip shows its text at once the next time. A tap anywhere closes it.
class ZQCIMChatAssistViewController final : public ZQCBaseViewController,
                                            public ZQCVoiceRecognizerAPIDelegate,
                                            public ZQCVoiceDownloaderDelegate,
                                            public ui::MenuActionTarget {
public:
    static constexpr const char* kResultCacheNameSpace = "ZQCIMChatAssistViewController_Voice";
    static constexpr const char* kConvertingText = "正在为你转换...";
    static constexpr const char* ZQCIMChatAssistViewControllerVoiceErrorMessage = "出错啦!请再试试";
    static constexpr double kFontSize = 24;
    static constexpr double kSideMargin = 10;
    static constexpr const char* kCopyAction = "copy:";

    // 0 text mode, anything else voice mode.
    static std::shared_ptr<ZQCIMChatAssistViewController> initWithType(uint64_t type);
    ~ZQCIMChatAssistViewController() override;

    const std::optional<std::string>& content() const { return content_; }
    void setContent(std::optional<std::string> content) { content_ = std::move(content); }
    // The clip's voice MD5.
    const std::optional<std::string>& voiceURL() const { return voiceURL_; }
    void setVoiceURL(std::optional<std::string> voiceURL) { voiceURL_ = std::move(voiceURL); }
    uint64_t type() const { return type_; }

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ZQRichTextView>& richTextView() const { return richTextView_; }
    const std::shared_ptr<ZQRichTextVO>& richTextVO() const { return richTextVO_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicatorView() const { return indicatorView_; }
    const std::shared_ptr<ui::Label>& tintLabel() const { return tintLabel_; }
    const std::shared_ptr<ui::Label>& voiceToTextResultLabel() const { return voiceToTextResultLabel_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool canBecomeFirstResponder() const override { return true; }

    void dismissSelf();
    void handleLongPress(ui::LongPressGestureRecognizer& recognizer);
    void copy();

    // ZQCVoiceDownloaderDelegate
    void didFinishDownLoaderWithVoiceData(const base::Data& voiceData) override;
    // ZQCVoiceRecognizerAPIDelegate
    void recognizerAPISuccessResult(ZQCVoiceRecognizer& recognizer, const std::string& text) override;
    void recognizerAPIFail(ZQCVoiceRecognizer& recognizer, const std::string& text) override;
    // ui::MenuActionTarget: copy only.
    bool canPerformMenuAction(std::string_view action) const override { return action == kCopyAction; }
    void performMenuAction(std::string_view action) override;

private:
    explicit ZQCIMChatAssistViewController(uint64_t type) : type_(type) {}
    void setupRichText();
    void setupVoiceToText();
    void beginRecognizeVoice();
    void recognize(const base::Data& data);
    void setTintText(const std::string& text);
    void setVoiceResultText(const std::string& text);
    void menuWillShow();
    void menuWillHide();
    void voicePlayerChanged();
    std::optional<std::string> cachedResult();
    void centreInScrollView(ui::View& view);

    std::optional<std::string> content_;
    std::optional<std::string> voiceURL_;
    uint64_t type_ = 0;
    std::shared_ptr<ZQRichTextView> richTextView_;
    std::shared_ptr<ZQCBelow7RichTextParser> richTextParserCoreText_;
    std::shared_ptr<ZQRichTextVO> richTextVO_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::ActivityIndicatorView> indicatorView_;
    std::shared_ptr<ui::Label> tintLabel_;
    std::shared_ptr<ui::Label> voiceToTextResultLabel_;
    std::unique_ptr<MXPCache> voiceToTextResultStorage_;
    // Owns the menu's and the voice player's registrations.
    std::shared_ptr<int> observers_ = std::make_shared<int>(0);
    // The progress text shows and the spinner turns.
    bool converting_ = false;
    bool recognitionStarted_ = false;
};

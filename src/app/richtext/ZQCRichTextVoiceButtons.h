#pragma once

#include "platform/ui/controls/Button.h"
#include "platform/base/NotificationCenter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
} // namespace ui

// Told by a post voice button each time it enters the playing look. Held
// weakly.
class ZQCVoiceViewDelegate {
public:
    virtual ~ZQCVoiceViewDelegate() = default;
    virtual void play() {}
};

// Told by a chat voice bubble each time it enters the playing look. Held
// weakly.
class ZQCIMVoiceViewDelegate {
public:
    virtual ~ZQCIMVoiceViewDelegate() = default;
    virtual void play() {}
};

// What the post button and the chat bubble share: the clip they play through
// the shared voice player, the player's state notifications and the looks of
// loading, playing and idle. A clip's address is taken only as the 32
// hexadecimal characters of an MD5, before it can reach the player's paths.
class ZQCVoiceButtonBase : public ui::Button {
public:
    static bool isValidVoiceMD5(std::string_view text);
    // Seconds as shown: 5", 1'05", 5'00".
    static std::string convertTime(int32_t seconds);
    // The width of a button for a clip of `seconds`.
    static double widthForSeconds(int64_t seconds);

    const std::optional<std::string>& voiceURL() const { return voiceURL_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::string& identifier() const { return identifier_; }
    int32_t totalTime() const { return totalTime_; }
    bool isPlaying() const { return isPlaying_; }
    // Tablets show no long-press menu, so there is no recogniser to remove.
    void removeLongRecognizer() {}
    ui::ImageView& waveImageView() const { return *wave_; }
    ui::ActivityIndicatorView& indicatorView() const { return *indicator_; }

    virtual void bindTime(const std::string& duration, const std::string& voiceURL) = 0;
    void clicked();
    // While playing: the wave fades in again and again and the button
    // pulses sideways; both stop when playing ends.
    static constexpr const char* kFadeAnimationKey = "Fade";
    static constexpr const char* kPoppleAnimationKey = "Popple";
    static constexpr double kFadeSeconds = 1.6;
    static constexpr double kPoppleSeconds = 0.65;
    static constexpr double kEndPlayingSeconds = 0.25;
    void fadeAnimation();
    void poppleAnimation();
    // A last wave that grows, fades and drifts away from the wave's side.
    virtual void endPlayingAnimation() = 0;
    void playerStatusChanged(const base::Notification& notification);

protected:
    explicit ZQCVoiceButtonBase(const ui::Rect& frame);
    // Builds the wave and the spinner and observes the player; call once a
    // shared_ptr owns the button.
    void setUp(const std::vector<std::string>& waveNames, double spinnerScale);
    void setWaveFrames(const std::vector<std::string>& waveNames);
    void runEndPlayingAnimation(const std::shared_ptr<const ui::Image>& image, double shift);
    void setVoiceURL(const std::string& url);
    void pickUpPlayerState();
    virtual bool canPlay() const { return true; }
    // Tells the delegate that playing started.
    virtual void tellDelegatePlay() = 0;
    // A notification about another clip or message.
    virtual void otherClipReported() {}

    virtual void voiceStartRetrieving();
    virtual void voiceDataReady() {}
    virtual void voiceStartPlaying();
    virtual void voiceRemaingTimeUpdate(int32_t seconds);
    virtual void voiceFinshedPlaying();
    virtual void voiceRetrieveFailed();

    std::shared_ptr<ui::ImageView> wave_;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
    std::optional<std::string> voiceURL_;
    std::string identifier_;
    int32_t totalTime_ = 0;
    bool isPlaying_ = false;
    std::shared_ptr<base::ObserverToken> playerToken_;
};

// The voice button of posts, floors and signatures; the duration is bound in
// milliseconds.
class ZQCVoiceView final : public ZQCVoiceButtonBase {
public:
    static std::shared_ptr<ZQCVoiceView> initWithLargeStyle(bool large);
    bool large() const { return large_; }
    std::shared_ptr<ZQCVoiceViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCVoiceViewDelegate> delegate) { delegate_ = std::move(delegate); }
    ui::Label& timeLabel() const { return *timeLabel_; }
    void bindTime(const std::string& duration, const std::string& voiceURL) override;
    // Renews images, colours and fonts after a skin switch; the layout stays.
    void resetSkin();
    void endPlayingAnimation() override;

private:
    explicit ZQCVoiceView(bool large);
    void buildLooks();
    std::vector<std::string> waveNames() const;
    void voiceRemaingTimeUpdate(int32_t seconds) override;
    void voiceFinshedPlaying() override;
    void tellDelegatePlay() override;

    bool large_;
    std::weak_ptr<ZQCVoiceViewDelegate> delegate_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<base::ObserverToken> skinToken_;
};

// The voice bubble of chat messages; the duration is bound in seconds, and
// any report about another clip returns it to idle.
class ZQCIMVoiceView final : public ZQCVoiceButtonBase {
public:
    // Posted by the chat screen with a Boolean number (base::Number) as its
    // object: whether bubbles other than the one in use may react.
    static constexpr const char* kPlayingVoiceNotification = "kZQCIMPlayingVoiceNotification";
    static std::shared_ptr<ZQCIMVoiceView> initWithDuration(int64_t seconds, int32_t style);
    int32_t style() const { return style_; }
    bool canPlay() const override { return canPlay_; }
    std::shared_ptr<ZQCIMVoiceViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCIMVoiceViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void bindTime(const std::string& duration, const std::string& voiceURL) override;
    void endPlayingAnimation() override;

private:
    ZQCIMVoiceView(const ui::Rect& frame, int32_t style);
    void voiceFinshedPlaying() override;
    void placeWave();
    void otherClipReported() override { voiceRetrieveFailed(); }
    void voiceDataReady() override;
    void tellDelegatePlay() override;

    int32_t style_;
    std::weak_ptr<ZQCIMVoiceViewDelegate> delegate_;
    bool canPlay_ = true;
    std::shared_ptr<base::ObserverToken> blockToken_;
};

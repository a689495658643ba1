#pragma once

#include "platform/base/Singleton.h"
#include "platform/ui/view/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

namespace base {
class Notification;
struct PerformKey;
} // namespace base

namespace ui {

class TextInput;
class View;

// The on-screen keyboard, simulated: it comes up when a text input starts
// editing and goes down when editing ends, and it types into the input that
// is editing, for tests and for the host.
//
// It spans the bottom of the screen: as wide as the screen and, on a pad,
// 264 points tall upright and 352 lying down (216 and 162 on a phone).
// Hidden, it waits just below the screen. Focus that moves from one input
// straight to another leaves it up and posts nothing.
//
// Showing posts, at once, UIKeyboardWillChangeFrameNotification then
// UIKeyboardWillShowNotification, and after the animation
// (kAnimationDuration on the run-loop clock) UIKeyboardDidChangeFrameNotification
// then UIKeyboardDidShowNotification; hiding posts the same with "Hide". All
// go to base::NotificationCenter::defaultCenter() without an object. Their
// user info holds the frames before and after, in screen coordinates, as
// "{{x, y}, {w, h}}" texts (ui::toString; read them back with frameIn()), the
// duration and the animation curve. A change of direction halfway (hiding
// before the keyboard is fully up) drops the did-notifications of the
// animation it cut short.
class Keyboard : private base::Singleton<Keyboard> {
public:
    static constexpr const char* kWillShowNotification = "UIKeyboardWillShowNotification";
    static constexpr const char* kDidShowNotification = "UIKeyboardDidShowNotification";
    static constexpr const char* kWillHideNotification = "UIKeyboardWillHideNotification";
    static constexpr const char* kDidHideNotification = "UIKeyboardDidHideNotification";
    static constexpr const char* kWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
    static constexpr const char* kDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
    static constexpr const char* kFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
    static constexpr const char* kFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
    static constexpr const char* kAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
    static constexpr const char* kAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";
    static constexpr double kAnimationDuration = 0.25;
    // The curve the platform's keyboard moves with.
    static constexpr int kAnimationCurve = 7;

    static Keyboard& shared() { return *sharedInstance(); }
    // Down at once, with nothing pending and no input.
    using base::Singleton<Keyboard>::resetForTesting;
    // Only a reset drops the keyboard: what it had pending goes with it.
    ~Keyboard();

    // Up from the moment it starts to come up until it starts to go down.
    bool isVisible() const { return visible_; }
    // Where it is, or is going to.
    Rect frame() const { return visible_ ? shownFrame() : hiddenFrame(); }
    static Rect shownFrame();
    static Rect hiddenFrame();
    // A frame from a keyboard notification's user info; the zero rectangle
    // when the key is missing.
    static Rect frameIn(const base::Notification& notification, std::string_view key);

    // The input being edited, if any.
    std::shared_ptr<View> input() const;
    // Made on first use; it stands where the keyboard is.
    const std::shared_ptr<View>& containerView();

    // Keys. Each goes through the input's should-change question once and
    // answers whether the text changed (false without an input).
    //
    // The whole text in one edit, as a paste or a fast typist's burst does:
    // one question with the whole text, not one per character.
    bool type(std::string_view text);
    bool paste(std::string_view text);
    // One composed character (an emoji, a flag, a letter with its marks).
    bool deleteBackward();
    // A field asks its delegate; a text view gets a line break. While an
    // input method composes, the key only commits the composition.
    void pressReturn();

    // An input method: marked text that each call replaces, with the caret
    // at its end, then committed as it stands or as the chosen candidate.
    bool setMarkedText(std::string_view text);
    bool commitMarkedText();
    bool commitMarkedText(std::string_view candidate);

    // Called by text inputs as editing starts and ends.
    void inputDidBeginEditing(const std::shared_ptr<View>& input);
    void inputDidEndEditing(const View& input);
    // An input was destroyed while editing.
    void inputWentAway();

    // While one lives, an input that stops editing does not send the
    // keyboard down yet: the focus may be going to another input. If none
    // has taken it when the outermost change ends, the keyboard goes down.
    class FocusChange {
    public:
        FocusChange();
        ~FocusChange();
        FocusChange(const FocusChange&) = delete;
        FocusChange& operator=(const FocusChange&) = delete;
    };

private:
    friend class base::Singleton<Keyboard>;
    Keyboard() = default;

    // The pending did-notifications of the running animation.
    base::PerformKey animationKey() const;

    TextInput* editingInput() const;
    void show();
    void hide();
    // Moves between the frames and posts the notifications.
    void move(bool showing);
    // The editing input's accessory view into the container, over the keys;
    // any other out of it.
    void placeAccessory();
    void emptyContainer();

    std::weak_ptr<View> input_;
    std::shared_ptr<View> container_;
    bool visible_ = false;
    int focusChanges_ = 0;
};

} // namespace ui

/*
 * Simulates the on-screen keyboard around one flag, visible_, from which frame() follows and which
 * only move() changes. Text inputs report when editing starts and ends; that sets the weak input_,
 * places the accessory view and shows or hides the keyboard. The key methods look the input up
 * afresh on each call and pass the text to it. While a FocusChange lives, hiding is put off, and
 * the last one to end decides.
 */
#include "platform/ui/text/Keyboard.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/text/TextInput.h"
#include "platform/ui/view/View.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

namespace ui {

namespace {

double keyboardHeight(const Screen& screen) {
    // A square screen counts as upright.
    bool upright = screen.bounds().height() >= screen.bounds().width();
    if (screen.idiom() == UserInterfaceIdiom::Pad)
        return upright ? 264 : 352;
    return upright ? 216 : 162;
}

} // namespace

Keyboard::~Keyboard() {
    // Without this, the did-notifications of an unfinished animation would still be posted after
    // the keyboard is gone.
    base::RunLoop::main().cancelPerforms(animationKey());
    // Others may still hold the container, so the views are taken out of it rather than left to
    // its destruction.
    emptyContainer();
}

base::PerformKey Keyboard::animationKey() const {
    return base::PerformKey(this, "keyboardAnimation");
}

Rect Keyboard::shownFrame() {
    const auto& screen = Screen::main();
    double height = keyboardHeight(screen);
    return Rect(0, screen.bounds().height() - height, screen.bounds().width(), height);
}

Rect Keyboard::hiddenFrame() {
    const auto& screen = Screen::main();
    // The same size as the shown frame, moved down by its own height: on a phone screen of 320 by
    // 480 the top edge is at 480 hidden and at 264 shown.
    return Rect(0, screen.bounds().height(), screen.bounds().width(), keyboardHeight(screen));
}

Rect Keyboard::frameIn(const base::Notification& notification, std::string_view key) {
    auto value = notification.userInfoValue(key);
    auto text = value.string();
    return text ? rectFromString(*text) : Rect();
}

std::shared_ptr<View> Keyboard::input() const {
    return input_.lock();
}

const std::shared_ptr<View>& Keyboard::containerView() {
    if (!container_)
        container_ = View::create(frame());
    return container_;
}

void Keyboard::placeAccessory() {
    auto* editing = editingInput();
    auto accessory = editing ? editing->inputAccessoryView() : nullptr;
    const auto& container = containerView();
    // The keyboard's own moves are not part of the caller's animation.
    ViewAnimation::performWithoutAnimation([&] {
        // A copy, since removing a view changes the container's own list during the loop.
        const auto subviews = container->subviews();
        for (const auto& view : subviews) {
            if (view != accessory)
                view->removeFromSuperview();
        }
        const Rect keys = shownFrame();
        const double height = accessory ? accessory->frame().height() : 0;
        // The container grows upwards so that the keys stay in place: with keys at y 264, 216
        // high, and an accessory of 44, it starts at 220 and is 260 high. The frame in the
        // notifications leaves the accessory out.
        container->setFrame(Rect(keys.x(), keys.y() - height, keys.width(), keys.height() + height));
        if (!accessory)
            return;
        accessory->setFrame(Rect(0, 0, keys.width(), height));
        if (accessory->superview() != container)
            container->addSubview(accessory);
    });
}

void Keyboard::emptyContainer() {
    if (!container_)
        return;
    ViewAnimation::performWithoutAnimation([&] {
        const auto subviews = container_->subviews();
        for (const auto& view : subviews)
            view->removeFromSuperview();
        container_->setFrame(hiddenFrame());
    });
}

TextInput* Keyboard::editingInput() const {
    // Null when no input is set, when it has been destroyed, or when the view is not a TextInput.
    // The pointer does not keep the view alive, so it is fetched for each key and not stored.
    auto view = input_.lock();
    return view ? dynamic_cast<TextInput*>(view.get()) : nullptr;
}

bool Keyboard::type(std::string_view text) {
    auto input = editingInput();
    return input && input->insertText(text);
}

bool Keyboard::paste(std::string_view text) {
    return type(text);
}

bool Keyboard::deleteBackward() {
    auto input = editingInput();
    return input && input->deleteBackward();
}

void Keyboard::pressReturn() {
    auto input = editingInput();
    if (!input)
        return;
    if (input->markedTextRange())
        input->unmarkText();
    else
        input->returnKeyPressed();
}

bool Keyboard::setMarkedText(std::string_view text) {
    auto input = editingInput();
    // The selection is an empty range at the text's end, counted in UTF-16 units.
    return input && input->setMarkedText(text, {base::utf16Length(text), 0});
}

bool Keyboard::commitMarkedText() {
    auto input = editingInput();
    // Answers false when nothing is being composed, so a stray commit inserts no text.
    return input && input->markedTextRange() && input->insertText(input->markedText());
}

bool Keyboard::commitMarkedText(std::string_view candidate) {
    auto input = editingInput();
    return input && input->markedTextRange() && input->insertText(candidate);
}

void Keyboard::inputDidBeginEditing(const std::shared_ptr<View>& input) {
    input_ = input;
    // Done even when the keyboard is already up, because the new input may have another accessory.
    // It comes before show(), so the container is in place when the notifications go out.
    placeAccessory();
    show();
}

void Keyboard::inputDidEndEditing(const View& input) {
    // When another input has already taken over, the late report of the old one must not clear it.
    if (input_.lock().get() != &input)
        return;
    input_.reset();
    if (focusChanges_ == 0)
        hide();
}

void Keyboard::inputWentAway() {
    // A live input here means that the focus has moved on, and the keyboard stays up for it.
    if (!input_.expired())
        return;
    input_.reset();
    if (focusChanges_ == 0)
        hide();
}

Keyboard::FocusChange::FocusChange() {
    ++shared().focusChanges_;
}

Keyboard::FocusChange::~FocusChange() {
    auto& keyboard = shared();
    // Changes can nest; only the one that brings the count back to zero looks whether an input has
    // taken the focus.
    if (--keyboard.focusChanges_ == 0 && !keyboard.input_.lock())
        keyboard.hide();
}

void Keyboard::show() {
    if (!visible_)
        move(true);
}

void Keyboard::hide() {
    if (!visible_)
        return;
    emptyContainer();
    move(false);
}

void Keyboard::move(bool showing) {
    // Read before the flag changes, because frame() depends on it; the end frame below is read
    // after. Observers that ask for frame() during the will-notifications therefore get the end
    // frame.
    Rect begin = frame();
    visible_ = showing;
    auto userInfo = base::Dictionary::create({
        {kFrameBeginUserInfoKey, toString(begin)},
        {kFrameEndUserInfoKey, toString(frame())},
        {kAnimationDurationUserInfoKey, kAnimationDuration},
        {kAnimationCurveUserInfoKey, kAnimationCurve},
    });
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(kWillChangeFrameNotification, nullptr, userInfo);
    center.post(showing ? kWillShowNotification : kWillHideNotification, nullptr, userInfo);
    // The block captures the direction and the user info, not the keyboard, so the
    // did-notifications carry the same frames as the will-notifications.
    base::RunLoop::main().performAfter(animationKey(), kAnimationDuration, [showing, userInfo] {
        auto& center = base::NotificationCenter::defaultCenter();
        center.post(kDidChangeFrameNotification, nullptr, userInfo);
        center.post(showing ? kDidShowNotification : kDidHideNotification, nullptr, userInfo);
    });
}

} // namespace ui

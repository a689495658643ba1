/*
 * Switches one view between three states, each with its own subview tree.
 * setupWaitTopicViewWithTopic picks the state from the title and the ownership flag, then the
 * matching show method hides the other trees and shows its own. The button and the waiting picture
 * are built on first use and kept, while the card is rebuilt on each showCard call. Repeating
 * one-second timers drive the two animations; a null timer pointer means "not started", so
 * stopping has to clear the pointer as well. A tap on the button goes to the delegate.
 */
#include "app/groups/ZQCChatRoomWaitTopicView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/base/Timer.h"
#include "platform/base/Utf16.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr double kTopicDotStart = 15;
constexpr double kTopicDotEnd = 35;

std::shared_ptr<ui::ImageView> topicPicture(const char* key, const ui::Rect& frame) {
    auto view = ui::ImageView::create(frame);
    view->setImage(ZQCSkinImage::imageForKey(key));
    return view;
}

// A box 60 wide in bounds 200 wide starts at 70. One larger than the bounds gets a negative origin
// and sticks out evenly on both sides.
ui::Rect topicCentredIn(const ui::Rect& bounds, double width, double height) {
    return {(bounds.size.width - width) / 2, (bounds.size.height - height) / 2, width, height};
}

// Invalidating ends the repetition, and resetting lets the null checks in the show methods start a
// new timer later. An invalidated timer left in place would block that restart.
void stopTopicTimer(std::shared_ptr<base::Timer>& timer) {
    if (timer)
        timer->invalidate();
    timer.reset();
}

} // namespace

std::shared_ptr<ZQCChatRoomWaitTopicView> ZQCChatRoomWaitTopicView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCChatRoomWaitTopicView>(new ZQCChatRoomWaitTopicView(frame));
    view->setBackgroundColor(ui::Color::clear());
    return view;
}

ZQCChatRoomWaitTopicView::~ZQCChatRoomWaitTopicView() {
    stopTimer();
}

bool ZQCChatRoomWaitTopicView::hasBlueTimer() const {
    return blueTimer_ && blueTimer_->isValid();
}

bool ZQCChatRoomWaitTopicView::hasHaloTimer() const {
    return haloTimer_ && haloTimer_->isValid();
}

// A title that is set and not empty wins over ownership, so the owner sees the card too once a
// topic exists. An empty title counts as none.
int32_t ZQCChatRoomWaitTopicView::getTopicTypeWithTopic(const std::optional<std::string>& title, bool groupOwner) {
    if (title && !title->empty())
        return kTopicCard;
    return groupOwner ? kChooseTopic : kWaiting;
}

std::vector<std::string> ZQCChatRoomWaitTopicView::topicLines(std::string_view title) {
    // Boundaries of whole characters, so no line ends inside one.
    const auto boundaries = base::composedCharacterBoundaries(title);
    // The boundaries include both ends, so n characters give n + 1 entries. An empty list counts
    // as zero characters and yields no lines.
    const size_t characters = boundaries.empty() ? 0 : boundaries.size() - 1;
    std::vector<std::string> lines;
    // Neighbouring cuts bound one line. A title of 10 characters gives 0 to 7 and 7 to 10, then
    // stops because 13 is not below 10; one of 20 gives three lines and loses what follows
    // character 15.
    const size_t cuts[] = {0, 7, 13, kMaxTitleCharacters};
    for (size_t line = 0; line < 3 && cuts[line] < characters; ++line) {
        const size_t end = std::min(cuts[line + 1], characters);
        // substr counts bytes, so each UTF-16 boundary is turned into a UTF-8 offset first; used
        // directly, it would misplace the cut after any non-ASCII character.
        const size_t from = base::utf16OffsetToUtf8(title, boundaries[cuts[line]]);
        const size_t to = base::utf16OffsetToUtf8(title, boundaries[end]);
        lines.emplace_back(title.substr(from, to - from));
    }
    return lines;
}

void ZQCChatRoomWaitTopicView::setupWaitTopicViewWithTopic(const std::optional<std::string>& title,
                                                           const std::optional<std::string>& /*content*/,
                                                           bool isGroupOwner) {
    switch (getTopicTypeWithTopic(title, isGroupOwner)) {
    case kChooseTopic:
        return showTopicButton();
    case kWaiting:
        return showWaiting();
    default:
        // Reached for kTopicCard, which is returned only for a title that is set and not empty, so
        // the dereference holds.
        return showCard(*title);
    }
}

void ZQCChatRoomWaitTopicView::showWaiting() {
    if (setTopicBtn_)
        setTopicBtn_->setHidden(true);
    if (topicImaeView_)
        topicImaeView_->setHidden(true);
    if (!waitView_) {
        auto loading = topicPicture("bg_topic_loading", {});
        const auto size = loading->image() ? loading->image()->size() : ui::Size{60, 60};
        loading->setFrame(topicCentredIn(bounds(), size.width, size.height));
        for (double left : {16.0, 26.0, 36.0})
            loading->addSubview(topicPicture("bg_topic_loading_white", {left, 23, 6, 6}));
        // At 8 wide from (15, 22) the blue dot shares its centre (19, 26) with the first white
        // one, 6 wide from (16, 23). It is added last so that it covers the white dots.
        bluePoint_ = topicPicture("bg_topic_loading_blue", {kTopicDotStart, 22, 8, 8});
        loading->addSubview(bluePoint_);
        waitView_ = loading;
        addSubview(waitView_);
    }
    waitView_->setHidden(false);
    if (!blueTimer_) {
        // The view holds the timer and the timer holds the callback, so a strong pointer here
        // would form a cycle and keep the destructor from stopping the timer.
        std::weak_ptr<ZQCChatRoomWaitTopicView> weak = base::weakFrom(*this);
        blueTimer_ = base::Timer::scheduled(1.0, true, [weak](base::Timer&) {
            if (auto self = weak.lock())
                self->stepBluePoint();
        });
    }
}

// The left edge runs 15, 25, 35 and then 15 again, since the next step to 45 is past kTopicDotEnd.
void ZQCChatRoomWaitTopicView::stepBluePoint() {
    auto frame = bluePoint_->frame();
    frame.origin.x += 10;
    if (frame.origin.x > kTopicDotEnd)
        frame.origin.x = kTopicDotStart;
    bluePoint_->setFrame(frame);
}

void ZQCChatRoomWaitTopicView::showCard(const std::string& title) {
    if (setTopicBtn_)
        setTopicBtn_->setHidden(true);
    if (waitView_)
        waitView_->setHidden(true);
    // The lines depend on the title, so the old card is taken out; merely hiding it would leave
    // one more subview behind with each topic.
    if (topicImaeView_)
        topicImaeView_->removeFromSuperview();
    auto card = topicPicture("bg_topic", {});
    const auto size = card->image() ? card->image()->size() : ui::Size{122, 122};
    card->setFrame(topicCentredIn(bounds(), size.width, size.height));
    auto heading = ui::Label::create({6, 28, 110, 17});
    heading->setBackgroundColor(ui::Color::clear());
    heading->setTextColor(ZQCResColor::colorForKey("D", ZQCResColor::ColorType::Other));
    heading->setFont(ui::Font::systemFont(14));
    heading->setTextAlignment(ui::TextAlignment::Center);
    heading->setText("聊天话题");
    card->addSubview(heading);
    // One top for each possible line: topicLines returns at most three, which keeps the index in
    // range.
    const double tops[] = {53, 70, 85};
    const auto lines = topicLines(title);
    for (size_t i = 0; i < lines.size(); ++i) {
        auto line = ui::Label::create({0, tops[i], 122, 15});
        line->setBackgroundColor(ui::Color::clear());
        line->setTextColor(ZQCResColor::contColorForKey("I"));
        line->setFont(ui::Font::systemFont(14));
        line->setTextAlignment(ui::TextAlignment::Center);
        line->setText(lines[i]);
        card->addSubview(line);
    }
    topicImaeView_ = card;
    addSubview(topicImaeView_);
}

void ZQCChatRoomWaitTopicView::showTopicButton() {
    // This clears the halo timer too, so the check further down starts a new one on each call.
    stopTimer();
    if (waitView_)
        waitView_->setHidden(true);
    if (topicImaeView_)
        topicImaeView_->setHidden(true);
    if (!setTopicBtn_) {
        setTopicBtn_ = ui::View::create(topicCentredIn(bounds(), 60, 60));
        setTopicBtn_->setBackgroundColor(ui::Color::clear());
        const std::pair<double, double> rings[] = {{90, 1}, {120, 0.8}, {150, 0.6}};
        for (const auto& [side, alpha] : rings) {
            // Each ring is centred on (30, 30), the middle of the 60 by 60 box, and reaches
            // outside it: side 150 starts at -45. The resting side is stored because pulseHalos
            // changes the frame.
            auto halo = topicPicture("bg_halo", {30 - side / 2, 30 - side / 2, side, side});
            halo->setAlpha(alpha);
            halos_.emplace_back(halo, side);
            setTopicBtn_->addSubview(halo);
        }
        topicButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 60, 60});
        topicButton_->setBackgroundImage(ZQCSkinImage::imageForKey("btn_choice_topic_n"));
        topicButton_->setBackgroundImage(ZQCSkinImage::imageForKey("btn_choice_topic_s"),
                                         ui::ControlState::Highlighted);
        topicButton_->setTitle("选话题");
        topicButton_->titleLabel()->setFont(ui::Font::systemFont(14));
        topicButton_->setTitleColor(ZQCResColor::contColorForKey("I"));
        std::weak_ptr<ZQCChatRoomWaitTopicView> weak = base::weakFrom(*this);
        topicButton_->addTarget(
            weak,
            [weak](ui::Control&, const ui::Event&) {
                if (auto self = weak.lock())
                    self->setChatRoomTopic();
            },
            ui::ControlEvent::TouchUpInside);
        // Added after the halos so that the button lies above them.
        setTopicBtn_->addSubview(topicButton_);
        addSubview(setTopicBtn_);
    }
    setTopicBtn_->setHidden(false);
    if (!haloTimer_) {
        std::weak_ptr<ZQCChatRoomWaitTopicView> weak = base::weakFrom(*this);
        haloTimer_ = base::Timer::scheduled(1.0, true, [weak](base::Timer&) {
            if (auto self = weak.lock())
                self->pulseHalos();
        });
        // Runs the first pulse at once instead of a second later.
        haloTimer_->fire();
    }
}

// Odd ticks grow the rings, even ticks bring them back. The factor rises with the position in
// halos_: 90 becomes 99, 120 becomes 144 and 150 becomes 195. Sizes come from the stored side and
// not from the current frame, so repeated pulses do not add up.
void ZQCChatRoomWaitTopicView::pulseHalos() {
    ++haloTicks_;
    const bool grow = haloTicks_ % 2 == 1;
    ui::ViewAnimation::animate(1.0, [this, grow] {
        double scale = 1.1;
        for (const auto& [halo, side] : halos_) {
            const double size = grow ? side * scale : side;
            halo->setFrame({30 - size / 2, 30 - size / 2, size, size});
            scale += 0.1;
        }
    });
}

void ZQCChatRoomWaitTopicView::setChatRoomTopic() {
    if (auto delegate = delegate_.lock())
        delegate->setChatRoomTopic();
}

void ZQCChatRoomWaitTopicView::stopTimer() {
    stopTopicTimer(blueTimer_);
    stopTopicTimer(haloTimer_);
}

/*
 * Builds the title field, the separating line, the content field and the folding prefix tag, and
 * turns their events into calls on a weakly held delegate. Text changes arrive as notifications,
 * are cut to their limits and then passed on, while taps and the start of editing come through a
 * recognizer and the field delegates. After a content change the view also works out the height it
 * needs and asks the delegate for it, as it does not resize itself. layoutUI has to run before
 * observe, because the observers are bound to the fields it creates.
 */
#include "app/shareforum/ZQCShareSendView.h"

#include "app/shareforum/ZQCSendThreadPrefixView.h"
#include "app/themes/ZQCResColor.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Utf16.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/TextField.h"

#include <algorithm>

namespace {

constexpr ui::Rect kPrefixFrame{0, 0, 40, 43};
constexpr double kPrefixMaxWidth = 100;
constexpr double kPrefixMinWidth = 44;

// The text's leading characters within `limit` UTF-16 units.
bool cutToLimit(ui::TextInput& input, size_t limit) {
    // Marked text is input still being composed, for example pinyin, and is left alone until it is
    // committed. The limit counts UTF-16 units: 16 emoji of two units each make 32, so a limit of
    // 31 keeps 15 of them, 30 units, and not half a character.
    if (input.markedTextRange() || base::utf16Length(input.text()) <= limit)
        return false;
    input.setText(base::cutAtComposedBoundary(input.text(), limit));
    return true;
}

} // namespace

std::shared_ptr<ZQCShareSendView> ZQCShareSendView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCShareSendView>(new ZQCShareSendView(frame));
    // Both steps take a weak pointer to this view through sharedFrom, so they need the shared
    // owner to exist and cannot move into the constructor.
    view->layoutUI();
    view->observe();
    return view;
}

// The accessors hand out shared pointers to the fields, so a field can outlive this view; its
// delegate is therefore cleared here.
ZQCShareSendView::~ZQCShareSendView() {
    base::NotificationCenter::defaultCenter().removeObserver(observerOwner_);
    if (titleTextView_)
        titleTextView_->setDelegate({});
    if (contentTextView_)
        contentTextView_->setDelegate({});
}

void ZQCShareSendView::layoutUI() {
    const double width = frame().size.width;
    // Not added as a subview: showPrefix hangs it into the title field as its left view when the
    // forum has prefixes.
    sendThreadPrefixView_ = ZQCSendThreadPrefixView::create(kPrefixFrame);
    sendThreadPrefixView_->setMaxWidth(kPrefixMaxWidth, kPrefixMinWidth);
    sendThreadPrefixView_->foldAnimation(false);
    // The tag belongs to this view and holds the recognizer, so a strong capture would be a cycle
    // that keeps both alive.
    std::weak_ptr<ZQCShareSendView> weak = base::sharedFrom(*this);
    sendThreadPrefixView_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](auto&) {
        if (auto self = weak.lock())
            self->sendThreadPrefixViewTap();
    }));

    titleTextView_ = ui::TextField::create({0, 0, width, kTitleHeight});
    titleTextView_->setFont(ui::Font::systemFont(16));
    titleTextView_->setTextColor(ZQCResColor::contColorForKey("B"));
    titleTextView_->setPlaceholder(" 标题（必填）");
    titleTextView_->setDelegate(weak);
    addSubview(titleTextView_);

    lineView_ = ui::View::create({0, kTitleHeight, width, 0.5});
    lineView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    addSubview(lineView_);

    // 43 + 0.5 + 13 = 56.5, so a view 100 points high starts with a content field of 43.5.
    const double contentTop = kTitleHeight + 0.5 + kContentGap;
    contentTextView_ = ZQCPlaceHolderTextView::create({0, contentTop, width, frame().size.height - contentTop});
    contentTextView_->setFont(ui::Font::systemFont(16));
    contentTextView_->setBackgroundColor(ui::Color::clear());
    contentTextView_->setTextColor(ZQCResColor::contColorForKey("B"));
    contentTextView_->setPlaceholder("输入内容");
    contentTextView_->setPlaceholderColor(ZQCResColor::contColorForKey("E"));
    contentTextView_->setDelegate(weak);
    addSubview(contentTextView_);
}

void ZQCShareSendView::observe() {
    // Serves only as an identity under which the three observers are registered and later removed
    // together.
    observerOwner_ = std::make_shared<int>(0);
    std::weak_ptr<ZQCShareSendView> weak = base::sharedFrom(*this);
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(observerOwner_, ui::Keyboard::kWillShowNotification, nullptr, [weak](const auto&) {
        auto self = weak.lock();
        if (self && self->sendThreadPrefixView_->isHighlight())
            self->sendThreadPrefixView_->setHighlight(false);
    });
    // Only this view's own fields.
    center.addObserver(observerOwner_, ui::TextField::kTextDidChangeNotification, titleTextView_, [weak](const auto&) {
        if (auto self = weak.lock())
            self->titleChanged();
    });
    center.addObserver(observerOwner_, ui::TextView::kTextDidChangeNotification, contentTextView_, [weak](const auto&) {
        if (auto self = weak.lock())
            self->contentChanged();
    });
}

void ZQCShareSendView::layoutSubviews() {
    ui::View::layoutSubviews();
    auto content = contentTextView_->frame();
    // The counterpart of the sum in contentChanged: a content of 200 asks for 200 + 43 + 13 = 256,
    // and a view of 256 gives the content 200 again. A view lower than 56 points leaves it zero,
    // not negative.
    content.size.height = std::max(0.0, bounds().size.height - titleTextView_->frame().size.height - kContentGap);
    contentTextView_->setFrame(content);
}

void ZQCShareSendView::setDefaultTitle(const std::string& title) {
    // The page puts three characters of its own in front of the shared title, which leaves 28
    // units for the title itself.
    titleTextView_->setText(base::utf16Length(title) > kTitleLimit ? base::cutAtComposedBoundary(title, kTitleLimit)
                                                                   : title);
}

void ZQCShareSendView::showPrefix(bool show) {
    if (show) {
        titleTextView_->setLeftView(sendThreadPrefixView_);
        titleTextView_->setLeftViewMode(ui::TextFieldViewMode::Always);
    } else {
        // Only takes the tag out of the field; the view keeps it with its text, so it can be shown
        // again.
        titleTextView_->setLeftView(nullptr);
    }
}

void ZQCShareSendView::setPrefix(const std::string& text) {
    sendThreadPrefixView_->setPrefixText(text);
}

// Undoes what sendThreadPrefixViewTap did to the tag, once a prefix has been chosen.
void ZQCShareSendView::finishSelectPrefix() {
    sendThreadPrefixView_->setHighlight(false);
    sendThreadPrefixView_->foldAnimation(true);
}

// The title comes without the chosen prefix, which the page puts in front of it when sending.
ZQCShareSendObject ZQCShareSendView::getShareSendObject() const {
    return {titleTextView_->text(), contentTextView_->text()};
}

std::string ZQCShareSendView::getTitle() const {
    return titleTextView_->text();
}

// A tap on a tag that is already unfolded changes no width but still reaches the delegate, so the
// selection can be opened again.
void ZQCShareSendView::sendThreadPrefixViewTap() {
    sendThreadPrefixView_->setHighlight(true);
    if (sendThreadPrefixView_->isFold())
        sendThreadPrefixView_->unfoldAnimation(true);
    if (auto delegate = delegate_.lock())
        delegate->prefixViewTouch(*sendThreadPrefixView_);
}

bool ZQCShareSendView::shouldBeginEditing(ui::TextField&) {
    // Folds the tag without animation, so the title has its room back before the cursor appears.
    if (!sendThreadPrefixView_->isFold())
        sendThreadPrefixView_->foldAnimation(false);
    return true;
}

void ZQCShareSendView::didBeginEditing(ui::TextField& field) {
    if (auto delegate = delegate_.lock())
        delegate->titleFieldStartEdit(field);
}

void ZQCShareSendView::didBeginEditing(ui::TextView& view) {
    if (auto delegate = delegate_.lock())
        delegate->contentTextViewStartEdit(view);
}

void ZQCShareSendView::titleChanged() {
    // Cut before the delegate is told, so it reads the shortened text. During composition nothing
    // is cut, yet the delegate still hears of the change and may see a longer title.
    cutToLimit(*titleTextView_, kTitleLimit);
    if (auto delegate = delegate_.lock())
        delegate->titleFieldTextChange(*titleTextView_);
}

void ZQCShareSendView::contentChanged() {
    // While text is being composed the change itself is not reported, but the height below is, so
    // the field can grow with the unfinished input.
    const bool composing = contentTextView_->markedTextRange().has_value();
    auto delegate = delegate_.lock();
    if (!composing) {
        cutToLimit(*contentTextView_, kContentLimit);
        if (delegate)
            delegate->contentTextViewTextChange(*contentTextView_);
    }
    const ui::Rect frame = contentTextView_->frame();
    // Never below the present height, so deleting text does not shrink the field. With a field of
    // 44, text needing 120 asks for 120 + 56 = 176, and text needing 30 still asks for 100.
    const double fitting = std::max(frame.size.height, contentTextView_->sizeThatFits({frame.size.width, 0}).height);
    if (delegate)
        delegate->sendViewShouldBeHeight(fitting + titleTextView_->frame().size.height + kContentGap);
}

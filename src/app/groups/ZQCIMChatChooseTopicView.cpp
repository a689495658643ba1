/*
 * Shows a chooser over the whole window in which the user picks an offered chat topic or types
 * one. addChooseViewToSuperView builds it and starts showTopicView, which slides in a list when
 * there are topics and opens the text editor directly when there are none; the list's last row
 * leads to the same editor. A choice goes to the delegate first, and then cancelCustomTopic takes
 * the chooser off the window. tableView_ and customTopicView_ are created when first needed, and
 * whether they exist decides how the chooser closes.
 */
#include "app/groups/ZQCIMChatChooseTopicView.h"

#include "app/items/ZQCIMGroupResultItems.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionTextWidth.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/Window.h"

#include <cstdio>

namespace {

// The two kinds of cell have their own identifiers, as the button row and the topic rows are built
// differently.
constexpr const char* kChooserTopicCellId = "ZQCChooseTopicTableViewCellID";
constexpr const char* kChooserButtonCellId = "ZQCChooseTopicTableViewButtonCellID";

std::shared_ptr<ui::Label> chooserLabel(const ui::Rect& frame, const char* text, double size, ui::Color color) {
    auto made = ui::Label::create(frame);
    made->setBackgroundColor(ui::Color::clear());
    made->setFont(ui::Font::systemFont(size));
    made->setTextColor(color);
    made->setText(text);
    return made;
}

std::shared_ptr<ui::View> chooserLine(const ui::Rect& frame, ui::Color color) {
    auto made = ui::View::create(frame);
    made->setBackgroundColor(color);
    return made;
}

// Gives the count shown beside the title, for instance "4/15字" for a length of 4. The limit is
// written into the text here and in the label's first value, so both must change along with
// kMaxWidth. The buffer is large enough: 20 digits, 6 bytes for the rest and the end mark make 27
// of 32.
std::string chooserCounter(const std::string& text) {
    char counter[32];
    std::snprintf(counter, sizeof counter, "%lu/15字",
                  static_cast<unsigned long>(MXPExtension::unicodeLengthOfString(text)));
    return counter;
}

} // namespace

ZQCIMChatChooseTopicView::ZQCIMChatChooseTopicView(const ui::Rect& frame) : ui::Control(frame) {
}

// Takes the chooser out of its table and text field, which other owners could keep alive longer.
// Either may be null, depending on which form was opened.
ZQCIMChatChooseTopicView::~ZQCIMChatChooseTopicView() {
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
    if (textField_)
        textField_->setDelegate({});
}

// `view` serves only to find the window, which then holds the chooser. Returns null when there is
// no view or it is in no window. The delegate is kept weakly, so its owner may go away while the
// chooser is open.
std::shared_ptr<ZQCIMChatChooseTopicView>
ZQCIMChatChooseTopicView::addChooseViewToSuperView(const std::shared_ptr<ui::View>& view,
                                                   const std::shared_ptr<base::Array>& topicList,
                                                   std::weak_ptr<ZQCIMChatChooseTopicViewDelegate> delegate) {
    auto window = view ? view->window() : nullptr;
    if (!window)
        return nullptr;
    auto chooser = std::shared_ptr<ZQCIMChatChooseTopicView>(new ZQCIMChatChooseTopicView(
        {0, 0, static_cast<double>(getZQCWindowWidth()), static_cast<double>(getZQCWindowHeight())}));
    chooser->setBackgroundColor(ui::Color::clear());
    chooser->topicList_ = topicList;
    chooser->delegate_ = std::move(delegate);
    // Weak pointers need an owning shared_ptr, so the wiring is done here and not in the
    // constructor.
    std::weak_ptr<ZQCIMChatChooseTopicView> weak = chooser;
    // A touch on the dim area closes the chooser.
    chooser->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            // The null sender tells cancelCustomTopic that no button was pressed, so a list on
            // screen slides out before the fade.
            if (auto self = weak.lock())
                self->cancelCustomTopic(nullptr);
        },
        ui::ControlEvent::TouchDown);
    window->addSubview(chooser);
    chooser->showTopicView();
    return chooser;
}

// Runs in two steps. The background darkens in 0.2 seconds, and only then does the list slide up
// or the text field take the focus. The chooser may be gone between the steps, so the second one
// goes through a weak pointer.
void ZQCIMChatChooseTopicView::showTopicView() {
    std::weak_ptr<ZQCIMChatChooseTopicView> weak = base::weakFrom(*this);
    if (topicList_ && topicList_->count() > 0) {
        setupTableView();
        ui::ViewAnimation::animate(
            0.2, [this] { setBackgroundColor(ui::Color::black().withAlpha(0.7)); },
            [weak](bool) {
                auto self = weak.lock();
                if (!self)
                    return;
                ui::ViewAnimation::animate(0.15, [self] {
                    auto frame = self->tableView_->frame();
                    // The list was created just below the visible area; moving its top up by its
                    // own height brings it fully into view at the bottom edge.
                    frame.origin.y = self->frame().size.height - kListHeight;
                    self->tableView_->setFrame(frame);
                });
            });
        return;
    }
    // Without topics there is nothing to list, so tableView_ stays null, and cancelCustomTopic
    // later takes that as the sign that there is nothing to slide out.
    setupCustomTopicView();
    ui::ViewAnimation::animate(
        0.2,
        [this] {
            setBackgroundColor(ui::Color::black().withAlpha(0.7));
            customTopicView_->setAlpha(1);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->textField_->becomeFirstResponder();
        });
}

// The table starts with its top at the bottom edge of the chooser, out of sight, until
// showTopicView moves it.
void ZQCIMChatChooseTopicView::setupTableView() {
    const double width = frame().size.width;
    tableView_ = ui::TableView::create({0, frame().size.height, width, kListHeight});
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBounces(false);
    tableView_->setBackgroundColor(ZQCResColor::contColorForKey("G"));
    tableView_->setDataSource(base::weakFrom(*this));
    tableView_->setDelegate(base::weakFrom(*this));
    addSubview(tableView_);
    tableView_->reloadData();
}

// The number of rows is fixed and does not follow the topic list: row 0 is the free topic, the
// rows up to kEditorRow are for offered topics, and kEditorRow holds the button. A place without a
// topic shows as an empty row.
long ZQCIMChatChooseTopicView::numberOfRows(ui::TableView& /*tableView*/, long /*section*/) {
    return kEditorRow + 1;
}

// The button row is higher to fit the button of 38 points with 10 above and 10 below it.
double ZQCIMChatChooseTopicView::heightForRow(ui::TableView& /*tableView*/, const ui::IndexPath& indexPath) {
    return indexPath.row() == kEditorRow ? 58 : 45;
}

std::shared_ptr<ui::View> ZQCIMChatChooseTopicView::viewForHeader(ui::TableView& tableView, long /*section*/) {
    const double width = tableView.frame().size.width;
    auto header = ui::View::create({0, 0, width, 30});
    header->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    header->addSubview(chooserLabel({0, 0, width, 30}, "    选择聊天话题", 14, ZQCResColor::contColorForKey("C")));
    header->addSubview(chooserLine({0, 0, width, 1}, ZQCResColor::bgLineColorForKey("B")));
    // The lower line lies inside the header, at 29 of its 30 points.
    header->addSubview(chooserLine({0, 29, width, 1}, ZQCResColor::bgLineColorForKey("B")));
    return header;
}

// Builds a new cell on each call and does not dequeue, so no cell carries over an old tick, text
// or button.
std::shared_ptr<ui::TableViewCell> ZQCIMChatChooseTopicView::cellForRow(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
    const double width = tableView.frame().size.width;
    if (indexPath.row() == kEditorRow) {
        auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kChooserButtonCellId);
        // Centred in the row: in a table 320 points wide it starts at 30.
        customTopicButton_ = ui::Button::create(ui::ButtonType::Custom, {(width - 260) / 2, 10, 260, 38});
        // Caps that fit our 20 × 30 button artwork.
        const ui::EdgeInsets caps{5, 5, 5, 5};
        customTopicButton_->setBackgroundImage(
            MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_sign_n"), caps));
        customTopicButton_->setBackgroundImage(
            MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_pb_tabbar_s"), caps),
            ui::ControlState::Highlighted);
        customTopicButton_->setTitle("自定义话题");
        customTopicButton_->titleLabel()->setFont(ui::Font::systemFont(14));
        customTopicButton_->setTitleColor(ZQCResColor::contColorForKey("B"));
        std::weak_ptr<ZQCIMChatChooseTopicView> weak = base::weakFrom(*this);
        customTopicButton_->addTarget(
            weak,
            [weak](ui::Control&, const ui::Event&) {
                if (auto self = weak.lock())
                    self->customTopic();
            },
            ui::ControlEvent::TouchUpInside);
        cell->contentView()->addSubview(customTopicButton_);
        return cell;
    }
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kChooserTopicCellId);
    cell->textLabel()->setFont(ui::Font::systemFont(16));
    cell->textLabel()->setTextColor(ZQCResColor::contColorForKey("B"));
    if (indexPath.row() == 0) {
        cell->textLabel()->setText("自由话题");
        auto check = ui::ImageView::create({0, 0, 20, 20});
        check->setImage(ZQCSkinImage::imageForKey("setup_check_on"));
        cell->setAccessoryView(check);
    } else if (topicList_ && indexPath.row() - 1 < static_cast<long>(topicList_->count())) {
        if (auto topic = (*topicList_)[static_cast<size_t>(indexPath.row() - 1)].objectAs<ZQCChatroomTopicItem>())
            cell->textLabel()->setText(topic->title.value_or(""));
    }
    return cell;
}

// The button row cannot be selected; a tap there belongs to the button.
std::optional<ui::IndexPath> ZQCIMChatChooseTopicView::willSelectRow(ui::TableView& /*tableView*/,
                                                                     const ui::IndexPath& indexPath) {
    if (indexPath.row() == kEditorRow)
        return std::nullopt;
    return indexPath;
}

// Only a row with a topic behind it makes a choice: row 3 reads topic 2 and needs a list of at
// least three. For any other row the method returns early, so the delegate is not called and the
// chooser stays open.
void ZQCIMChatChooseTopicView::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRow(indexPath, true);
    const long index = indexPath.row() - 1;
    if (indexPath.row() < 1 || index >= kOfferedTopics || !topicList_ ||
        index >= static_cast<long>(topicList_->count()))
        return;
    auto topic = (*topicList_)[static_cast<size_t>(index)].objectAs<ZQCChatroomTopicItem>();
    if (!topic)
        return;
    // A topic without title or content is passed on with an empty string in its place. The
    // delegate is told before the closing starts.
    if (auto delegate = delegate_.lock())
        delegate->topicChoosenByUser(topic->title.value_or(""), topic->content.value_or(""));
    cancelCustomTopic(nullptr);
}

// Makes either button of the editor. Needs customTopicView_ to exist already, as the button is
// added to it.
std::shared_ptr<ui::Button> ZQCIMChatChooseTopicView::editorButton(const char* title, const ui::Rect& frame,
                                                                   bool confirm) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::systemFont(16));
    button->setTitleColor(confirm ? ZQCResColor::linkTipColorForKey("C") : ZQCResColor::contColorForKey("B"));
    std::weak_ptr<ZQCIMChatChooseTopicView> weak = base::weakFrom(*this);
    button->addTarget(
        weak,
        [weak, confirm](ui::Control& sender, const ui::Event&) {
            if (auto self = weak.lock())
                confirm ? self->confirmCustomTopic(&sender) : self->cancelCustomTopic(&sender);
        },
        ui::ControlEvent::TouchUpInside);
    customTopicView_->addSubview(button);
    return button;
}

// Builds the editor once; a later call takes the same one, with the text typed so far, and only
// makes it transparent again and puts it on top. Keeping the construction inside the test also
// means the text observer is registered a single time.
void ZQCIMChatChooseTopicView::setupCustomTopicView() {
    if (!customTopicView_) {
        const double width = 230;
        const double height = 134;
        // Centred across and 35 points above the middle: in a frame of 320 by 568 the box of 230
        // by 134 starts at 45, 182.
        customTopicView_ = ui::View::create(
            {(frame().size.width - width) / 2, frame().size.height / 2 - 35 - height / 2, width, height});
        customTopicView_->setBackgroundColor(ui::Color::opaqueWhite());
        customTopicView_->layer().setCornerRadius(5);
        customTopicView_->addSubview(
            chooserLabel({16, 12, 100, 16}, "自定义话题", 16, ZQCResColor::contColorForKey("B")));
        countLabel_ = chooserLabel({155, 12, 60, 16}, "0/15字", 16, ZQCResColor::contColorForKey("C"));
        countLabel_->setTextAlignment(ui::TextAlignment::Right);
        customTopicView_->addSubview(countLabel_);
        auto input = ui::ImageView::create({15, 40, 200, 30});
        input->setImage(MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bottom_bar_input"),
                                                                      ui::EdgeInsets{4, 10, 4, 10}));
        // The text field lies inside this image view, so the image view has to let touches through
        // or the field could not be tapped.
        input->setUserInteractionEnabled(true);
        customTopicView_->addSubview(input);
        textField_ = ui::TextField::create({10, 6, 180, 18});
        textField_->setBorderStyle(ui::TextBorderStyle::None);
        textField_->setTextColor(ZQCResColor::contColorForKey("B"));
        textField_->setFont(ui::Font::systemFont(14));
        textField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
        textField_->setDelegate(base::weakFrom(*this));
        input->addSubview(textField_);
        customTopicView_->addSubview(chooserLine({0, 88, width, 1}, ZQCResColor::bgLineColorForKey("B")));
        customTopicView_->addSubview(chooserLine({115, 88, 1, height - 88}, ZQCResColor::bgLineColorForKey("B")));
        // The buttons fill what is left below the line at 88: each is 45 high, one 115 wide and
        // the other 114, with the upright line of one point between them.
        cancelButton_ = editorButton("取消", {0, 89, 115, height - 89}, false);
        confirmButton_ = editorButton("确认", {116, 89, width - 116, height - 89}, true);
        // Registered without a particular sender, so changes in other text fields may be reported
        // as well; textFieldValueChanged picks out its own.
        base::NotificationCenter::defaultCenter().addObserverSafely(
            base::weakFrom(*this), ui::TextField::kTextDidChangeNotification, nullptr,
            [this](const base::Notification& notification) { textFieldValueChanged(notification); });
    }
    customTopicView_->setAlpha(0);
    customTopicView_->removeFromSuperview();
    addSubview(customTopicView_);
}

// Goes from the list to the editor. The table is only made transparent and stays in place, so
// tableView_ is still set when the chooser closes.
void ZQCIMChatChooseTopicView::customTopic() {
    setupCustomTopicView();
    std::weak_ptr<ZQCIMChatChooseTopicView> weak = base::weakFrom(*this);
    ui::ViewAnimation::animate(
        0.3,
        [this] {
            if (tableView_)
                tableView_->setAlpha(0);
            customTopicView_->setAlpha(1);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->textField_->becomeFirstResponder();
        });
}

// Deleting is always allowed, even at the limit. Otherwise the current text and the new piece
// together may reach kMaxWidth but not pass it.
bool ZQCIMChatChooseTopicView::shouldChangeCharacters(ui::TextField& field, base::Utf16Range /*range*/,
                                                      const std::string& replacement) {
    if (replacement.empty())
        return true;
    return MXPExtension::unicodeLengthOfString(field.text() + replacement) < kMaxWidth + 1;
}

// The return key only puts the keyboard away; the topic is not confirmed by it.
bool ZQCIMChatChooseTopicView::shouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// Does the final cut, for text that comes in without being stopped by shouldChangeCharacters, and
// keeps the counter up to date.
void ZQCIMChatChooseTopicView::textFieldValueChanged(const base::Notification& notification) {
    if (!textField_ || notification.object() != std::static_pointer_cast<void>(textField_))
        return;
    // A composition is cut only once it is committed.
    if (!textField_->markedTextRange() && MXPExtension::unicodeLengthOfString(textField_->text()) > kMaxWidth)
        textField_->setText(MXPExtension::unicodeMaxLength(textField_->text(), kMaxWidth));
    // Reads the field again after a possible cut, so the counter shows the length that remains.
    // During a composition it may go above the limit for a while.
    countLabel_->setText(chooserCounter(textField_->text()));
}

// An empty text is refused with a message and the editor stays open. A typed topic has no
// description, so the delegate gets an empty second argument.
void ZQCIMChatChooseTopicView::confirmCustomTopic(const ui::Control* sender) {
    const std::string text = textField_ ? textField_->text() : std::string();
    if (text.empty()) {
        ZQCProgressHUD::showErrorWithStatus("话题不能为空");
        return;
    }
    if (auto delegate = delegate_.lock())
        delegate->topicChoosenByUser(text, "");
    cancelCustomTopic(sender);
}

// The last stage of closing without a button: fades for 0.2 seconds and then leaves the window,
// which gives up its hold on the chooser.
void ZQCIMChatChooseTopicView::close() {
    std::weak_ptr<ZQCIMChatChooseTopicView> weak = base::weakFrom(*this);
    ui::ViewAnimation::animate(
        0.2, [this] { setAlpha(0); },
        [weak](bool) {
            if (auto self = weak.lock())
                self->removeFromSuperview();
        });
}

// Closes in one of three ways. A button of the editor fades everything in 0.3 seconds; without a
// table close() does the fade; with a table the list first slides down for 0.15 seconds and
// close() follows. The keyboard is put away first in all of them.
void ZQCIMChatChooseTopicView::cancelCustomTopic(const ui::Control* sender) {
    if (textField_)
        textField_->resignFirstResponder();
    std::weak_ptr<ZQCIMChatChooseTopicView> weak = base::weakFrom(*this);
    // A null sender is fine here: dynamic_cast then gives null and the test fails.
    if (dynamic_cast<const ui::Button*>(sender)) {
        ui::ViewAnimation::animate(
            0.3, [this] { setAlpha(0); },
            [weak](bool) {
                if (auto self = weak.lock())
                    self->removeFromSuperview();
            });
        return;
    }
    if (!tableView_)
        return close();
    ui::ViewAnimation::animate(
        0.15,
        [this] {
            auto frame = tableView_->frame();
            // Back to the position setupTableView gave it, just below the visible area.
            frame.origin.y = this->frame().size.height;
            tableView_->setFrame(frame);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->close();
        });
}

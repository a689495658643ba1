/*
 * Declares the chooser and the delegate it reports to. One object is at once the overlay control,
 * the data source and delegate of its own table, and the delegate of its text field, so table and
 * typing callbacks arrive at the same place and share its state. A topic reaches the outside as
 * the title and content of topicChoosenByUser(). The static addChooseViewToSuperView() is the way
 * in, because the constructor is private.
 */
#pragma once

#include "platform/ui/controls/Control.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/text/TextFieldDelegate.h"

#include <memory>
#include <string>

namespace base {
// Named here just through shared_ptr and references, so forward declarations are enough; code that
// calls into these types needs their full headers.
class Array;
class Notification;
} // namespace base
namespace ui {
class Button;
class Label;
class TableView;
class TextField;
} // namespace ui

// Receives the topic. The method has an empty body, so an implementer overrides it if it cares,
// and the strings come by reference: copy them to keep them after the call.
class ZQCIMChatChooseTopicViewDelegate {
public:
    virtual ~ZQCIMChatChooseTopicViewDelegate() = default;
    virtual void topicChoosenByUser(const std::string& /*title*/, const std::string& /*content*/) {}
};

// The topic chooser of a random chat room's owner, over the whole window:
// the room's built-in topics with a way to write one's own, or the editor
// at once when the room has none. A topic is at most 15 units wide
// (MXPExtension::unicodeLengthOfString). It sends nothing itself; the
// window is its only owner until it closes.
class ZQCIMChatChooseTopicView final : public ui::Control,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::TextFieldDelegate {
public:
    static constexpr double kListHeight = 313;
    static constexpr size_t kMaxWidth = 15;
    // Not tied to kEditorRow by any expression: changing one of the two leaves the other at its
    // value.
    static constexpr long kOfferedTopics = 4;
    static constexpr long kEditorRow = 5;

    // Adds a chooser to `view`'s window and shows it; nothing without one.
    static std::shared_ptr<ZQCIMChatChooseTopicView>
    addChooseViewToSuperView(const std::shared_ptr<ui::View>& view, const std::shared_ptr<base::Array>& topicList,
                             std::weak_ptr<ZQCIMChatChooseTopicViewDelegate> delegate);
    ~ZQCIMChatChooseTopicView() override;

    // These return the members by reference without adding an owner; copy the shared_ptr to keep a
    // part beyond the chooser's life. Each is null until the part is created.
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& customTopicView() const { return customTopicView_; }
    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Button>& customTopicButton() const { return customTopicButton_; }

    void showTopicView();
    void customTopic();
    void confirmCustomTopic(const ui::Control* sender);
    void cancelCustomTopic(const ui::Control* sender);
    void textFieldValueChanged(const base::Notification& notification);

    long numberOfRows(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // Each answers... flag goes with the height method after it; keep the pairs together when
    // removing or adding one.
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool answersHeightForHeader() const override { return true; }
    double heightForHeader(ui::TableView& /*tableView*/, long /*section*/) override { return 30; }
    bool answersHeightForFooter() const override { return true; }
    double heightForFooter(ui::TableView& /*tableView*/, long /*section*/) override { return 0; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, long section) override;
    std::optional<ui::IndexPath> willSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // The range counts UTF-16 units and `replacement.size()` counts bytes, while kMaxWidth is in
    // the units of unicodeLengthOfString: convert before comparing them.
    bool shouldChangeCharacters(ui::TextField& field, base::Utf16Range range, const std::string& replacement) override;
    bool shouldReturn(ui::TextField& field) override;

private:
    // Private, so std::make_shared cannot reach it; creation has to happen inside a member.
    explicit ZQCIMChatChooseTopicView(const ui::Rect& frame);
    void setupTableView();
    void setupCustomTopicView();
    void close();
    std::shared_ptr<ui::Button> editorButton(const char* title, const ui::Rect& frame, bool confirm);

    // Weak, so the chooser does not keep its delegate alive; lock it at each use and expect null.
    std::weak_ptr<ZQCIMChatChooseTopicViewDelegate> delegate_;
    std::shared_ptr<base::Array> topicList_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> customTopicView_;
    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<ui::Button> confirmButton_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> customTopicButton_;
};

#pragma once

#include "app/shareforum/ZQCShareCardObject.h"

#include "platform/ui/text/TextFieldDelegate.h"
#include "platform/ui/text/TextViewDelegate.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <string>

class ZQCPlaceHolderTextView;
class ZQCSendThreadPrefixView;

namespace ui {
class TextField;
class TextView;
} // namespace ui

// Hears the send view; every operation is optional. Held weakly.
class ZQCShareSendViewDelegate {
public:
    virtual ~ZQCShareSendViewDelegate() = default;
    virtual void prefixViewTouch(ZQCSendThreadPrefixView& /*prefixView*/) {}
    virtual void sendViewShouldBeHeight(double /*height*/) {}
    virtual void titleFieldStartEdit(ui::TextField& /*field*/) {}
    virtual void contentTextViewStartEdit(ui::TextView& /*view*/) {}
    virtual void titleFieldTextChange(ui::TextField& /*field*/) {}
    virtual void contentTextViewTextChange(ui::TextView& /*view*/) {}
};

// What the user writes into a share: the thread title (31 characters at
// most, with a folding prefix tag in front when the forum has prefixes) and
// its text (2,000 at most), counted in UTF-16 units and never cut inside a
// character.
class ZQCShareSendView : public ui::View, public ui::TextFieldDelegate, public ui::TextViewDelegate {
public:
    static constexpr size_t kTitleLimit = 31;
    static constexpr size_t kContentLimit = 2000;
    static constexpr double kTitleHeight = 43;
    static constexpr double kContentGap = 13;

    static std::shared_ptr<ZQCShareSendView> create(const ui::Rect& frame);
    ~ZQCShareSendView() override;

    void setDelegate(std::weak_ptr<ZQCShareSendViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void setDefaultTitle(const std::string& title);
    void showPrefix(bool show);
    void setPrefix(const std::string& text);
    void finishSelectPrefix();
    ZQCShareSendObject getShareSendObject() const;
    std::string getTitle() const;
    // The tag's tap.
    void sendThreadPrefixViewTap();

    const std::shared_ptr<ZQCSendThreadPrefixView>& sendThreadPrefixView() const { return sendThreadPrefixView_; }
    const std::shared_ptr<ui::TextField>& titleTextView() const { return titleTextView_; }
    const std::shared_ptr<ZQCPlaceHolderTextView>& contentTextView() const { return contentTextView_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

    void layoutSubviews() override;

    // ui::TextFieldDelegate
    bool shouldBeginEditing(ui::TextField& field) override;
    void didBeginEditing(ui::TextField& field) override;
    // ui::TextViewDelegate
    void didBeginEditing(ui::TextView& view) override;

protected:
    explicit ZQCShareSendView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void layoutUI();
    void observe();
    void titleChanged();
    void contentChanged();

    std::weak_ptr<ZQCShareSendViewDelegate> delegate_;
    std::shared_ptr<ZQCSendThreadPrefixView> sendThreadPrefixView_;
    std::shared_ptr<ui::TextField> titleTextView_;
    std::shared_ptr<ZQCPlaceHolderTextView> contentTextView_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<void> observerOwner_;
};

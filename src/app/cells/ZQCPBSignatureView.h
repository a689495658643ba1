#pragma once

#include "platform/ui/controls/MenuController.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <string>

class ZQCBelow7RichTextView;
class ZQRichTextVO;

namespace base {
class ObserverToken;
}

namespace ui {
class GestureRecognizer;
class ImageView;
} // namespace ui

// Hears taps on a post's signature; held weakly.
class ZQCPBSignatureViewDelgate {
public:
    virtual ~ZQCPBSignatureViewDelgate() = default;
    virtual void signatureViewTap() = 0;
};

// A post's signature tail: a divider with the tail icon in it and the
// author's signature below it as laid-out rich text. A tap goes to the
// delegate; a long press offers Copy of the signature's text. Built once per
// floor from a measured value object.
class ZQCPBSignatureView final : public ui::View, public ui::MenuActionTarget {
public:
    static constexpr const char* kTailIconName = "icon_xiaoweiba";

    static std::shared_ptr<ZQCPBSignatureView> createWithIdentifier(std::string identifier,
                                                                    std::shared_ptr<ZQRichTextVO> signature);
    // The row height a floor gives the signature; 0 without one.
    static double signatureHeight(const std::shared_ptr<ZQRichTextVO>& signature);
    ~ZQCPBSignatureView() override;

    void setDelegate(std::weak_ptr<ZQCPBSignatureViewDelgate> delegate) { delegate_ = std::move(delegate); }
    const std::string& identifier() const { return identifier_; }
    const std::shared_ptr<ZQRichTextVO>& richTextVO() const { return richTextVO_; }
    const std::shared_ptr<ui::ImageView>& tailInfoImageView() const { return tailInfoImageView_; }
    const std::shared_ptr<ui::View>& frontSeparateLineView() const { return frontSeparateLineView_; }
    const std::shared_ptr<ui::View>& backSeparateLineView() const { return backSeparateLineView_; }
    const std::shared_ptr<ZQCBelow7RichTextView>& signatureRichTextView() const { return signatureRichTextView_; }

    void handleTapGesture();
    void handleLongPress(ui::GestureRecognizer& recognizer);
    void copy();

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformMenuAction(std::string_view action) const override;
    void performMenuAction(std::string_view action) override;

private:
    ZQCPBSignatureView(std::string identifier, std::shared_ptr<ZQRichTextVO> signature);
    void layoutUI();
    void menuWillShow();
    void menuWillHide();

    std::weak_ptr<ZQCPBSignatureViewDelgate> delegate_;
    std::string identifier_;
    std::shared_ptr<ZQRichTextVO> richTextVO_;
    std::shared_ptr<ui::ImageView> tailInfoImageView_;
    std::shared_ptr<ui::View> frontSeparateLineView_;
    std::shared_ptr<ui::View> backSeparateLineView_;
    std::shared_ptr<ZQCBelow7RichTextView> signatureRichTextView_;
    std::shared_ptr<base::ObserverToken> menuShowToken_;
    std::shared_ptr<base::ObserverToken> menuHideToken_;
};

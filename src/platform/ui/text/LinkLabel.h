#pragma once

#include "platform/ui/text/Label.h"

#include "platform/base/Url.h"
#include "platform/base/Utf16.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

class LinkLabel;
class Touch;

// What a link label asks its owner. Without a delegate every link is
// followed.
class LinkLabelDelegate {
public:
    virtual ~LinkLabelDelegate() = default;
    // A tap ended on the link over `range` (UTF-16 units of the text). Yes
    // lets the label follow it: the application opens the URL when its scheme
    // is one the system can open.
    virtual bool shouldFollowLink(LinkLabel& /*label*/, const base::Url& /*url*/, base::Utf16Range /*range*/) {
        return true;
    }
};

// A label whose text carries links: ranges of characters that a tap
// follows. Links are the owner's own (addLink) or, while detectsLinks is on,
// the http and https addresses written in the text. The label draws links
// as the text's attributes say; it adds no style of its own.
//
// The label takes touches. A touch that comes down on a link is the
// label's: when it lifts over the same link the delegate is asked and the
// link followed; other touches go up the responder chain as a plain label's
// would.
class LinkLabel : public Label {
public:
    struct Link {
        base::Url url;
        base::Utf16Range range;
        bool operator==(const Link&) const = default;
    };

    static std::shared_ptr<LinkLabel> create(const Rect& frame = {});

    const std::weak_ptr<LinkLabelDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<LinkLabelDelegate> delegate) { delegate_ = std::move(delegate); }

    // Custom links, kept through text changes until removed; a range is
    // clamped to the text when a tap looks for it. An empty range is ignored.
    void addLink(const base::Url& url, base::Utf16Range range);
    void removeAllLinks();
    const std::vector<Link>& customLinks() const { return customLinks_; }

    // Off by default.
    bool detectsLinks() const { return detectsLinks_; }
    void setDetectsLinks(bool detects) { detectsLinks_ = detects; }
    // The links found in the current text while detection is on.
    std::vector<Link> detectedLinks() const;

    // The link drawn under `point` (in the label's coordinates): custom links
    // first, in the order added, then detected ones.
    std::optional<Link> linkAtPoint(Point point) const;
    // The character (UTF-16 index) drawn under `point`, if any.
    std::optional<size_t> characterIndexAtPoint(Point point) const;

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

protected:
    explicit LinkLabel(const Rect& frame);

private:
    // The touch this label holds for a link, when it is among `touches`.
    std::shared_ptr<Touch> heldTouch(const Touches& touches) const;
    void follow(const Link& link);

    std::weak_ptr<LinkLabelDelegate> delegate_;
    std::vector<Link> customLinks_;
    bool detectsLinks_ = false;
    std::weak_ptr<Touch> touch_;
    std::optional<Link> pressedLink_;
};

} // namespace ui

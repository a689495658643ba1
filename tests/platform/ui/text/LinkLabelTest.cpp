/*
 * Checks how a label finds links in its text and what a touch on one does. Links are added by
 * range or detected in the text, and a point is matched to the character drawn there. A tap on a
 * link asks the delegate, if there is one, and then hands the address to the application, which
 * records what it opened. Touches that miss the links reach the container, whose log shows them.
 */
#include "platform/ui/text/LinkLabel.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/TextEngineScope.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using ui::LinkLabel;
using ui::Point;
using ui::Rect;

namespace {

// The text must parse as an address, since the result is dereferenced unchecked.
base::Url url(const char* text) {
    return *base::Url::parse(text);
}

// Notes each question with its link and range, then replies with whatever the test has put in the
// answer field, which is yes unless changed.
class RecordingLinkDelegate : public ui::LinkLabelDelegate {
public:
    bool shouldFollowLink(LinkLabel&, const base::Url& link, base::Utf16Range range) override {
        asked.push_back({link.absoluteString(), range});
        return answer;
    }

    struct Question {
        std::string url;
        base::Utf16Range range;
    };
    std::vector<Question> asked;
    bool answer = true;
};

// A one-line label at (10, 100) in a container that logs the touches it is
// passed. At 10 points a Latin character is 5 wide, a Chinese one 10, a line
// 10 high: "ab你好cd" spans a [0, 5), b [5, 10), 你 [10, 20), 好 [20, 30),
// c [30, 35), d [35, 40).
class LinkLabelTest : public zqtest::UiTest {
protected:
    // The application object is shared across the process, so it is reset here and again in the
    // destructor to keep opened addresses from leaking between tests. The members, among them the
    // engine scope and the delegate, are already initialised when this body runs.
    LinkLabelTest() {
        ui::Application::shared().resetForTesting();
        ui::Application::shared().setOpenableSchemes({"https", "zequa"});
        container_ = zqtest::TouchLogView::create({0, 0, 300, 300});
        window_->addSubview(container_);
        label_ = LinkLabel::create({10, 100, 100, 10});
        label_->setFont(ui::Font::systemFont(10));
        label_->setText("ab你好cd");
        label_->setDelegate(delegate_);
        container_->addSubview(label_);
    }
    ~LinkLabelTest() override { ui::Application::shared().resetForTesting(); }

    // The opened addresses as plain strings, in the order the application lists them.
    std::vector<std::string> opened() const {
        std::vector<std::string> texts;
        for (const auto& each : ui::Application::shared().openedURLs())
            texts.push_back(each.absoluteString());
        return texts;
    }

    zqtest::TextEngineScope scope_{std::make_shared<ui::FixedTextEngine>()};
    std::shared_ptr<zqtest::TouchLogView> container_;
    std::shared_ptr<LinkLabel> label_;
    std::shared_ptr<RecordingLinkDelegate> delegate_ = std::make_shared<RecordingLinkDelegate>();
};

TEST_F(LinkLabelTest, FindsTheCharacterDrawnUnderAPoint) {
    struct Case {
        const char* name;
        Point point;
        std::optional<size_t> expected;
    };
    const Case kCases[] = {
        {"first character", {1, 5}, 0},
        {"right half of a character is still that character", {9, 5}, 1},
        {"start of a wide character", {10, 5}, 2},
        {"right half of a wide character", {19, 5}, 2},
        {"last character", {39, 5}, 5},
        {"past the end of the line", {41, 5}, std::nullopt},
        {"left of the text", {-1, 5}, std::nullopt},
        {"above the text", {5, -1}, std::nullopt},
        {"below the text", {5, 10}, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(label_->characterIndexAtPoint(c.point), c.expected);
    }
}

TEST_F(LinkLabelTest, FindsLinksOnEveryLineOfAWrappedLabel) {
    // "aaaa " on the first line, "bbbb" on the second.
    label_->setFrame({10, 100, 25, 20});
    label_->setNumberOfLines(0);
    label_->setText("aaaa bbbb");
    label_->addLink(url("https://example.com/a"), {0, 4});
    label_->addLink(url("https://example.com/b"), {5, 4});
    struct Case {
        Point point;
        const char* expected;
    };
    // The space at the end of the first line covers x from 20 to 25 and belongs to neither link,
    // so 22 finds nothing. On the second line the text ends at 20, so 19 hits and 21 misses.
    const Case kCases[] = {{{2, 5}, "https://example.com/a"},
                           {{22, 5}, nullptr},
                           {{2, 15}, "https://example.com/b"},
                           {{19, 15}, "https://example.com/b"},
                           {{21, 15}, nullptr}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.point.x);
        SCOPED_TRACE(c.point.y);
        auto link = label_->linkAtPoint(c.point);
        // A missing link and an expected null both become an empty string, so one comparison
        // serves hits and misses.
        EXPECT_EQ(link ? link->url.absoluteString() : "", c.expected ? c.expected : "");
    }
}

TEST_F(LinkLabelTest, ATapOnALinkAsksTheDelegateAndOpensWhatItAllows) {
    label_->addLink(url("https://example.com/name"), {2, 2});
    struct Case {
        const char* name;
        bool answer;
        const char* link;
        std::vector<std::string> opened;
    };
    // The delegate is asked in all three cases, even for a scheme that cannot be opened; its
    // consent alone does not open the address.
    const Case kCases[] = {
        {"allowed", true, "https://example.com/name", {"https://example.com/name"}},
        {"refused by the delegate", false, "https://example.com/name", {}},
        {"a scheme the system cannot open", true, "javascript:alert(1)", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case opened, then sets the schemes again for this one.
        ui::Application::shared().resetForTesting();
        ui::Application::shared().setOpenableSchemes({"https"});
        delegate_->asked.clear();
        delegate_->answer = c.answer;
        label_->removeAllLinks();
        label_->addLink(url(c.link), {2, 2});
        // Touches are in window coordinates: the label starts at (10, 100), so this lands 25 into
        // the text, on 好, which the link's range of 2 and 3 covers.
        touches_.tap({10 + 25, 105});
        // Stops the test here if nothing was asked, as the next lines read the first entry.
        ASSERT_EQ(delegate_->asked.size(), 1u);
        EXPECT_EQ(delegate_->asked[0].url, c.link);
        EXPECT_EQ(delegate_->asked[0].range, (base::Utf16Range{2, 2}));
        EXPECT_EQ(opened(), c.opened);
        // The label kept the touch to itself.
        EXPECT_TRUE(container_->log.empty());
    }
}

TEST_F(LinkLabelTest, WithoutADelegateALinkIsFollowed) {
    label_->setDelegate({});
    // Characters 4 and 5 lie between x = 30 and 40, so a tap at 37 is on the link. Its scheme is
    // one of the two the fixture allows.
    label_->addLink(url("zequa://user/7"), {4, 2});
    touches_.tap({10 + 37, 105});
    EXPECT_EQ(opened(), std::vector<std::string>{"zequa://user/7"});
}

TEST_F(LinkLabelTest, TouchesOffTheLinksGoUpTheChain) {
    label_->addLink(url("https://example.com/name"), {2, 2});
    // Two points in is the letter a, ahead of the link that starts at x = 10.
    touches_.tap({10 + 2, 105});
    EXPECT_TRUE(delegate_->asked.empty());
    EXPECT_EQ(container_->log, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(LinkLabelTest, AFingerThatLeavesTheLinkFollowsNothing) {
    label_->addLink(url("https://example.com/name"), {2, 2});
    label_->addLink(url("https://example.com/other"), {4, 2});
    // Goes down on the first link and comes up on the second. Neither is followed, because the
    // touch must end on the link it began on.
    auto touch = touches_.touchDown({10 + 15, 105});
    touches_.touchMove(touch, {10 + 32, 105});
    touches_.touchUp(touch);
    EXPECT_TRUE(delegate_->asked.empty());
    EXPECT_TRUE(opened().empty());

    // A cancelled touch follows nothing either, even though it stayed on the link.
    touch = touches_.touchDown({10 + 15, 105});
    touches_.touchCancel(touch);
    EXPECT_TRUE(delegate_->asked.empty());
}

TEST_F(LinkLabelTest, RemovedLinksAreGoneAndTheTextKeepsItsLinksUntilThen) {
    label_->addLink(url("https://example.com/name"), {2, 2});
    // Changing the text leaves the added links in place with their old ranges; only removing them
    // clears them.
    label_->setText("ab你好cd!");
    EXPECT_TRUE(label_->linkAtPoint({15, 5}));
    label_->removeAllLinks();
    EXPECT_TRUE(label_->customLinks().empty());
    touches_.tap({10 + 15, 105});
    EXPECT_TRUE(delegate_->asked.empty());
    EXPECT_EQ(container_->log, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(LinkLabelTest, DetectsWrittenAddressesOnlyWhenAsked) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::pair<std::string, base::Utf16Range>> expected;
    };
    // Ranges are a start and a length. In the first case the address starts after "see " at 4 and
    // is 8 + 11 + 2 = 21 long; the full stop after it is left out. Chinese text ends an address
    // without a space, and an upper-case scheme is kept as written.
    const Case kCases[] = {
        {"in a sentence", "see https://example.com/a. ok", {{"https://example.com/a", {4, 21}}}},
        {"ended by Chinese text", "看http://example.com/b看", {{"http://example.com/b", {1, 20}}}},
        {"upper-case scheme", "HTTPS://example.com", {{"HTTPS://example.com", {0, 19}}}},
        {"two",
         "http://a.example x https://b.example",
         {{"http://a.example", {0, 16}}, {"https://b.example", {19, 17}}}},
        {"no host", "https:// and http:", {}},
        {"other schemes stay text", "mailto:a@example.com ftp://example.com", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        label_->setText(c.text);
        // From the second case on, detection is still on when the text is set, so this also checks
        // that switching it off empties the list.
        label_->setDetectsLinks(false);
        EXPECT_TRUE(label_->detectedLinks().empty());
        label_->setDetectsLinks(true);
        std::vector<std::pair<std::string, base::Utf16Range>> found;
        for (const auto& link : label_->detectedLinks())
            found.push_back({link.url.absoluteString(), link.range});
        EXPECT_EQ(found, c.expected);
    }
}

TEST_F(LinkLabelTest, ADetectedLinkIsTappedLikeACustomOne) {
    // The text is 22 characters, 110 wide, more than the fixture's label of 100 could show whole.
    label_->setFrame({10, 100, 200, 10});
    label_->setText("go https://example.com");
    label_->setDetectsLinks(true);
    // At 20 into the text is character 4, inside the address that starts at 3.
    touches_.tap({10 + 20, 105});
    ASSERT_EQ(delegate_->asked.size(), 1u);
    EXPECT_EQ(delegate_->asked[0].range, (base::Utf16Range{3, 19}));
    EXPECT_EQ(opened(), std::vector<std::string>{"https://example.com"});
}

} // namespace

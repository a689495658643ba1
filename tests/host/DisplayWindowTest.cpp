/*
 * Checks how the host shows the client on an X display, from choosing a scale through drawing and
 * input to closing. Fallback cases point DISPLAY at nothing usable and expect the host to start
 * without a window. The other cases start a virtual display server, run the host against it, and
 * open a second connection to read pixels and send synthetic events. Input flows from that
 * connection through the server to processEvents, then to the controls, whose callbacks write into
 * a delegate shared with the test. Handling is asynchronous, so expectations are checked only
 * after waiting for a frame, a pixel or a marker click.
 */
#include "host/HostRunTest.h"
#include "host/XvfbServer.h"
#include "platform/host/DisplayWindow.h"
#include "platform/ui/application/ApplicationDelegate.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/text/TextFieldDelegate.h"
#include "platform/ui/view/Window.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// A screen with known colours, two controls and a text field, writing down
// what they report.
class ScreenDelegate : public ui::ApplicationDelegate, public ui::TextFieldDelegate {
public:
    // Colours are written as red, green and blue bytes, the form pixelAt() returns after masking,
    // so the two compare directly.
    static constexpr uint32_t kBackground = 0x3366CC;
    static constexpr uint32_t kPanel = 0xFF0000;
    static constexpr ui::Rect kPanelFrame{100, 200, 200, 100};
    static constexpr ui::Rect kButtonFrame{300, 500, 200, 100};
    // Lies apart from the button and the text field, so the clicks drain() makes here add nothing
    // to buttonEvents or to the field's text.
    static constexpr ui::Rect kMarkerFrame{600, 900, 100, 100};

    // Builds the whole screen at launch and keeps every view in a member, so a test can change a
    // view or read its state while the host runs. The callbacks capture this without owning it,
    // which holds as long as the delegate outlives the clicks sent to its controls.
    bool applicationDidFinishLaunching(ui::Application&, const std::shared_ptr<base::Dictionary>&) override {
        window = ui::Window::create();
        window->setBackgroundColor(ui::Color::hex(kBackground));
        panel = ui::View::create(kPanelFrame);
        panel->setBackgroundColor(ui::Color::hex(kPanel));
        window->addSubview(panel);
        button = ui::Control::create(kButtonFrame);
        button->addTarget([this](ui::Control&, const ui::Event&) { buttonEvents.push_back("up inside"); },
                          ui::ControlEvent::TouchUpInside);
        // Inside and outside releases are recorded under different words, so a test can tell where
        // the window believed the finger was lifted, not merely that a press ended.
        button->addTarget([this](ui::Control&, const ui::Event&) { buttonEvents.push_back("up outside"); },
                          ui::ControlEvent::TouchUpOutside);
        window->addSubview(button);
        marker = ui::Control::create(kMarkerFrame);
        marker->addTarget([this](ui::Control&, const ui::Event&) { ++markers; }, ui::ControlEvent::TouchUpInside);
        window->addSubview(marker);
        field = ui::TextField::create(ui::Rect(100, 700, 400, 44));
        window->addSubview(field);
        window->makeKeyAndVisible();
        return true;
    }
    bool shouldReturn(ui::TextField&) override {
        // Counts up over a whole test without being reset, so expectations on it are running
        // totals.
        ++returns;
        return true;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> panel;
    std::shared_ptr<ui::Control> button;
    std::shared_ptr<ui::Control> marker;
    std::shared_ptr<ui::TextField> field;
    std::vector<std::string> buttonEvents;
    int markers = 0;
    int returns = 0;
};

using zqtest::HostRunTest;
using zqtest::ScopedEnvironment;

TEST(DisplayWindowScaleTest, KeepsTheScreenScaleUnlessTheDisplayIsTooSmall) {
    struct Case {
        const char* name;
        double preferred;
        ui::Size available;
        double scale;
    };
    // The expected scale is the smallest of the preferred scale, available width / 768 and
    // available height / 1024. For 1920 by 1080 these are 2, 2.5 and about 1.05, so height
    // decides; for 700 by 3000 width decides with about 0.91. With 1024 by 768 the ratios are 1.33
    // and 0.75, giving 0.75.
    const Case kCases[] = {
        {"room to spare", 2, {1600, 2100}, 2},         {"exactly the size", 2, {1536, 2048}, 2},
        {"too short", 2, {1920, 1080}, 1080.0 / 1024}, {"too narrow", 2, {700, 3000}, 700.0 / 768},
        {"small both ways", 2, {1024, 768}, 0.75},     {"never above the screen scale", 1, {4000, 4000}, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(host::DisplayWindow::fittingScale({768, 1024}, c.preferred, c.available), c.scale);
    }
}

using DisplayWindowFallbackTest = HostRunTest;

TEST_F(DisplayWindowFallbackTest, WindowWithoutADisplayRunsHeadless) {
    struct Case {
        const char* name;
        const char* display;
        const char* reason;
    };
    // A missing and an empty DISPLAY must give the same reason, while a name that is set but leads
    // nowhere must be quoted in the message.
    const Case kCases[] = {
        {"DISPLAY not set", nullptr, "DISPLAY is not set"},
        {"DISPLAY empty", "", "DISPLAY is not set"},
        {"no server there", ":59999", "cannot connect to :59999"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment display("DISPLAY", c.display);
        // Opening the window directly reports the reason as an error; the host started below meets
        // the same condition and must carry on without a window.
        auto opened = host::DisplayWindow::open([] {});
        ASSERT_FALSE(opened);
        EXPECT_NE(opened.error().localizedDescription().find(c.reason), std::string::npos)
            << opened.error().localizedDescription();

        auto delegate = std::make_shared<ScreenDelegate>();
        host::Host host(options({"--window"}), [delegate] { return delegate; });
        ASSERT_TRUE(host.start());
        EXPECT_EQ(host.displayWindow(), nullptr);
        EXPECT_TRUE(ui::Application::shared().isLaunched());
        host.finish();
        // The application is shared by the whole process, so each pass has to finish its host and
        // reset the application before the next one can launch afresh.
        ui::Application::shared().resetForTesting();
    }
}

TEST_F(DisplayWindowFallbackTest, WithoutADisplayTheClientSaysInOneLineHowToSeeIt) {
    struct Case {
        const char* name;
        std::vector<const char*> arguments;
        bool hint; // how to see the client
    };
    // The hint is for someone who may be expecting to see a window. Asking for pictures or for a
    // headless run shows that none is expected, so nothing is suggested there.
    const Case kCases[] = {
        {"no display option", {}, true},
        {"window asked for", {"--window"}, true},
        {"pictures asked for", {"--snapshots", "shots"}, false},
        {"headless asked for", {"--headless"}, false},
    };
    // Declared outside the loop because the argument list stores only a pointer to its characters,
    // which must stay valid while the host reads its options.
    const auto shots = home_.root() / "shots";
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> arguments = c.arguments;
        // The folder in the table is replaced by one under the test's home, so that pictures are
        // not written relative to the working directory.
        if (!arguments.empty() && std::string(arguments[0]) == "--snapshots")
            arguments[1] = shots.c_str();
        host::Host host(options(arguments), [] { return std::make_shared<ScreenDelegate>(); });
        testing::internal::CaptureStderr();
        // The result is kept and asserted only after the capture has ended; asserting here could
        // return from the test with stderr still redirected.
        const bool started = host.start().ok();
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(started);
        EXPECT_EQ(host.displayWindow(), nullptr);
        const size_t hint = said.find("--snapshots FOLDER");
        EXPECT_EQ(hint != std::string::npos, c.hint) << said;
        if (hint != std::string::npos) {
            // One line says why, that the client runs headless, and both ways to see it.
            const size_t start = said.rfind('\n', hint) == std::string::npos ? 0 : said.rfind('\n', hint) + 1;
            // If the message has no closing newline, find gives npos and the length becomes huge,
            // which substr cuts to the end of the text. With a newline at 40 and start at 10, the
            // length is 30 and the newline is left out.
            const std::string line = said.substr(start, said.find('\n', hint) - start);
            for (const char* part : {"DISPLAY is not set", "running headless", "virtual display"})
                EXPECT_NE(line.find(part), std::string::npos) << line;
        }
        host.finish();
        ui::Application::shared().resetForTesting();
    }
}

// Pictures go to the display as 32-bit ARGB words: a display that cannot take
// them gets no window rather than wrong colours.
TEST_F(DisplayWindowFallbackTest, DisplayWithoutTrueColourRunsHeadless) {
    auto binary = zqtest::XvfbServer::binary();
    if (!binary)
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
    std::string failure;
    auto server = zqtest::XvfbServer::start(*binary, 800, 600, 10, failure, 16);
    ASSERT_TRUE(server) << failure;
    // Declared after the server, so it is destroyed first and DISPLAY is put back before the
    // server goes away.
    ScopedEnvironment display("DISPLAY", server->name().c_str());
    auto opened = host::DisplayWindow::open([] {});
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().localizedDescription().find("no 24-bit true-colour visual"), std::string::npos)
        << opened.error().localizedDescription();
}

// The host showing its window on a display server of the test's own; the
// test looks at the window and sends it input through a second connection,
// as another program on the display would.
class DisplayWindowTest : public HostRunTest {
protected:
    // Tall enough for the pad at its screen scale.
    static constexpr int kScreenWidth = 1600;
    static constexpr int kScreenHeight = 2100;
    // The helpers multiply screen points by this to get window pixels, so it must equal the scale
    // the window really uses. The server's screen allows 1600 / 768 = 2.08 and 2100 / 1024 = 2.05,
    // both above 2, so the window is not shrunk.
    static constexpr double kScale = 2;
    static constexpr std::chrono::seconds kPatience{10};

    // The order matters: the server must be running and DISPLAY must name it before the host
    // starts and looks for a display. A skip or failed assertion returns early and leaves the
    // later members empty, which TearDown allows for.
    void SetUp() override {
        auto binary = zqtest::XvfbServer::binary();
        if (!binary)
            GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
        std::string failure;
        auto server = zqtest::XvfbServer::start(*binary, kScreenWidth, kScreenHeight, 10, failure);
        ASSERT_TRUE(server) << failure;
        server_.emplace(std::move(*server));
        display_.emplace("DISPLAY", server_->name().c_str());
        observer_ = XOpenDisplay(server_->name().c_str());
        ASSERT_NE(observer_, nullptr);

        // The factory hands out the fixture's own delegate, so tests see the same views and
        // counters as the running application. hostArguments() is called here and not in a
        // constructor, so a derived fixture's override takes effect.
        host_ = std::make_unique<host::Host>(options(hostArguments()), [this] { return delegate_; });
        ASSERT_TRUE(host_->start());
        window_ = host_->displayWindow();
        ASSERT_NE(window_, nullptr);
        // Waits for the first picture, so that a test reading pixels straight away does not find
        // an unpainted window.
        ASSERT_TRUE(runUntil([&] { return window_->framesDrawn() > 0; }));
    }

    // Runs after a skipped or failed SetUp too, hence the null checks. The host and the observer
    // both let go of the display here, while the server is still alive; server_ is destroyed later
    // with the fixture.
    void TearDown() override {
        if (host_)
            host_->finish();
        host_.reset();
        if (observer_)
            XCloseDisplay(observer_);
    }

    // Handles what the display has sent and runs what that caused until
    // `done`. Virtual time stands still meanwhile: moving it would let the
    // status bar's clock redraw the screen. The real-time bound only ends a
    // wait for a server that never answers.
    bool runUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            window_->processEvents();
            time_.runUntilIdle();
        }
        // Asks once more, so the result tells whether the condition holds now, even when the loop
        // ended on the deadline.
        return done();
    }

    // Reads one pixel back from the server, so it sees what is really on the window and not what
    // the client meant to draw. The value for a missing image has its top byte set, which the
    // 24-bit mask below rules out for a real pixel, so it matches no expected colour.
    uint32_t pixelAt(ui::Point point) {
        XImage* image = XGetImage(observer_, window_->windowId(), static_cast<int>(point.x * kScale),
                                  static_cast<int>(point.y * kScale), 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xFFFFFFFF;
        uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    // Takes the event by value and fills in the window and connection, leaving callers to set only
    // the fields of their event type. The server delivers it to clients that selected an event in
    // the mask, so the mask has to suit the type. XSync returns once the server has dealt with the
    // request, not once the host has handled the event.
    void send(XEvent event, long mask) {
        event.xany.window = window_->windowId();
        event.xany.display = observer_;
        XSendEvent(observer_, window_->windowId(), False, mask, &event);
        XSync(observer_, False);
    }

    void button(int type, unsigned button, ui::Point point) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.button = button;
        event.xbutton.x = static_cast<int>(point.x * kScale);
        event.xbutton.y = static_cast<int>(point.y * kScale);
        event.xbutton.same_screen = True;
        send(event, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
    }

    void motion(ui::Point point) {
        XEvent event{};
        event.xmotion.type = MotionNotify;
        event.xmotion.x = static_cast<int>(point.x * kScale);
        event.xmotion.y = static_cast<int>(point.y * kScale);
        // Marks the first button as held even when a test sent no press, so the window cannot pass
        // the "motion without a press" case by trusting this flag.
        event.xmotion.state = Button1Mask;
        event.xmotion.same_screen = True;
        send(event, Button1MotionMask);
    }

    void key(KeySym keysym, unsigned state) {
        XEvent event{};
        event.xkey.type = KeyPress;
        // The keycode names a key and not a character: XK_b gives the B key, and only ShiftMask in
        // the state turns it into a capital.
        event.xkey.keycode = XKeysymToKeycode(observer_, keysym);
        event.xkey.state = state;
        event.xkey.same_screen = True;
        send(event, KeyPressMask);
    }

    // Clicks the marker control and runs until the window has handled it,
    // and so everything sent before it.
    bool drain() {
        // Remembers the count first, so repeated calls each wait for their own click. The click is
        // sent last on the same connection, and the server keeps that order.
        int before = delegate_->markers;
        ui::Point point = delegate_->kMarkerFrame.center();
        button(ButtonPress, Button1, point);
        button(ButtonRelease, Button1, point);
        return runUntil([&] { return delegate_->markers > before; });
    }

    virtual std::vector<const char*> hostArguments() const { return {"--window"}; }

    std::optional<zqtest::XvfbServer> server_;
    std::optional<ScopedEnvironment> display_;
    Display* observer_ = nullptr;
    std::shared_ptr<ScreenDelegate> delegate_ = std::make_shared<ScreenDelegate>();
    std::unique_ptr<host::Host> host_;
    // Belongs to the host, which stops offering it after finish(), so it must not be used from
    // then on.
    host::DisplayWindow* window_ = nullptr;
};

// The client started without a display option.
class DisplayWindowByDefaultTest : public DisplayWindowTest {
protected:
    std::vector<const char*> hostArguments() const override { return {}; }
};

TEST_F(DisplayWindowByDefaultTest, OpensTheWindowWhenThereIsADisplay) {
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(observer_, window_->windowId(), &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable);
}

TEST_F(DisplayWindowTest, ShowsTheScreenAtItsScaleAndRedrawsAfterLayout) {
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(observer_, window_->windowId(), &attributes));
    EXPECT_EQ(attributes.width, 768 * kScale);
    EXPECT_EQ(attributes.height, 1024 * kScale);
    EXPECT_EQ(attributes.map_state, IsViewable);

    struct Case {
        const char* name;
        ui::Point point;
        uint32_t colour;
    };
    // The frame of the panel covers x from 100 to 299 and y from 200 to 299, so 99 must show
    // background and (299, 299) still the panel. At scale 2 that last point is read at pixel (598,
    // 598), and the bottom right corner at (1534, 2046).
    const Case kCases[] = {
        {"window background", {50, 50}, ScreenDelegate::kBackground},
        {"panel", {150, 250}, ScreenDelegate::kPanel},
        {"just left of the panel", {99, 250}, ScreenDelegate::kBackground},
        {"panel's last row", {299, 299}, ScreenDelegate::kPanel},
        {"bottom right corner", {767, 1023}, ScreenDelegate::kBackground},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pixelAt(c.point), c.colour);
    }

    // The count is taken before the change, so only a frame drawn afterwards can end the wait.
    int frames = window_->framesDrawn();
    delegate_->panel->setBackgroundColor(ui::Color::hex(0x00FF00));
    delegate_->window->setNeedsLayout();
    ASSERT_TRUE(runUntil([&] { return window_->framesDrawn() > frames; }));
    EXPECT_EQ(pixelAt({150, 250}), 0x00FF00u);

    // Cleared by someone else, the window is painted again from the last
    // picture, without drawing a new one.
    frames = window_->framesDrawn();
    // A width and height of zero reach to the window's far edges, and the final True asks the
    // server for Expose events, which tell the host to paint again.
    XClearArea(observer_, window_->windowId(), 0, 0, 0, 0, True);
    XSync(observer_, False);
    ASSERT_TRUE(runUntil([&] { return pixelAt({150, 250}) == 0x00FF00u; }));
    EXPECT_EQ(pixelAt({50, 50}), ScreenDelegate::kBackground);
    EXPECT_EQ(window_->framesDrawn(), frames);
}

TEST_F(DisplayWindowTest, FirstMouseButtonActsAsAFinger) {
    struct Move {
        int type;
        unsigned button;
        ui::Point point;
    };
    // The button's centre is (400, 550); the far point is on bare background, outside both the
    // button and the marker, so a release there can only count as outside.
    const ui::Point inside = ScreenDelegate::kButtonFrame.center();
    const ui::Point farAway{50, 50};
    struct Case {
        const char* name;
        std::vector<Move> moves;
        std::vector<std::string> events;
    };
    // A release has to be judged by its own position, since one case goes from press to release
    // with no motion between. Dragging out and back counts as inside because only the place of the
    // release matters. The last two cases must leave no events at all.
    const Case kCases[] = {
        {"click", {{ButtonPress, Button1, inside}, {ButtonRelease, Button1, inside}}, {"up inside"}},
        {"drag out and release",
         {{ButtonPress, Button1, inside}, {MotionNotify, Button1, farAway}, {ButtonRelease, Button1, farAway}},
         {"up outside"}},
        {"released elsewhere without a move",
         {{ButtonPress, Button1, inside}, {ButtonRelease, Button1, farAway}},
         {"up outside"}},
        {"drag out and back",
         {{ButtonPress, Button1, inside},
          {MotionNotify, Button1, farAway},
          {MotionNotify, Button1, inside},
          {ButtonRelease, Button1, inside}},
         {"up inside"}},
        {"other button", {{ButtonPress, Button3, inside}, {ButtonRelease, Button3, inside}}, {}},
        {"motion without a press", {{MotionNotify, Button1, inside}, {ButtonRelease, Button1, inside}}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        delegate_->buttonEvents.clear();
        for (const auto& move : c.moves) {
            if (move.type == MotionNotify)
                motion(move.point);
            else
                button(move.type, move.button, move.point);
        }
        // Needed most where no event is expected: without it, an empty list could merely mean the
        // input had not been handled yet.
        ASSERT_TRUE(drain());
        EXPECT_EQ(delegate_->buttonEvents, c.events);
    }
}

TEST_F(DisplayWindowTest, KeysTypeIntoTheFieldBeingEdited) {
    // Nothing is being edited yet: the key goes nowhere.
    key(XK_x, 0);
    // The stray key must be used up before editing starts; handled later it would reach the field,
    // and the first case would read "xa" instead of "a".
    ASSERT_TRUE(drain());
    delegate_->field->setDelegate(delegate_);
    ASSERT_TRUE(delegate_->field->becomeFirstResponder());

    struct Case {
        const char* name;
        KeySym keysym;
        unsigned state;
        const char* text;
        int returns;
    };
    // The cases build on one another and must stay in this order: the text grows from "a" to "aB"
    // to "aB7", is left alone by control and tab, and loses the 7 to backspace. Return adds no
    // character but raises the delegate's count to 1.
    const Case kCases[] = {
        {"letter", XK_a, 0, "a", 0},       {"shifted letter", XK_b, ShiftMask, "aB", 0},
        {"digit", XK_7, 0, "aB7", 0},      {"control with a letter", XK_c, ControlMask, "aB7", 0},
        {"tab", XK_Tab, 0, "aB7", 0},      {"backspace", XK_BackSpace, 0, "aB", 0},
        {"return", XK_Return, 0, "aB", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        key(c.keysym, c.state);
        // Each pass also clicks the marker, so the field has to remain the one being edited after
        // a tap on another control, or the next key would be lost.
        ASSERT_TRUE(drain());
        EXPECT_EQ(delegate_->field->text(), c.text);
        EXPECT_EQ(delegate_->returns, c.returns);
    }
}

TEST_F(DisplayWindowTest, ClosingTheWindowEndsTheRun) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.message_type = XInternAtom(observer_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // This is the message a window manager sends when the user closes a window: the protocol name
    // in the type and the delete request in the first 32-bit item. With an empty event mask the
    // server sends it to the client that created the window.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(observer_, "WM_DELETE_WINDOW", False));
    send(event, NoEventMask);

    // The host's own loop, where the timer reads the display.
    bool timedOut = false;
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The predicate assigns and returns in one expression, so it stops the loop only at the
    // deadline. If closing the window ends the loop earlier, timedOut stays false.
    host_->runUntil([&] { return timedOut = std::chrono::steady_clock::now() > deadline; });
    EXPECT_FALSE(timedOut);
    host_->finish();
    EXPECT_TRUE(ui::Application::shared().isTerminated());
    EXPECT_EQ(host_->displayWindow(), nullptr);
    // Emptied here so that TearDown does not call finish() a second time.
    host_.reset();
}

} // namespace

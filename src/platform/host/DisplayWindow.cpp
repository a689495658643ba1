#include "platform/host/DisplayWindow.h"

#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/base/Utf16.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TouchInjector.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace host {

namespace {

base::Error unavailable(std::string message) {
    return base::Error::make(base::Error::kUnsupported, std::move(message));
}

// The text a key types. Keysyms from U+0100 on carry their code point;
// for the others the keymap's Latin-1 text says it. Control characters
// (Tab, Escape, Ctrl with a letter) type nothing.
std::string textFor(KeySym keysym, std::string_view latin1) {
    std::string text;
    if ((keysym & 0xFF000000) == 0x01000000) {
        base::appendUtf8(text, static_cast<char32_t>(keysym & 0x00FFFFFF));
        return text;
    }
    for (unsigned char c : latin1) {
        if (c >= 0x20 && (c < 0x7F || c >= 0xA0))
            base::appendUtf8(text, c);
    }
    return text;
}

} // namespace

struct DisplayWindow::Connection {
    ~Connection() {
        if (!display)
            return;
        if (gc)
            XFreeGC(display, gc);
        if (frame)
            XFreePixmap(display, frame);
        if (window)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    Atom protocols = 0;
    Atom deleteWindow = 0;
    // The last picture, kept by the display (not in this process) and
    // copied from when the display asks for a repaint.
    Pixmap frame = 0;
    bool hasFrame = false;
    ui::TouchInjector fingers;
    std::shared_ptr<ui::Touch> touch;
    ui::Point touchPoint;
};

double DisplayWindow::fittingScale(ui::Size points, double preferred, ui::Size available) {
    if (points.width <= 0 || points.height <= 0)
        return preferred;
    return std::min({preferred, available.width / points.width, available.height / points.height});
}

base::Result<std::unique_ptr<DisplayWindow>> DisplayWindow::open(std::function<void()> onClose) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return unavailable("no window on the display: DISPLAY is not set");
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(name);
    if (!connection->display)
        return unavailable(std::string("no window on the display: cannot connect to ") + name);
    Display* display = connection->display;
    int screen = DefaultScreen(display);
    // Pictures go to the display as they are: 32-bit native-endian ARGB
    // words, whose low 24 bits a true-colour visual with these masks reads.
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (visual->c_class != TrueColor || (depth != 24 && depth != 32) || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return unavailable(std::string("no window on the display: ") + name + " has no 24-bit true-colour visual");
    connection->visual = visual;
    connection->depth = depth;

    const auto& main = ui::Screen::main();
    ui::Size points = main.bounds().size;
    double scale = fittingScale(points, main.scale(),
                                ui::Size{static_cast<double>(DisplayWidth(display, screen)),
                                         static_cast<double>(DisplayHeight(display, screen))});
    // The size of the pictures the renderer makes at that scale.
    int width = std::max(1, static_cast<int>(std::ceil(points.width * scale - 1e-9)));
    int height = std::max(1, static_cast<int>(std::ceil(points.height * scale - 1e-9)));

    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask | KeyPressMask;
    connection->window = XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                                       static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, connection->window, "Zequa");
    // The screen has one size: the window manager should not stretch it.
    if (XSizeHints* hints = XAllocSizeHints()) {
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
        XSetWMNormalHints(display, connection->window, hints);
        XFree(hints);
    }
    // Closing asks us instead of cutting the connection.
    connection->protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    connection->deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, connection->window, &connection->deleteWindow, 1);
    connection->frame = XCreatePixmap(display, connection->window, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), static_cast<unsigned>(depth));
    connection->gc = XCreateGC(display, connection->frame, 0, nullptr);
    XMapWindow(display, connection->window);
    XFlush(display);

    return std::unique_ptr<DisplayWindow>(
        new DisplayWindow(std::move(connection), scale, width, height, std::move(onClose)));
}

DisplayWindow::DisplayWindow(std::unique_ptr<Connection> connection, double scale, int width, int height,
                             std::function<void()> onClose)
    : connection_(std::move(connection)), scale_(scale), width_(width), height_(height), onClose_(std::move(onClose)),
      trigger_([this] { draw(); }) {
    poll_ = base::Timer::create(kPollInterval, true, [this](base::Timer&) { processEvents(); });
    base::RunLoop::main().schedule(poll_, base::RunLoopMode::Common);
    requestDraw();
}

DisplayWindow::~DisplayWindow() {
    poll_->invalidate();
    // A finger still down when the window goes must not stay down.
    if (connection_->touch)
        connection_->fingers.touchCancel(connection_->touch);
}

unsigned long DisplayWindow::windowId() const {
    return connection_->window;
}

void DisplayWindow::processEvents() {
    while (XPending(connection_->display) > 0) {
        XEvent event;
        XNextEvent(connection_->display, &event);
        handle(event);
    }
}

void DisplayWindow::handle(XEvent& event) {
    switch (event.type) {
    case Expose:
        // The last of a series: one repaint covers them all.
        if (event.xexpose.count == 0)
            present();
        break;
    case ButtonPress:
    case ButtonRelease:
        if (event.xbutton.button == Button1)
            finger(event.type == ButtonPress ? ui::TouchPhase::Began : ui::TouchPhase::Ended,
                   ui::Point{static_cast<double>(event.xbutton.x), static_cast<double>(event.xbutton.y)});
        break;
    case MotionNotify:
        finger(ui::TouchPhase::Moved,
               ui::Point{static_cast<double>(event.xmotion.x), static_cast<double>(event.xmotion.y)});
        break;
    case KeyPress:
        key(event);
        break;
    case ClientMessage:
        if (event.xclient.message_type == connection_->protocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == connection_->deleteWindow && onClose_)
            onClose_();
        break;
    default:
        break;
    }
}

void DisplayWindow::finger(ui::TouchPhase phase, ui::Point pixel) {
    auto& c = *connection_;
    ui::Point point{pixel.x / scale_, pixel.y / scale_};
    if (phase == ui::TouchPhase::Began) {
        // A second press without a release (another button's grab ended
        // it) starts over.
        if (c.touch)
            c.fingers.touchCancel(c.touch);
        c.touch = c.fingers.touchDown(point);
        c.touchPoint = point;
        return;
    }
    if (!c.touch)
        return;
    if (point != c.touchPoint) {
        c.fingers.touchMove(c.touch, point);
        c.touchPoint = point;
    }
    if (phase == ui::TouchPhase::Ended) {
        c.fingers.touchUp(c.touch);
        c.touch = nullptr;
    }
}

void DisplayWindow::key(XEvent& event) {
    char buffer[32];
    KeySym keysym = NoSymbol;
    int length = XLookupString(&event.xkey, buffer, sizeof buffer, &keysym, nullptr);
    auto& keyboard = ui::Keyboard::shared();
    if (!keyboard.input())
        return;
    if (keysym == XK_BackSpace) {
        keyboard.deleteBackward();
    } else if (keysym == XK_Return || keysym == XK_KP_Enter) {
        keyboard.pressReturn();
    } else if (auto text = textFor(keysym, std::string_view(buffer, std::max(length, 0))); !text.empty()) {
        keyboard.type(text);
    }
}

void DisplayWindow::draw() {
    auto picture = ui::Renderer::snapshotScreen(scale_);
    if (!picture)
        return;
    auto& c = *connection_;
    // The picture is handed to the display and dropped: the process keeps no
    // copy of the screen between frames.
    const int width = std::min(picture->width(), width_);
    const int height = std::min(picture->height(), height_);
    XImage* image = XCreateImage(c.display, c.visual, static_cast<unsigned>(c.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(picture->data()), static_cast<unsigned>(picture->width()),
                                 static_cast<unsigned>(picture->height()), 32, picture->stride());
    if (!image)
        return;
    // The words are in this machine's byte order; Xlib swaps them for a
    // display of the other.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(c.display, c.frame, c.gc, image, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The pixels belong to the picture.
    image->data = nullptr;
    XDestroyImage(image);
    c.hasFrame = true;
    present();
    ++framesDrawn_;
}

void DisplayWindow::present() {
    auto& c = *connection_;
    if (!c.hasFrame)
        return;
    // One copy, so nothing flickers; where no window covers the screen the
    // picture is transparent and the window black.
    XCopyArea(c.display, c.frame, c.window, c.gc, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
              0, 0);
    // The picture is on the display when this returns, for whoever looks.
    XSync(c.display, False);
}

} // namespace host

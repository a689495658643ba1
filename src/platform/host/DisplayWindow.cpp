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
#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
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
        if (surface)
            cairo_surface_destroy(surface);
        if (!display)
            return;
        if (window)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    Display* display = nullptr;
    ::Window window = 0;
    Atom protocols = 0;
    Atom deleteWindow = 0;
    cairo_surface_t* surface = nullptr;
    // The last picture, repainted when the display asks.
    std::optional<ui::Bitmap> frame;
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
    connection->surface =
        cairo_xlib_surface_create(display, connection->window, DefaultVisual(display, screen), width, height);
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
    connection_->frame = std::move(picture);
    present();
    ++framesDrawn_;
}

void DisplayWindow::present() {
    auto& c = *connection_;
    if (!c.frame)
        return;
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        c.frame->data(), CAIRO_FORMAT_ARGB32, c.frame->width(), c.frame->height(), c.frame->stride());
    cairo_t* cr = cairo_create(c.surface);
    // One paint, so nothing flickers; where no window covers the screen the
    // picture is transparent and the window black.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(source);
    cairo_surface_flush(c.surface);
    // The picture is on the display when this returns, for whoever looks.
    XSync(c.display, False);
}

} // namespace host

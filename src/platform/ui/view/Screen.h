#pragma once

#include "platform/base/Singleton.h"
#include "platform/ui/view/Geometry.h"

#include <string>

namespace ui {

enum class UserInterfaceIdiom { Phone = 0, Pad = 1 };

// What the host says about the device the program runs as.
struct DeviceProfile {
    std::string name = "pad";
    Size size{768, 1024}; // points, portrait
    double scale = 2;
    UserInterfaceIdiom idiom = UserInterfaceIdiom::Pad;
    // The system's own names for the hardware ("hw.machine", "hw.model") and
    // its version, as the device would report them.
    std::string machine = "iPad3,4";
    std::string model = "P101AP";
    std::string systemVersion = "9.3.5";

    bool operator==(const DeviceProfile&) const = default;
};

// The display: its bounds in points, pixels per point and idiom.
class Screen : private base::Singleton<Screen> {
public:
    static const Screen& main() { return *sharedInstance(); }
    // The host sets the profile before it makes the first window.
    static void setMainProfile(const DeviceProfile& profile);
    // Back to the default pad profile.
    using base::Singleton<Screen>::resetForTesting;

    const DeviceProfile& profile() const { return profile_; }
    Rect bounds() const { return Rect(Point{}, profile_.size); }
    double scale() const { return profile_.scale; }
    UserInterfaceIdiom idiom() const { return profile_.idiom; }
    // The thinnest line the display can show, in points.
    double hairline() const { return 1 / profile_.scale; }

private:
    friend class base::Singleton<Screen>;
    Screen() = default;

    DeviceProfile profile_;
};

} // namespace ui

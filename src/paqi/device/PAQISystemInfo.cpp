/*
 * Reads the machine name from the system and the version and idiom from the main screen; a machine
 * name that cannot be read becomes empty.
 */
#include "paqi/device/PAQISystemInfo.h"

#include "mxp/ui/Hardware.h"

#include "platform/ui/view/Screen.h"

namespace PAQISystemInfo {

std::string machine() {
    return Hardware::getSysInfoByName("hw.machine").value_or("");
}

std::string systemVersion() {
    return ui::Screen::main().profile().systemVersion;
}

std::string systemName() {
    return "iPhone OS";
}

std::string model() {
    return ui::Screen::main().idiom() == ui::UserInterfaceIdiom::Pad ? "iPad" : "iPhone";
}

} // namespace PAQISystemInfo

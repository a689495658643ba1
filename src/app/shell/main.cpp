// The process entry: the host runs the application this start-up root makes.
#include "app/shell/ZQCStartup.h"

#include "platform/host/Host.h"
#include "platform/host/Settings.h"
#include "platform/media/MediaDevices.h"

int main(int argc, char** argv) {
    ZQCStartup::stampProcessStart();
    // The running program's voice and video use the sound devices.
    media::MediaDevices::sharedInstance()->setMode(media::MediaDevices::Mode::System);
    return host::runApplication({argv, static_cast<size_t>(argc)},
                                [] { return ZQCStartup::start(host::Settings::current()); });
}

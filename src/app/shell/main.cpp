// The process entry: the host runs the application this start-up root makes.
#include "app/shell/ZQCStartup.h"

#include "platform/host/Host.h"
#include "platform/host/Settings.h"

int main(int argc, char** argv) {
    ZQCStartup::stampProcessStart();
    return host::runApplication({argv, static_cast<size_t>(argc)},
                                [] { return ZQCStartup::start(host::Settings::current()); });
}

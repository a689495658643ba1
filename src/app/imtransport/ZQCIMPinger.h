#pragma once

#include <functional>
#include <memory>
#include <string>

// Pings one host once and reports on the main loop whether an echo reply
// came, with the host text as it was given. The process's pinger sends ICMP
// echoes; a test installs its own.
class ZQCIMPinger {
public:
    using Done = std::function<void(bool answered, const std::string& host)>;

    virtual ~ZQCIMPinger() = default;
    // A failure to start or to send counts as no answer.
    virtual void ping(const std::string& host, double timeout, Done done) = 0;

    static ZQCIMPinger& current();
    // nullptr restores the ICMP pinger.
    static void setCurrent(std::shared_ptr<ZQCIMPinger> pinger);
    // Seconds without a reply before a ping fails: 3 on Wi-Fi, else 10.
    static double timeoutForNetwork(int32_t netStatus);
};

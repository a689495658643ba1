#include "app/imtransport/ZQCIMPinger.h"

#include "platform/base/RunLoop.h"
#include "platform/net/Ping.h"

#include <map>

namespace {

// Keeps each ping until it reported.
class IcmpPinger final : public ZQCIMPinger {
public:
    void ping(const std::string& host, double timeout, Done done) override {
        const uint64_t id = next_++;
        net::Ping::Done report([this, id, host, done = std::move(done)](base::Result<double> result) {
            done(result.ok(), host);
            // Let go of the ping once it has left its own report.
            base::RunLoop::main().post([this, id] { pings_.erase(id); });
        });
        pings_[id] = net::Ping::start(host, timeout, std::move(report));
    }

private:
    uint64_t next_ = 0;
    std::map<uint64_t, std::shared_ptr<net::Ping>> pings_;
};

std::shared_ptr<ZQCIMPinger>& installed() {
    static auto* pinger = new std::shared_ptr<ZQCIMPinger>(std::make_shared<IcmpPinger>());
    return *pinger;
}

} // namespace

ZQCIMPinger& ZQCIMPinger::current() {
    return *installed();
}

void ZQCIMPinger::setCurrent(std::shared_ptr<ZQCIMPinger> pinger) {
    installed() = pinger ? std::move(pinger) : std::make_shared<IcmpPinger>();
}

double ZQCIMPinger::timeoutForNetwork(int32_t netStatus) {
    return netStatus == 1 ? 3.0 : 10.0;
}

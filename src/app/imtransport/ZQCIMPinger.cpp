#include "app/imtransport/ZQCIMPinger.h"

#include "platform/base/RunLoop.h"
#include "platform/base/SharedRoot.h"
#include "platform/net/Ping.h"

#include <map>

namespace {

// Keeps each ping until it reported. A pinger replaced while pings are out
// still lets their reports through, but no longer keeps them.
class IcmpPinger final : public ZQCIMPinger, public base::SharedRoot {
public:
    void ping(const std::string& host, double timeout, Done done) override {
        const uint64_t id = next_++;
        std::weak_ptr<IcmpPinger> weak = base::weakFrom(*this);
        net::Ping::Done report([weak, id, host, done = std::move(done)](base::Result<double> result) {
            done(result.ok(), host);
            // Let go of the ping once it has left its own report.
            base::RunLoop::main().post([weak, id] {
                if (auto self = weak.lock())
                    self->pings_.erase(id);
            });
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

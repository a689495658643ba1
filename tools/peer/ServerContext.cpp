#include "peer/ServerContext.h"

#include <cstdio>

namespace peer {

void ConnectionRegistry::add(std::weak_ptr<LiveConnection> connection) {
    std::lock_guard lock(mutex_);
    std::erase_if(connections_, [](const auto& known) { return known.expired(); });
    connections_.push_back(std::move(connection));
}

void ConnectionRegistry::shutdownAll() {
    std::vector<std::weak_ptr<LiveConnection>> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& weak : connections) {
        if (auto connection = weak.lock())
            connection->shutdown();
    }
}

void ServerContext::warn(std::string_view text) const {
    if (options.warn)
        return options.warn(text);
    std::fprintf(stderr, "zequa-peer: %.*s\n", static_cast<int>(text.size()), text.data());
}

} // namespace peer

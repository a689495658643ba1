#pragma once

#include "peer/Options.h"
#include "peer/RequestLog.h"
#include "peer/RouteTable.h"
#include "peer/WebSocketHub.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace peer {

// A listener or connection the server closes when it stops.
class LiveConnection {
public:
    virtual ~LiveConnection() = default;
    // Closes the socket; runs on the io thread.
    virtual void shutdown() = 0;
};

class ConnectionRegistry {
public:
    void add(std::weak_ptr<LiveConnection> connection);
    void shutdownAll();

private:
    std::mutex mutex_;
    std::vector<std::weak_ptr<LiveConnection>> connections_;
};

// What the listener and the sessions share with the server.
struct ServerContext {
    Options options;
    boost::asio::io_context* io = nullptr;
    RouteTable routes;
    RequestLog log;
    WebSocketHub webSockets;
    ConnectionRegistry live;
    std::atomic<int64_t> nextConnectionId{1};

    // Through options.warn, or to stderr.
    void warn(std::string_view text) const;
};

} // namespace peer

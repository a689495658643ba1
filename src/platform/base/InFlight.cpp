/*
 * Keeps one process-wide atomic sum of unsettled work. Tokens add one and later take it back,
 * holds do the reverse, and loopback messages add one when written and take it off when read.
 * Records per port, under one mutex, remember what each connection still contributes, so closing a
 * reader or reusing a port removes just that part. Until counting is enabled, starts and stream
 * calls leave the sum alone.
 */
#include "platform/base/InFlight.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace base {

namespace {

std::atomic<bool> counting{false};
std::atomic<int64_t> inFlight{0};

// What one loopback connection carries each way: messages written and read,
// and whether the reader has gone (what it left unread then counts no more).
struct Stream {
    struct Direction {
        int64_t written = 0;
        int64_t read = 0;
        bool readerClosed = false;
        int64_t pending() const { return readerClosed ? 0 : written - read; }
    };
    Direction ways[2];
};

struct Streams {
    std::mutex mutex;
    std::unordered_map<uint16_t, Stream> byPort;
};

Streams& streams() {
    // Allocated and never freed, so threads still running while the process ends can lock the
    // mutex.
    static auto* shared = new Streams;
    return *shared;
}

Stream::Direction& directionOf(Stream& stream, InFlight::Way way) {
    return stream.ways[way == InFlight::Way::ToListener ? 0 : 1];
}

} // namespace

void InFlight::enableCounting() {
    counting.store(true);
}

bool InFlight::isCounting() {
    return counting.load(std::memory_order_relaxed);
}

InFlight::Token InFlight::Token::start() {
    Token token;
    if (isCounting()) {
        token.held_ = true;
        add(1);
    }
    return token;
}

InFlight::Token::Token(Token&& other) noexcept : held_(other.held_.exchange(false)) {
}

InFlight::Token& InFlight::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        release();
        held_ = other.held_.exchange(false);
    }
    return *this;
}

void InFlight::Token::release() {
    // The exchange lets one caller alone see true, so an explicit release followed by the
    // destructor, or two racing threads, takes the unit off once.
    if (held_.exchange(false))
        add(-1);
}

InFlight::Hold InFlight::Hold::start() {
    Hold hold;
    if (isCounting()) {
        hold.held_ = true;
        add(-1);
    }
    return hold;
}

InFlight::Hold::Hold(Hold&& other) noexcept : held_(other.held_.exchange(false)) {
}

InFlight::Hold& InFlight::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        release();
        held_ = other.held_.exchange(false);
    }
    return *this;
}

void InFlight::Hold::release() {
    if (held_.exchange(false))
        add(1);
}

void InFlight::streamOpened(uint16_t connectorPort) {
    if (!isCounting())
        return;
    auto& all = streams();
    std::lock_guard lock(all.mutex);
    auto& stream = all.byPort[connectorPort];
    // With 5 written and 3 read, 2 come off the sum before the record is cleared.
    for (const auto& direction : stream.ways)
        add(-direction.pending());
    stream = Stream{};
}

void InFlight::streamWritten(uint16_t connectorPort, Way way) {
    if (!isCounting())
        return;
    auto& all = streams();
    std::lock_guard lock(all.mutex);
    auto& direction = directionOf(all.byPort[connectorPort], way);
    ++direction.written;
    if (!direction.readerClosed)
        add(1);
}

void InFlight::streamRead(uint16_t connectorPort, Way way) {
    if (!isCounting())
        return;
    auto& all = streams();
    std::lock_guard lock(all.mutex);
    auto& direction = directionOf(all.byPort[connectorPort], way);
    if (direction.readerClosed)
        return;
    ++direction.read;
    add(-1);
}

void InFlight::streamReaderClosed(uint16_t connectorPort, Way way) {
    if (!isCounting())
        return;
    auto& all = streams();
    std::lock_guard lock(all.mutex);
    // A reader may close before any message was recorded; the entry made here remembers that, so
    // later writes are not counted.
    auto found = all.byPort.try_emplace(connectorPort).first;
    auto& direction = directionOf(found->second, way);
    if (direction.readerClosed)
        return;
    // Must come before the flag is set, since pending() is 0 from then on.
    add(-direction.pending());
    direction.readerClosed = true;
    const auto& ways = found->second.ways;
    // The references above point into this entry, so nothing may use them after the erase.
    if (ways[0].readerClosed && ways[1].readerClosed)
        all.byPort.erase(found);
}

int64_t InFlight::count() {
    return inFlight.load();
}

void InFlight::add(int64_t delta) {
    inFlight.fetch_add(delta);
}

} // namespace base

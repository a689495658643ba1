#pragma once

#include <atomic>
#include <cstdint>

namespace base {

// Work under way outside the main loop that will report to it: a request on
// the wire, a handshake, a message written to a loopback connection whose
// other end this process reads. The transports count it as it goes; a
// virtual clock moves only while nothing is in flight (RunLoop waits for the
// count to fall to zero before it moves time), so an answer on its way is
// never overtaken by a time-out however slow the machine is. Counting is off
// unless a process turns it on before its first request (test programs do):
// the program itself never waits for it.
class InFlight {
public:
    static void enableCounting();
    static bool isCounting();

    // One unit of work in flight from start() until release() or destruction,
    // whichever comes first; safe to release from any thread. A token made
    // otherwise holds nothing.
    class Token {
    public:
        static Token start();

        Token() : held_(false) {}
        ~Token() { release(); }
        Token(Token&& other) noexcept;
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;

        void release();

    private:
        std::atomic<bool> held_;
    };

    // Work a part of this process holds back on purpose, which therefore
    // counts as settled while the hold lasts: a reply a test keeps at a gate,
    // a handshake left unanswered. Each hold answers one token that its
    // sender holds. Like a token, it holds nothing unless made by start().
    class Hold {
    public:
        static Hold start();

        Hold() : held_(false) {}
        ~Hold() { release(); }
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

        void release();

    private:
        std::atomic<bool> held_;
    };

    // The two ways of a loopback connection between two parts of this
    // process, named by the port of the end that connected.
    enum class Way { ToListener, ToConnector };

    // The connecting end's connection is up: whatever an earlier connection
    // from the same port left is forgotten.
    static void streamOpened(uint16_t connectorPort);
    // A message handed to the connection's socket.
    static void streamWritten(uint16_t connectorPort, Way way);
    // The message was read and handed on (to the main loop or a handler).
    static void streamRead(uint16_t connectorPort, Way way);
    // The reading end of `way` reads no more: what it left unread is no
    // longer in flight. Once both readers are closed the connection is
    // forgotten.
    static void streamReaderClosed(uint16_t connectorPort, Way way);

    // Units in flight less holds; zero when everything has settled.
    static int64_t count();

private:
    static void add(int64_t delta);
};

} // namespace base

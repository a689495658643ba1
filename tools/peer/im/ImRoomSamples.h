#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace peer {

class ImConversations;

// Sample users of the random chat rooms on the peer's clock: they enter,
// talk and leave. Each step is a member of the room from then on (or no
// longer), and a message of the room's conversation (type 7, not listed
// online): a system event (201 joined, 202 left) or a chat text.
struct ImRoomSamples {
    enum class Kind { Join, Say, Leave };
    struct Step {
        int64_t at = 0;
        int32_t roomId = 0;
        int64_t uid = 0;
        Kind kind = Kind::Say;
        std::string text;
    };
    struct SampleRoom {
        int32_t roomId = 0;
        std::string title;
        int32_t maxUserNum = 0;
        std::vector<int64_t> users;
    };

    // The rooms as the clock starts.
    static const std::vector<SampleRoom>& rooms();
    // The steps, in clock order.
    static const std::vector<Step>& plan();
    // The rooms' conversations and the plan's messages, written on the clock.
    static void addTo(ImConversations& conversations);
    // How the sample users show in a room ("路人<uid>", portrait "p<uid>").
    static std::string nameOf(int64_t uid);
    static std::string portraitOf(int64_t uid);
};

} // namespace peer

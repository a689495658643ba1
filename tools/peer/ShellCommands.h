#pragma once

#include <string>

namespace peer {

class Server;

// The system calls of the client's shell as the service answers them, each
// signed: the user-name check ("/c/s/detectuname") and fill
// ("/c/s/filluname") for an account without a name, the page views
// ("/c/s/pv"), the confirmation that a push arrived ("/c/m/check"), the
// statistics switches ("/c/s/logsync") and the location report
// ("/c/c/user/report"). Names the peer already knows, or that an account
// took, are taken; a check of a taken name suggests others (code 36).
class ShellCommands {
public:
    static constexpr const char* kMissingParamCode = "110001";
    static constexpr const char* kNameTakenCode = "36";
    // Why a fill is refused.
    static constexpr const char* kEmptyNameCode = "160100";
    static constexpr const char* kBadNameCode = "160110";
    static constexpr const char* kTakenNameCode = "160111";
    static constexpr const char* kReservedNameCode = "160105";
    // Longest name in UTF-8 bytes.
    static constexpr size_t kMaxNameBytes = 42;

    static void install(Server& server, std::string signSuffix);
    // The user id the peer gives the account of a session ticket.
    static std::string uidOfTicket(const std::string& nxuss);
};

} // namespace peer

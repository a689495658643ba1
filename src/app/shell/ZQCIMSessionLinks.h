#pragma once

// Gives the online session and the IM responder models what they reach
// above the transport: the gift manager, the game centre's door, the push
// token and the settings sync. At start-up, before the session is
// installed.
namespace ZQCIMSessionLinks {

void install();

} // namespace ZQCIMSessionLinks

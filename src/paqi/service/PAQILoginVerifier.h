#pragma once

#include <functional>

class PAQITOLoginModel;

// Asks the service whether a login that did not come from its own answer (a
// page's result, a login another application shared) holds a ticket it
// accepts for that very account: the user info of the ticket must name the
// login's uid. Answers on the main loop.
namespace PAQILoginVerifier {

void verify(const PAQITOLoginModel& model, std::function<void(bool accepted)> done);

} // namespace PAQILoginVerifier

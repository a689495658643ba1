#pragma once

// The version of this build: sent with every forum request as
// "_client_version" and in the User-Agent, stamped into the notice settings
// (the stored client id lives only as long as it), named by crash reports and
// compared with the versions the server offers.
inline constexpr const char* kZQCAppVersion = "6.8.0.1";

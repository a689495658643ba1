#pragma once

#include <string_view>

// True for an absolute http or https address with a host: the only kind of
// address taken from content another user wrote.
bool ZQCIsWebAddress(std::string_view address);

#pragma once

#include <exception>

namespace tessaron::frame {

// The exchange's silent stop: thrown by code that has already told the user what went
// wrong. The failure report shows nothing for it, and an exchange that meets it simply
// returns false.
class ExchangeStopped : public std::exception {
public:
    const char* what() const noexcept override { return "The exchange stopped."; }
};

}  // namespace tessaron::frame

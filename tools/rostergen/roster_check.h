#pragma once
// Checks a roster file before it is compiled into the program: exactly 43
// names, one a line, in UTF-8. Entries 10, 20, 32 and 40 are two-character
// names written surname, two spaces, given name; every other entry is three
// Chinese characters. Every name must have a form in code page 936.

#include "core/roster.h"

#include <string>
#include <string_view>
#include <vector>

namespace rostergen {

// The size of the class, as the program that includes the table has it.
using core::kRosterSize;

struct RosterCheck {
    std::vector<std::string> names;   // the entries, when there is no error
    std::vector<std::string> errors;  // "line N: why", one a fault
};

RosterCheck checkRoster(std::string_view fileContents);

// The C++ source that defines the roster table.
std::string rosterSource(const std::vector<std::string>& names);

}  // namespace rostergen

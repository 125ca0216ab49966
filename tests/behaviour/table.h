#pragma once
// The program's behaviours, once, as rows over a Driver: each backend's
// tests run every row on the real program (tests/qt/behaviour_test.cpp on
// Qt, tests/win32/behaviour_test.cpp on Win32 under Wine).

#include "tests/behaviour/driver.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace behaviour {

struct Row {
    const char* name;  // letters only: it names the test case
    void (*run)(Driver& program);
};

const std::vector<Row>& rows();

// For GoogleTest's names of the cases, and its reports.
inline void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }
inline std::string rowName(const testing::TestParamInfo<Row>& info) { return info.param.name; }

}  // namespace behaviour

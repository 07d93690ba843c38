// A row of a table of test cases. Its name names the case in the test's full name (CaseName,
// the suite's name generator) and stands for the row wherever a failure prints the parameter.
#pragma once

#include <ostream>
#include <string>

struct TableCase {
  const char* name;
};

inline std::ostream& operator<<(std::ostream& out, const TableCase& row) { return out << row.name; }

// The name generator of a suite whose parameter is a table case.
inline constexpr auto CaseName = [](const auto& info) { return std::string(info.param.name); };

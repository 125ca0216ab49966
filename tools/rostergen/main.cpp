// rostergen ROSTER.txt OUT.cpp: checks the roster and writes the table the
// program is built with. Fails, with every fault it finds, when the roster is
// not in the required form.

#include "tools/rostergen/roster_check.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: rostergen ROSTER.txt OUT.cpp\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read the roster file\n";
        return 1;
    }
    std::ostringstream contents;
    contents << in.rdbuf();

    const auto check = rostergen::checkRoster(contents.str());
    if (!check.errors.empty()) {
        for (const auto& error : check.errors) std::cerr << argv[1] << ": " << error << '\n';
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << rostergen::rosterSource(check.names);
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": cannot write the roster table\n";
        return 1;
    }
    return 0;
}

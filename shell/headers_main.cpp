// quorix-headers OUT: writes the web-host rules file from the security source.
#include "security.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quorix-headers OUT\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << quorix::shell::webHostRules();
    if (!out) {
        std::cerr << "quorix-headers: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}

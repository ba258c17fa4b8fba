// quorix-pack SITE_DIR OUT_IMAGE [--quality N] [--cache DIR]
//
// Packs the built site into the asset-table image. The image is rewritten only when
// its bytes change, so an unchanged site does not relink the shell.
#include "pack.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

// Exits with 2 for wrong usage, 1 when packing fails, and 0 on success, including when the image
// is already up to date.
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 3) {
        std::cerr << "usage: quorix-pack SITE_DIR OUT_IMAGE [--quality N] [--cache DIR]\n";
        return 2;
    }
    quorix::pack::PackOptions options;
    // Each option takes a value, so the loop moves in pairs: with argc = 5 it reads argv[3] and
    // argv[4], then stops.
    for (int i = 3; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        if (opt == "--quality") options.quality = std::atoi(argv[i + 1]);
        else if (opt == "--cache") options.cacheDir = argv[i + 1];
        else {
            std::cerr << "quorix-pack: unknown option " << opt << "\n";
            return 2;
        }
    }
    try {
        const auto files = quorix::pack::collectSite(argv[1]);
        if (files.empty() || std::none_of(files.begin(), files.end(), [](auto& f) { return f.key == "/index.html"; })) {
            std::cerr << "quorix-pack: the site has no /index.html\n";
            return 1;
        }
        const std::string image = quorix::pack::packImage(files, options);
        const fs::path out = argv[2];
        {
            std::ifstream old(out, std::ios::binary);
            std::ostringstream s;
            s << old.rdbuf();
            // A missing image leaves old in a failed state, so the code goes on to write one. On a
            // match it returns before touching the file, which keeps its modification time.
            if (old && s.str() == image) return 0;
        }
        const fs::path tmp = out.string() + ".tmp";
        {
            // The inner block closes the stream before the rename. If the write throws, the
            // previous image is still in place under its own name.
            std::ofstream f(tmp, std::ios::binary);
            f.write(image.data(), std::streamsize(image.size()));
            if (!f) throw std::runtime_error("cannot write " + tmp.string());
        }
        fs::rename(tmp, out);
        std::size_t raw = 0;
        for (auto& f : files) raw += f.bytes.size();
        std::cout << "quorix-pack: " << files.size() << " assets, " << raw << " bytes -> " << image.size() << " bytes\n";
    } catch (const std::exception& e) {
        std::cerr << "quorix-pack: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// publisher-backend-double --certs DIR --doc FILE [--mode M] [--token T]
// Serves the backend double on 127.0.0.1 (the document under /doc/<its file name>), prints "port N"
// and runs until killed.
#include "tests/support/BackendDouble.h"

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// Returns 2 for wrong arguments and 1 when the document cannot be read or the double cannot start;
// once serving, it does not return.
int main(int argc, char** argv) {
    TestSupport::BackendDouble::Options options;
    std::string doc;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last without its value matches no branch below and ends in the usage
        // message.
        const bool hasValue = i + 1 < argc;
        if (arg == "--certs" && hasValue) {
            options.certsDir = argv[++i];
        } else if (arg == "--doc" && hasValue) {
            doc = argv[++i];
        } else if (arg == "--token" && hasValue) {
            options.token = argv[++i];
        } else if (arg == "--mode" && hasValue) {
            // The increment also moves i to the mode's name, which the error message then prints.
            auto mode = TestSupport::BackendDouble::ParseMode(argv[++i]);
            if (!mode) {
                std::fprintf(stderr, "publisher-backend-double: unknown mode %s\n", argv[i]);
                return 2;
            }
            options.mode = *mode;
        } else {
            std::fprintf(stderr, "usage: publisher-backend-double --certs DIR --doc FILE [--mode M] [--token T]\n");
            return 2;
        }
    }
    if (options.certsDir.empty() || doc.empty()) {
        std::fprintf(stderr, "usage: publisher-backend-double --certs DIR --doc FILE [--mode M] [--token T]\n");
        return 2;
    }
    std::ifstream in(doc, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "publisher-backend-double: cannot read %s\n", doc.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    options.document = text.str();
    // Only the last part of the path enters the URL: data/config.json is served as
    // /doc/config.json.
    options.documentName = std::filesystem::path(doc).filename().string();
    try {
        TestSupport::BackendDouble backend(options);
        std::printf("port %d\n", backend.port());
        // Standard output is buffered in full when it is a pipe, so without the flush a parent
        // process waiting for the port would not see it.
        std::fflush(stdout);
        // pause() returns after a handled signal, hence the loop. The requests are served on the
        // double's own threads.
        for (;;) pause();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "publisher-backend-double: %s\n", e.what());
        return 1;
    }
}

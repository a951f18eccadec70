// BenchTempDir: a data dir of a benchmark's own under /tmp, removed when it ends.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class BenchTempDir {
  public:
    BenchTempDir() {
        char tmpl[] = "/tmp/legion-bench-XXXXXX";
        if (const char* made = mkdtemp(tmpl)) {
            path = made;
        } else {
            std::fprintf(stderr, "bench: no temporary data dir; running without a local store\n");
        }
    }
    // Only what mkdtemp made is removed (an empty path is left alone).
    ~BenchTempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    BenchTempDir(const BenchTempDir&) = delete;
    BenchTempDir& operator=(const BenchTempDir&) = delete;
    std::string path;  // empty when none could be made
};

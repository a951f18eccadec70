// TempDirTest: a temporary directory per test and capture of warning and error log lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace engine::testing {

// A fresh directory per test, removed afterwards; collects error and warning lines.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/legion-store-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        Debug::SetListener([this](LogLevel level, std::string_view msg) {
            if (level != LogLevel::Log) logs_.emplace_back(msg);
        });
    }
    void TearDown() override {
        Debug::SetListener(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    bool Logged(const std::string& part) const {
        for (const auto& l : logs_) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::string dir_;
    std::vector<std::string> logs_;
};

}  // namespace engine::testing

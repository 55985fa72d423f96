// The bridge and ad modules under test: tracing on, every log line kept (and not printed), and
// the process-wide settings and page opener put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ads/original_android_service.h"
#include "game/settings/settings.h"
#include "platform/log.h"

class BridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = Settings::current();
        pf::setLogSink([](std::string_view) {});
        pf::setTracing(true);
        listener_ = pf::addLogListener([this](std::string_view l) { lines_.emplace_back(l); });
    }
    void TearDown() override {
        pf::removeLogListener(listener_);
        pf::setTracing(false);
        pf::setLogSink(nullptr);
        OriginalAndroidService::setPageOpener(nullptr);
        Settings::current() = saved_;
    }

    int count(const std::string& line) const {
        return int(std::count(lines_.begin(), lines_.end(), line));
    }
    bool anyContains(const std::string& text) const {
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    std::vector<std::string> lines_;

  private:
    Settings saved_;
    int listener_ = 0;
};

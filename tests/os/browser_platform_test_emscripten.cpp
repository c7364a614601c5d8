// The browser's side of the platform layer, as far as node shows it: what a page cannot do is
// refused, each kind with one line in the log however often it is tried, and the clock and the
// frame wait keep their promises.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "runtime/core/rt_string.h"
#include "runtime/files/platform_info.h"
#include "runtime/files/platform_queries.h"
#include "runtime/frame/external_programs.h"
#include "runtime/net/net.h"
#include "runtime/os/clock.h"
#include "runtime/os/dynamic_library.h"
#include "runtime/os/processes.h"
#include "runtime/os/system_folders.h"
#include "support/environment_changes.h"
#include "support/temp_folder.h"

namespace qnb {
namespace {

// The log goes to the temporary folder: each test gets its own.
class BrowserPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* before = std::getenv(os::temp_folder_variable())) temp_before_ = before;
        folder_ = test::make_temp_folder("qnb_web_");
        ASSERT_FALSE(folder_.empty());
        test::set_env(os::temp_folder_variable(), (folder_ + "/").c_str());
    }
    void TearDown() override {
        if (temp_before_.empty()) {
            test::unset_env(os::temp_folder_variable());
        } else {
            test::set_env(os::temp_folder_variable(), temp_before_.c_str());
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string log() const {
        std::ifstream in(folder_ + "/ErrorLog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string temp_before_;
    std::string folder_;
};

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST_F(BrowserPlatform, IsNamedWeb) {
    EXPECT_STREQ(system_platform_name(), "WEB");
    EXPECT_EQ(platform_info(RtString("")).str(), "WEB");
}

TEST_F(BrowserPlatform, WhatAPageCannotDoIsRefusedAndLoggedOnce) {
    struct Refusal {
        const char* what;
        std::function<void()> attempt;  // fails the test itself when the attempt is not refused
        const char* log_line;
    };
    const Refusal refusals[] = {
        {"sockets",
         [] {
             // Starting the network fails as where it is down; sockets asked for regardless
             // are refused as before a start.
             EXPECT_EQ(net_startup(), 0);
             EXPECT_EQ(socket_last_error(), 10050);
             EXPECT_EQ(tcp_open_listener(0), -1);
             EXPECT_EQ(tcp_connect_to(RtString("127.0.0.1"), 80, 100), -1);
             EXPECT_EQ(udp_open_port(0), -1);
         },
         "Sockets are not available in the browser\n"},
        {"program",
         [] {
             RtString command("sh -c \"exit 3\"");
             int32_t exit_code = 99;
             EXPECT_EQ(start_program(command, 1, 1, exit_code), 0);
             EXPECT_EQ(exit_code, 0);
             EXPECT_EQ(os::start_process({"sh"}), 0);
             EXPECT_EQ(os::hand_to_desktop("https://example.org/"), 0);
         },
         "Starting programs is not available on this system\n"},
        {"library",
         [] {
             void* entry = &entry;
             register_declaration("libm.so.6", "cos", &entry);
             bind_declarations();
             EXPECT_EQ(entry, &entry) << "the slot of a function that was not found is left alone";
             EXPECT_EQ(loaded_module_count(), 0);
             EXPECT_EQ(os::open_library("libm.so.6"), nullptr);
             release_declared_modules();
         },
         "Loading libraries is not available on this system\n"},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Refusal& refusal : refusals) {
            SCOPED_TRACE(refusal.what);
            refusal.attempt();
        }
    }
    const std::string text = log();
    for (const Refusal& refusal : refusals) {
        EXPECT_EQ(occurrences(text, refusal.log_line), 1u) << refusal.what << " in:\n" << text;
    }
    EXPECT_FALSE(os::can_start_processes());
    EXPECT_FALSE(os::can_load_libraries());
}

TEST_F(BrowserPlatform, TheClockNeverRunsBackAndSleepsNeverEndEarly) {
    int64_t previous = os::monotonic_ns();
    for (int i = 0; i < 100000; ++i) {
        const int64_t now = os::monotonic_ns();
        ASSERT_GE(now, previous);
        previous = now;
    }
    // Less than the timeout's millisecond, a few of them, and a deadline already passed.
    for (int64_t wait_ns : {1LL, 200000LL, 1000000LL, 3000000LL, 25000000LL, -5000000LL}) {
        const int64_t before = os::monotonic_ns();
        const int64_t deadline = before + wait_ns;
        os::sleep_until_ns(deadline);
        const int64_t after = os::monotonic_ns();
        EXPECT_GE(after, deadline) << wait_ns;
        EXPECT_GE(after, before) << wait_ns;
    }
}

TEST_F(BrowserPlatform, FramesFollowTheDisplayBeatAndTheirWaitReturns) {
    EXPECT_TRUE(os::frames_follow_display_beat());
    // Node has no animation frames: the wait ends on a timeout, never more than one beat
    // (a 60 Hz frame) before its deadline.
    constexpr int64_t kBeatNs = 16666667;
    for (int64_t ahead_ns : {-50000000LL, 0LL, 5000000LL, 40000000LL}) {
        const int64_t deadline = os::monotonic_ns() + ahead_ns;
        os::wait_for_display_frame(deadline);
        EXPECT_GE(os::monotonic_ns(), deadline - kBeatNs) << ahead_ns;
    }
}

}  // namespace
}  // namespace qnb

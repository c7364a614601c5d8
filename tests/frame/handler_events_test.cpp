// Event handlers by name, pause and resume events, and the event listeners.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "runtime/frame/handler_table.h"
#include "runtime/frame/pause_events.h"
#include "runtime/input/event_listeners.h"

namespace qnb {
namespace {

// Records the order in which the handlers ran; SetUp clears it, so each fixture test starts from
// an empty list.
std::vector<std::string> g_calls;
void on_pause() { g_calls.push_back("pause"); }
void on_resume() { g_calls.push_back("resume"); }
void on_quit() { g_calls.push_back("quit"); }
void on_quit_second() { g_calls.push_back("quit second"); }

const HandlerEntry kTable[] = {
    {on_pause, "QNB_ON_PAUSE"},
    {on_resume, "QNB_ON_RESUME"},
    {on_quit, "QNB_ON_QUIT"},
    {on_quit_second, "QNB_ON_QUIT"},  // a duplicate name: the first entry wins
    {nullptr, "QNB_AFTER_END"},       // the null routine ends the table
    {on_pause, "QNB_HIDDEN"},
};

class HandlerTable : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        set_handler_table(kTable);
    }
    void TearDown() override {
        // Unpausing while the table is still installed keeps the paused state from carrying into
        // the next test; any resume call this triggers is cleared by the next SetUp.
        set_pause(0);
        set_handler_table(nullptr);
    }
};

TEST_F(HandlerTable, FindsExactNamesUpToTheNullRoutine) {
    struct Case {
        const char* name;
        HandlerRoutine expected;
    };
    const Case cases[] = {
        {"QNB_ON_PAUSE", on_pause},
        {"QNB_ON_QUIT", on_quit},
        {"qnb_on_pause", nullptr},   // case-sensitive
        {"QNB_ON_PAUS", nullptr},    // a prefix is not the name
        {"QNB_ON_PAUSE ", nullptr},
        {"QNB_HIDDEN", nullptr},     // after the end of the table
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_handler(c.name), c.expected) << (c.name ? c.name : "(null)");
    }
    // Once the table is removed, no name is found, not even one that was just present.
    set_handler_table(nullptr);
    EXPECT_EQ(find_handler("QNB_ON_PAUSE"), nullptr);
}

TEST_F(HandlerTable, CallByNameCallsTheHandlerAndReportsWhetherItWasFound) {
    // on_quit_second is never called, because lookup stops at the first matching name.
    // QNB_WIN32_MSG is absent from kTable, so it reports 0 and calls nothing.
    EXPECT_EQ(call_handler_by_name("QNB_ON_QUIT"), 1);
    EXPECT_EQ(call_handler_by_name("QNB_NOT_THERE"), 0);
    EXPECT_EQ(call_handler_by_name("QNB_WIN32_MSG"), 0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"quit"});
}

// Trace: the first 1 gives "pause"; the second 1 and the 7 are already paused and give nothing;
// the first 0 gives "resume"; the second 0 gives nothing.
TEST_F(HandlerTable, PauseEventsRunOnlyOnAChange) {
    set_pause(1);
    set_pause(1);   // already paused: no second event
    set_pause(7);   // any nonzero flag is "paused"
    EXPECT_TRUE(is_paused());
    set_pause(0);
    set_pause(0);
    EXPECT_FALSE(is_paused());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(HandlerTable, PausingWithoutHandlersStillChangesTheSwitch) {
    set_handler_table(nullptr);
    set_pause(1);
    EXPECT_TRUE(is_paused());
    set_pause(0);
    EXPECT_FALSE(is_paused());
    EXPECT_TRUE(g_calls.empty());
}

// The routine and the counter are captureless and static, so the lambda converts to a plain
// routine pointer. The pointer lookup must change after set_handler_table, since kTable has no
// QNB_WIN32_MSG.
TEST_F(HandlerTable, MessageHookIsFoundByNameAndRefreshedWithANewTable) {
    static int hook_calls = 0;
    static const HandlerEntry with_hook[] = {{[] { ++hook_calls; }, "QNB_WIN32_MSG"},
                                             {nullptr, nullptr}};
    EXPECT_EQ(message_handler(), nullptr);
    set_handler_table(with_hook);
    ASSERT_NE(message_handler(), nullptr);
    message_handler()();
    EXPECT_EQ(hook_calls, 1);
}

// Any nonzero flag, including -1 and 2, counts as on.
TEST(PauseSwitches, StartOnAndFollowTheFlag) {
    EXPECT_TRUE(auto_pause());
    EXPECT_TRUE(escape_quits());
    set_escape_quits(0);
    set_auto_pause(0);
    EXPECT_FALSE(escape_quits());
    EXPECT_FALSE(auto_pause());
    set_escape_quits(-1);
    set_auto_pause(2);
    EXPECT_TRUE(escape_quits());
    EXPECT_TRUE(auto_pause());
}

std::vector<std::string> g_seen;
void first_listener(const SDL_Event& event) { g_seen.push_back("first " + std::to_string(event.type)); }
// Removing itself mid-call means second_listener sees only the first notification.
void second_listener(const SDL_Event& event) {
    g_seen.push_back("second " + std::to_string(event.type));
    // A listener may take itself off while being called.
    remove_event_listener(second_listener);
}

// Trace: the duplicate add and the null add are ignored. The first notify gives first and second,
// and second removes itself. The second notify gives first only, so three entries in all. After
// first is removed, no listener remains and the count stays 3.
TEST(EventListeners, EveryListenerSeesEachEventOnceInOrder) {
    add_event_listener(first_listener);
    add_event_listener(second_listener);
    add_event_listener(first_listener);  // already there: not added twice
    add_event_listener(nullptr);
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    notify_event_listeners(event);
    notify_event_listeners(event);
    std::string user = std::to_string(SDL_USEREVENT);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"first " + user, "second " + user,
                                                "first " + user}));
    remove_event_listener(first_listener);
    notify_event_listeners(event);
    EXPECT_EQ(g_seen.size(), 3u);
}

}  // namespace
}  // namespace qnb

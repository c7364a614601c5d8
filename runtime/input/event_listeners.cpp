// The registry of SDL event listeners.
#include "runtime/input/event_listeners.h"

#include <algorithm>
#include <vector>

namespace qnb {

namespace {
std::vector<EventListener>& listeners() {
    static std::vector<EventListener> list;
    return list;
}
}  // namespace

void add_event_listener(EventListener listener) {
    if (listener == nullptr) return;
    auto& list = listeners();
    if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void remove_event_listener(EventListener listener) {
    auto& list = listeners();
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void notify_event_listeners(const SDL_Event& event) {
    // A copy, so a listener may add or remove listeners while being called.
    std::vector<EventListener> current = listeners();
    for (EventListener listener : current) listener(event);
}

}  // namespace qnb

// Listeners that see every SDL event the message pump takes from the queue, so that input
// (keys, typed text, mouse wheel) and other services need no edit of the pump itself.
#pragma once

union SDL_Event;

namespace qnb {

using EventListener = void (*)(const SDL_Event& event);

// Adds a listener; adding the same one twice keeps one entry. Listeners run in the order
// they were added, before the window procedure handles the event.
void add_event_listener(EventListener listener);
void remove_event_listener(EventListener listener);
// Offers the event to every listener (called by the message pump).
void notify_event_listeners(const SDL_Event& event);

}  // namespace qnb

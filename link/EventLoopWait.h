#pragma once

#include <functional>

// Runs the event loop until done() holds or the time is up, and tells whether done() holds. It sleeps while
// nothing happens: any event, its own timer among them, wakes it to look again.
bool waitUntil(const std::function<bool()>& done, int milliseconds);

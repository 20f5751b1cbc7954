#pragma once
// Running an event handler: through a copy of it, since the handler may
// destroy what holds it (a tile rebuilt inside its own click, a dialog
// unloaded by its own button, an array element removed by the array's
// handler). The copy lives to the end of the call; an empty handler does
// nothing.

#include <utility>

namespace rt {

template <class Handler, class... Args>
void raiseEvent(const Handler& handler, Args&&... args) {
    if (!handler) return;
    Handler copy = handler;
    copy(std::forward<Args>(args)...);
}

}  // namespace rt

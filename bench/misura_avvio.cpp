// Launches a program and reports how long it took to map its first window:
//
//   misura_avvio OUTFILE PROGRAM [ARGS...]
//
// The time goes to OUTFILE (milliseconds, one line) as soon as the X server
// reports the first map of a top-level window; then it waits for the
// program to end and exits with its status. It listens to the server's
// events rather than polling, so the figure is not rounded to a poll step.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: misura_avvio OUTFILE PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "misura_avvio: no X display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    // Until the server has the mask, a map could slip by unseen.
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror("misura_avvio: exec");
        _exit(127);
    }
    while (xcb_generic_event_t* e = xcb_wait_for_event(x)) {
        const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
        std::free(e);
        if (!mapped) continue;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (FILE* f = std::fopen(argv[1], "w")) {
            std::fprintf(f, "%.1f\n", ms);
            std::fclose(f);
        }
        break;
    }
    xcb_disconnect(x);
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return 2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

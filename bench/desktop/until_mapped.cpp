// until_mapped PROGRAM [ARGS...]: starts PROGRAM and ends it as soon as a
// top-level window is mapped on the X display, so that a timer around this
// launcher measures the time from start to visible window. Exits 0 when a
// window was mapped, 1 when the program ended first or never mapped one.
#include <xcb/xcb.h>

#include <poll.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: until_mapped PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "until_mapped: no X display\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Without a window manager, top-level windows are the root's children:
    // their mapping shows as a MapNotify on the root. Listen before starting.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    bool mapped = false;
    bool ended = false;
    pollfd display{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (!mapped && !ended) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            mapped = mapped || (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
        }
        if (mapped || xcb_connection_has_error(connection))
            break;
        ended = waitpid(child, nullptr, WNOHANG) == child;
        // A program that ends without a window is noticed within this time.
        poll(&display, 1, 10);
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    xcb_disconnect(connection);
    return mapped ? 0 : 1;
}

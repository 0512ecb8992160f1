/* Watches one pixel of the X display the Windows programs run on, for the whole-program tests:
 *
 *   pixel_watch <x> <y> <timeout ms>
 *
 * reads the pixel about every millisecond and prints "<ms since the start> <r> <g> <b>" on its own
 * line each time it changes (the first reading included), flushed at once, until the timeout or
 * until it is killed. A screenshot tool takes a few hundred milliseconds a sample under load, long
 * enough to miss a picture that is up for a moment.
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: pixel_watch <x> <y> <timeout ms>\n");
        return 2;
    }
    const int x = atoi(argv[1]);
    const int y = atoi(argv[2]);
    const double timeout = atof(argv[3]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "pixel_watch: no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    const double start = now_ms();
    long last = -1;
    const struct timespec pause = {0, 1000000};
    while (now_ms() - start < timeout) {
        XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image) {
            const long pixel = (long)(XGetPixel(image, 0, 0) & 0xFFFFFF);
            XDestroyImage(image);
            if (pixel != last) {
                printf("%.0f %ld %ld %ld\n", now_ms() - start, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
                fflush(stdout);
                last = pixel;
            }
        }
        nanosleep(&pause, NULL);
    }
    XCloseDisplay(display);
    return 0;
}

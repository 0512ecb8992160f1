/* What a user sees, measured from outside the program on an X display (the virtual display the
 * Windows programs run on under Wine). Not a test: prints figures and judges nothing.
 *
 *   screen_probe first <rrggbb> <tolerance> <timeout ms> <program> [args...]
 *     starts the program and polls the screen until a pixel of the marker colour appears; prints
 *     "<ms since the start> <x> <y> <pid>" and leaves the program running ("timeout <pid>" if none).
 *   screen_probe flips <x> <y> <count> <settle ms> <timeout ms> <keysym>
 *     gives the window under (x, y) the focus; then <count> times: waits <settle ms>, presses the
 *     key through XTest and polls the pixel at (x, y) until it changes; prints one line of
 *     milliseconds per press ("timeout" when it did not change).
 *   screen_probe flips <x> <y> <count> <settle ms> <timeout ms> <keysym> <keysym with Ctrl>
 *     the same, each measured press given right after Ctrl and the second key (a mark, then a flip).
 *   screen_probe held <x> <y> <presses> <delay ms> <interval ms> <keysym>
 *     gives the window under (x, y) the focus and holds the key down with the X server's
 *     auto-repeat set to <delay ms> and <interval ms>: one press, the server's repeats, <presses>
 *     in all, then the release. Polls the pixel at (x, y) all the while and prints
 *     "<longest gap ms while repeating> <changes> <longest gap ms>": the longest time between the
 *     first repeated press, each change of the pixel and the release; the count of changes; and
 *     the longest time counted from the first press, the keyboard's delay before it repeats
 *     included.
 *   screen_probe held <x> <y> <presses> <delay ms> <interval ms> <keysym> <names file> <timeout ms>
 *     the same, and after the release also polls the window's title and the pixel until the pixel
 *     shows the colour the names file gives for the file the title names (lines "<name> <rrggbb>",
 *     the first name found in the title counts) and still does 300 ms later; appends
 *     "<ms from the first press to the release> <ms from the release | timeout> <name in the title | ->".
 *   screen_probe until <x> <y> <settle ms> <timeout ms> <keysym> <rrggbb>
 *     gives the window under (x, y) the focus, waits <settle ms>, presses the key and polls the pixel
 *     until it shows the colour (within 40 a channel); prints the milliseconds or "timeout".
 *   screen_probe detail <x> <y> <settle ms> <timeout ms> <keysym> <rrggbb>
 *     gives the window under (x, y) the focus, waits <settle ms>, presses the key and polls the
 *     whole screen until a row shows three 1-pixel dark columns 8 pixels apart on the colour (the
 *     benchmark's large pictures at 1:1: an enlarged reduced picture cannot show them); prints the
 *     milliseconds or "timeout".
 *   screen_probe key <x> <y> <keysym>
 *     presses one key in the window under (x, y).
 *   screen_probe follow <rrggbb> <tolerance> <timeout ms> <title text> <keysym|-> <rrggbb|->
 *                       <program> [args...]
 *     starts the program and polls the screen for the marker colour and the top-level windows'
 *     titles for the text (UTF-8) all along; with a key, presses it in the window the moment the
 *     marker is seen and polls the pixel there until it shows the second colour (with "-": until it
 *     changes). Prints "<ms to the marker> <x> <y> <pid> <window> <ms from the key press to the
 *     colour | - | timeout> <ms from the start to the title | timeout>" and leaves the program
 *     running ("timeout <pid>" if no marker came).
 *   screen_probe titles <window> <title text> <timeout ms>
 *     prints "<ms> <title>" for the window's title now and at each change of it, the ms on the
 *     system's monotonic clock, until a title holds the text, the window goes or the time is up.
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/time.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
    struct timespec t;
    t.tv_sec = (time_t)(ms / 1000.0);
    t.tv_nsec = (long)((ms - t.tv_sec * 1000.0) * 1e6);
    nanosleep(&t, NULL);
}

static int differs(unsigned long a, unsigned long b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = (int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return 1;
    }
    return 0;
}

/* Between two readings of the screen. Reading without a pause kept the probe and the X server
 * busy on a whole processor, which the measured program then lacked. */
static const double poll_ms = 0.5;

static unsigned long pixel_at(Display* d, Window root, int x, int y) {
    XImage* image = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return p;
}

/* Gives the top-level window under (x, y) the focus; that window, or None. */
static Window focus_at(Display* d, Window root, int x, int y) {
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XSync(d, False);
    Window r, child = None;
    int rx, ry, wx, wy;
    unsigned int mask;
    /* The top-level window under the pointer (a Direct2D window has a child of its own for the
     * graphics stack, which takes no keys). */
    if (XQueryPointer(d, root, &r, &child, &rx, &ry, &wx, &wy, &mask) && child != None)
        XSetInputFocus(d, child, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    return child;
}

static void press(Display* d, KeySym key) {
    const KeyCode code = XKeysymToKeycode(d, key);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XFlush(d);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
}

/* Starts the program named by `args` with nothing of the caller's open: it outlives this probe.
 * Its process id, or -1 when it could not be started. */
static pid_t launch(char** args) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen("/dev/null", "r", stdin) || !freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
            _exit(126);
        execvp(args[0], args);
        _exit(127);
    }
    return pid;
}

static int first(Display* d, Window root, int argc, char** argv) {
    if (argc < 6) return 2;
    const unsigned long marker = strtoul(argv[2], NULL, 16);
    const int tolerance = atoi(argv[3]);
    const double timeout = atof(argv[4]);
    XWindowAttributes a;
    XGetWindowAttributes(d, root, &a);
    const double start = now_ms();
    const pid_t pid = launch(argv + 5);
    if (pid < 0) return 1;
    while (now_ms() - start < timeout) {
        XImage* image = XGetImage(d, root, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
        if (image) {
            /* Every fourth pixel each way: the marker is a block, not a dot. */
            for (int y = 0; y < a.height; y += 4) {
                for (int x = 0; x < a.width; x += 4) {
                    if (!differs(XGetPixel(image, x, y) & 0xFFFFFF, marker, tolerance)) {
                        printf("%.1f %d %d %d\n", now_ms() - start, x, y, (int)pid);
                        XDestroyImage(image);
                        return 0;
                    }
                }
            }
            XDestroyImage(image);
        }
        sleep_ms(1);
    }
    printf("timeout %d\n", (int)pid);
    return 0;
}

static int flips(Display* d, Window root, int argc, char** argv) {
    if (argc < 8) return 2;
    const int x = atoi(argv[2]);
    const int y = atoi(argv[3]);
    const int count = atoi(argv[4]);
    const double settle = atof(argv[5]);
    const double timeout = atof(argv[6]);
    const KeySym key = XStringToKeysym(argv[7]);
    const KeySym after_ctrl = argc >= 9 ? XStringToKeysym(argv[8]) : NoSymbol;
    focus_at(d, root, x, y);
    for (int i = 0; i < count; ++i) {
        sleep_ms(settle);
        const unsigned long before = pixel_at(d, root, x, y);
        if (after_ctrl != NoSymbol) {
            const KeyCode ctrl = XKeysymToKeycode(d, XK_Control_L);
            XTestFakeKeyEvent(d, ctrl, True, CurrentTime);
            press(d, after_ctrl);
            XTestFakeKeyEvent(d, ctrl, False, CurrentTime);
            XFlush(d);
        }
        const double start = now_ms();
        press(d, key);
        int changed = 0;
        while (now_ms() - start < timeout) {
            if (differs(pixel_at(d, root, x, y), before, 40)) {
                changed = 1;
                break;
            }
            sleep_ms(poll_ms);
        }
        if (changed) printf("%.1f\n", now_ms() - start);
        else printf("timeout\n");
        fflush(stdout);
    }
    return 0;
}

static void title_of(Display* d, Window w, char* out, size_t size);
static int ignore_errors(Display* d, XErrorEvent* e);

/* The names file of `held`: "<name> <rrggbb>" a line. */
struct named_colour {
    char name[256];
    unsigned long colour;
};

static int read_names(const char* path, struct named_colour* names, int most) {
    FILE* f = fopen(path, "r");
    if (!f) return 0;
    int n = 0;
    char colour[16];
    while (n < most && fscanf(f, "%255s %15s", names[n].name, colour) == 2) {
        names[n].colour = strtoul(colour, NULL, 16);
        ++n;
    }
    fclose(f);
    return n;
}

/* Whether the pixel at (x, y) shows the colour of the file the window's title names; that name's
 * index in `names` goes to `named` (-1 when the title names none). */
static int shows_titled(Display* d, Window root, Window w, int x, int y, const struct named_colour* names, int count,
                        int* named) {
    char title[4096];
    title_of(d, w, title, sizeof title);
    *named = -1;
    for (int i = 0; i < count && *named < 0; ++i)
        if (strstr(title, names[i].name)) *named = i;
    return *named >= 0 && !differs(pixel_at(d, root, x, y), names[*named].colour, 40);
}

static int held(Display* d, Window root, int argc, char** argv) {
    if (argc < 8) return 2;
    const int x = atoi(argv[2]);
    const int y = atoi(argv[3]);
    const int presses = atoi(argv[4]);
    const unsigned delay = (unsigned)atoi(argv[5]);
    const unsigned interval = (unsigned)atoi(argv[6]);
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(argv[7]));
    if (presses < 1 || interval == 0) return 2;
    /* The X server repeats a key held down by itself, with its own delay and rate (660 ms and 25 a
     * second unless set), and drops presses of a key already down: the repeat is set to the given
     * delay and interval for the hold, and set back after it. */
    unsigned old_delay = 0, old_interval = 0;
    const Bool known = XkbGetAutoRepeatRate(d, XkbUseCoreKbd, &old_delay, &old_interval);
    if (!XkbSetAutoRepeatRate(d, XkbUseCoreKbd, delay, interval)) {
        fprintf(stderr, "screen_probe: the keyboard's repeat cannot be set\n");
        return 1;
    }
    const Window window = focus_at(d, root, x, y);
    sleep_ms(300);
    unsigned long shown = pixel_at(d, root, x, y);
    const double start = now_ms();
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XFlush(d);
    const double repeats_from = start + delay;
    const double release_at = repeats_from + (double)(presses - 1) * interval;
    double last_change = start;
    double longest = 0;
    double longest_repeating = 0;
    int changes = 0;
    while (now_ms() < release_at) {
        const double now = now_ms();
        const unsigned long p = pixel_at(d, root, x, y);
        if (differs(p, shown, 40)) {
            if (now - last_change > longest) longest = now - last_change;
            /* No program changes the screen before the keyboard repeats: the wait for the first
             * repeat is not a gap of the program's. */
            if (now > repeats_from) {
                const double since = last_change > repeats_from ? last_change : repeats_from;
                if (now - since > longest_repeating) longest_repeating = now - since;
            }
            last_change = now;
            shown = p;
            ++changes;
        }
        sleep_ms(poll_ms);
    }
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
    if (known) XkbSetAutoRepeatRate(d, XkbUseCoreKbd, old_delay, old_interval);
    XSync(d, False);
    const double end = now_ms();
    if (end - last_change > longest) longest = end - last_change;
    const double since = last_change > repeats_from ? last_change : repeats_from;
    if (end - since > longest_repeating) longest_repeating = end - since;
    printf("%.1f %d %.1f", longest_repeating, changes, longest);
    if (argc >= 10 && window != None) {
        static struct named_colour names[1024];
        const int count = read_names(argv[8], names, 1024);
        const double timeout = atof(argv[9]);
        XSetErrorHandler(ignore_errors);
        double came = -1;
        int named = -1;
        while (now_ms() - end < timeout) {
            if (shows_titled(d, root, window, x, y, names, count, &named)) {
                const double at = now_ms() - end;
                /* A picture passing on its way to another one is not the one that stays. */
                sleep_ms(300);
                if (shows_titled(d, root, window, x, y, names, count, &named)) {
                    came = at;
                    break;
                }
            }
            sleep_ms(poll_ms);
        }
        printf(" %.1f ", end - start);
        if (came < 0) printf("timeout ");
        else printf("%.1f ", came);
        printf("%s", named >= 0 ? names[named].name : "-");
    }
    printf("\n");
    return 0;
}

static int until(Display* d, Window root, int argc, char** argv) {
    if (argc < 8) return 2;
    const int x = atoi(argv[2]);
    const int y = atoi(argv[3]);
    const double settle = atof(argv[4]);
    const double timeout = atof(argv[5]);
    const KeySym key = XStringToKeysym(argv[6]);
    const unsigned long target = strtoul(argv[7], NULL, 16);
    focus_at(d, root, x, y);
    sleep_ms(settle);
    const double start = now_ms();
    press(d, key);
    while (now_ms() - start < timeout) {
        if (!differs(pixel_at(d, root, x, y), target, 40)) {
            printf("%.1f\n", now_ms() - start);
            return 0;
        }
        sleep_ms(poll_ms);
    }
    printf("timeout\n");
    return 0;
}

static int dark(unsigned long p) { return ((p >> 16) & 0xFF) <= 80 && ((p >> 8) & 0xFF) <= 80 && (p & 0xFF) <= 80; }

/* Whether the screen shows, in some row, three 1-pixel dark columns 8 pixels apart with the colour
 * on both sides of each. */
static int sharp_columns(XImage* image, int width, int height, unsigned long colour) {
    for (int y = 0; y < height; y += 2) {
        for (int x = 1; x + 17 < width; ++x) {
            int found = 1;
            for (int k = 0; k < 3 && found; ++k) {
                const int c = x + 8 * k;
                found = dark(XGetPixel(image, c, y) & 0xFFFFFF) &&
                        !differs(XGetPixel(image, c - 1, y) & 0xFFFFFF, colour, 60) &&
                        !differs(XGetPixel(image, c + 1, y) & 0xFFFFFF, colour, 60);
            }
            if (found) return 1;
        }
    }
    return 0;
}

static int detail(Display* d, Window root, int argc, char** argv) {
    if (argc < 8) return 2;
    const int x = atoi(argv[2]);
    const int y = atoi(argv[3]);
    const double settle = atof(argv[4]);
    const double timeout = atof(argv[5]);
    const KeySym key = XStringToKeysym(argv[6]);
    const unsigned long colour = strtoul(argv[7], NULL, 16);
    XWindowAttributes a;
    XGetWindowAttributes(d, root, &a);
    focus_at(d, root, x, y);
    sleep_ms(settle);
    const double start = now_ms();
    press(d, key);
    while (now_ms() - start < timeout) {
        XImage* image = XGetImage(d, root, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
        if (image) {
            const int seen = sharp_columns(image, a.width, a.height, colour);
            XDestroyImage(image);
            if (seen) {
                printf("%.1f\n", now_ms() - start);
                return 0;
            }
        }
        sleep_ms(2);
    }
    printf("timeout\n");
    return 0;
}

/* The window's title as UTF-8 (Wine sets _NET_WM_NAME); empty when it has none. */
static void title_of(Display* d, Window w, char* out, size_t size) {
    out[0] = 0;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    if (XGetWindowProperty(d, w, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success && data) {
        if (format == 8) snprintf(out, size, "%.*s", (int)count, (const char*)data);
        XFree(data);
    }
}

/* A top-level window whose title holds the text, or None. */
static Window titled(Display* d, Window root, const char* text) {
    Window r, parent, *children = NULL;
    unsigned int n = 0;
    Window found = None;
    char title[4096];
    if (!XQueryTree(d, root, &r, &parent, &children, &n)) return None;
    for (unsigned int i = 0; i < n && found == None; ++i) {
        title_of(d, children[i], title, sizeof title);
        if (strstr(title, text)) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

/* A window that goes while it is read must not end the probe. */
static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static int follow(Display* d, Window root, int argc, char** argv) {
    if (argc < 9) return 2;
    const unsigned long marker = strtoul(argv[2], NULL, 16);
    const int tolerance = atoi(argv[3]);
    const double timeout = atof(argv[4]);
    const char* text = argv[5];
    const KeySym key = strcmp(argv[6], "-") == 0 ? NoSymbol : XStringToKeysym(argv[6]);
    const int any_change = strcmp(argv[7], "-") == 0;
    const unsigned long target = any_change ? 0 : strtoul(argv[7], NULL, 16);
    XSetErrorHandler(ignore_errors);
    XWindowAttributes a;
    XGetWindowAttributes(d, root, &a);
    const double start = now_ms();
    const pid_t pid = launch(argv + 8);
    if (pid < 0) return 1;
    double seen = -1, title_at = -1, pressed = -1, changed = -1;
    int mx = 0, my = 0;
    unsigned long before = 0;
    Window window = None;
    while (now_ms() - start < timeout) {
        if (seen < 0) {
            XImage* image = XGetImage(d, root, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
            if (image) {
                for (int y = 0; y < a.height && seen < 0; y += 4) {
                    for (int x = 0; x < a.width; x += 4) {
                        if (!differs(XGetPixel(image, x, y) & 0xFFFFFF, marker, tolerance)) {
                            seen = now_ms() - start;
                            mx = x;
                            my = y;
                            break;
                        }
                    }
                }
                XDestroyImage(image);
            }
            if (seen >= 0) {
                focus_at(d, root, mx, my);
                Window r, child = None;
                int rx, ry, wx, wy;
                unsigned int mask;
                if (XQueryPointer(d, root, &r, &child, &rx, &ry, &wx, &wy, &mask)) window = child;
                if (key != NoSymbol) {
                    before = pixel_at(d, root, mx, my);
                    pressed = now_ms();
                    press(d, key);
                }
            }
        }
        if (seen >= 0 && pressed >= 0 && changed < 0) {
            const unsigned long p = pixel_at(d, root, mx, my);
            if (any_change ? differs(p, before, 40) : !differs(p, target, tolerance)) changed = now_ms() - pressed;
        }
        if (title_at < 0 && titled(d, root, text) != None) title_at = now_ms() - start;
        if (seen >= 0 && title_at >= 0 && (pressed < 0 || changed >= 0)) break;
        sleep_ms(seen < 0 ? 1 : poll_ms);
    }
    if (seen < 0) {
        printf("timeout %d\n", (int)pid);
        return 0;
    }
    printf("%.1f %d %d %d 0x%lx ", seen, mx, my, (int)pid, (unsigned long)window);
    if (pressed < 0) printf("- ");
    else if (changed < 0) printf("timeout ");
    else printf("%.1f ", changed);
    if (title_at < 0) printf("timeout\n");
    else printf("%.1f\n", title_at);
    return 0;
}

static int titles(Display* d, int argc, char** argv) {
    if (argc < 5) return 2;
    const Window w = (Window)strtoul(argv[2], NULL, 0);
    const char* text = argv[3];
    const double timeout = atof(argv[4]);
    const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
    XSetErrorHandler(ignore_errors);
    XSelectInput(d, w, PropertyChangeMask | StructureNotifyMask);
    XSync(d, False);
    const double start = now_ms();
    char title[4096];
    title_of(d, w, title, sizeof title);
    printf("%.1f %s\n", now_ms(), title);
    fflush(stdout);
    if (strstr(title, text)) return 0;
    const int fd = ConnectionNumber(d);
    while (now_ms() - start < timeout) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == DestroyNotify) return 0;
            if (e.type != PropertyNotify || e.xproperty.atom != name) continue;
            title_of(d, w, title, sizeof title);
            printf("%.1f %s\n", now_ms(), title);
            fflush(stdout);
            if (strstr(title, text)) return 0;
        }
        /* Wakes on the next event, or every 50 ms to look at the clock. */
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        struct timeval t = {0, 50000};
        select(fd + 1, &set, NULL, NULL, &t);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: screen_probe first|flips|held|until|detail|key|follow|titles ...\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "screen_probe: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    int rc = 2;
    if (strcmp(argv[1], "first") == 0) rc = first(d, root, argc, argv);
    else if (strcmp(argv[1], "flips") == 0) rc = flips(d, root, argc, argv);
    else if (strcmp(argv[1], "held") == 0) rc = held(d, root, argc, argv);
    else if (strcmp(argv[1], "until") == 0) rc = until(d, root, argc, argv);
    else if (strcmp(argv[1], "detail") == 0) rc = detail(d, root, argc, argv);
    else if (strcmp(argv[1], "follow") == 0) rc = follow(d, root, argc, argv);
    else if (strcmp(argv[1], "titles") == 0) rc = titles(d, argc, argv);
    else if (strcmp(argv[1], "key") == 0 && argc >= 5) {
        focus_at(d, root, atoi(argv[2]), atoi(argv[3]));
        press(d, XStringToKeysym(argv[4]));
        rc = 0;
    }
    if (rc == 2) fprintf(stderr, "screen_probe: bad arguments\n");
    XCloseDisplay(d);
    return rc;
}

// Starts a program, waits until a given pixel of its first mapped top-level
// window has a given colour, lets it settle for half a second, and writes the
// whole window as a binary PPM image.
//
// usage: frame_shot OUTPUT.ppm X Y RED GREEN BLUE PROGRAM [ARGUMENTS...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Fetches a one-pixel image from the server on each call, so repeated calls see the window's
// current contents. The mask keeps the low 24 bits, which lets main compare the result directly
// with its packed colour.
unsigned long pixelAt(Display *display, Window window, int x, int y)
{
    XImage *image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
    if (image)
        XDestroyImage(image);
    return pixel;
}

bool writeWindow(Display *display, Window window, const char *path)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    XImage *image
        = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    FILE *out = std::fopen(path, "wb");
    if (!out) {
        XDestroyImage(image);
        return false;
    }
    // The maximum of 255 makes each channel one byte; the pixels follow row by row from the top,
    // without padding.
    std::fprintf(out, "P6\n%d %d\n255\n", attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Each cast keeps only the low byte of the shifted value: 0x336699 gives 0x33, 0x66,
            // 0x99.
            const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                          static_cast<unsigned char>(pixel >> 8), static_cast<unsigned char>(pixel)};
            std::fwrite(rgb, 1, 3, out);
        }
    }
    XDestroyImage(image);
    // Closing flushes what is still buffered, so a failure there also counts as a failed write.
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 8) {
        std::fprintf(stderr, "usage: %s OUTPUT.ppm X Y RED GREEN BLUE PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    // Packed as pixelAt returns it: 255 128 0 becomes 0xFF8000.
    const unsigned long wanted = (std::strtoul(argv[4], nullptr, 10) << 16) | (std::strtoul(argv[5], nullptr, 10) << 8)
        | std::strtoul(argv[6], nullptr, 10);

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "frame_shot: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    // Must precede the fork: the sync makes the server process the selection before the child can
    // map a window, so its MapNotify is not missed.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[7], argv + 7);
        // Reached only if execvp fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }

    Window window = 0;
    while (!window) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root)
            window = event.xmap.window;
    }
    while (pixelAt(display, window, x, y) != wanted)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The watched pixel can match before the rest of the window is painted.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const bool written = writeWindow(display, window, argv[1]);

    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return written ? 0 : 1;
}

// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// Starts a program and measures the time to its first painted frame: from exec
// until a given pixel of its first mapped top-level window has a given colour
// on the X server. Prints the wall time, the CPU time the program spent until
// then (all its threads) and its peak resident memory at that moment. With
// --shot, it lets the frame settle for half a second instead and writes the
// whole window as a binary PPM image. The program is then ended at once.
//
// usage: startup_watcher [--shot OUTPUT.ppm] X Y RED GREEN BLUE PROGRAM [ARGUMENTS...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

double elapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// CPU time of every thread of `pid`, from the scheduler's nanosecond counters.
double cpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    if (DIR *dir = opendir(tasks.c_str())) {
        while (dirent *entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
            unsigned long long onCpu = 0;
            if (stat >> onCpu)
                total += double(onCpu) / 1e6;
        }
        closedir(dir);
    }
    return total;
}

long peakKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmHWM:" && status >> value)
            return value;
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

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
    std::fprintf(out, "P6\n%d %d\n255\n", attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                          static_cast<unsigned char>(pixel >> 8), static_cast<unsigned char>(pixel)};
            std::fwrite(rgb, 1, 3, out);
        }
    }
    XDestroyImage(image);
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const char *shot = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--shot") == 0) {
        shot = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc < 7) {
        std::fprintf(stderr, "usage: startup_watcher [--shot OUTPUT.ppm] X Y RED GREEN BLUE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const unsigned long wanted = (std::strtoul(argv[3], nullptr, 10) << 16) | (std::strtoul(argv[4], nullptr, 10) << 8)
        | std::strtoul(argv[5], nullptr, 10);

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_watcher: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[6], argv + 6);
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
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double wall = elapsedMs(started);
    const double cpu = cpuMs(child);
    const long peak = peakKib(child);
    bool written = true;
    if (shot) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        written = writeWindow(display, window, shot);
    }

    // A signal that none of them handles, so that each ends where it is:
    // the program would otherwise close its window and tear Qt down on
    // SIGTERM, which the floor does not, and a count under callgrind (which
    // still writes its counts on such an end) would include that.
    kill(child, SIGUSR1);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (!shot)
        std::printf("%.2f %.2f %ld\n", wall, cpu, peak);
    return written ? 0 : 1;
}

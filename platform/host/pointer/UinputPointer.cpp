/*
 * Makes a kernel virtual input device with a left button and two absolute axes sized to the
 * screen, then moves the pointer by writing absolute X and Y events followed by a sync report. The
 * object owns the device's file descriptor: open closes it when any setup step fails, and the
 * destructor destroys the device before closing it. position is only the last point written, since
 * nothing is read back.
 */
#include "platform/host/pointer/UinputPointer.h"

#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace platform::host {

namespace {

bool setUpAxis(int fd, unsigned code, int size) {
    uinput_abs_setup axis{};
    axis.code = static_cast<__u16>(code);
    axis.absinfo.minimum = 0;
    // A width of 1920 gives 0 to 1919; a size of 0 or 1 still gives 0 to 1, so the range is never
    // empty.
    axis.absinfo.maximum = std::max(size - 1, 1);
    return ioctl(fd, UI_SET_ABSBIT, code) == 0 && ioctl(fd, UI_ABS_SETUP, &axis) == 0;
}

bool send(int fd, unsigned short type, unsigned short code, int value) {
    input_event event{};
    event.type = type;
    event.code = code;
    event.value = value;
    // True only when the whole event was written; with O_NONBLOCK a full queue fails the write at
    // once instead of waiting.
    return ::write(fd, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
}

}  // namespace

std::unique_ptr<UinputPointer> UinputPointer::open(int screenWidth, int screenHeight,
                                                   const std::filesystem::path& device) {
    const int fd = ::open(device.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    uinput_setup setup{};
    setup.id.bustype = BUS_VIRTUAL;
    // setup was zeroed, so copying one byte less than the size leaves the name terminated.
    std::strncpy(setup.name, "Korvane pointer", UINPUT_MAX_NAME_SIZE - 1);
    // A button makes it a pointer, not a joystick, to the input stack.
    const bool made = ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0 && ioctl(fd, UI_SET_KEYBIT, BTN_LEFT) == 0 &&
                      ioctl(fd, UI_SET_EVBIT, EV_ABS) == 0 && setUpAxis(fd, ABS_X, screenWidth) &&
                      setUpAxis(fd, ABS_Y, screenHeight) && ioctl(fd, UI_DEV_SETUP, &setup) == 0 &&
                      ioctl(fd, UI_DEV_CREATE) == 0;
    // The chain stops at the first failing call; the bits must be set before UI_DEV_SETUP, and
    // setup before UI_DEV_CREATE.
    if (!made) {
        ::close(fd);
        return nullptr;
    }
    // A 1920 by 1080 screen starts at (960, 540).
    return std::unique_ptr<UinputPointer>(new UinputPointer(fd, {screenWidth / 2, screenHeight / 2}));
}

UinputPointer::~UinputPointer() {
    ioctl(fd_, UI_DEV_DESTROY);
    ::close(fd_);
}

bool UinputPointer::moveTo(int x, int y) {
    // Any failed write leaves position_ as it was, though an X already written may have moved the
    // pointer.
    if (!(send(fd_, EV_ABS, ABS_X, x) && send(fd_, EV_ABS, ABS_Y, y) && send(fd_, EV_SYN, SYN_REPORT, 0))) return false;
    position_ = {x, y};
    return true;
}

}  // namespace platform::host

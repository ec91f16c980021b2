/*
 * Opens the device named in the environment without blocking, makes its line raw, then sends bytes
 * by waiting for room before each write. The descriptor stays non-blocking, so the wait in poll,
 * not the write itself, is what limits a stalled device.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/run_time_error.h"

namespace kl {

namespace {

speed_t speedOf(long baud) {
  static const std::map<long, speed_t> speeds = {{300, B300},       {1200, B1200},    {2400, B2400},   {4800, B4800},
                                                 {9600, B9600},     {19200, B19200},  {38400, B38400}, {57600, B57600},
                                                 {115200, B115200}, {230400, B230400}};
  auto it = speeds.find(baud);
  if (it == speeds.end()) throw RunTimeError(kDeviceUnavailable, "unsupported serial speed " + std::to_string(baud));
  return it->second;
}

void configure(int fd, const char* speedText) {
  termios t{};
  // Starting from the device's current settings is what keeps its speed when no speed text is
  // given.
  if (tcgetattr(fd, &t) != 0) throw RunTimeError(kDeviceUnavailable, "not a serial device");
  cfmakeraw(&t);
  t.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  if (speedText && *speedText) {
    // Text that does not start with a number parses as 0, which is not in the table and so throws.
    speed_t speed = speedOf(std::strtol(speedText, nullptr, 10));
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
  }
  if (tcsetattr(fd, TCSANOW, &t) != 0) throw RunTimeError(kDeviceUnavailable, "serial settings refused");
}

}  // namespace

SerialPort::SerialPort(int port) {
  std::string name = "KL_COM" + std::to_string(port);
  const char* device = std::getenv(name.c_str());
  if (!device || !*device) throw RunTimeError(kDeviceUnavailable, name + " is not set");
  fd_ = ::open(device, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // A missing device is reported as 76, not 53.
  if (fd_ < 0) throw RunTimeError(errorCodeFromErrno(errno, errno == ENOENT), device);
  // The destructor does not run when a constructor throws, so the descriptor must be closed here.
  try {
    configure(fd_, std::getenv((name + "_SPEED").c_str()));
  } catch (...) {
    ::close(fd_);
    throw;
  }
}

SerialPort::~SerialPort() {
  if (fd_ >= 0) ::close(fd_);
}

void SerialPort::write(std::string_view bytes) {
  while (!bytes.empty()) {
    pollfd p{fd_, POLLOUT, 0};
    // The timeout starts anew on each pass, so it bounds one wait; 0 means it ran out.
    int ready = ::poll(&p, 1, kSerialWriteTimeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
      throw RunTimeError(kDeviceIoError, "serial port does not take the bytes");
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) throw RunTimeError(kDeviceIoError, "serial write failed");
    // A write may take only part: if 60 of 100 bytes go, the next pass sends the remaining 40.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace kl

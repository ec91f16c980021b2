#pragma once
// A serial port, "COM1" or "COM2", as an output byte stream to a modem. KL_COM1 / KL_COM2
// name the device (/dev/ttyS0, /dev/ttyUSB0, a pseudo-terminal); KL_COM1_SPEED /
// KL_COM2_SPEED set its speed in baud, else the device keeps its own. The line is raw, no
// parity, 8 data bits, and modem control lines are ignored, so that a port with nothing
// attached neither hangs the open nor the writes: a write that cannot finish in time fails.
#include <string_view>

namespace kl {

class SerialPort {
 public:
  // Opens COM<port>; throws RunTimeError (68 when the variable is unset, else the
  // device's error) when it cannot.
  explicit SerialPort(int port);
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // All the bytes, or RunTimeError 57 when the device refuses them or takes longer than
  // the write timeout.
  void write(std::string_view bytes);

 private:
  int fd_ = -1;
};

// How long a write may wait for the device to take bytes.
inline constexpr int kSerialWriteTimeoutMs = 2000;

}  // namespace kl

#pragma once
// The last resort for run-time failures that nothing else handles: a full disk or a file
// held elsewhere ends the program after a key; every other failure resets the system,
// restarting it through the launcher so that the same user is logged in again.
#include <functional>
#include <string>
#include <string_view>

namespace kl {

struct SystemState;

// Starts the launcher in place of this program. Injected so that the program can first
// hand the terminal back, and tests can watch it.
using RestartLauncher = std::function<void()>;

enum class FailureClass { DiskFull, FileInUse, Memory, DriveFault, Other };

FailureClass failureClass(int runTimeError);
// The run-time error a failure stands for: its own number, 7 for memory, 14 for a string
// too long, 51 for anything the program did not expect.
int runTimeErrorOf(const std::exception& failure);

void fatalErrorHandler(SystemState& state, int runTimeError, const RestartLauncher& restart);
// Shows the message, writes the reset block into KL.C0 and restarts.
void resetSystem(SystemState& state, std::string_view message, const RestartLauncher& restart);

// Runs the body with every failure that escapes it handed to the handler.
void runWithFatalErrorHandler(SystemState& state, const std::function<void()>& body, const RestartLauncher& restart);

}  // namespace kl

#pragma once
// The screen of "Backup Data" and "Restore Data": the box over rows 8 to 14 in which both
// ask for the drive and each volume, and the error box below it.
#include <optional>
#include <string>
#include <vector>

namespace kl {

struct SystemState;

// The texts of the action's message block, line n (1-based); a missing line is empty.
class ActionTexts {
 public:
  explicit ActionTexts(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  const std::string& operator[](int n) const;

 private:
  std::vector<std::string> lines_;
  std::string none_;
};

struct DrivePrompt {
  std::string caption;
  int captionColumn;
  std::string hint;
  int hintColumn;
  int letterColumn;
  std::string letter;  // shown at first
};

// The box and the prompt for the drive letter, until a letter A to Z (upper-cased) or Esc.
std::optional<char> promptForDrive(SystemState& state, const DrivePrompt& prompt);

void centreOnRow(SystemState& state, int row, const std::string& text);
// Rows 12 and 13 of the box blanked.
void clearVolumeRows(SystemState& state);
// Waits for any key, beeping every 2 seconds.
void waitWithBeeps(SystemState& state);
// Beeps, shows the question on row 12 and waits for one of its answers: true for the
// first (abandon).
bool askToAbandon(SystemState& state, const std::string& question, const std::string& abandon, const std::string& goOn);
// The error box over rows 17 to 19; waitForKey: the key that closed it, else it stays
// a second. The screen under it is put back either way.
std::string showVolumeError(SystemState& state, const std::string& text, bool waitForKey);

}  // namespace kl

#pragma once
// The lists of the printer and paper set-up, with the highlight on the value in force,
// and the screen as the dialog found it (or chose to keep it) to put back between them.
#include <string>
#include <vector>

#include "main/text/choice_list.h"

namespace kl {

struct SystemState;

struct ListPlace {
  int topRow;
  int column;
  BoxAlign align;
};

class SettingLists {
 public:
  // Remembers rows 4 to 22 as they are.
  explicit SettingLists(SystemState& state);

  // The item chosen, 1..n, or n + 1 after Esc.
  int choose(const std::vector<std::string>& items, ListPlace place, int current);
  // As choose, with Esc taken as the item onEscape.
  int chooseOr(const std::vector<std::string>& items, ListPlace place, int current, int onEscape);

  // Puts the remembered rows back; keepScreen remembers them as they are now.
  void restore();
  void keepScreen();

 private:
  SystemState& state_;
  std::string saved_;
};

}  // namespace kl

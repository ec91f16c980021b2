/*
 * Checks the handlers that formScreenAction, lastOutputAction and packAction build around a
 * callback. Each test passes in a lambda that records its calls, runs the returned handler with a
 * hand-made menu item, and compares the records. The item's argument supplies the title and its
 * link the form or file name.
 */
#include "main/shell/subsystem_actions.h"

#include <gtest/gtest.h>

#include "main/console/message_file.h"
#include "main/shell/menu_records.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

MenuItem linkedItem(const std::string& argument, const std::string& link) {
  MenuItem item;
  item.argument = argument;
  item.link = link;
  return item;
}

// A link is eight bytes wide. The count constructor is needed because a plain literal would end at
// its first zero byte.
const std::string kNoLink(8, '\0');

// The entry screen is called until it leaves the pending action at None, with its texts
// loaded and the item's argument as the title.
TEST(SubsystemActions, TheEntryScreenIsCalledUntilItIsDone) {
  testing::HeadlessSystem s;
  s.dir.write("KL.MSG", std::string(kEntryScreenBlock, ' ') + "entry text\r\n");
  std::vector<std::string> calls;
  EntryScreen screen = [&](SystemState& state, const std::string& form, bool browse) {
    EXPECT_EQ(state.pendingAction, PendingAction::None) << "set before each call";
    calls.push_back(form + (browse ? " browse " : " entry ") + state.currentTitle + " " + state.messages.at(0));
    // The first two calls ask for another and the third leaves None, which gives the three equal
    // records expected below. Without the reset before each call, CallAgain would still be set
    // after the third and the loop would go on.
    if (calls.size() < 3) state.pendingAction = PendingAction::CallAgain;
  };
  formScreenAction(screen, true)(s.state, linkedItem("Customers           ", "CUSTOMER"));
  EXPECT_EQ(calls, std::vector<std::string>(3, "CUSTOMER browse Customers            entry text"));
  EXPECT_EQ(s.state.currentTitle, "");

  calls.clear();
  formScreenAction(screen, false)(s.state, linkedItem("Lost", kNoLink));
  EXPECT_TRUE(calls.empty()) << "a form that was not found runs nothing";
}

TEST(SubsystemActions, LastOutputShowsTheProcedureOutputFileOfThisTerminal) {
  testing::HeadlessSystem s;
  std::vector<std::string> shown;
  ActionHandler handler = lastOutputAction(
      [&](SystemState&, const std::string& file, const std::string& title) { shown.push_back(file + " " + title); });
  // The blanks that fill the link to eight characters are dropped before the extension is added,
  // giving MONTH.R1.
  handler(s.state, linkedItem("Month End", std::string("MONTH") + std::string(3, ' ')));
  handler(s.state, linkedItem("Lost", kNoLink));
  EXPECT_EQ(shown, std::vector<std::string>{"MONTH.R1 Month End"});
}

TEST(SubsystemActions, PackNamesTheFormInQuotes) {
  testing::HeadlessSystem s;
  std::vector<std::string> packed;
  packAction([&](SystemState& state, const std::string& form) { packed.push_back(form + " " + state.currentTitle); })(
      s.state, linkedItem("Customers           ", "CUSTOMER"));
  EXPECT_EQ(packed, std::vector<std::string>{"CUSTOMER \"Customers\""});
}

}  // namespace
}  // namespace kl

// KL.OVL: the main program. It starts up, logs the user in and runs the menu loop; a
// failure that nothing else handles ends in the fatal-error handler.
#include <cstdio>
#include <exception>
#include <string>

#include "main/admin/backup_data.h"
#include "main/admin/file_name_listing.h"
#include "main/admin/import_menu.h"
#include "main/admin/option_dialogs.h"
#include "main/admin/paper_dialog.h"
#include "main/admin/printer_dialog.h"
#include "main/admin/restore_data.h"
#include "main/admin/vat_rates_dialog.h"
#include "main/console/system_state.h"
#include "main/entry/entry_services.h"
#include "main/entry/settings_editors.h"
#include "main/procedures/interpreter_session.h"
#include "main/report/output_viewer.h"
#include "main/shell/main_loop.h"
#include "main/shell/procedure_run.h"
#include "main/shell/rebuild_directories.h"
#include "main/shell/screen_storage_report.h"
#include "main/shell/subsystem_actions.h"
#include "main/shell/terminal_settings.h"
#include "main/startup/fatal_errors.h"
#include "main/startup/program_exit.h"
#include "main/startup/startup.h"
#include "main/storage/auto_pack.h"
#include "main/storage/form_storage.h"
#include "main/storage/pack_form.h"
#include "main/storage/recover_interrupted_work.h"
#include "platform/machine.h"
#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"
#include "platform/tty_terminal.h"

namespace {

// The actions of the subsystems above the shell. A subsystem still missing here leaves its
// items doing nothing.
kl::MainLoopServices menuLoopServices(kl::FormStorage& storage) {
  namespace action = kl::action;
  // The actions hold the storage by reference, so it must outlive the returned services. The
  // viewer and the number editors are captured by value and stay valid after this function
  // returns.
  kl::MainLoopServices services;
  kl::ActionTable& actions = services.actions;
  kl::OutputViewer viewer = kl::outputViewer();
  // The entry services are built at each opening, because the system state arrives only with the
  // call.
  kl::EntryScreen entry = [&storage](kl::SystemState& state, const std::string& form, bool browse) {
    kl::openEntryScreen(state, storage, form, browse, kl::entryServices(state, storage));
  };
  actions.add(action::DataEntry, kl::formScreenAction(entry, false));
  actions.add(action::DataBrowse, kl::formScreenAction(entry, true));
  kl::InterpreterParts parts;
  // Procedures show their output through the same viewer as the last-output, file-name and import
  // actions.
  parts.viewer = viewer;
  actions.add(action::RunProcedure, kl::procedureAction(kl::procedureServices(storage, parts)));
  actions.add(action::LastOutput, kl::lastOutputAction(viewer));
  // The menu supplies the form's name; the title passed to the packing is the one current in the
  // state when the action runs.
  actions.add(action::Pack, kl::packAction([&storage](kl::SystemState& state, const std::string& form) {
                kl::packForm(storage, form, state.currentTitle);
              }));
  actions.add(action::AutoPack, [&storage](kl::SystemState&, const kl::MenuItem&) { kl::autoPack(storage); });
  actions.add(action::ListFileNames,
              [viewer](kl::SystemState& state, const kl::MenuItem&) { kl::listFileNames(state, viewer); });
  actions.add(action::RebuildDirectories,
              [&storage](kl::SystemState& state, const kl::MenuItem&) { kl::rebuildDirectories(state, storage); });
  kl::NumberEditors numbers = kl::settingsNumberEditors();
  // The paper dialog also needs the number editors, so a lambda binds them; the other three
  // screens are passed as they are.
  kl::SettingsScreens settings{.printer = kl::printerDialog,
                               .paper = [numbers](kl::SystemState& state) { kl::paperDialog(state, numbers); },
                               .options = kl::terminalOptionsDialog,
                               .commonItems = kl::commonItemsDialog};
  actions.add(action::ConfigureTerminal,
              [settings](kl::SystemState& state, const kl::MenuItem&) { kl::configureTerminal(state, settings); });
  actions.add(action::AlterVatRates,
              [numbers](kl::SystemState& state, const kl::MenuItem&) { kl::vatRatesDialog(state, numbers); });
  actions.add(action::BackupData, [](kl::SystemState& state, const kl::MenuItem&) { kl::backupData(state); });
  actions.add(action::RestoreData,
              [&storage](kl::SystemState& state, const kl::MenuItem&) { kl::restoreData(state, storage); });
  actions.add(action::Import, [&storage, viewer](kl::SystemState& state, const kl::MenuItem&) {
    kl::importMenu(state, storage, viewer);
  });
  // This recovery is handed over with the services for the menu loop, whereas recoverMenuPack is
  // given to startUp in main.
  services.recoverInterruptedWork = [&storage](kl::SystemState&) { kl::recoverInterruptedWork(storage); };
  return services;
}

}  // namespace

// Returns 0 after a normal end or when the user leaves on the terminal request, and 1 with a
// message on the error stream when a failure text was kept.
int main() {
  kl::PosixFileSystem files;
  // Both results are declared outside the try block because they are read after the terminal and
  // the state have been destroyed.
  bool restart = false;
  std::string failure;
  try {
    // The order of these declarations matters: each later object may refer to earlier ones, and
    // they are destroyed in reverse, so the services go before the storage and the terminal goes
    // last.
    kl::TtyTerminal terminal;
    kl::SystemState state(terminal, files);
    // One form storage for the run: its index cursor and open forms are shared by every
    // part that reads or writes records.
    kl::ScreenStorageReport report(state);
    kl::FormStorage storage(files, report);
    kl::MainLoopServices services = menuLoopServices(storage);
    // exitProgram runs only when the loop ended with Exit. Other ends are simply returned to the
    // code that called the loop.
    kl::MainLoop loop = [&services](kl::SystemState& s) {
      kl::LoopEnd end = kl::mainLoop(s, services);
      if (end == kl::LoopEnd::Exit) kl::exitProgram(s);
      return end;
    };
    // The restart callback just sets a flag. Replacing the program at this point would skip the
    // destructors of the objects in this block, the terminal's among them.
    kl::runWithFatalErrorHandler(
        state, [&] { kl::startUp(state, loop, [&storage](kl::SystemState&) { kl::recoverMenuPack(storage); }); },
        [&restart] { restart = true; });
  } catch (const kl::TerminalLeft&) {
    return 0;  // the user left on the request to enlarge the terminal
  } catch (const std::exception& e) {
    // The text is copied because the exception ends with this handler. Printing waits until the
    // end of main, and the terminal object is already gone by then.
    failure = e.what();
  }
  // The terminal is ours no more: the launcher takes it over as it found it.
  if (restart) {
    // This lies outside the first try block, so it needs its own handler: a RunTimeError from the
    // replacement becomes the failure reported below.
    try {
      kl::replaceProgram(files.hostPath("KL"), {"KL"});
    } catch (const kl::RunTimeError& e) {
      failure = e.what();
    }
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "KL.OVL: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}

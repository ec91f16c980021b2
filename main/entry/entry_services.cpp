/*
 * Bundles record search and dialling into two callbacks bound to one system state and storage.
 */
#include "main/entry/entry_services.h"

#include <memory>

#include "main/entry/auto_dial.h"
#include "main/entry/record_search.h"

namespace kl {

EntryServices entryServices(SystemState& state, FormStorage& storage) {
  // Copies of the callback share this one object, so repeated searches work on the same instance.
  auto search = std::make_shared<RecordSearch>(state, storage);
  EntryServices services;
  services.search = [search](FieldLoop& loop, char viewedStatus, bool firstSearch) {
    return search->searchRecords(loop, viewedStatus, firstSearch);
  };
  services.dial = [&state](FieldLoop& loop, bool pulse) { dialField(state, loop, pulse); };
  return services;
}

}  // namespace kl

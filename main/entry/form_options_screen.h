#pragma once
// F12 on a form screen: the form's four options switched between Y and N in a list, and
// written back to the definition and the prepared image when they changed.
namespace kl {

struct FormDefinition;
struct SystemState;

void editFormOptions(SystemState& state, FormDefinition& form);

}  // namespace kl

#pragma once
// The LOOKUP references of a form a FOR loop opens, checked as the loop loads it: the
// first that cannot be resolved is named on the message line, and the run goes on.
#include <optional>
#include <string>

namespace kl {

struct FormDefinition;
struct FormStorage;

// The message for the first reference that cannot be resolved, the checks made in this
// order: the relationship, RELATION.DAT, the secondary form, the owner's key field, the
// secondary form's definition, its key field, the looked-up field. Nothing when all can.
std::optional<std::string> loopLookupProblem(FormStorage& storage, const FormDefinition& form);

}  // namespace kl

#include "tools/kldesign/standard_error_report.h"

#include "platform/code_page.h"

namespace kl::design {

StandardErrorReport::StandardErrorReport(std::ostream& out) : out_(out) {}

void StandardErrorReport::inconsistentIndex(std::string_view indexFile) {
  out_ << "kldesign: inconsistent index file " << toUtf8(indexFile) << "\n";
  out_.flush();
  ++inconsistentIndexes_;
}

}  // namespace kl::design

#pragma once
// kldesign export DIR FORM [--format csv|dbf] [--index FIELD] [--deleted] [--no-header]
// [-o FILE]: a form's records as UTF-8 CSV or a dBASE III table.
namespace kl::design {

int exportCommand(int argc, char** argv);

}  // namespace kl::design

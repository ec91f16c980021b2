#pragma once
// An environment variable set (or unset) for one test and put back afterwards.
#include <cstdlib>
#include <string>

namespace kl::testing {

class EnvironmentSetting {
 public:
  // value nullptr unsets the variable.
  EnvironmentSetting(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old, hadValue_ = true;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvironmentSetting() {
    if (hadValue_)
      ::setenv(name_.c_str(), saved_.c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  EnvironmentSetting(const EnvironmentSetting&) = delete;
  EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

 private:
  std::string name_;
  std::string saved_;
  bool hadValue_ = false;
};

}  // namespace kl::testing

// Sets an environment variable for as long as the object lives, then puts back what was there
// before (or removes it). Windows' C library spells the calls differently.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace qnb_test {

inline void set_environment(const std::string& name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    setenv(name.c_str(), value.c_str(), 1);
#endif
}

inline void unset_environment(const std::string& name) {
#ifdef _WIN32
    _putenv_s(name.c_str(), "");  // an empty value removes the variable there
#else
    unsetenv(name.c_str());
#endif
}

class EnvironmentOverride {
public:
    EnvironmentOverride(std::string name, const std::string& value) : name_(std::move(name)) {
        if (const char* before = std::getenv(name_.c_str())) before_ = before;
        set_environment(name_, value);
    }
    ~EnvironmentOverride() {
        if (before_) {
            set_environment(name_, *before_);
        } else {
            unset_environment(name_);
        }
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    std::string name_;
    std::optional<std::string> before_;
};

}  // namespace qnb_test

#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable, or removes it for a null value, and puts
// the old value back when it goes.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name(name)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        set(value);
    }
    ~ScopedEnvironment() { set(previous ? previous->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Windows' C library has neither setenv nor unsetenv; an empty value
    // removes a variable there, so an empty one cannot be set.
    void set(const char* value) const
    {
#ifdef _WIN32
        _putenv_s(name, value ? value : "");
#else
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
#endif
    }

    const char* name;
    std::optional<std::string> previous;
};

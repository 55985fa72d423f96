// Shared libraries opened when first needed instead of at start: a run that plays no sound or
// fetches nothing never maps them, nor the dozens of libraries they bring with them.
#pragma once

#include <initializer_list>
#include <string>

namespace pf {

// A library opened by the first of its file names that loads, kept open for the rest of the
// process, and the functions taken from it. Any thread may use one; it is not copied.
class Library {
  public:
    // Opens at once; ok() tells whether it did and whether every function() so far was found.
    explicit Library(std::initializer_list<const char*> names);
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The function called name, as a pointer of type F; null, and ok() false, when it is not
    // there.
    template <class F>
    F function(const char* name) {
        return reinterpret_cast<F>(symbol(name));
    }
    bool ok() const { return error_.empty(); }
    // Why the library or one of its functions is missing; empty when ok().
    const std::string& error() const { return error_; }

  private:
    void* symbol(const char* name);
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace pf

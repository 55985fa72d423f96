// Opening libraries with the system's loader. Not through SDL: SDL keeps an error text per
// thread, which the threads that open these would then have to free.
#include "platform/library.h"

#include <dlfcn.h>

namespace pf {

Library::Library(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        handle_ = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
        if (handle_) {
            error_.clear();
            return;
        }
        if (!error_.empty()) error_ += "; ";
        const char* why = dlerror();
        error_ += why ? why : name;
    }
    if (error_.empty()) error_ = "no file name to open";
}

void* Library::symbol(const char* name) {
    if (!handle_) return nullptr;
    dlerror();
    void* f = dlsym(handle_, name);
    if (!f && error_.empty()) {
        const char* why = dlerror();
        error_ = std::string(name) + " is missing" + (why ? std::string(": ") + why : "");
    }
    return f;
}

}  // namespace pf

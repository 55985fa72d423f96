// The desktop's page opener: xdg-open, started without a shell.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/log.h"
#include "platform/page_opener.h"

extern char** environ;

namespace pf {

void openPageOnDesktop(const std::string& url) {
    if (!isWebUrl(url)) {
        pf::log("bridge: not an http(s) URL, not opened: %s", url.c_str());
        return;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ);
    if (rc != 0) {
        pf::log("bridge: cannot start xdg-open: %s", std::strerror(rc));
        return;
    }
    // The browser may take its time; reap the child off the main thread so no zombie stays.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace pf

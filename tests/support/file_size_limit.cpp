/*
 * Forks so that the file-size limit and the ignored SIGXFSZ apply only to the child, while the
 * parent waits and passes on its exit code.
 */
#include "support/file_size_limit.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int runWithFileSizeLimit(qint64 limitBytes, const std::function<int()>& action) {
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(limitBytes), static_cast<rlim_t>(limitBytes)};
        // Exit code 100 means the limit could not be set and 102 that action threw; _exit skips
        // the exit handlers copied from the parent.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(100);
        int code = 101;
        try {
            code = action();
        } catch (...) {
            code = 102;
        }
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

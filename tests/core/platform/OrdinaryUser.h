// A step run as an ordinary user, who may not write what the permission bits
// forbid. Tests run as root in CI: there the step runs in a child process
// that has given root up for the user "nobody", and its answer comes back
// through a pipe. Run as anyone else, the step runs here, as that user.
#pragma once

#ifndef _WIN32

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

struct OrdinaryUser {
    uid_t uid;
    gid_t gid;
};

// Whom the step runs as: nobody when the tests run as root, else the user
// they run as. Files and folders the step is to own are given to this user.
inline OrdinaryUser TheOrdinaryUser() {
    if (::geteuid() != 0) return {::geteuid(), ::getegid()};
    const passwd *nobody = ::getpwnam("nobody");
    return nobody ? OrdinaryUser{nobody->pw_uid, nobody->pw_gid} : OrdinaryUser{65534, 65534};
}

// step's answer; nothing when the child could not become the user or did not
// end normally.
inline std::optional<std::string> RunAsOrdinaryUser(const std::function<std::string()> &step) {
    if (::geteuid() != 0) return step();
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const OrdinaryUser user = TheOrdinaryUser();
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        ::close(fds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) ::_exit(1);
        const std::string answer = step();
        for (std::size_t done = 0; done < answer.size();) {
            const ssize_t n = ::write(fds[1], answer.data() + done, answer.size() - done);
            if (n <= 0) ::_exit(1);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string answer;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return answer;
}

#endif

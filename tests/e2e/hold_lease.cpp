// hold_lease FILE: holds a read lease on FILE, so that whoever opens it for writing waits
// until the lease is given up, which makes a run that reaches FILE last as long as a test
// needs. Prints "held" once the lease is held and "broken" when an open for writing has
// begun; gives the lease up when a line arrives on standard input, when standard input
// ends, or after 30 seconds, whichever comes first. Exit status 0, or 1 when the lease
// cannot be had (file leases need the file's owner and a local file system).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hold_lease FILE\n");
        return 2;
    }
    sigset_t io;
    sigemptyset(&io);
    sigaddset(&io, SIGIO);
    sigprocmask(SIG_BLOCK, &io, nullptr);
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fcntl(fd, F_SETLEASE, F_RDLCK) != 0) {
        std::perror("hold_lease");
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    const timespec patience{30, 0};
    if (sigtimedwait(&io, nullptr, &patience) == SIGIO) {
        std::printf("broken\n");
        std::fflush(stdout);
        pollfd input{STDIN_FILENO, POLLIN, 0};
        ::poll(&input, 1, 30000);
    }
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    ::close(fd);
    return 0;
}

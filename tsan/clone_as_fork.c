// Preloaded into every process of a ThreadSanitizer run.
//
// Qt's QProcess starts children with clone(CLONE_VM | CLONE_VFORK): the child borrows the
// parent's memory until it calls exec. ThreadSanitizer cannot follow that: its fork handling
// then runs on the parent's own state, and the parent's next thread start dies with
// "starting new threads after multi-threaded fork is not supported". Turning off the check
// (die_after_fork=0) would only hide that the parent is no longer checked.
//
// This turns such a clone into an ordinary fork, which the sanitizer handles, and runs the
// child function there. QProcess learns about exec failures through a pipe, not through the
// shared memory, so a forked child reports them the same way.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sched.h>
#include <stdarg.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#ifndef CLONE_PIDFD
#define CLONE_PIDFD 0x00001000
#endif

typedef int (*CloneFunction)(int (*)(void *), void *, int, void *, ...);
typedef pid_t (*ForkFunction)(void);

int clone(int (*fn)(void *), void *stack, int flags, void *arg, ...)
{
    va_list rest;
    va_start(rest, arg);
    pid_t *parentTid = va_arg(rest, pid_t *);
    void *tls = va_arg(rest, void *);
    pid_t *childTid = va_arg(rest, pid_t *);
    va_end(rest);

    const int vforkLike = CLONE_VM | CLONE_VFORK;
    if ((flags & vforkLike) == vforkLike && !(flags & CLONE_THREAD)) {
        // The next fork is the sanitizer's interceptor, which keeps its state sound.
        const ForkFunction nextFork = (ForkFunction)dlsym(RTLD_NEXT, "fork");
        const pid_t pid = nextFork();
        if (pid == 0)
            _exit(fn(arg));
        if (pid > 0 && (flags & CLONE_PIDFD) && parentTid)
            *(int *)parentTid = (int)syscall(SYS_pidfd_open, pid, 0);
        return pid;
    }
    const CloneFunction nextClone = (CloneFunction)dlsym(RTLD_NEXT, "clone");
    return nextClone(fn, stack, flags, arg, parentTid, tls, childTid);
}

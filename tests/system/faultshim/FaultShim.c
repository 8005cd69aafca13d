// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// A preload library for the fault-injection tests: it fails one chosen system call of a program with
// a chosen error, counting only the calls that touch one folder (a path in it, or a descriptor opened
// in it), so that a run is deterministic whatever else the program does.
//
//   QUORLIX_FAULT_DIR     the folder (absolute, no trailing "/")
//   QUORLIX_FAULT_CALL    openat (open, open64, openat, ...), write (write, copy_file_range into a
//                         descriptor of the folder), fdatasync, fsync, close, linkat,
//                         rename (rename, renameat, renameat2) or sync_file_range; several between
//                         commas ("close,rename") count the calls of each on one count
//   QUORLIX_FAULT_N       the counted call that fails, from 1
//   QUORLIX_FAULT_TIMES   how many counted calls fail from the Nth on (1 when not given)
//   QUORLIX_FAULT_ERRNO   the error it fails with (a number)
//   QUORLIX_FAULT_SIGNAL  instead of failing, the call raises this signal first and then runs
//   QUORLIX_FAULT_LOG     a file that gets a line for the call that was made to fail
//   QUORLIX_FAULT_NO_TMPFILE  when "1", unnamed temporary files (O_TMPFILE) are refused in the
//                         folder with EOPNOTSUPP, as on a file system without them (not counted)
//   QUORLIX_FAULT_NO_EXCHANGE  when "1", renameat2 with flags is refused in the folder with EINVAL,
//                         as on a file system that cannot trade or keep names (not counted)
//   QUORLIX_FAULT_LINK_NAME, QUORLIX_FAULT_LINK_TARGET
//                         instead of failing, the call first makes the path LINK_NAME a symbolic
//                         link to LINK_TARGET (whatever stood there goes) and then runs: a name
//                         swapped by someone else at that moment
//   QUORLIX_FAULT_MOVE_FROM, QUORLIX_FAULT_MOVE_TO
//                         instead of failing, the call first renames MOVE_FROM to MOVE_TO and then
//                         runs: a file moved onto a name by someone else at that moment
//   QUORLIX_FAULT_FREE_BYTES  fstatvfs of a descriptor in the folder reports this many bytes free
//                         (not counted)
//
// Besides the calls above, QUORLIX_FAULT_CALL may be stat (stat, lstat, fstatat and their 64-bit
// names), fallocate, unlink (unlink, unlinkat), or any, which counts every call the shim sees in the
// folder; or pthread_create, which counts every thread the program starts, wherever it works, and
// refuses the chosen one.
#define _GNU_SOURCE
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define MAX_FDS 65536

// Which descriptors were opened in the folder, and the counted calls so far: the programs open and
// count on several threads at once, so both are read and written atomically.
static unsigned char s_inFolder[MAX_FDS];
static long s_count;

static int fdInFolder(int fd)
{
    return fd >= 0 && fd < MAX_FDS && __atomic_load_n(&s_inFolder[fd], __ATOMIC_RELAXED);
}

static const char* env(const char* name)
{
    const char* value = getenv(name);
    return value && *value ? value : NULL;
}

static int pathInFolder(int dirfd, const char* path)
{
    const char* folder = env("QUORLIX_FAULT_DIR");
    if (!folder || !path)
        return 0;
    if (path[0] != '/')
        return fdInFolder(dirfd);
    const size_t length = strlen(folder);
    return strncmp(path, folder, length) == 0 && (path[length] == '\0' || path[length] == '/');
}


static void note(const char* call, long n)
{
    const char* log = env("QUORLIX_FAULT_LOG");
    if (!log)
        return;
    static int (*realOpen)(const char*, int, ...);
    static ssize_t (*realWrite)(int, const void*, size_t);
    static int (*realClose)(int);
    if (!realOpen) {
        realOpen = dlsym(RTLD_NEXT, "open");
        realWrite = dlsym(RTLD_NEXT, "write");
        realClose = dlsym(RTLD_NEXT, "close");
    }
    char line[128];
    const int size = snprintf(line, sizeof line, "%s %ld\n", call, n);
    const int fd = realOpen(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (realWrite(fd, line, (size_t)size) < 0) {
        }
        realClose(fd);
    }
}

// Whether QUORLIX_FAULT_CALL, one kind or several between commas, counts calls of kind.
static int counts(const char* call, const char* kind)
{
    const size_t length = strlen(kind);
    for (const char* at = call; at; at = strchr(at, ',') ? strchr(at, ',') + 1 : NULL) {
        if (strncmp(at, "any", 3) == 0 && (at[3] == ',' || at[3] == '\0'))
            return 1;
        if (strncmp(at, kind, length) == 0 && (at[length] == ',' || at[length] == '\0'))
            return 1;
    }
    return 0;
}

// True when this counted call of kind is the one to fail; errno is then set.
static int injectHere(const char* kind)
{
    const char* call = env("QUORLIX_FAULT_CALL");
    const char* n = env("QUORLIX_FAULT_N");
    if (!call || !n || !counts(call, kind))
        return 0;
    const long counted = __atomic_add_fetch(&s_count, 1, __ATOMIC_SEQ_CST);
    const char* times = env("QUORLIX_FAULT_TIMES");
    if (counted < atol(n) || counted >= atol(n) + (times ? atol(times) : 1))
        return 0;
    note(kind, counted);
    const char* linkName = env("QUORLIX_FAULT_LINK_NAME");
    const char* linkTarget = env("QUORLIX_FAULT_LINK_TARGET");
    if (linkName && linkTarget) {
        const int error = errno;
        int (*realUnlink)(const char*) = dlsym(RTLD_NEXT, "unlink");
        realUnlink(linkName);
        if (symlink(linkTarget, linkName) != 0)
            note("symlink failed", counted);
        errno = error;
        return 0;
    }
    const char* moveFrom = env("QUORLIX_FAULT_MOVE_FROM");
    const char* moveTo = env("QUORLIX_FAULT_MOVE_TO");
    if (moveFrom && moveTo) {
        const int error = errno;
        int (*realRename)(const char*, const char*) = dlsym(RTLD_NEXT, "rename");
        if (realRename(moveFrom, moveTo) != 0)
            note("move failed", counted);
        errno = error;
        return 0;
    }
    const char* signalNumber = env("QUORLIX_FAULT_SIGNAL");
    if (signalNumber) {
        raise(atoi(signalNumber));
        return 0;
    }
    const char* error = env("QUORLIX_FAULT_ERRNO");
    errno = error ? atoi(error) : EIO;
    return 1;
}

static void track(int fd, int inFolder)
{
    if (fd >= 0 && fd < MAX_FDS)
        __atomic_store_n(&s_inFolder[fd], (unsigned char)inFolder, __ATOMIC_RELAXED);
}

static int openCommon(const char* symbol, int dirfd, const char* path, int flags, mode_t mode)
{
    const int inFolder = pathInFolder(dirfd, path);
    if (inFolder) {
        if ((flags & O_TMPFILE) == O_TMPFILE && env("QUORLIX_FAULT_NO_TMPFILE")
            && strcmp(env("QUORLIX_FAULT_NO_TMPFILE"), "1") == 0) {
            errno = EOPNOTSUPP;
            return -1;
        }
        if (injectHere("openat"))
            return -1;
    }
    int fd;
    if (strcmp(symbol, "openat") == 0 || strcmp(symbol, "openat64") == 0) {
        int (*real)(int, const char*, int, ...) = dlsym(RTLD_NEXT, symbol);
        fd = real(dirfd, path, flags, mode);
    } else {
        int (*real)(const char*, int, ...) = dlsym(RTLD_NEXT, symbol);
        fd = real(path, flags, mode);
    }
    if (fd >= 0)
        track(fd, inFolder);
    return fd;
}

#define MODE_ARG(flags)                                        \
    mode_t mode = 0;                                           \
    if ((flags)&O_CREAT || ((flags)&O_TMPFILE) == O_TMPFILE) { \
        va_list args;                                          \
        va_start(args, flags);                                 \
        mode = (mode_t)va_arg(args, int);                      \
        va_end(args);                                          \
    }

int open(const char* path, int flags, ...)
{
    MODE_ARG(flags)
    return openCommon("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    MODE_ARG(flags)
    return openCommon("open64", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    MODE_ARG(flags)
    return openCommon("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    MODE_ARG(flags)
    return openCommon("openat64", dirfd, path, flags, mode);
}

int __open_2(const char* path, int flags)
{
    return openCommon("open", AT_FDCWD, path, flags, 0);
}

int __open64_2(const char* path, int flags)
{
    return openCommon("open64", AT_FDCWD, path, flags, 0);
}

ssize_t write(int fd, const void* data, size_t size)
{
    if (fdInFolder(fd) && injectHere("write"))
        return -1;
    ssize_t (*real)(int, const void*, size_t) = dlsym(RTLD_NEXT, "write");
    return real(fd, data, size);
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t size, unsigned int flags)
{
    if (fdInFolder(out) && injectHere("write"))
        return -1;
    ssize_t (*real)(int, off64_t*, int, off64_t*, size_t, unsigned int) = dlsym(RTLD_NEXT, "copy_file_range");
    return real(in, inOffset, out, outOffset, size, flags);
}

int fdatasync(int fd)
{
    if (fdInFolder(fd) && injectHere("fdatasync"))
        return -1;
    int (*real)(int) = dlsym(RTLD_NEXT, "fdatasync");
    return real(fd);
}

int fsync(int fd)
{
    if (fdInFolder(fd) && injectHere("fsync"))
        return -1;
    int (*real)(int) = dlsym(RTLD_NEXT, "fsync");
    return real(fd);
}

int close(int fd)
{
    const int inFolder = fdInFolder(fd);
    track(fd, 0);
    int (*real)(int) = dlsym(RTLD_NEXT, "close");
    if (inFolder && injectHere("close")) {
        // Linux releases the descriptor even when close reports an error.
        const int error = errno;
        real(fd);
        errno = error;
        return -1;
    }
    return real(fd);
}

int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags)
{
    if ((pathInFolder(olddirfd, oldpath) || pathInFolder(newdirfd, newpath)) && injectHere("linkat"))
        return -1;
    int (*real)(int, const char*, int, const char*, int) = dlsym(RTLD_NEXT, "linkat");
    return real(olddirfd, oldpath, newdirfd, newpath, flags);
}

int rename(const char* oldpath, const char* newpath)
{
    if ((pathInFolder(AT_FDCWD, oldpath) || pathInFolder(AT_FDCWD, newpath)) && injectHere("rename"))
        return -1;
    int (*real)(const char*, const char*) = dlsym(RTLD_NEXT, "rename");
    return real(oldpath, newpath);
}

int renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath)
{
    if ((pathInFolder(olddirfd, oldpath) || pathInFolder(newdirfd, newpath)) && injectHere("rename"))
        return -1;
    int (*real)(int, const char*, int, const char*) = dlsym(RTLD_NEXT, "renameat");
    return real(olddirfd, oldpath, newdirfd, newpath);
}

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned flags)
{
    const int inFolder = pathInFolder(olddirfd, oldpath) || pathInFolder(newdirfd, newpath);
    const char* noExchange = env("QUORLIX_FAULT_NO_EXCHANGE");
    if (inFolder && flags != 0 && noExchange && strcmp(noExchange, "1") == 0) {
        errno = EINVAL;
        return -1;
    }
    if (inFolder && injectHere("rename"))
        return -1;
    int (*real)(int, const char*, int, const char*, unsigned) = dlsym(RTLD_NEXT, "renameat2");
    return real(olddirfd, oldpath, newdirfd, newpath, flags);
}

int unlink(const char* path)
{
    if (pathInFolder(AT_FDCWD, path) && injectHere("unlink"))
        return -1;
    int (*real)(const char*) = dlsym(RTLD_NEXT, "unlink");
    return real(path);
}

int unlinkat(int dirfd, const char* path, int flags)
{
    if (pathInFolder(dirfd, path) && injectHere("unlink"))
        return -1;
    int (*real)(int, const char*, int) = dlsym(RTLD_NEXT, "unlinkat");
    return real(dirfd, path, flags);
}

int sync_file_range(int fd, off64_t offset, off64_t size, unsigned int flags)
{
    if (fdInFolder(fd) && injectHere("sync_file_range"))
        return -1;
    int (*real)(int, off64_t, off64_t, unsigned int) = dlsym(RTLD_NEXT, "sync_file_range");
    return real(fd, offset, size, flags);
}

// stat, stat64, lstat and lstat64: a path, counted as "stat".
#define PATH_STAT(name, type)                                      \
    int name(const char* path, type* details)                      \
    {                                                              \
        if (pathInFolder(AT_FDCWD, path) && injectHere("stat"))    \
            return -1;                                             \
        int (*real)(const char*, type*) = dlsym(RTLD_NEXT, #name); \
        return real(path, details);                                \
    }

PATH_STAT(stat, struct stat)
PATH_STAT(stat64, struct stat64)
PATH_STAT(lstat, struct stat)
PATH_STAT(lstat64, struct stat64)

int fstatat(int dirfd, const char* path, struct stat* details, int flags)
{
    if (pathInFolder(dirfd, path) && injectHere("stat"))
        return -1;
    int (*real)(int, const char*, struct stat*, int) = dlsym(RTLD_NEXT, "fstatat");
    return real(dirfd, path, details, flags);
}

int fstatat64(int dirfd, const char* path, struct stat64* details, int flags)
{
    if (pathInFolder(dirfd, path) && injectHere("stat"))
        return -1;
    int (*real)(int, const char*, struct stat64*, int) = dlsym(RTLD_NEXT, "fstatat64");
    return real(dirfd, path, details, flags);
}

int fallocate(int fd, int mode, off_t offset, off_t size)
{
    if (fdInFolder(fd) && injectHere("fallocate"))
        return -1;
    int (*real)(int, int, off_t, off_t) = dlsym(RTLD_NEXT, "fallocate");
    return real(fd, mode, offset, size);
}

int fallocate64(int fd, int mode, off64_t offset, off64_t size)
{
    if (fdInFolder(fd) && injectHere("fallocate"))
        return -1;
    int (*real)(int, int, off64_t, off64_t) = dlsym(RTLD_NEXT, "fallocate64");
    return real(fd, mode, offset, size);
}

static void reportFree(int fd, unsigned long blockSize, fsblkcnt_t* available)
{
    const char* free = env("QUORLIX_FAULT_FREE_BYTES");
    if (fdInFolder(fd) && free)
        *available = (fsblkcnt_t)(strtoull(free, NULL, 10) / blockSize);
}

int fstatvfs(int fd, struct statvfs* details)
{
    int (*real)(int, struct statvfs*) = dlsym(RTLD_NEXT, "fstatvfs");
    const int result = real(fd, details);
    if (result == 0)
        reportFree(fd, details->f_frsize, &details->f_bavail);
    return result;
}

int fstatvfs64(int fd, struct statvfs64* details)
{
    int (*real)(int, struct statvfs64*) = dlsym(RTLD_NEXT, "fstatvfs64");
    const int result = real(fd, details);
    if (result == 0)
        reportFree(fd, details->f_frsize, (fsblkcnt_t*)&details->f_bavail);
    return result;
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument)
{
    int (*real)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) = dlsym(RTLD_NEXT, "pthread_create");
    if (injectHere("pthread_create"))
        return errno;
    return real(thread, attributes, start, argument);
}

/*
 * Locates the game's data and settings folders, replaces files so that a crash leaves a whole
 * copy, sets damaged files aside, and keeps a second copy of the game out of the same home. The
 * folders derive from one process-wide home, set by SetHome or read from the environment on first
 * use. WriteFileAtomic writes and flushes a temporary beside the target, optionally keeps a
 * backup, renames, then flushes the folder; that order is what protects the old file. The home
 * lock lives in a file in the settings folder and lasts as long as its descriptor stays open.
 */
#include "engine/platform/Paths.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>

namespace engine {
namespace {
std::string g_home;
// Tells "not looked up yet" from "looked up and empty", since an empty home is a valid answer
// meaning the default folders.
bool g_homeSet = false;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
}

std::string HomeDir() {
    // The environment is read once at most. A SetHome call made earlier sets the flag too, so it
    // takes precedence over the variable.
    if (!g_homeSet) {
        g_homeSet = true;
        g_home = Env("WRAITHMOOR_HOME");
    }
    return g_home;
}

std::string Base(const char* xdg, const char* fallback) {
    std::string b = Env(xdg);
    // With XDG_DATA_HOME unset and HOME=/home/u, the base is /home/u/.local/share; the game's own
    // two folder levels are added after it.
    if (b.empty()) b = Env("HOME") + fallback;
    return b + "/Tallowby/Wraithmoor";
}
}  // namespace

void Paths::SetHome(const std::string& dir) {
    g_homeSet = true;
    g_home = dir;
}

std::string Paths::PersistentDataPath() {
    std::string home = HomeDir();
    std::string p = home.empty() ? Base("XDG_DATA_HOME", "/.local/share") : home + "/data";
    // The result is ignored here: the path is returned even if the folder could not be created,
    // and the caller's own file access then fails.
    MakeDirectories(p);
    return p;
}

std::string Paths::ConfigPath() {
    std::string home = HomeDir();
    std::string p = home.empty() ? Base("XDG_CONFIG_HOME", "/.config") : home + "/config";
    MakeDirectories(p);
    return p;
}

bool MakeDirectories(const std::string& dir) {
    std::error_code ec;
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code instead.
    std::filesystem::create_directories(dir, ec);
    return !ec;
}

bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error) {
    return WriteFileAtomic(path, data, error, AtomicWriteOptions{});
}

namespace {
// A second name for the current file: a hard link when the file system allows it, else a copy.
bool KeepBackup(const std::string& path, const std::string& backup) {
    // link() refuses an existing name, so an old backup has to go first. A backup that was not
    // there is fine.
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return false;
    if (::link(path.c_str(), backup.c_str()) == 0) return true;
    std::error_code ec;
    return std::filesystem::copy_file(path, backup, std::filesystem::copy_options::overwrite_existing, ec);
}
}  // namespace

namespace {
// Temporaries are named PATH.tmp-PID-N so two writers never share one.
std::string TemporaryName(const std::string& path) {
    // The process id separates processes and the counter separates threads and repeated writes:
    // the first temporary for a.json in process 812 is a.json.tmp-812-1.
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// The first write to a path in this process removes what killed writers left beside it.
void SweepTemporaries(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The lock covers only the set; the folder scan runs outside it.
        if (!swept.insert(path).second) return;
    }
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".tmp";
    std::error_code ec;
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    // Errors only end the scan: a sweep that fails must not stop the write that follows.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        bool stale = rest.empty();  // the single name of older builds
        if (rest.size() > 1 && rest[0] == '-') {
            // For "-812-3", strtol stops at the second dash and yields 812. Signal 0 delivers
            // nothing and only tests whether the process exists. Only ESRCH means it is gone;
            // EPERM means it runs under another user, so its file stays.
            const long pid = std::strtol(rest.c_str() + 1, nullptr, 10);
            stale = pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        }
        std::error_code rmEc;
        if (stale && it->is_regular_file(rmEc)) fs::remove(it->path(), rmEc);
    }
}
}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error,
                     const AtomicWriteOptions& options) {
    // Reads errno when called, so the error paths below save it before close and unlink can
    // overwrite it, and restore it just before calling this.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        return false;
    };
    SweepTemporaries(path);
    std::string tmp = TemporaryName(path);
    // Created beside the target because rename() is atomic only within one file system.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create a temporary file beside " + path);
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // write() may take only part of the data, so the loop advances by what was accepted; an
        // interrupted call is simply repeated.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            return fail("cannot write " + path);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Must come before the rename. Otherwise a power loss could leave the target name on a file
    // whose contents never reached the disk.
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot flush " + path);
    }
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot close " + path);
    }
    bool backedUp = false;
    // On a first write there is no old file, hence nothing to back up.
    if (!options.backupPath.empty() && ::access(path.c_str(), F_OK) == 0) {
        if (!KeepBackup(path, options.backupPath)) {
            int saved = errno;
            ::unlink(tmp.c_str());
            errno = saved;
            return fail("cannot keep a backup of " + path + " as " + options.backupPath);
        }
        backedUp = true;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        if (backedUp) ::unlink(options.backupPath.c_str());  // the old file is still in place
        errno = saved;
        return fail("cannot replace " + path);
    }
    // Make the rename itself durable.
    std::string dir = std::filesystem::path(path).parent_path().string();
    if (dir.empty()) dir.assign(1, '.');
    // By now the new file is in place, so a folder that cannot be opened or flushed does not turn
    // the write into a failure.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Dropped only after the folder flush, so the old copy outlives the moment the new name
    // becomes durable.
    if (backedUp) ::unlink(options.backupPath.c_str());
    return true;
}

std::string MoveAsideUnreadable(const std::string& path, std::string* error) {
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".unreadable-" + stamp;
    for (int i = 1; i < 10000; ++i) {
        // The first try has no counter and the second ends in "-2".
        const std::string aside = i == 1 ? base : base + "-" + std::to_string(i);
        // link() never replaces an existing name, unlike rename().
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        // The name is taken, perhaps by another file set aside in the same second; try the next
        // counter.
        if (errno == EEXIST) continue;
        if (errno == EPERM || errno == EXDEV || errno == ENOTSUP || errno == EOPNOTSUPP) {
            // No hard links here: check, then rename.
            if (::access(aside.c_str(), F_OK) == 0) continue;
            if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        }
        if (error) *error = std::strerror(errno);
        return {};
    }
    if (error) *error = "too many unreadable copies";
    return {};
}

namespace {
// The descriptor is the lock: -1 means not held. The file name records which home it belongs to,
// as SetHome may change the home later.
struct HomeLockState {
    int fd = -1;
    std::string file;
};
HomeLockState& HomeLockFile() {
    static HomeLockState s;
    return s;
}
}  // namespace

bool LockHome(std::string* why) {
    HomeLockState& s = HomeLockFile();
    const std::string file = Paths::ConfigPath() + "/instance.lock";
    if (s.fd >= 0 && s.file == file) return true;
    // A lock on a previous home is released before the new one is tried, so a failure below leaves
    // no lock held.
    UnlockHome();
    // Opened without O_TRUNC, because the file may still hold the process id of the running copy,
    // which is read below.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A read-only home cannot be shared for writing anyway; let the copy run.
        return true;
    }
    // LOCK_NB makes a taken lock fail at once instead of waiting for the other copy to quit.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // One byte is kept back so the zero-filled buffer stays terminated for strtol.
        char buf[32] = {};
        ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        ::close(fd);
        const long pid = n > 0 ? std::strtol(buf, nullptr, 10) : 0;
        if (why)
            *why = "another copy of the game" +
                   (pid > 0 ? " (pid " + std::to_string(pid) + ")" : std::string()) + " is using " +
                   Paths::ConfigPath();
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The id serves only the message another copy shows; failing to write it does not affect the
    // lock.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    s.fd = fd;
    s.file = file;
    return true;
}

void UnlockHome() {
    HomeLockState& s = HomeLockFile();
    if (s.fd >= 0) ::close(s.fd);  // closing drops the lock
    s.fd = -1;
    s.file.clear();
}

}  // namespace engine

#include "engine/platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {
std::string g_home;
bool g_homeSet = false;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
}

std::string HomeDir() {
    if (!g_homeSet) {
        g_homeSet = true;
        g_home = Env("WRAITHMOOR_HOME");
    }
    return g_home;
}

std::string Base(const char* xdg, const char* fallback) {
    std::string b = Env(xdg);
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
    std::filesystem::create_directories(dir, ec);
    return !ec;
}

bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error) {
    return WriteFileAtomic(path, data, error, AtomicWriteOptions{});
}

namespace {
// A second name for the current file: a hard link when the file system allows it, else a copy.
bool KeepBackup(const std::string& path, const std::string& backup) {
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return false;
    if (::link(path.c_str(), backup.c_str()) == 0) return true;
    std::error_code ec;
    return std::filesystem::copy_file(path, backup, std::filesystem::copy_options::overwrite_existing, ec);
}
}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error,
                     const AtomicWriteOptions& options) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        return false;
    };
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp);
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            return fail("cannot write " + tmp);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot flush " + tmp);
    }
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot close " + tmp);
    }
    bool backedUp = false;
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
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    if (backedUp) ::unlink(options.backupPath.c_str());
    return true;
}

}  // namespace engine

/*
 * Works out the XDG config, cache and runtime folders from the environment, falling back to the
 * home folder, and creates private folders with mkdir and stat. Failures come back as errno-based
 * error codes.
 */
#include "platform/linux/xdg_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tavimora::linux_platform {
namespace {

namespace fs = std::filesystem;

// The XDG base directory rules ignore relative paths.
std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An empty value also fails this test, so an empty variable counts as unset.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

fs::path HomeFolder() {
  if (auto home = AbsoluteFromEnvironment("HOME")) return *home;
  // Used when HOME is unset or relative: the password database entry of the real user.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  // The last resort, so ConfigHome then gives "/.config".
  return "/";
}

std::error_code LastError() {
  return {errno, std::generic_category()};
}

}  // namespace

fs::path ConfigHome() {
  if (auto config = AbsoluteFromEnvironment("XDG_CONFIG_HOME")) return *config;
  return HomeFolder() / ".config";
}

fs::path CacheHome() {
  if (auto cache = AbsoluteFromEnvironment("XDG_CACHE_HOME")) return *cache;
  return HomeFolder() / ".cache";
}

std::optional<fs::path> RuntimeDir() {
  return AbsoluteFromEnvironment("XDG_RUNTIME_DIR");
}

std::error_code MakePrivateFolders(const fs::path& folder) {
  fs::path partial;
  // lexically_normal drops "." and folds "..", and for an absolute path the first component "/"
  // makes partial absolute from the start.
  for (const auto& component : folder.lexically_normal()) {
    if (component.empty()) continue;  // the end of a path with a trailing slash
    partial /= component;
    // EEXIST passes even when the entry is a file; the stat below catches that only for the last
    // component.
    if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
    return LastError();
  }
  struct stat info {};
  // stat follows symlinks, so a symlink to a directory passes here, unlike the lstat in
  // MakeOwnedPrivateFolder.
  if (::stat(folder.c_str(), &info) != 0) return LastError();
  if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  return {};
}

std::error_code MakeOwnedPrivateFolder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return LastError();
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return LastError();
  if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  if (info.st_uid != getuid()) return std::make_error_code(std::errc::permission_denied);
  // chmod runs only when group or other bits are set: a 0755 folder becomes 0700, and a 0700 one
  // is left alone.
  if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return LastError();
  return {};
}

}  // namespace tavimora::linux_platform

/*
 * Finds the home root and a user's home through the registry and the disk. The root from
 * readHomeRoot is handed by the caller to settleHomeDirectory, which tries the account's profile
 * folder, falls back to the default folder, and shortens a result under the root to /home. Both
 * report failures to err and return false.
 */
#include "acctgen/home_directory.h"

#include <memory>
#include <optional>

#include "acctgen/text_case.h"
#include "platform/expand_environment.h"
#include "platform/registry.h"
#include "platform/system_messages.h"
#include "platform/windows_files.h"

namespace acctgen {
namespace {

constexpr const char* kMountKey = "SOFTWARE\\Cygnus Solutions\\Cygwin\\mounts v2\\/home";
constexpr const char* kProfileListKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\";
constexpr const char* kReadError = "read key value error\n";

// Reads a string value of key. Returns whether there is one.
bool readText(const platform::RegistryKey& key, const std::string& name, std::string* text) {
  platform::RegistryValue value;
  if (key.queryValue(name, &value) != platform::kErrorSuccess) return false;
  // Another type, such as a dword, counts as no value, and *text is left as it was.
  if (value.type != platform::kRegSz && value.type != platform::kRegExpandSz) return false;
  *text = platform::registryText(value);
  return true;
}


}  // namespace

bool readHomeRoot(std::string* root, std::ostream& err) {
  std::unique_ptr<platform::RegistryKey> key;
  const long status = platform::RegistryKey::open(platform::RegistryRoot::kLocalMachine, kMountKey, &key);
  if (status != platform::kErrorSuccess) {
    // The system may have no text for the code; the number is printed then.
    const std::optional<std::string> text = platform::systemErrorText(static_cast<unsigned long>(status));
    err << "Open Registry Error.\n" << (text ? *text : "error " + std::to_string(status)) << "\n";
    return false;
  }
  if (!readText(*key, "native", root)) {
    err << kReadError;
    return false;
  }
  return true;
}

bool settleHomeDirectory(const std::string& homeRoot, const std::string& sid, const std::string& windowsUser,
                         std::string* home, std::ostream& err) {
  std::string directory;
  if (!sid.empty()) {
    // An account that has never logged on has no profile; that is no error.
    std::unique_ptr<platform::RegistryKey> profile;
    if (platform::RegistryKey::open(platform::RegistryRoot::kLocalMachine, kProfileListKey + sid, &profile) ==
        platform::kErrorSuccess) {
      std::string path;
      // A profile key without a readable path is an error, unlike a missing key, which leads to
      // the default home.
      if (!readText(*profile, "ProfileImagePath", &path)) {
        err << kReadError;
        return false;
      }
      // The stored path may hold references such as %SystemDrive%, which must be resolved before
      // the disk is checked.
      directory = platform::expandEnvironmentReferences(path);
    }
  }

  const std::string defaultHome = homeRoot + "\\" + kDefaultHomeName;
  if (directory.empty()) directory = defaultHome;
  // Covers a profile folder that is gone as well as a default home not made yet. The default is
  // checked again below, so an existing one is used without a create call.
  if (!platform::directoryExists(directory)) {
    directory = defaultHome;
    if (!platform::directoryExists(directory) && platform::createDirectory(directory) != platform::kErrorSuccess) {
      err << "Can't create home directory " << directory << " for user " << windowsUser << "\n";
      return false;
    }
  }
  // With root C:\cygwin\home, C:\cygwin\home\ann becomes /home\ann; the backslash stays for
  // cygwinPathOf to turn.
  if (startsWithIgnoringCase(directory, homeRoot)) directory = "/home" + directory.substr(homeRoot.size());
  *home = directory;
  return true;
}

}  // namespace acctgen

// The game's folders, from the XDG base folders of the platform.
#include "shell/game_paths.h"

#include "pylplatform/system/settings_store.h"

namespace vostrel {

namespace {

// Builds each writable folder as an XDG base folder plus the game's own subfolder, and each file
// path as one of those folders plus a fixed name. An unknown base stays an empty string through
// both helpers; without that check the score path would become "/vostrel/h.dat", at the root of
// the disk. Users of a path therefore have to allow for an empty one.
std::string GameFolderUnder(plat::XdgFolder which) {
    const std::string base = plat::XdgBaseFolder(which);
    return base.empty() ? std::string() : base + "/vostrel";
}

std::string Inside(const std::string& folder, const char* name) {
    return folder.empty() ? std::string() : folder + "/" + name;
}

}  // namespace

GamePaths GamePaths::FromEnvironment(const std::string& programFolder) {
    GamePaths paths;
    paths.ProgramFolder = programFolder;
    paths.ConfigFolder = GameFolderUnder(plat::XdgFolder::Config);
    paths.DataFolder = GameFolderUnder(plat::XdgFolder::Data);
    paths.StateFolder = GameFolderUnder(plat::XdgFolder::State);
    paths.CacheFolder = GameFolderUnder(plat::XdgFolder::Cache);
    return paths;
}

std::string GamePaths::SettingsFile() const {
    return Inside(ConfigFolder, "vostrel.ini");
}

std::string GamePaths::HighScoreFile() const {
    return Inside(DataFolder, "h.dat");
}

std::string GamePaths::MediaFolder() const {
    return Inside(CacheFolder, "temp");
}

std::string GamePaths::MediaLockFile() const {
    return Inside(CacheFolder, "temp.lock");
}

plat::FileLock GamePaths::LockMediaFolder() const {
    const std::string lockFile = MediaLockFile();
    // With no cache folder there is no path to lock, so the caller gets a default-constructed
    // lock.
    return lockFile.empty() ? plat::FileLock() : plat::FileLock::TryAcquire(lockFile);
}

}  // namespace vostrel

// Where the game keeps things: its packs and help page in the program's folder (read-only once installed),
// and everything it writes under the XDG folders.
#pragma once

#include <string>

#include "pylplatform/system/file_lock.h"

namespace vostrel {

struct GamePaths {
    std::string ProgramFolder;  // packs and help page; never written
    std::string ConfigFolder;   // $XDG_CONFIG_HOME/vostrel: the settings file
    std::string DataFolder;     // $XDG_DATA_HOME/vostrel: the high-score file and screenshots
    std::string StateFolder;    // $XDG_STATE_HOME/vostrel: the session log
    std::string CacheFolder;    // $XDG_CACHE_HOME/vostrel: the media work folder and its lock file

    // The folders for a program installed in `programFolder`, from the environment. A folder is "" when
    // neither its XDG variable nor HOME is known.
    static GamePaths FromEnvironment(const std::string& programFolder);

    std::string SettingsFile() const;   // ConfigFolder + "/vostrel.ini"
    std::string HighScoreFile() const;  // DataFolder + "/h.dat"
    std::string MediaFolder() const;    // CacheFolder + "/temp"
    std::string MediaLockFile() const;  // CacheFolder + "/temp.lock"

    // Takes the media work folder's lock. Only its holder may clear or delete the media; a copy of the game
    // that does not get it is not the only one running and must leave the folder alone.
    plat::FileLock LockMediaFolder() const;
};

}  // namespace vostrel

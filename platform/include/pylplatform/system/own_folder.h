// A work folder that belongs to the running user and is emptied at start: it is reached without following a
// symbolic link at its own name, so whatever a link there points to is never touched.
#pragma once

#include <string>

#include "pylplatform/export.h"

namespace plat {

struct OwnFolderResult {
    bool Ready = false;     // the path is a real folder of this user, emptied of its ordinary files
    bool Created = false;   // the folder was made (it was missing, or something else stood in its place)
    bool Replaced = false;  // a symbolic link or another non-folder stood at the path and was removed
    int Deleted = 0;        // ordinary files deleted inside the folder
};

// Makes `path` a real folder owned by this user (mode 0700 when created, its parents made as needed) and
// deletes the ordinary files directly inside it; subfolders and links inside are left alone. A symbolic link
// or a file at `path` itself is removed and replaced by a new folder; the link's target is left untouched.
// The folder is opened once without following links and its files are deleted relative to that open
// folder, so a link swapped in meanwhile cannot redirect the deletes. Not ready when the path is a folder
// of another user, or when it cannot be made, opened or listed.
PLAT_API OwnFolderResult PrepareOwnFolder(const std::string& path);

}  // namespace plat

// The shell: finding a program on PATH, starting a program with an argument vector (never through a
// command interpreter, so blanks and quotes in arguments reach the program unchanged), and the absolute
// path of an existing file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pylplatform/export.h"

namespace plat {

// The absolute path of the executable ordinary file `program` names: taken as it is when it holds a '/',
// else looked for in the folders of $PATH in order (empty and relative entries are skipped). "" when none.
PLAT_API std::string FindOnPath(std::string_view program);

// Starts `program` (a path) with `arguments` as its argument vector (arguments[0] is the program's own name)
// and the process's environment, without waiting for it. The program inherits the standard input, output and
// error and no other descriptor, and is not a child of this process: it leaves no zombie when it ends. False
// when the program could not be started.
[[nodiscard]] PLAT_API bool StartProgram(const std::string& program, const std::vector<std::string>& arguments);

// The absolute path, without "." or ".." parts or symbolic links, of an existing ordinary file; "" otherwise.
PLAT_API std::string AbsoluteFilePath(const std::string& path);

}  // namespace plat

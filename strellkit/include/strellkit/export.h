// The mark of strellkit's public classes and functions. The library is built with hidden visibility, so only
// what carries this mark is exported from the shared object.
#pragma once

#define STRELL_API __attribute__((visibility("default")))

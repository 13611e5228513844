// EngineError: the one exception type with which the engine's failures travel. Members that report a
// failure by raising it say so in their header; a program catches it by this type (or as the
// std::runtime_error it is) and finds the failing source, the error number and the description.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "pylengine/export.h"

namespace pyl {

class PYL_API EngineError : public std::runtime_error {
public:
    EngineError(std::string source, std::int32_t number, const std::string& description)
        : std::runtime_error(description), source_(std::move(source)), number_(number) {}

    [[nodiscard]] const std::string& Source() const { return source_; }
    [[nodiscard]] std::int32_t Number() const { return number_; }
    [[nodiscard]] std::string Description() const { return what(); }

private:
    std::string source_;
    std::int32_t number_;
};

}  // namespace pyl

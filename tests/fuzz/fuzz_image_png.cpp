// Fuzz target of the PNG reader: any bytes either decode into an image of the size the header gave or
// are refused with an error.
#include <cstddef>
#include <cstdint>

#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return imagefuzz::Run(data, size, plat::gfx::ImageFileType::kPng);
}

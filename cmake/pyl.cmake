# Project-wide compile settings and the helpers every folder uses to declare its targets.

add_library(pyl_options INTERFACE)
target_compile_options(pyl_options INTERFACE -Wall -Wextra -Wpedantic)
if(PYL_WERROR)
    target_compile_options(pyl_options INTERFACE -Werror)
endif()
if(PYL_SANITIZE)
    target_compile_options(pyl_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                                 -fno-omit-frame-pointer)
    target_link_options(pyl_options INTERFACE -fsanitize=address,undefined)
endif()
if(PYL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "PYL_FUZZ needs clang (configure with CXX=clang++)")
    endif()
    # Coverage instrumentation for libFuzzer everywhere (the sanitizer runtime answers its calls in the test
    # programs); only the fuzz executables add the libFuzzer main. Fuzzing always runs under the sanitizers.
    target_compile_options(pyl_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                 -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(pyl_options INTERFACE -fsanitize=address,undefined)
endif()

# A faster linker when one is installed: most of a rebuild's wall time after a small change is linking.
if(NOT PYL_LINKER_CHECKED)
    include(CheckLinkerFlag)
    foreach(linker mold lld)
        check_linker_flag(CXX "-fuse-ld=${linker}" PYL_HAVE_LD_${linker})
        if(PYL_HAVE_LD_${linker})
            set(PYL_LINKER ${linker} CACHE STRING "Linker passed with -fuse-ld")
            break()
        endif()
    endforeach()
    set(PYL_LINKER_CHECKED ON CACHE INTERNAL "")
endif()
if(PYL_LINKER)
    target_link_options(pyl_options INTERFACE -fuse-ld=${PYL_LINKER})
endif()

# pyl_add_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A shared library with hidden visibility: only what its public headers mark is exported. Public headers
# live in <folder>/include, private headers beside the sources.
function(pyl_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE pyl_options ${ARG_PRIVATE_LIBS})
    target_compile_features(${name} PUBLIC cxx_std_20)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# pyl_add_gtest(name LIBS ...): one test program from every *.cpp in the calling folder. The heavy headers
# every test reads (GoogleTest, the standard library, and for engine tests the engine's headers) are
# precompiled once per program.
function(pyl_add_gtest name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(${name} PRIVATE pyl_options pyl_test_support ${ARG_LIBS} GTest::gtest_main GTest::gmock)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <filesystem>
                                              <functional> <memory> <string> <vector>)
    if("pylengine_static" IN_LIST ARG_LIBS)
        target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/engine/include/pylengine/pylengine.h
                                                  ${PROJECT_SOURCE_DIR}/engine/session/engine_context.h)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# pyl_add_fuzz(name SOURCES ... LIBS ...): a libFuzzer target; its seed corpus is tests/fuzz/corpus/<name>.
function(pyl_add_fuzz name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE pyl_options ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

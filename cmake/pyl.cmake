# Project-wide compile settings and the helpers the test folders use to declare their programs.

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

# Test programs are compiled as unity builds (a few sources per compiler run), which spares most of the
# repeated header and template work; a program whose sources clash when joined turns it off with
# set_target_properties(<program> PROPERTIES UNITY_BUILD OFF).
option(PYL_UNITY_TESTS "Compile each test program's sources in batches (unity build)" ON)
set(PYL_UNITY_BATCH 8 CACHE STRING "Test sources per unity batch")

# How ctest runs a test program: 0 registers each test case as a ctest test of its own (a fresh process per
# case, each named in ctest's report); N > 0 registers N shards of the program instead, each running its share
# of the cases in one process. Process start-up is most of a short case's time under the sanitizers (their
# run-time set-up and the leak check at exit), so the sanitizer run uses shards.
set(PYL_TEST_SHARDS 0 CACHE STRING "0: one ctest test per test case; N: each test program run as N shards")

# In an optimised build the test programs' own code is compiled at -O0 (the later -O wins): the work they
# check runs in the libraries, which keep the build's flags, and their own code compiles in about half the
# time. The game and the benchmarks keep the build's flags too.
set(PYL_TEST_OPTIMIZE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O0>)

# pyl_test_pch(owner [ENGINE]): makes the object library owner hold the precompiled header the test programs
# reuse: GoogleTest, GoogleMock and the standard library, and with ENGINE the engine's headers as well. A
# header is only reused by a compile with the same options and definitions as it was made with, so the owner
# takes the test programs' own settings: position-independent executable code, pyl_options and the test
# support's definitions (a program may add definitions of its own: the compilers accept those).
function(pyl_test_pch owner)
    cmake_parse_arguments(ARG "ENGINE" "" "" ${ARGN})
    set_target_properties(${owner} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${owner} PRIVATE -fPIE ${PYL_TEST_OPTIMIZE})
    target_precompile_headers(${owner} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <filesystem>
                                               <functional> <memory> <string> <vector>)
    if(ARG_ENGINE)
        target_precompile_headers(${owner} PRIVATE ${PROJECT_SOURCE_DIR}/engine/include/pylengine/pylengine.h
                                                   ${PROJECT_SOURCE_DIR}/engine/session/engine_context.h)
    endif()
endfunction()

# pyl_add_gtest(name LIBS ...): one test program from every *.cpp in the calling folder. It reuses one of the
# two precompiled headers that tests/CMakeLists.txt makes: the engine's for programs that link
# pylengine_static, the common one for the others.
function(pyl_add_gtest name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${name} ${sources})
    target_compile_options(${name} PRIVATE ${PYL_TEST_OPTIMIZE})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(${name} PRIVATE pyl_options pyl_test_support ${ARG_LIBS} GTest::gtest_main GTest::gmock)
    if("pylengine_static" IN_LIST ARG_LIBS)
        target_precompile_headers(${name} REUSE_FROM pyl_engine_test_pch)
    else()
        target_precompile_headers(${name} REUSE_FROM pyl_test_support)
    endif()
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${PYL_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE ${PYL_UNITY_BATCH})
    add_dependencies(pyl_test_programs ${name})
    if(PYL_TEST_SHARDS GREATER 0)
        math(EXPR last "${PYL_TEST_SHARDS} - 1")
        foreach(shard RANGE ${last})
            add_test(NAME ${name}.shard${shard} COMMAND ${name})
            set_tests_properties(${name}.shard${shard} PROPERTIES
                                 ENVIRONMENT "GTEST_TOTAL_SHARDS=${PYL_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
        endforeach()
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
    endif()
endfunction()

# pyl_add_fuzz(name SOURCES ... LIBS ...): a libFuzzer target; its seed corpus is tests/fuzz/corpus/<name>.
function(pyl_add_fuzz name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE pyl_options ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(pyl_test_programs ${name})
endfunction()

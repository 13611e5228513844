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
    # Libraries get coverage instrumentation; the fuzz executables add the libFuzzer main.
    target_compile_options(pyl_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                 -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(pyl_options INTERFACE -fsanitize=address,undefined)
endif()

# pyl_add_library(name [SHARED|STATIC] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# Public headers live in <folder>/include, private headers beside the sources.
function(pyl_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE pyl_options ${ARG_PRIVATE_LIBS})
endfunction()

# pyl_add_gtest(name LIBS ...): one test program from every *.cpp in the calling folder.
function(pyl_add_gtest name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(${name} PRIVATE pyl_options pyl_test_support ${ARG_LIBS} GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "PYL_HEADLESS=1;PYL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# pyl_add_fuzz(name SOURCES ... LIBS ...): a libFuzzer target; its seed corpus is tests/fuzz/corpus/<name>.
function(pyl_add_fuzz name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE pyl_options ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

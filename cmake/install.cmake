# Installing: the libraries with versioned sonames and their public headers, a CMake package and a
# pkg-config file for each, and the game with its media once it exists. Installed files find each other
# through $ORIGIN-relative run paths, never through the build folder.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(pyl_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake)

# pyl_install_library(target VERSION v SOVERSION n HEADERS dir [REQUIRES package...])
function(pyl_install_library target)
    cmake_parse_arguments(ARG "" "VERSION;SOVERSION;HEADERS" "REQUIRES" ${ARGN})
    set_target_properties(${target} PROPERTIES VERSION ${ARG_VERSION} SOVERSION ${ARG_SOVERSION}
                                               INSTALL_RPATH "$ORIGIN")
    target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    install(TARGETS ${target} EXPORT ${target}Targets
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT ${target}
            RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(DIRECTORY ${ARG_HEADERS}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
    install(EXPORT ${target}Targets NAMESPACE ${target}:: DESTINATION ${pyl_package_dir}/${target})

    set(PACKAGE_NAME ${target})
    set(PACKAGE_REQUIRES ${ARG_REQUIRES})
    configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/packages/config.cmake.in
                                  ${CMAKE_CURRENT_BINARY_DIR}/${target}Config.cmake
                                  INSTALL_DESTINATION ${pyl_package_dir}/${target})
    write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/${target}ConfigVersion.cmake
                                     VERSION ${ARG_VERSION} COMPATIBILITY SameMajorVersion)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${target}Config.cmake
                  ${CMAKE_CURRENT_BINARY_DIR}/${target}ConfigVersion.cmake
            DESTINATION ${pyl_package_dir}/${target})

    string(REPLACE ";" " " PACKAGE_PC_REQUIRES "${ARG_REQUIRES}")
    set(PACKAGE_VERSION ${ARG_VERSION})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/packages/library.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.pc @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${target}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

pyl_install_library(pylplatform VERSION ${PYL_ENGINE_VERSION} SOVERSION ${PYL_ENGINE_VERSION_MAJOR}
                    HEADERS ${PROJECT_SOURCE_DIR}/platform/include)
pyl_install_library(pylengine VERSION ${PYL_ENGINE_VERSION} SOVERSION ${PYL_ENGINE_VERSION_MAJOR}
                    HEADERS ${PROJECT_SOURCE_DIR}/engine/include REQUIRES pylplatform)
pyl_install_library(strellkit VERSION ${STRELLKIT_VERSION} SOVERSION ${STRELLKIT_VERSION_MAJOR}
                    HEADERS ${PROJECT_SOURCE_DIR}/strellkit/include REQUIRES pylplatform)

if(TARGET vostrel)
    set_target_properties(vostrel PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
    install(TARGETS vostrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

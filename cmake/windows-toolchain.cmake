# Cross build for 64-bit Windows on Debian (the windows preset): Debian's MinGW-w64 posix
# compilers, a Qt built for Windows with them (see cmake/windows-qt.cmake for where it comes
# from; a tarball is unpacked into the build folder), and the host tools (moc, rcc, uic) of
# Debian's own Qt of the same version.

get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT in_try_compile)
    include("${CMAKE_CURRENT_LIST_DIR}/windows-qt.cmake")
    pelora_windows_qt_source(qt_source)
    set(qt_root "${qt_source}")
    if(NOT IS_DIRECTORY "${qt_source}")
        # Unpacked again only when another tarball, or a newer one, is given.
        set(qt_root "${CMAKE_BINARY_DIR}/windows-qt")
        file(TIMESTAMP "${qt_source}" tarball_time UTC)
        set(stamp_text "${qt_source} ${tarball_time}")
        set(stamp_file "${qt_root}/unpacked-from.txt")
        set(unpacked_from "")
        if(EXISTS "${stamp_file}")
            file(READ "${stamp_file}" unpacked_from)
        endif()
        if(NOT unpacked_from STREQUAL stamp_text)
            message(STATUS "Unpacking the Windows Qt ${qt_source}")
            file(REMOVE_RECURSE "${qt_root}")
            file(ARCHIVE_EXTRACT INPUT "${qt_source}" DESTINATION "${qt_root}")
            file(WRITE "${stamp_file}" "${stamp_text}")
        endif()
    endif()
    # The tarball holds one folder, qt6-mingw; a folder given may be that one or its parent.
    foreach(candidate "${qt_root}" "${qt_root}/qt6-mingw")
        if(EXISTS "${candidate}/lib/cmake/Qt6/qt.toolchain.cmake")
            set(PELORA_WINDOWS_QT_DIR "${candidate}")
        endif()
    endforeach()
    if(NOT PELORA_WINDOWS_QT_DIR)
        message(FATAL_ERROR "'${qt_source}' holds no Qt (no lib/cmake/Qt6/qt.toolchain.cmake)")
    endif()
endif()
# Compile checks read this file again in a project of their own, which gets the folder found.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PELORA_WINDOWS_QT_DIR)

# moc, rcc and uic run here: Debian's own Qt (qt6-base-dev-tools), whose CMake files Debian
# keeps in the multiarch folder rather than Qt's default ${QT_HOST_PATH}/lib/cmake.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)
set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-posix.cmake")
include("${PELORA_WINDOWS_QT_DIR}/lib/cmake/Qt6/qt.toolchain.cmake")

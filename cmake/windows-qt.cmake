# Where the Windows Qt of the windows preset comes from: PELORA_WINDOWS_QT, given with -D or in
# the environment, is either the tarball qt6.4.2-mingw64-posix.tar.xz (made by
# packaging/windows/build-qt.sh) or a folder holding an unpacked Qt. Without it, the tarball in
# ../shared/windows-qt beside the checkout is used.
#
# Included by cmake/windows-toolchain.cmake. Run as a script, it says whether there is one:
#   cmake -P cmake/windows-qt.cmake     prints the tarball or folder, or fails saying why

set(PELORA_WINDOWS_QT_TARBALL_NAME qt6.4.2-mingw64-posix.tar.xz)

# Sets ${out} to the Windows Qt to use, a tarball or a folder, or fails.
function(pelora_windows_qt_source out)
    set(source "${PELORA_WINDOWS_QT}")
    if(NOT source)
        set(source "$ENV{PELORA_WINDOWS_QT}")
    endif()
    if(NOT source)
        set(beside "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../shared/windows-qt")
        if(EXISTS "${beside}/${PELORA_WINDOWS_QT_TARBALL_NAME}")
            set(source "${beside}/${PELORA_WINDOWS_QT_TARBALL_NAME}")
        endif()
    endif()
    if(NOT source OR NOT EXISTS "${source}")
        message(FATAL_ERROR "No Windows Qt: set PELORA_WINDOWS_QT to the tarball that "
            "packaging/windows/build-qt.sh makes, or to an unpacked Qt folder "
            "(looked for '${source}').")
    endif()
    get_filename_component(source "${source}" ABSOLUTE)
    set(${out} "${source}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    pelora_windows_qt_source(source)
    message("${source}")
endif()

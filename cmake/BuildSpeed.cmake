# What makes the build cheaper without changing what it builds: a compiler cache shared by every clone of
# the tree, a fast linker, and precompiled third-party and standard headers. Each one is used only when it
# is installed (scripts/setup installs them) and can be switched off.

# The compiler cache. Its files live outside the tree, in a folder of the project's own (so that the four
# configurations CI builds do not push out other projects' files) or in CCACHE_DIR when that is set, with
# ccache's own settings; paths are hashed relative to the tree, so a second clone of the same commit
# compiles next to nothing. Debug info names the build folder as ".", and __FILE__ (in assertion and test
# failure messages) names a file from the top of the tree, so that a cached object is right for any clone.
option(TESSARY_CCACHE "Compile through ccache when it is installed" ON)
if(TESSARY_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(TESSARY_CCACHE_PROGRAM ccache)
    if(TESSARY_CCACHE_PROGRAM)
        set(cache_folder "")
        if(NOT DEFINED ENV{CCACHE_DIR})
            if(DEFINED ENV{XDG_CACHE_HOME})
                set(cache_root $ENV{XDG_CACHE_HOME})
            else()
                set(cache_root $ENV{HOME}/.cache)
            endif()
            # The four configurations take about 5 GB.
            set(cache_folder CCACHE_DIR=${cache_root}/tessary/ccache CCACHE_MAXSIZE=12G)
        endif()
        # The precompiled headers are made in each build folder anew, hence the sloppiness about their
        # times; pch_defines lets a translation unit that uses one be cached at all. Depend mode takes the
        # headers a file read from the compiler's own dependency list instead of running the preprocessor
        # once more on every miss (a tenth of a clean build).
        set(CMAKE_CXX_COMPILER_LAUNCHER
            ${CMAKE_COMMAND} -E env ${cache_folder}
            CCACHE_DEPEND=1
            CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            CCACHE_NOHASHDIR=1
            ${TESSARY_CCACHE_PROGRAM})
        add_compile_options(-fdebug-prefix-map=${CMAKE_BINARY_DIR}=. -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
    endif()
endif()

# The linker: mold, else lld, else the compiler's default.
set(TESSARY_LINKER "auto" CACHE STRING "Linker: auto (mold, then lld), mold, lld or default")
if(TESSARY_LINKER STREQUAL "auto")
    find_program(TESSARY_MOLD_PROGRAM mold)
    find_program(TESSARY_LLD_PROGRAM ld.lld)
    if(TESSARY_MOLD_PROGRAM)
        set(TESSARY_LINKER_USED mold)
    elseif(TESSARY_LLD_PROGRAM)
        set(TESSARY_LINKER_USED lld)
    endif()
elseif(NOT TESSARY_LINKER STREQUAL "default")
    set(TESSARY_LINKER_USED ${TESSARY_LINKER})
endif()
if(TESSARY_LINKER_USED)
    add_link_options(-fuse-ld=${TESSARY_LINKER_USED})
endif()

# Precompiled headers: the standard headers and fmt, which nearly every file of the tree includes, and for
# the tests GoogleTest. Our own headers stay out (a change to one of them never rebuilds a precompiled
# header, and a missing include of ours still fails), and so does nlohmann-json: loading it costs every
# file about half a second, more than it saves the third of the files that include it. With g++ only: a
# clang precompiled header records the folder it was made in, so no file compiled with one would be found
# in the cache from another clone.
option(TESSARY_PCH "Precompile the standard headers, fmt and GoogleTest (g++)" ON)
set(TESSARY_PCH_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <coroutine> <cstdint> <cstring>
    <deque> <exception> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional>
    <set> <sstream> <string> <string_view> <thread> <type_traits> <typeindex> <unordered_map> <utility>
    <variant> <vector>
    <fmt/format.h>)
set(TESSARY_PCH_TEST_HEADERS ${TESSARY_PCH_HEADERS} <gtest/gtest.h>)
# g++ 12 forgets that a header read from a precompiled header is a system header when it checks memory
# accesses after inlining, and reports std::string's own code (its known false positives there) as ours.
if(TESSARY_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

# Gives every C++ library and executable defined under DIR (and its subfolders) its precompiled header,
# where it pays: making one costs about as much as compiling eight of the tree's files, and saves about a
# second on each file that uses it.
set(TESSARY_PCH_MIN_SOURCES 8)
function(tessary_precompile_headers dir)
    if(NOT TESSARY_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        return()
    endif()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.cpp$")
        list(LENGTH sources count)
        if(count LESS TESSARY_PCH_MIN_SOURCES)
            continue()
        endif()
        get_target_property(libs ${target} LINK_LIBRARIES)
        if(libs AND ("GTest::gtest" IN_LIST libs OR "engine_testing" IN_LIST libs))
            target_precompile_headers(${target} PRIVATE ${TESSARY_PCH_TEST_HEADERS})
        else()
            target_precompile_headers(${target} PRIVATE ${TESSARY_PCH_HEADERS})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        tessary_precompile_headers(${subdir})
    endforeach()
endfunction()

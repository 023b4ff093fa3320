# Builds as Debian builds its packages: the compiler and linker flags that dpkg-buildflags gives
# with every hardening feature on (stack protector, fortified calls, format checks, RELRO with
# immediate binding, position-independent executables), before the build type's own flags.
# -ffile-prefix-map is left out: it names the source folder, and the build keeps its paths as
# they are (the package is stripped of them anyway), so every checkout shares one compiler cache.
find_program(ROPDEMO_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ROPDEMO_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "ROPDEMO_DEBIAN_BUILD_FLAGS is on, but dpkg-buildflags is missing "
        "(Debian package dpkg-dev; scripts/install-deps.sh installs it)")
endif()

function(ropdemo_debian_flags variable result)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${ROPDEMO_DPKG_BUILDFLAGS} --get ${variable}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "-ffile-prefix-map=[^ ]*" "" flags "${flags}")
    string(REGEX REPLACE " +" " " flags "${flags}")
    string(STRIP "${flags}" flags)
    set(${result} "${flags}" PARENT_SCOPE)
endfunction()

ropdemo_debian_flags(CPPFLAGS cppflags)
ropdemo_debian_flags(CXXFLAGS cxxflags)
ropdemo_debian_flags(LDFLAGS ldflags)
# Put before the cached flags for this configure run, unless the cache holds them already.
if(NOT CMAKE_CXX_FLAGS MATCHES "-D_FORTIFY_SOURCE")
    set(CMAKE_CXX_FLAGS "${cppflags} ${cxxflags} ${CMAKE_CXX_FLAGS}")
endif()
if(NOT CMAKE_EXE_LINKER_FLAGS MATCHES "-z,now")
    set(CMAKE_EXE_LINKER_FLAGS "${ldflags} ${CMAKE_EXE_LINKER_FLAGS}")
endif()
message(STATUS "Debian build flags: ${cppflags} ${cxxflags}; linking with ${ldflags}")

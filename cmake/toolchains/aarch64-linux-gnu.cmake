# Cross build for 64-bit ARM Linux with Debian's cross compilers (g++-aarch64-linux-gnu), whose
# libraries live in /usr/aarch64-linux-gnu. Tests run under qemu's user-mode emulator
# (qemu-user-static), which finds the target's dynamic loader and libraries there too.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(ROPDEMO_TARGET_SYSROOT /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${ROPDEMO_TARGET_SYSROOT})
# Programs run on the build machine; libraries, headers and packages come from the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ROPDEMO_QEMU_AARCH64 qemu-aarch64-static)
if(ROPDEMO_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ROPDEMO_QEMU_AARCH64} -L ${ROPDEMO_TARGET_SYSROOT})
endif()

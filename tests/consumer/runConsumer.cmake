# Installs the library built in BUILD_DIR into a staging prefix, then builds
# and runs tests/consumer/consumer.c against it twice: through the CMake
# package (find_package) and through pkg-config.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DSOURCE_DIR=... -DLIBDIR=...
#         -DC_COMPILER=... [-DC_FLAGS=...] [-DTOOLCHAIN_FILE=...]
#         [-DEMULATOR=a|b|c] [-DGENERATOR=...] -DPKG_CONFIG=... -P runConsumer.cmake
cmake_minimum_required(VERSION 3.20)

include("${CMAKE_CURRENT_LIST_DIR}/runCommand.cmake")

string(REPLACE "|" ";" emulator "${EMULATOR}")
set(stage "${WORK_DIR}/stage")
file(REMOVE_RECURSE "${WORK_DIR}")

run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${stage}")

# 1. find_package(Norlak 1.7 REQUIRED)
set(configure ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/cmake"
    "-DCMAKE_PREFIX_PATH=${stage}" "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_C_FLAGS=${C_FLAGS}")
if(GENERATOR)
  list(APPEND configure -G "${GENERATOR}")
endif()
if(TOOLCHAIN_FILE)
  list(APPEND configure "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}")
endif()
run(${configure})
run(${CMAKE_COMMAND} --build "${WORK_DIR}/cmake")
run(${emulator} "${WORK_DIR}/cmake/consumer")
message(STATUS "find_package: ${run_output}")

# 2. pkg-config --cflags --libs norlak, the stage's norlak.pc alone
set(ENV{PKG_CONFIG_LIBDIR} "${stage}/${LIBDIR}/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
run(${PKG_CONFIG} --modversion norlak)
string(STRIP "${run_output}" version)
run(${PKG_CONFIG} --cflags --libs norlak)
separate_arguments(flags UNIX_COMMAND "${run_output}")
run(${PKG_CONFIG} --variable=libdir norlak)
string(STRIP "${run_output}" libdir)
separate_arguments(cflags UNIX_COMMAND "${C_FLAGS}")
run(${C_COMPILER} ${cflags} "-DNORLAK_EXPECTED_VERSION=\"${version}\"" "${SOURCE_DIR}/consumer.c"
    -o "${WORK_DIR}/consumer-pc" ${flags} "-Wl,-rpath,${libdir}")
run(${emulator} "${WORK_DIR}/consumer-pc")
message(STATUS "pkg-config: ${run_output}")

# Runs a program and checks what it prints and how it ends.
#   cmake -DPROGRAM=<file> [-DEMULATOR=<cmd|arg|...>] -DEXPECTED_STATUS=<n>
#         [-DEXPECTED=<file>]                    stdout equal to the file, byte for byte
#         [-DEXPECTED_SCRIPT=<file.cmake>]       stdout equal to the NORLAK_SAMPLE_EXPECTED
#                                                that the script sets
#         [-DMATCH_REGEX=<re> -DMATCH_COUNT=<n>] stdout holds exactly n matches of re
#         [-DARTIFACT_DIR=<dir>]                 where a differing stdout is kept
#         -P compareOutput.cmake
# A differing stdout is kept as <program>.actual.out in ARTIFACT_DIR, else
# beside an absolutely named PROGRAM, else not at all: never in the working
# directory, which may be the source tree.
# EMULATOR is the cross-compiling emulator with '|' between its words (it
# runs aarch64 programs under qemu); empty for native programs.
cmake_minimum_required(VERSION 3.20)

string(REPLACE "|" ";" _emulator "${EMULATOR}")
execute_process(COMMAND ${_emulator} "${PROGRAM}"
                OUTPUT_VARIABLE _out
                RESULT_VARIABLE _status)

set(_failures "")
if(NOT "${_status}" STREQUAL "${EXPECTED_STATUS}")
  string(APPEND _failures "exit status ${_status}, expected ${EXPECTED_STATUS}\n")
endif()

if(DEFINED EXPECTED_SCRIPT)
  include("${EXPECTED_SCRIPT}")
  set(_expected "${NORLAK_SAMPLE_EXPECTED}")
  set(EXPECTED "${EXPECTED_SCRIPT}")
elseif(DEFINED EXPECTED)
  file(READ "${EXPECTED}" _expected)
endif()
if(DEFINED EXPECTED)
  if(NOT _out STREQUAL _expected)
    get_filename_component(_name "${PROGRAM}" NAME)
    if(NOT DEFINED ARTIFACT_DIR AND IS_ABSOLUTE "${PROGRAM}")
      get_filename_component(ARTIFACT_DIR "${PROGRAM}" DIRECTORY)
    endif()
    if(DEFINED ARTIFACT_DIR)
      set(_actual "${ARTIFACT_DIR}/${_name}.actual.out")
      file(WRITE "${_actual}" "${_out}")
      string(APPEND _failures "standard output differs from ${EXPECTED} (written to ${_actual})\n")
    else()
      string(APPEND _failures "standard output differs from ${EXPECTED}\n")
    endif()
  endif()
endif()

if(DEFINED MATCH_REGEX)
  string(REGEX MATCHALL "${MATCH_REGEX}" _matches "${_out}")
  list(LENGTH _matches _count)
  if(NOT _count EQUAL MATCH_COUNT)
    string(APPEND _failures "${_count} matches of '${MATCH_REGEX}', expected ${MATCH_COUNT}\n")
  endif()
endif()

if(_failures)
  message(FATAL_ERROR "${PROGRAM}:\n${_failures}--- standard output ---\n${_out}")
endif()

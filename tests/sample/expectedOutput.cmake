# The standard output of norlakSimpleTest, written down from its calling
# sequence rather than captured from the program: fixed texts are printed as
# lines (the text, then a line feed), formatted texts exactly as formatted.
# Sets NORLAK_SAMPLE_EXPECTED.

set(_sample "")

# Fixed text: the literal followed by a line feed.
macro(_line text)
  string(APPEND _sample "${text}\n")
endmacro()

# The first 50 bytes of a plane, one "%02X \n" each.
macro(_bytes hex)
  foreach(_i RANGE 1 50)
    string(APPEND _sample "${hex} \n")
  endforeach()
endmacro()

_line("\n ---------------- test start--------------------- \n")
foreach(_pass 1 2)
  _line("\n ******* Starting Deinterleave function ")
  string(APPEND _sample "srcWidth: 3840 srcHeight: 2160 srcStride: 7680  \n\n")
  _line("dst0_f: ")
  _bytes(FF)
  _line("\ndst1_f: ")
  _bytes(88)
  _line("\n ******* Exited Deinterleave function and calling color function ")
  string(APPEND _sample "srcWidth: 3840 srcHeight: 2160 \n\n")
  _line("\n ******* Exited color function ")
  _line("\n ******* Checking the results ")
  _line("\n ******* Results match, Deinterleave Test passed ")
endforeach()
_line("\n --------------------test end--------------------------")

set(NORLAK_SAMPLE_EXPECTED "${_sample}")

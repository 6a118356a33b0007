# Writes the string table of a message module (RC) from its catalogue (CATALOGUE); run by
# qv_message_module with cmake -P. A line that is not "identifier text" stops the build,
# as the module would not load on POSIX either.
file(READ ${CATALOGUE} content)
# CMake lists split at ";" and keep "[...]" together: both are stood in for while the
# lines are split, and put back in each text.
string(REPLACE ";" "@QV_SEMICOLON@" content "${content}")
string(REPLACE "[" "@QV_OPEN@" content "${content}")
string(REPLACE "]" "@QV_CLOSE@" content "${content}")
string(REPLACE "\r" "" content "${content}")
string(REPLACE "\n" ";" lines "${content}")

set(table "")
set(number 0)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^(0[xX][0-9a-fA-F]+|[0-9]+)[ \t](.*)$")
    message(FATAL_ERROR "${CATALOGUE}:${number}: not an identifier, a blank and a text")
  endif()
  set(id ${CMAKE_MATCH_1})
  set(text "${CMAKE_MATCH_2}")
  math(EXPR id "${id}")
  if(id GREATER 65535)
    message(FATAL_ERROR "${CATALOGUE}:${number}: identifier ${id} beyond 65535")
  endif()
  string(REPLACE "@QV_SEMICOLON@" ";" text "${text}")
  string(REPLACE "@QV_OPEN@" "[" text "${text}")
  string(REPLACE "@QV_CLOSE@" "]" text "${text}")
  # The resource compiler's string escapes: a backslash starts one, a quote is doubled.
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\"\"" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(APPEND table "  ${id}, \"${text}\"\n")
endforeach()

file(WRITE ${RC} "// Generated from ${CATALOGUE}; do not edit.\n#pragma code_page(65001)\nSTRINGTABLE\nBEGIN\n${table}END\n")

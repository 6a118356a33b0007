# Turns one manual page's scdoc source (SOURCE) into troff (OUTPUT) and its gzip form
# (OUTPUT.gz); run by man/CMakeLists.txt with cmake -P. SCDOC names the scdoc program.
# With RESULT_CODES (a message catalogue, see MessageModule.cmake), the source's line
# "@QV_FIXAGENT_RESULT_CODES@" becomes a list of every code of the catalogue with its
# severity and text, so the page lists the codes the program reports and no other.
# With TEXT, the page is also rendered as plain ASCII text with CR LF line ends (GROFF names
# groff), the form a Windows user reads.
cmake_minimum_required(VERSION 3.25)
foreach(variable SCDOC SOURCE OUTPUT)
  if("${${variable}}" STREQUAL "")
    message(FATAL_ERROR "manual_page: ${variable} is not set")
  endif()
endforeach()

file(READ ${SOURCE} page)
if(NOT "${RESULT_CODES}" STREQUAL "")
  # Codes that carry the account's name in the result file.
  set(with_account 0x0011 0x0015 0x0017 0x802F 0x8036)
  set(severities Normal Minor Major Other)
  file(STRINGS ${RESULT_CODES} lines ENCODING UTF-8)
  set(table "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^(0x[0-9A-Fa-f]+) (.*)$")
      message(FATAL_ERROR "${RESULT_CODES}: not a code and a text: ${line}")
    endif()
    set(code ${CMAKE_MATCH_1})
    set(text "${CMAKE_MATCH_2}")
    math(EXPR severity "(${code} >> 14) & 3")
    list(GET severities ${severity} severity_name)
    set(term "${severity_name}")
    if(code IN_LIST with_account)
      string(APPEND term ", with the account's name")
    endif()
    # scdoc's own markup characters stand for themselves in the texts.
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "*" "\\*" text "${text}")
    string(REGEX REPLACE "(^| )_" "\\1\\\\_" text "${text}")
    string(APPEND table "*${code}* ${term}\n\t${text}\n\n")
  endforeach()
  string(REPLACE "@QV_FIXAGENT_RESULT_CODES@\n" "${table}" page "${page}")
endif()
if(page MATCHES "@QV_[A-Z_]+@")
  message(FATAL_ERROR "${SOURCE}: ${CMAKE_MATCH_0} is not filled in")
endif()

get_filename_component(output_dir ${OUTPUT} DIRECTORY)
set(filled ${OUTPUT}.scd)
file(WRITE ${filled} "${page}")
execute_process(COMMAND ${SCDOC} INPUT_FILE ${filled} OUTPUT_FILE ${OUTPUT}
  RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "scdoc failed on ${SOURCE}: ${error}")
endif()
file(REMOVE ${filled})
# The man macros turn hyphenation back on at the page's title; command, class and file
# names must not be broken at a hyphen the reader would take for part of the name. They may
# break after a slash instead (\: in text lines), so a long class name or path fits a line.
file(READ ${OUTPUT} troff)
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n" troff "${troff}")
file(WRITE ${OUTPUT} "${troff}")
# A slash between two names, not one after a font change (\fB/opt).
execute_process(
  COMMAND perl -pi -e "next if /^[.']/; s{(?<!\\\\f[BIRP])(?<=[A-Za-z0-9])/(?=[A-Za-z])}{/\\\\:}g" ${OUTPUT}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "perl failed on ${OUTPUT}")
endif()
# -n: no name or time stamp in the header, so that the same page compresses to the same bytes.
execute_process(COMMAND gzip -9n -c INPUT_FILE ${OUTPUT} OUTPUT_FILE ${OUTPUT}.gz RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()

if(NOT "${TEXT}" STREQUAL "")
  # One long page (cR), tbl for any table, and grotty without colours, bold, underlining or
  # overstriking: plain text.
  execute_process(COMMAND ${GROFF} -t -man -Tascii -rLL=78n -rcR=1 -P-c -P-b -P-o -P-u ${OUTPUT}
    OUTPUT_VARIABLE text RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0 OR NOT error STREQUAL "")
    message(FATAL_ERROR "groff failed on ${OUTPUT}: ${error}")
  endif()
  string(REGEX REPLACE " +\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${TEXT} "${text}")
endif()

# Checks the English catalogue against the sources: lupdate runs on a copy of the .ts with the
# build's own options, and the check fails when the copy changes (a text was added, changed or
# removed in the sources but not in translations/zq_en.ts) or when any text lacks its
# English translation.
# Usage: cmake -DLUPDATE=... -DTS_FILE=... -DWORK_DIR=... "-DOPTIONS=..." "-DSOURCES=..." -P check_translations.cmake

foreach(variable LUPDATE TS_FILE WORK_DIR OPTIONS SOURCES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_translations.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
get_filename_component(ts_name "${TS_FILE}" NAME)
set(copy "${WORK_DIR}/${ts_name}")
file(COPY_FILE "${TS_FILE}" "${copy}")

execute_process(
  COMMAND "${LUPDATE}" -silent ${OPTIONS} ${SOURCES} -ts "${copy}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${output}")
endif()

file(READ "${TS_FILE}" kept)
file(READ "${copy}" fresh)
set(problems "")
if(NOT kept STREQUAL fresh)
  string(APPEND problems
    "translations/${ts_name} is not up to date with the sources: build the target update_translations, "
    "translate what it marks unfinished and commit the file.\n")
endif()

# Every message of the fresh catalogue: none unfinished, none with an empty translation.
string(REGEX MATCHALL "<message[^>]*>.*</message>" messages "${fresh}")
string(REPLACE "</message>" "</message>;" messages "${messages}")
set(untranslated 0)
foreach(message IN LISTS messages)
  if(message MATCHES "<source>([^<]*)</source>")
    set(source "${CMAKE_MATCH_1}")
    if(message MATCHES "type=\"unfinished\"" OR message MATCHES "<translation></translation>"
       OR message MATCHES "<numerusform></numerusform>" OR message MATCHES "<translation */>")
      string(APPEND problems "no English translation: ${source}\n")
      math(EXPR untranslated "${untranslated} + 1")
    endif()
  endif()
endforeach()
if(NOT fresh MATCHES "<message")
  string(APPEND problems "the catalogue holds no texts at all: lupdate found nothing to translate.\n")
endif()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
message(STATUS "translations/${ts_name}: up to date, every text translated")

# Runs the program on data files made by the builder's command. Called by
# CTest with -DPROGRAM=<tarnwick> -DFIXTURE=<kkfixture> -DDEMO=<demo.json>
# -DWORK=<scratch folder>.
#  - the demo description builds a file the program loads head-less and
#    runs until asked to quit, exit code 0;
#  - each broken variant ends the program at load with exit code 1 and its
#    message; "MROF" and a zero-length chunk are not broken;
#  - a description that is not valid JSON is refused ("description"); one
#    with source texts writes the debug companion beside the file.
# With -DCASE=<variant or "description"> one check runs alone, so that CTest
# runs them side by side; without it, all of them in turn.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_variant variant expected_rc expected_text)
  if(DEFINED CASE AND NOT CASE STREQUAL variant)
    return()
  endif()
  set(game ${WORK}/${variant}.win)
  if(variant STREQUAL "none")
    execute_process(COMMAND ${FIXTURE} ${DEMO} ${game} RESULT_VARIABLE rc ERROR_VARIABLE err)
  else()
    execute_process(COMMAND ${FIXTURE} ${DEMO} ${game} --break ${variant} RESULT_VARIABLE rc ERROR_VARIABLE err)
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "kkfixture failed for ${variant}: ${rc}\n${err}")
  endif()
  # A game that loads runs until the quit request (SIGTERM), sent once it is
  # in its main loop, ends it cleanly.
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../../support/run_until_ready.sh "Entering main loop" 50
                          ${PROGRAM} -headless -game ${game}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  if(NOT rc EQUAL ${expected_rc})
    message(FATAL_ERROR "${variant}: expected exit code ${expected_rc}, got '${rc}'\n${out}\n${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${expected_text}")
    message(FATAL_ERROR "${variant}: no '${expected_text}' in the output:\n${out}\n${err}")
  endif()
endfunction()

run_variant(none 0 "Finished PrepareGame")
run_variant(mrof 0 "Entering main loop")
run_variant(zero-length 0 "Process Chunk: LANG   0")
run_variant(wrong-size 1 "size field says [0-9]+ bytes, the file holds")
run_variant(unknown-tag 1 "unknown Chunk XBAD:.*Failed to load the game")
run_variant(short-chunk 1 "chunk SCPT at offset [0-9]+: the script list runs past the chunk")
run_variant(chunk-past-end 1 "runs 64 bytes past the end of the file")
run_variant(object-count 1 "chunk OBJT at offset [0-9]+: OBJT: the object count does not fit the chunk")

# A description that is not valid JSON is refused and writes nothing.
if(NOT DEFINED CASE OR CASE STREQUAL "description")
  file(WRITE ${WORK}/bad.json "{ \"header\": { \"formatVersion\": \"seventeen\" } }")
  execute_process(COMMAND ${FIXTURE} ${WORK}/bad.json ${WORK}/bad.win RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "header.formatVersion: expected an integer" OR EXISTS ${WORK}/bad.win)
    message(FATAL_ERROR "a bad description was not refused cleanly: ${rc}\n${err}")
  endif()
  # Source texts of bytecode entries go into the debug companion beside the
  # file; more sources than entries is refused.
  file(WRITE ${WORK}/sourced.json "{ \"header\": { \"formatVersion\": 17 }, \"code\": [\"vsl_Script_a\"],
    \"bytecode\": [\".pos 0\\npushi 1\\npopz.i\"], \"sources\": [\"x = 1;\"] }")
  execute_process(COMMAND ${FIXTURE} ${WORK}/sourced.json ${WORK}/sourced.win RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/sourced.kkdebug)
    message(FATAL_ERROR "a description with sources wrote no debug companion: ${rc}\n${err}")
  endif()
  file(READ ${WORK}/sourced.kkdebug companion LIMIT 4)
  file(STRINGS ${WORK}/sourced.kkdebug texts)
  list(FIND texts "x = 1;" at)
  if(NOT companion STREQUAL "FORM" OR at LESS 0)
    message(FATAL_ERROR "the debug companion is not a container holding the source")
  endif()
  file(WRITE ${WORK}/oversourced.json "{ \"code\": [\"vsl_Script_a\"], \"bytecode\": [\"pushi 1\"], \"sources\": [\"a\", \"b\"] }")
  execute_process(COMMAND ${FIXTURE} ${WORK}/oversourced.json ${WORK}/oversourced.win RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "sources: names 2 entries" OR EXISTS ${WORK}/oversourced.win)
    message(FATAL_ERROR "more sources than entries were not refused: ${rc}\n${err}")
  endif()
endif()

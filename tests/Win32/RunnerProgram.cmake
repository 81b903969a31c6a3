# Runs the program itself. Called by CTest with -DPROGRAM=<path>
# -DWORK=<scratch folder> -DCASE=<missing|log>.
#  missing: "-headless" with no data file exits 1 with a clear message.
#  log:     with "-debugoutput FILE" the file holds the start-up lines in
#           their order and, after a quit request, the shutdown lines.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

if(CASE STREQUAL "missing")
  execute_process(COMMAND ${PROGRAM} -headless -game ${WORK}/absent.win
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "expected exit code 1, got '${rc}'\n${out}\n${err}")
  endif()
  if(NOT err MATCHES "Unable to find game!!: .*absent.win")
    message(FATAL_ERROR "no clear message on stderr:\n${err}")
  endif()
  execute_process(COMMAND ${PROGRAM} -headless
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "No game data file")
    message(FATAL_ERROR "expected exit code 1 and a message, got '${rc}'\n${err}")
  endif()
elseif(CASE STREQUAL "log")
  # The least data file: a FORM container with one header chunk of the
  # oldest format (40 zero bytes: version 0, no names, no rooms).
  execute_process(COMMAND printf "FORM\\060\\000\\000\\000GEN8\\050\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000"
                  OUTPUT_FILE ${WORK}/game.win)
  # The program stops on SIGTERM (a quit request), sent once it is in its
  # loop.
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../support/run_until_ready.sh "Entering main loop" 50
                          ${PROGRAM} -headless -game ${WORK}/game.win -debugoutput ${WORK}/log.txt
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "expected a clean exit, got '${rc}'\n${out}\n${err}")
  endif()
  file(READ ${WORK}/log.txt log)
  set(expected
      "Create Error Form" "Tavi Games Runner v1.0(999)[r32908]" "RunnerLoadGame: " "Get Resolution"
      "Get Header Information" "HighScore..Game..Math.." "Tavi..Fini" "Create Window" "Init Graphics"
      "IO Init" "Process Messages" "Splash!" "Start Frame" "Part Create Textures"
      "Debug Init Remote Interface" "VM Init" "Create Score Form" "Create Load Form" "Do The Work"
      "LoadGameData()" "PrepareGame()" "Run_Start"
      "Steam_Shutdown1" "Steam_Shutdown2" "Steam_Shutdown3" "Steam_Shutdown4")
  set(from 0)
  foreach(line ${expected})
    string(SUBSTRING "${log}" ${from} -1 rest)
    string(FIND "${rest}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "'${line}' missing or out of order in the log:\n${log}")
    endif()
    math(EXPR from "${from} + ${at}")
  endforeach()
  if(NOT out MATCHES "Entering main loop")
    message(FATAL_ERROR "the main loop did not run:\n${out}")
  endif()
else()
  message(FATAL_ERROR "unknown CASE ${CASE}")
endif()

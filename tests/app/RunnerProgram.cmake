# Runs the program itself. Called by CTest with -DPROGRAM=<path>
# -DWORK=<scratch folder> -DCASE=<missing|log|steam> (steam also
# -DFIXTURE=<kkfixture>).
#  missing: "-headless" with a data file that is not there exits 1 with the
#           runner's message; with no data file named at all it exits 1.
#  log:     with "-debugoutput FILE" the file holds the start-up lines in
#           their order and, after a quit request, the shutdown lines; a
#           hang-up (the terminal closed) ends it the same way.
#  steam:   a data file carrying a Steam app id: the program writes the app
#           id file beside itself, logs the absent client library and runs
#           its first room without Steam.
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
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "expected exit code 1 with no game file at all, got '${rc}'\n${err}")
  endif()
elseif(CASE STREQUAL "log")
  # The least data file: a FORM container with one header chunk of the
  # oldest format (40 zero bytes: version 0, no names, no rooms).
  execute_process(COMMAND printf "FORM\\060\\000\\000\\000GEN8\\050\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000"
                  OUTPUT_FILE ${WORK}/game.win)
  # The program stops on SIGTERM (a quit request), sent once it is in its
  # loop. An audio driver that does not exist makes the sound step's own
  # line (the output falls back to silence) on any machine.
  set(ENV{SDL_AUDIODRIVER} kk-no-such-driver)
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
      "GR_D3D_Init()" "Background_InitTextures()" "Sprite_InitTextures()" "IO Init" "Process Messages"
      "Splash!" "Start Frame" "Part Create Textures"
      "Debug Init Remote Interface" "VM Init" "Create Score Form" "Create Load Form" "Do The Work"
      "LoadGameData()" "PrepareGame()" "Extension_Prepare()" "Script_Prepare()" "Sound_Prepare()"
      "InitGraphics()" "Finished PrepareGame()" "Run_Start")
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
  # A data file without a Steam app id never starts Steam; its shutdown says so.
  if(NOT out MATCHES "Entering main loop.*Not shutting down steam as it is not initialised")
    message(FATAL_ERROR "the shutdown did not run:\n${out}")
  endif()
  # The terminal closed (SIGHUP) ends it as a quit request does: through
  # its shutdown, with 0.
  set(ENV{KK_QUIT_SIGNAL} HUP)
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../support/run_until_ready.sh "Entering main loop" 50
                          ${PROGRAM} -headless -game ${WORK}/game.win
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  unset(ENV{KK_QUIT_SIGNAL})
  if(NOT rc EQUAL 0 OR NOT out MATCHES "Entering main loop.*Not shutting down steam as it is not initialised")
    message(FATAL_ERROR "the terminal's hang-up: exit code '${rc}', or no shutdown\n${out}\n${err}")
  endif()
elseif(CASE STREQUAL "steam")
  # The program linked (or copied) into the scratch folder, so the app id
  # file it writes beside itself lands there.
  get_filename_component(name ${PROGRAM} NAME)
  file(MAKE_DIRECTORY ${WORK}/bin)
  file(CREATE_LINK ${PROGRAM} ${WORK}/bin/${name} COPY_ON_ERROR)
  file(WRITE ${WORK}/game.json [=[
{
  "header": { "formatVersion": 17, "runtimeMajor": 2, "windowWidth": 320, "windowHeight": 240,
              "infoFlags": 2, "steamAppId": 480, "roomOrder": [0], "gameSpeed": 60 },
  "options": { "newLayout": true },
  "rooms": [{ "name": "rFirst", "width": 320, "height": 240 }]
}
]=])
  execute_process(COMMAND ${FIXTURE} ${WORK}/game.json ${WORK}/game.win RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "kkfixture failed: ${rc}")
  endif()
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../support/run_until_ready.sh "Entering main loop" 50
                          ${WORK}/bin/${name} -headless -game ${WORK}/game.win -debugoutput ${WORK}/log.txt
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "expected a clean exit, got '${rc}'\n${out}\n${err}")
  endif()
  # The start's lines are the runner console's; with "-debugoutput" the
  # family labels print too, and standard output holds both in order.
  set(log "${out}")
  set(from 0)
  foreach(line "Shaders..steamfile:${WORK}/bin/steam_appid.txt" "Steam_Init"
               "ERROR: Failed to load steam_api.dll error 126"
               "Failed LoadSteamLib() call: Error loading steam_api.dll"
               "SteamInit failed: Error loading steam_api.dll" "Tavi.." "Fini" "Run_Start")
    string(SUBSTRING "${log}" ${from} -1 rest)
    string(FIND "${rest}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "'${line}' missing or out of order in the log:\n${log}")
    endif()
    math(EXPR from "${from} + ${at}")
  endforeach()
  file(READ ${WORK}/bin/steam_appid.txt appid)
  if(NOT appid STREQUAL "480")
    message(FATAL_ERROR "steam_appid.txt holds '${appid}'")
  endif()
  if(NOT out MATCHES "Entering main loop.*Not shutting down steam as it is not initialised")
    message(FATAL_ERROR "the main loop or the shutdown did not run:\n${out}")
  endif()
else()
  message(FATAL_ERROR "unknown CASE ${CASE}")
endif()

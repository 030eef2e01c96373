# The demo's sound clips, made at build time with sox and placed among the built-in resources
# as Resources/Sounds/<clip field name>.wav, the names the sound service's scene fields use.
find_program(SOX_EXECUTABLE sox)
if(NOT SOX_EXECUTABLE)
  message(WARNING "sox not found: the demo plays without sound clips (scripts/deps.sh installs it)")
  return()
endif()

set(SPYGLASS_SOUND_DIR ${CMAKE_BINARY_DIR}/sounds)
set(sox_out -r 22050 -c 1 -b 16)
# name | sox effects after "synth"
set(spyglass_sounds
  "bgm_main|6 sine 196 sine 247 tremolo 3 40 gain -14 fade 0.3 6 0.3"
  "ButtonClip|0.08 sine 880 fade 0 0.08 0.04 gain -6"
  "PopUpClip|0.2 sine 440-880 fade 0 0.2 0.08 gain -6"
  "MissClip|0.25 square 180-120 fade 0 0.25 0.1 gain -12"
  "FindClip|0.3 sine 660-1320 fade 0 0.3 0.12 gain -6"
  "FlyCollectClip|0.35 sine 990-1480 fade 0 0.35 0.15 gain -8"
  "NewAreaClip|0.8 sine 330-660 tremolo 8 40 fade 0.05 0.8 0.3 gain -8"
  "MagnifierClip|0.4 sine 1200 tremolo 12 60 fade 0 0.4 0.2 gain -10"
  "ResultClip|1.2 sine 523-1046 fade 0.05 1.2 0.5 gain -8"
  "OpenEventBoxClip|0.6 square 300-900 fade 0 0.6 0.3 gain -14"
  "EventResultClip|1.0 sine 392-784 tremolo 6 30 fade 0.05 1.0 0.4 gain -8"
  "CountDownClip|0.12 square 1000 fade 0 0.12 0.05 gain -14"
  "TimeOutClip|0.7 sawtooth 400-150 fade 0 0.7 0.3 gain -14"
  "CoinFlyClip|0.25 sine 1568-2093 fade 0 0.25 0.1 gain -10"
  "ToolsGetClip|0.4 sine 784-1175 fade 0 0.4 0.15 gain -8"
  "GetBoxClip|0.5 sine 587-880 tremolo 10 30 fade 0 0.5 0.2 gain -8"
  "BoxFlyClip|0.45 sine 300-1200 fade 0 0.45 0.2 gain -10"
  "OpenBoxClip|0.6 square 220-660 fade 0 0.6 0.3 gain -14"
  "FindCatClip0|0.35 sine 740-990 fade 0 0.35 0.15 gain -8"
  "FindCatClip1|0.35 sine 830-1110 fade 0 0.35 0.15 gain -8"
  "FindCatClip2|0.35 sine 932-1245 fade 0 0.35 0.15 gain -8"
  "MissCatClip|0.3 sawtooth 260-160 fade 0 0.3 0.12 gain -14"
  "SliderCatClip|0.2 sine 1320-1760 fade 0 0.2 0.08 gain -10"
  "BoxSliderClip|0.2 sine 990-1320 fade 0 0.2 0.08 gain -10")

set(spyglass_sound_files)
foreach(entry ${spyglass_sounds})
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} name)
  math(EXPR rest "${bar} + 1")
  string(SUBSTRING "${entry}" ${rest} -1 effects)
  separate_arguments(effects UNIX_COMMAND "${effects}")
  set(out ${SPYGLASS_SOUND_DIR}/${name}.wav)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SPYGLASS_SOUND_DIR}
    COMMAND ${SOX_EXECUTABLE} -q -n ${sox_out} ${out} synth ${effects}
    DEPENDS ${CMAKE_CURRENT_LIST_FILE}
    VERBATIM)
  list(APPEND spyglass_sound_files ${out})
endforeach()
add_custom_target(sound_clips DEPENDS ${spyglass_sound_files})

# Packing writes the packaged folder afresh, so the clips are copied in after it, every build.
add_custom_target(sound_resources ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SPYGLASS_PACKAGED_DIR}/Resources/Sounds
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${spyglass_sound_files}
          ${SPYGLASS_PACKAGED_DIR}/Resources/Sounds
  DEPENDS sound_clips
  VERBATIM)
if(TARGET packaged_content)
  add_dependencies(sound_resources packaged_content)
endif()

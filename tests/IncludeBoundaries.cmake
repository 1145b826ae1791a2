cmake_minimum_required(VERSION 3.25)
# Fails when a file of a folder that must stay free of a library reaches that library's headers
# through the project's own includes: engine/core and engine/time include no SDL, Box2D, SQLite or
# curl header, and no game header includes SDL or Box2D. Also fails when a file of game/ includes
# a game folder that is not below its own in the game's order (see _game_layers).
#   cmake -DROOT=<source dir> -P IncludeBoundaries.cmake

set(_sdl_box2d "^(SDL|SDL2/|box2d/)")
set(_all_libs "^(SDL|SDL2/|box2d/|sqlite3|curl/)")

# Direct includes of one file, cached: project ones (relative to ROOT) in _project, others in _system.
macro(read_includes file)
  if(NOT DEFINED _read_${file})
    set(_read_${file} TRUE)
    set(_project_${file} "")
    set(_system_${file} "")
    file(STRINGS "${ROOT}/${file}" _lines REGEX "^[ \t]*#[ \t]*include")
    foreach(_l IN LISTS _lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" _inc "${_l}")
      if(EXISTS "${ROOT}/${_inc}" AND NOT IS_DIRECTORY "${ROOT}/${_inc}")
        list(APPEND _project_${file} "${_inc}")
      else()
        list(APPEND _system_${file} "${_inc}")
      endif()
    endforeach()
  endif()
endmacro()

set(_faults "")
# Walks everything `start` reaches; records the first forbidden header and the file that includes it.
macro(check start pattern)
  set(_queue "${start}")
  set(_seen "${start}")
  while(_queue)
    list(POP_FRONT _queue _cur)
    read_includes("${_cur}")
    foreach(_s IN LISTS _system_${_cur})
      if(_s MATCHES "${pattern}")
        list(APPEND _faults "${start} reaches <${_s}> (included by ${_cur})")
        set(_queue "")
        break()
      endif()
    endforeach()
    foreach(_p IN LISTS _project_${_cur})
      if(NOT _p IN_LIST _seen)
        list(APPEND _seen "${_p}")
        list(APPEND _queue "${_p}")
      endif()
    endforeach()
  endwhile()
endmacro()

file(GLOB_RECURSE _core RELATIVE "${ROOT}" "${ROOT}/engine/core/*.h" "${ROOT}/engine/core/*.cpp"
     "${ROOT}/engine/time/*.h" "${ROOT}/engine/time/*.cpp")
foreach(_f IN LISTS _core)
  check("${_f}" "${_all_libs}")
endforeach()
file(GLOB_RECURSE _game RELATIVE "${ROOT}" "${ROOT}/game/*.h")
foreach(_f IN LISTS _game)
  check("${_f}" "${_sdl_box2d}")
endforeach()

# The game's folders from the bottom up; a file may include its own folder and the folders of
# lower layers only. Folders of one layer (the content made in code; the features) know nothing
# of each other. The art is drawn content: it needs only the engine, and the data's registries
# carry its icons.
set(_game_layers
    "core"
    "art sound"
    "data"
    "services"
    "ui/framework"
    "combat rewards"
    "progression hud"
    "ui/menus"
    "content")
set(_rank 0)
foreach(_layer IN LISTS _game_layers)
  string(REPLACE " " ";" _folders "${_layer}")
  foreach(_folder IN LISTS _folders)
    set(_rank_${_folder} ${_rank})
  endforeach()
  math(EXPR _rank "${_rank} + 1")
endforeach()

# The game folder of a path under game/ ("ui/menus", "combat", ...) into `out`.
function(game_folder path out)
  string(REGEX REPLACE "^game/(ui/[^/]+|[^/]+)/.*$" "\\1" _f "${path}")
  set(${out} "${_f}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _game_all RELATIVE "${ROOT}" "${ROOT}/game/*.h" "${ROOT}/game/*.cpp")
set(_climbs 0)
foreach(_f IN LISTS _game_all)
  game_folder("${_f}" _from)
  if(NOT DEFINED _rank_${_from})
    list(APPEND _faults "${_f}: the folder game/${_from} has no place in the game's order")
    continue()
  endif()
  read_includes("${_f}")
  foreach(_inc IN LISTS _project_${_f})
    if(NOT _inc MATCHES "^game/")
      continue()
    endif()
    game_folder("${_inc}" _to)
    if(_to STREQUAL _from)
      continue()
    endif()
    if(NOT DEFINED _rank_${_to} OR NOT _rank_${_to} LESS _rank_${_from})
      list(APPEND _faults "${_f} (game/${_from}) includes ${_inc}: game/${_to} is not below it")
      math(EXPR _climbs "${_climbs} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH _core _nc)
list(LENGTH _game _ng)
list(LENGTH _game_all _nall)
if(_faults)
  list(JOIN _faults "\n  " _text)
  message(FATAL_ERROR "Includes where they must not be:\n  ${_text}")
endif()
message(STATUS "${_nc} engine core and time files, ${_ng} game headers: no library headers; "
               "${_nall} game files: no include climbs the game's order")

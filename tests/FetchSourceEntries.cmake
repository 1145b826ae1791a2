# scripts/fetch-box2d-source --print-entries over a made-up apt configuration: the deb-src twins
# it would add beside the machine's entries, deb822 stanzas and classic lines alike, and none for
# entries that have one already, are disabled or are its own.
#   cmake -DROOT=<repo> -P FetchSourceEntries.cmake    (in a fresh folder of its own under TMPDIR)
set(_tmp "$ENV{TMPDIR}")
if(NOT _tmp)
  set(_tmp /tmp)
endif()
string(RANDOM LENGTH 16 _r)
set(WORK "${_tmp}/tw-fetch-entries-${_r}")
file(MAKE_DIRECTORY "${WORK}/sources.list.d")
file(WRITE "${WORK}/sources.list.d/debian.sources" [=[
# the mirror
Types: deb
URIs: http://mirror.example/debian
Suites: trixie trixie-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://has-sources.example/debian
Suites: trixie
Components: main

Enabled: no
Types: deb
URIs: http://disabled.example/debian
Suites: trixie
Components: main
]=])
file(WRITE "${WORK}/sources.list.d/tumbleweld-deb-src.sources" [=[
Types: deb
URIs: http://own.example/debian
Suites: trixie
Components: main
]=])
file(WRITE "${WORK}/sources.list" [=[
deb http://classic.example/debian bookworm main
# deb http://commented.example/debian bookworm main
deb http://twinned.example/debian bookworm main
deb-src http://twinned.example/debian bookworm main
]=])
file(WRITE "${WORK}/sources.list.d/extra.list" "deb [arch=amd64] http://extra.example/x stable main\n")
file(WRITE "${WORK}/sources.list.d/old.list.disabled" "deb http://ignored.example/x stable main\n")

execute_process(COMMAND env "TW_APT_ETC=${WORK}" "${ROOT}/scripts/fetch-box2d-source" --print-entries
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${WORK}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fetch-box2d-source --print-entries failed (${rc}): ${err}")
endif()
set(want [=[# deb822
Types: deb-src
URIs: http://mirror.example/debian
Suites: trixie trixie-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

# classic
deb-src http://classic.example/debian bookworm main
deb-src [arch=amd64] http://extra.example/x stable main
]=])
if(NOT out STREQUAL want)
  message(FATAL_ERROR "deb-src entries:\n${out}\nwanted:\n${want}")
endif()

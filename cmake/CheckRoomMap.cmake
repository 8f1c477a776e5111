# Holds the map of rooms in docs/architecture.md against the one the build makes from the
# rooms' links:
#   cmake -DDOCUMENT=<docs/architecture.md> -DMAP=<build>/room_map.md -P CheckRoomMap.cmake
file(READ "${DOCUMENT}" document)
file(READ "${MAP}" map)
set(begin "<!-- rooms: made from the build's links -->\n")
set(end "<!-- end of rooms -->")
string(FIND "${document}" "${begin}" from)
string(FIND "${document}" "${end}" to)
if(from EQUAL -1 OR to EQUAL -1)
  message(FATAL_ERROR "${DOCUMENT} has no map of rooms between \"${begin}\" and \"${end}\".")
endif()
string(LENGTH "${begin}" begin_length)
math(EXPR from "${from} + ${begin_length}")
math(EXPR length "${to} - ${from}")
string(SUBSTRING "${document}" ${from} ${length} shown)
if(NOT shown STREQUAL map)
  message(FATAL_ERROR "The map of rooms in ${DOCUMENT} is not the build's. The build's is:\n${map}")
endif()

# Flags shared by every target of the project.
add_library(corvane_flags INTERFACE)
target_compile_features(corvane_flags INTERFACE cxx_std_20)
target_compile_definitions(corvane_flags INTERFACE
  QT_NO_KEYWORDS            # frees the words signals/slots/emit for our own names
  QT_NO_CONTEXTLESS_CONNECT)
if(MSVC)
  target_compile_options(corvane_flags INTERFACE /W4 /utf-8)
else()
  target_compile_options(corvane_flags INTERFACE -Wall -Wextra -Wpedantic)
  # Debug information names the sources relative to the source folder: an object compiled
  # with -g is then the same from any clone, and ccache can share it between clones.
  target_compile_options(corvane_flags INTERFACE "-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.")
endif()

# Sanitizer builds: CORVANE_SANITIZE=address (address + undefined) or thread.
set(CORVANE_SANITIZE "" CACHE STRING "address or thread")
set_property(CACHE CORVANE_SANITIZE PROPERTY STRINGS "" address thread)
if(NOT CORVANE_SANITIZE MATCHES "^(address|thread)?$")
  message(FATAL_ERROR "CORVANE_SANITIZE is '${CORVANE_SANITIZE}'; it takes address, thread or nothing")
endif()
if(CORVANE_SANITIZE STREQUAL "address")
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(CORVANE_SANITIZE STREQUAL "thread")
  set(_san -fsanitize=thread -fno-omit-frame-pointer)
endif()
if(_san)
  target_compile_options(corvane_flags INTERFACE ${_san} -g)
  target_link_options(corvane_flags INTERFACE ${_san})
endif()

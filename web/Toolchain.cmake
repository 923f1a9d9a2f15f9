# What the browser build adds to the project's settings, after the libraries are found.

# The static installs of SDL2_ttf and SDL2_image name their targets with -static only.
foreach(lib SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# Caught C++ exceptions (the interface catches a font it cannot open).
add_compile_options(-fexceptions)
# The toolchain's libc++ has coroutines only in their experimental form (see
# engine/core/Coroutine.h), which its clang marks deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# emcc's JavaScript optimiser needs Debian's node-acorn, which a Node from outside Debian
# does not look for.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
endif()
